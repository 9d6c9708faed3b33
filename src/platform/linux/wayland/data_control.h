#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wayland_session_offers.h"

struct wl_interface;
struct wl_proxy;
struct wl_seat;

// One seat's selections through data-control. ext-data-control-v1 and
// wlr-data-control-unstable-v1 speak the same requests and events with the same opcodes, so one
// implementation drives whichever manager the connection bound.
class DataControlDevice {
  public:
    enum class Selection { Clipboard, Primary };

    // A data source on offer: `send` asks for the data as `mimeType`, to be written into `fd`
    // (now owned by the handler); `cancelled` says another selection replaced it.
    struct SourceHandlers {
        std::function<void(const std::string& mimeType, int fd)> send;
        std::function<void()> cancelled;
    };

    // A device of `manager`, a data-control manager of `protocol`, for `seat`.
    DataControlDevice(wl_proxy* manager, WaylandSessionOffers::DataControl protocol, wl_seat* seat);
    ~DataControlDevice();
    DataControlDevice(const DataControlDevice&) = delete;
    DataControlDevice& operator=(const DataControlDevice&) = delete;

    // False once the compositor has ended the device (its seat went away).
    bool Usable() const { return device_ != nullptr; }

    // False where the compositor's data-control cannot set the primary selection.
    bool HasPrimary() const { return device_ != nullptr && primary_; }

    // Puts a new source offering `mimeTypes` into `selection`, in place of this device's
    // previous source for it, which is destroyed. Nothing where the selection cannot be set.
    void Offer(Selection selection, const std::vector<std::string>& mimeTypes,
               SourceHandlers handlers);

  private:
    struct Source;
    void DropSource(const Source* source);
    void Finished();

    wl_proxy* manager_;
    const wl_interface* sourceInterface_;
    wl_proxy* device_ = nullptr;
    bool primary_ = false;
    std::unique_ptr<Source> sources_[2];
};
