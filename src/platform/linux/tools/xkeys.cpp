// Presses and releases keys through XTest, one key at a time, for the end-to-end tests.
// Arguments, in order: +Name presses the key of keysym Name, -Name releases it, a number waits
// that many milliseconds. xdotool presses both Ctrl keys for Control_R; this presses one.
// With the single argument --down it prints the keys down now, one keysym name a line.
// With the single argument --unicode-keys it prints how many keys carry a Unicode keysym.
// With the single argument --tray-owned it only tells, by its status, whether a tray host owns
// the system tray selection of screen 0 (0 when it does).
// --lock-group N makes layout group N (0-based) the active one; --keysyms KEYCODE prints the
// names of the keysyms a key carries in every group and level, one line; --fill-empty-keys
// gives every key without a symbol VoidSymbol, leaving a keyboard with no spare key.
// --grab NAME MODS grabs the key of keysym NAME with the X modifier bits MODS on the root window,
// as another program's global shortcut would, prints "grabbed" and holds it until killed.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void Wait(long milliseconds) {
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

// Calls `visit` with each key's code and its keysyms in every group and level, as the mapping
// stood when it was read.
template <typename Visit>
void ForEachKeyMapping(Display* display, Visit visit) {
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    int perKeycode = 0;
    KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(minKeycode),
                                       maxKeycode - minKeycode + 1, &perKeycode);
    if (syms == nullptr) return;
    for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
        visit(keycode, syms + (keycode - minKeycode) * perKeycode, perKeycode);
    }
    XFree(syms);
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
    if (argc == 4 && std::string(argv[1]) == "--grab") {
        const KeyCode keycode = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
        XGrabKey(display, keycode, static_cast<unsigned>(std::atoi(argv[3])),
                 XDefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
        XSync(display, False);
        std::printf("grabbed\n");
        std::fflush(stdout);
        for (;;) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    if (argc == 3 && std::string(argv[1]) == "--lock-group") {
        const bool locked =
            XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(std::atoi(argv[2])));
        XSync(display, False);
        XCloseDisplay(display);
        return locked ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--keysyms") {
        const int keycode = std::atoi(argv[2]);
        XkbDescPtr xkb = XkbGetMap(display, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd);
        std::string names;
        if (xkb != nullptr && keycode >= xkb->min_key_code && keycode <= xkb->max_key_code) {
            const int count = XkbKeyNumSyms(xkb, keycode);
            const KeySym* syms = XkbKeySymsPtr(xkb, keycode);
            for (int i = 0; i < count; ++i) {
                const char* name = syms[i] != NoSymbol ? XKeysymToString(syms[i]) : nullptr;
                if (name == nullptr) continue;
                names += names.empty() ? "" : " ";
                names += name;
            }
        }
        if (xkb != nullptr) XkbFreeKeyboard(xkb, 0, True);
        std::printf("%s\n", names.c_str());
        XCloseDisplay(display);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--fill-empty-keys") {
        ForEachKeyMapping(display, [display](int keycode, const KeySym* syms, int levels) {
            bool empty = true;
            for (int level = 0; level < levels; ++level) empty = empty && syms[level] == NoSymbol;
            KeySym filler = XK_VoidSymbol;
            if (empty) XChangeKeyboardMapping(display, keycode, 1, &filler, 1);
        });
        XSync(display, False);
        XCloseDisplay(display);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--unicode-keys") {
        // How many keys carry a keysym of the Unicode range (what a typing lends spare keys).
        int count = 0;
        ForEachKeyMapping(display, [&count](int, const KeySym* syms, int levels) {
            bool lent = false;
            for (int level = 0; level < levels; ++level) {
                lent = lent || (syms[level] >= 0x01000100 && syms[level] <= 0x0110FFFF);
            }
            count += lent ? 1 : 0;
        });
        std::printf("%d\n", count);
        XCloseDisplay(display);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--down") {
        // The keys the X server holds down now, one keysym name a line.
        char keymap[32] = {};
        XQueryKeymap(display, keymap);
        for (int keycode = 8; keycode < 256; ++keycode) {
            if ((keymap[keycode / 8] & (1 << (keycode % 8))) == 0) continue;
            int perKeycode = 0;
            KeySym* syms =
                XGetKeyboardMapping(display, static_cast<KeyCode>(keycode), 1, &perKeycode);
            const char* name =
                syms != nullptr && perKeycode > 0 ? XKeysymToString(syms[0]) : nullptr;
            if (name != nullptr) {
                std::printf("%s\n", name);
            } else {
                std::printf("keycode %d\n", keycode);
            }
            if (syms != nullptr) XFree(syms);
        }
        XCloseDisplay(display);
        return 0;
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
