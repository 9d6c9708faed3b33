#pragma once

#include <cstdint>
#include <memory>

#include "wayland_session_offers.h"

struct wl_display;
struct wl_proxy;
struct wl_seat;

// The program's own connection to the Wayland compositor, beside Qt's. Its socket is watched
// from the Qt event loop; nothing here waits for the compositor except Open and Sync.
class WaylandConnection {
  public:
    // The globals this program binds; null where the compositor has none.
    struct Globals {
        wl_seat* seat = nullptr;
        // The data-control manager chosen (ext preferred), as a plain proxy: both protocols
        // speak the same requests and events.
        wl_proxy* dataControlManager = nullptr;
        WaylandSessionOffers::DataControl dataControl = WaylandSessionOffers::DataControl::None;
        wl_proxy* virtualKeyboardManager = nullptr;
    };

    // Connects to WAYLAND_DISPLAY and learns the globals; null when there is no compositor to
    // reach.
    static std::unique_ptr<WaylandConnection> Open();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* Display() const { return display_; }
    const Globals& Bound() const { return globals_; }
    WaylandSessionOffers Offers() const;

    // Sends the requests made so far; when the socket is full the rest goes once it drains.
    void Flush();
    // Waits until the compositor has handled every request sent before: a round trip on a
    // queue of its own, so no other handler runs meanwhile. False once the connection failed.
    bool Sync();
    bool Failed() const;

  private:
    struct Impl;
    explicit WaylandConnection(wl_display* display);
    wl_display* display_;
    Globals globals_;
    std::unique_ptr<Impl> impl_;
};

// The offers of the session this process runs in, from a connection of its own closed again;
// `connected` false where WAYLAND_DISPLAY names no compositor.
WaylandSessionOffers ProbeWaylandSession();
