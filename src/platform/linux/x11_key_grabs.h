#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "keyboard/consumed_keys.h"

typedef struct _XDisplay Display;

// Passive grabs of the program's combinations on the root window, so that their trigger keys
// reach no other program. Each combination is grabbed with every variant of the lock modifiers
// (Caps Lock, and Num Lock and Scroll Lock on whichever modifier bits the server's modifier map
// gives them), on every key that carries its code. The grab that a press activates lasts until
// that key goes up (so neither its press nor its release reaches another program), unless the
// keyboard's owner lets it go first to type keys (ReleaseActiveGrab), which would go to the grab.
class X11KeyGrabs {
  public:
    explicit X11KeyGrabs(Display* display) : display_(display) {}
    X11KeyGrabs(const X11KeyGrabs&) = delete;
    X11KeyGrabs& operator=(const X11KeyGrabs&) = delete;

    // Replaces the grabs by `combinations`; `virtualKeys` gives the Windows code of each X
    // keycode. Returns the combinations another program had grabbed already (BadAccess): they
    // stay with it.
    std::vector<rinkabo::ConsumedCombination> Grab(
        const std::vector<rinkabo::ConsumedCombination>& combinations,
        const std::array<std::uint8_t, 256>& virtualKeys);
    // Grabs the last combinations again, for a keymap that moved their keys.
    void Regrab(const std::array<std::uint8_t, 256>& virtualKeys);
    void ReleaseAll();

    // Whether any combination is grabbed.
    bool Any() const { return !keycodes_.empty(); }
    // Lets go of an active grab of the keyboard, if this connection holds one, with the next
    // request that is flushed.
    void ReleaseActiveGrab();

  private:
    Display* display_;
    std::vector<rinkabo::ConsumedCombination> combinations_;
    std::set<std::uint8_t> keycodes_;
};
