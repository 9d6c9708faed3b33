#include "x11_key_grabs.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/keysym.h>

namespace {

// The error handler is the process's; while grabbing, a refused grab is recorded instead of
// being ignored.
bool grabRefused = false;

int RecordGrabError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess && error->request_code == X_GrabKey) grabRefused = true;
    return 0;
}

// The modifier bits the server's modifier map gives the keys of `sym` (0 when none).
unsigned ModifierBitsOf(Display* display, XModifierKeymap* map, KeySym sym) {
    unsigned bits = 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode keycode = map->modifiermap[modifier * map->max_keypermod + i];
            if (keycode != 0 && XkbKeycodeToKeysym(display, keycode, 0, 0) == sym) {
                bits |= 1u << modifier;
            }
        }
    }
    return bits;
}

struct ModifierBits {
    unsigned alt = Mod1Mask;
    std::vector<unsigned> lockVariants;  // every combination of the lock modifiers
};

ModifierBits ReadModifierBits(Display* display) {
    ModifierBits bits;
    unsigned locks = LockMask;
    if (XModifierKeymap* map = XGetModifierMapping(display)) {
        const unsigned alt =
            ModifierBitsOf(display, map, XK_Alt_L) | ModifierBitsOf(display, map, XK_Alt_R);
        if (alt != 0) bits.alt = alt & (~alt + 1);  // the lowest, as the Alt key sets it
        locks |= ModifierBitsOf(display, map, XK_Num_Lock);
        locks |= ModifierBitsOf(display, map, XK_Scroll_Lock);
        XFreeModifiermap(map);
    }
    locks &= ~(ShiftMask | ControlMask | bits.alt);
    // Every subset of the lock bits.
    for (unsigned subset = locks;; subset = (subset - 1) & locks) {
        bits.lockVariants.push_back(subset);
        if (subset == 0) break;
    }
    return bits;
}

}  // namespace

std::vector<rinkabo::ConsumedCombination> X11KeyGrabs::Grab(
    const std::vector<rinkabo::ConsumedCombination>& combinations,
    const std::array<std::uint8_t, 256>& virtualKeys) {
    ReleaseAll();
    combinations_ = combinations;
    std::vector<rinkabo::ConsumedCombination> taken;
    if (combinations.empty()) return taken;
    const ModifierBits bits = ReadModifierBits(display_);
    const Window root = XDefaultRootWindow(display_);
    XSync(display_, False);
    const auto previousHandler = XSetErrorHandler(RecordGrabError);
    for (const rinkabo::ConsumedCombination& combination : combinations) {
        unsigned modifiers = 0;
        if (combination.modifiers & rinkabo::kAltWeight) modifiers |= bits.alt;
        if (combination.modifiers & rinkabo::kCtrlWeight) modifiers |= ControlMask;
        if (combination.modifiers & rinkabo::kShiftWeight) modifiers |= ShiftMask;
        std::vector<int> keycodes;
        for (int keycode = 8; keycode < 256; ++keycode) {
            if (virtualKeys[static_cast<std::size_t>(keycode)] == combination.virtualKey) {
                keycodes.push_back(keycode);
            }
        }
        grabRefused = false;
        for (int keycode : keycodes) {
            for (unsigned lock : bits.lockVariants) {
                XGrabKey(display_, keycode, modifiers | lock, root, False, GrabModeAsync,
                         GrabModeAsync);
            }
        }
        XSync(display_, False);
        if (grabRefused) {
            // Whatever variants were granted go back: the combination is the other program's.
            for (int keycode : keycodes) {
                for (unsigned lock : bits.lockVariants) {
                    XUngrabKey(display_, keycode, modifiers | lock, root);
                }
            }
            taken.push_back(combination);
            continue;
        }
        for (int keycode : keycodes) keycodes_.insert(static_cast<std::uint8_t>(keycode));
    }
    XSync(display_, False);
    XSetErrorHandler(previousHandler);
    return taken;
}

void X11KeyGrabs::Regrab(const std::array<std::uint8_t, 256>& virtualKeys) {
    const std::vector<rinkabo::ConsumedCombination> combinations = combinations_;
    Grab(combinations, virtualKeys);
}

void X11KeyGrabs::ReleaseAll() {
    if (!keycodes_.empty()) {
        // Only this connection's grabs go.
        XUngrabKey(display_, AnyKey, AnyModifier, XDefaultRootWindow(display_));
        XFlush(display_);
    }
    keycodes_.clear();
    combinations_.clear();
}

void X11KeyGrabs::ReleaseActiveGrab() {
    // Not flushed: it goes out in one write with the key sent after it.
    XUngrabKeyboard(display_, CurrentTime);
}
