#pragma once

#include <cstdint>
#include <memory>

#include "engine/clipboard.h"
#include "keyboard/key_io.h"
#include "wayland_clipboard.h"
#include "wayland_session_offers.h"

class WaylandConnection;
class WaylandKeyboard;

// The program's Wayland parts in a Wayland session: its own compositor connection, the
// clipboard and primary selection through data-control, the paste keys and typing through the
// virtual keyboard. Each part is null where the session does not offer it.
class WaylandPath {
  public:
    // The desktop says the session is a Wayland one, or a compositor is named.
    static bool InWaylandSession();

    explicit WaylandPath(WaylandClipboard::ReadHandler onRead);
    ~WaylandPath();
    WaylandPath(const WaylandPath&) = delete;
    WaylandPath& operator=(const WaylandPath&) = delete;

    // Connects and makes what the compositor offers; the virtual keyboard at once, since keys
    // sent before the seat has it are lost. False where no compositor answers.
    bool Start();

    WaylandSessionOffers Offers() const;
    rinkabo::Clipboard* Clipboard();
    rinkabo::Clipboard* Primary();
    rinkabo::KeyInjector* Keys();
    void SetKeepOutOfHistory(const std::int32_t* keepOutOfHistory);

  private:
    WaylandClipboard::ReadHandler onRead_;
    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<WaylandClipboard> clipboard_;
    std::unique_ptr<WaylandClipboard> primary_;
    std::unique_ptr<WaylandKeyboard> keyboard_;
};
