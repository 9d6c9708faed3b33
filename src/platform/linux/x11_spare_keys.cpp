#include "x11_spare_keys.h"

#include <X11/Xatom.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

const char* const kMarkerName = "_RINKABO_LENT_KEYS";

bool ProcessAlive(long pid) {
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool HasSymbols(XkbDescPtr xkb, int keycode) {
    const int count = XkbKeyNumSyms(xkb, keycode);
    const KeySym* syms = XkbKeySymsPtr(xkb, keycode);
    return std::any_of(syms, syms + count, [](KeySym sym) { return sym != NoSymbol; });
}

// The character a key carries as this program lends it: one group of the alphabetic type with
// the same keysym on both levels. 0 for a key that is not laid out so.
KeySym LentSymbol(XkbDescPtr xkb, int keycode) {
    if (XkbKeyNumGroups(xkb, keycode) != 1 || XkbKeyGroupWidth(xkb, keycode, 0) != 2 ||
        XkbKeyKeyTypeIndex(xkb, keycode, 0) != XkbAlphabeticIndex) {
        return NoSymbol;
    }
    const KeySym* syms = XkbKeySymsPtr(xkb, keycode);
    return syms[0] == syms[1] ? syms[0] : NoSymbol;
}

// The marker: pairs of process id and keycode, one for each key a run has lent.
std::vector<long> ReadMarker(Display* display, Atom marker) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> pairs;
    if (XGetWindowProperty(display, DefaultRootWindow(display), marker, 0, 4096, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && type == XA_CARDINAL && format == 32) {
        // Xlib hands 32-bit items as longs.
        const auto* items = reinterpret_cast<const long*>(data);
        pairs.assign(items, items + count - count % 2);
    }
    if (data != nullptr) XFree(data);
    return pairs;
}

}  // namespace

X11SpareKeys::X11SpareKeys(Display* display)
    : display_(display), marker_(XInternAtom(display, kMarkerName, False)) {}

void X11SpareKeys::Choose(XkbDescPtr xkb) {
    std::vector<std::uint8_t> empty;
    for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code && keycode < 256;
         ++keycode) {
        if (!HasSymbols(xkb, keycode)) empty.push_back(static_cast<std::uint8_t>(keycode));
    }
    pool_.Choose(empty, [xkb](std::uint8_t keycode) {
        return static_cast<rinkabo::Keysym>(LentSymbol(xkb, keycode));
    });
    WriteMarker();
}

bool X11SpareKeys::GiveBackLeftovers(XkbDescPtr xkb) {
    const std::vector<long> pairs = ReadMarker(display_, marker_);
    const long self = static_cast<long>(getpid());
    bool changed = false;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const long pid = pairs[i];
        const long keycode = pairs[i + 1];
        if ((pid != self && ProcessAlive(pid)) || keycode < xkb->min_key_code ||
            keycode > xkb->max_key_code) {
            continue;
        }
        // A key someone gave other symbols since is no longer the earlier run's to empty.
        if (LentSymbol(xkb, static_cast<int>(keycode)) == NoSymbol) continue;
        SetKey(xkb, static_cast<KeyCode>(keycode), NoSymbol);
        changed = true;
    }
    if (changed) XSync(display_, False);
    return changed;
}

void X11SpareKeys::Lend(XkbDescPtr xkb, KeyCode keycode, KeySym sym, Clock::time_point now) {
    if (!pool_.Lend(keycode, static_cast<rinkabo::Keysym>(sym), now)) return;
    SetKey(xkb, keycode, sym);
    // The marker names every key lent: it changes when a key empty until now is lent.
    if (pool_.LentKeys().size() != lentInMarker_) WriteMarker();
}

void X11SpareKeys::GiveBackAll(XkbDescPtr xkb) {
    const std::vector<std::uint8_t> lent = pool_.GiveBackAll();
    for (std::uint8_t keycode : lent) SetKey(xkb, keycode, NoSymbol);
    if (!lent.empty()) WriteMarker();
    XFlush(display_);
}

void X11SpareKeys::SetKey(XkbDescPtr xkb, KeyCode keycode, KeySym sym) {
    XkbMapChangesRec changes{};
    std::array<int, XkbNumKbdGroups> types{};
    types.fill(XkbAlphabeticIndex);
    const int groups = sym == NoSymbol ? 0 : 1;
    if (XkbChangeTypesOfKey(xkb, keycode, groups, XkbGroup1Mask, types.data(), &changes) !=
        Success) {
        return;
    }
    if (groups > 0) {
        KeySym* syms = XkbKeySymsPtr(xkb, keycode);
        syms[0] = sym;
        syms[1] = sym;
    }
    changes.changed |= XkbKeySymsMask;
    changes.first_key_sym = keycode;
    changes.num_key_syms = 1;
    XkbChangeMap(display_, xkb, &changes);
}

void X11SpareKeys::WriteMarker() {
    const long self = static_cast<long>(getpid());
    std::vector<long> pairs;
    // Other copies that run keep their entries; those of runs that have ended were given back
    // or are no longer there to give back.
    const std::vector<long> before = ReadMarker(display_, marker_);
    for (std::size_t i = 0; i + 1 < before.size(); i += 2) {
        if (before[i] != self && ProcessAlive(before[i])) {
            pairs.insert(pairs.end(), {before[i], before[i + 1]});
        }
    }
    const std::vector<std::uint8_t> lent = pool_.LentKeys();
    for (std::uint8_t keycode : lent) pairs.insert(pairs.end(), {self, long{keycode}});
    lentInMarker_ = lent.size();
    const Window root = DefaultRootWindow(display_);
    if (pairs.empty()) {
        XDeleteProperty(display_, root, marker_);
    } else {
        XChangeProperty(display_, root, marker_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(pairs.data()),
                        static_cast<int>(pairs.size()));
    }
}
