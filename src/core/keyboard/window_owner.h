#pragma once

#include <cstdint>

namespace rinkabo {

// What a window belongs to, as far as the platform can tell; 0 in a field it cannot tell.
// Programs read the clipboard through windows of their own (often hidden ones), so a reader is
// matched to the window that has the focus by any of these.
struct WindowOwner {
    // The window at the top of its tree (the root's child that holds it).
    std::uint64_t topLevel = 0;
    // The connection to the window system that made the window.
    std::uint64_t client = 0;
    // The process that shows the window.
    std::uint64_t process = 0;

    bool Known() const { return topLevel != 0 || client != 0 || process != 0; }
};

// Both windows belong to one program: the same top-level window, client or process.
bool SameProgram(const WindowOwner& a, const WindowOwner& b);

// The focus that was on `before` is now on another top-level window. False when either cannot
// be told: nothing is then held back.
bool FocusMovedAway(const WindowOwner& before, const WindowOwner& now);

}  // namespace rinkabo
