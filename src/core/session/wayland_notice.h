#pragma once

#include <string>
#include <string_view>

namespace rinkabo {

// What a Wayland session was found to offer the program at start, as far as the user is
// concerned.
struct WaylandSessionFacts {
    // The clipboard can be set while another program's window has the focus (data-control).
    bool backgroundClipboard = false;
    // An X11 display (XWayland) is reachable: its selection is the clipboard where the
    // compositor offers no data-control, and its keys are watched.
    bool x11Display = false;
    // The paste keys and typed text can be sent into any window (a virtual keyboard).
    bool keysToAnyWindow = false;
    // The desktop's global shortcuts (its portal) carry the four actions from any window.
    bool desktopShortcuts = false;
    // The full path of the executable the desktop's shortcuts should run.
    std::u16string program;
    // The paste keys and typed text go through the desktop's remote-control portal, which asks
    // the user once; characters it cannot type are pasted.
    bool keysThroughRemoteControl = false;
    // The clipboard goes through that portal too (no data-control and no X11 display).
    bool clipboardThroughRemoteControl = false;
};

// The command line that hands `action` ("back", "again", "next", "paste") to the running copy,
// ready to paste into a shell or a desktop's shortcut settings: the path quoted when it needs it.
std::u16string ActionCommand(const std::u16string& program, std::string_view action);

// Said once at start in a Wayland session, in Japanese: what works there and what the user must
// do for the rest, with the command lines to bind in the desktop's keyboard settings.
std::u16string WaylandSessionNotice(const WaylandSessionFacts& facts);

}  // namespace rinkabo
