// Presses and releases keys through XTest, one key at a time, for the end-to-end tests.
// Arguments, in order: +Name presses the key of keysym Name, -Name releases it, a number waits
// that many milliseconds. xdotool presses both Ctrl keys for Control_R; this presses one.
// With the single argument --tray-owned it only tells, by its status, whether a tray host owns
// the system tray selection of screen 0 (0 when it does).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void Wait(long milliseconds) {
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

}  // namespace

int main(int argc, char* argv[]) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xkeys: cannot open the display\n");
        return 1;
    }
    if (argc == 2 && std::string(argv[1]) == "--tray-owned") {
        const Atom tray = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
        const bool owned = XGetSelectionOwner(display, tray) != None;
        XCloseDisplay(display);
        return owned ? 0 : 1;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() > 1 && (arg[0] == '+' || arg[0] == '-')) {
            const KeySym keysym = XStringToKeysym(arg.c_str() + 1);
            const KeyCode keycode = keysym != NoSymbol ? XKeysymToKeycode(display, keysym) : 0;
            if (keycode == 0) {
                std::fprintf(stderr, "xkeys: no key for %s\n", arg.c_str() + 1);
                status = 2;
                break;
            }
            XTestFakeKeyEvent(display, keycode, arg[0] == '+' ? True : False, CurrentTime);
            XSync(display, False);
        } else {
            Wait(std::strtol(arg.c_str(), nullptr, 10));
        }
    }
    XCloseDisplay(display);
    return status;
}
