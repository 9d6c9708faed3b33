#include "display_check.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
constexpr int kOpenAttempts = 20;
constexpr int kRetryMs = 100;
}  // namespace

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
    // A server that has only just started (a session coming up) may refuse the first
    // connection: it gets a moment before the start is given up.
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (Display* display = XOpenDisplay(name)) {
            XCloseDisplay(display);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
    return std::string("cannot open the X display ") + name;
}
