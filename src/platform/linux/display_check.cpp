#include "display_check.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

std::string WhyNoDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Another platform plugin (offscreen, Wayland) is Qt's own business.
    if (platform != nullptr && std::strcmp(platform, "xcb") != 0) return {};
    if (platform == nullptr && std::getenv("WAYLAND_DISPLAY") != nullptr) return {};
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it in a desktop "
               "session";
    }
    Display* display = XOpenDisplay(name);
    if (display == nullptr) return std::string("cannot open the X display ") + name;
    XCloseDisplay(display);
    return {};
}
