#include "x11_spare_keys.h"

#include <X11/Xatom.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

// Every change of the keymap makes every X client load it again: at most one this often.
constexpr std::chrono::milliseconds kChangeInterval{10};
// The keys lent are emptied this long after the last character typed through one: a target
// that handles its keys this much late still finds their characters.
constexpr std::chrono::seconds kKeepAfterUse{5};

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

bool X11SpareKeys::Contains(int keycode) const {
    return std::any_of(spares_.begin(), spares_.end(),
                       [keycode](const Spare& spare) { return spare.keycode == keycode; });
}

bool X11SpareKeys::CoversRange(int first, int count) const {
    if (count <= 0) return false;
    for (int keycode = first; keycode < first + count; ++keycode) {
        if (!Contains(keycode)) return false;
    }
    return true;
}

void X11SpareKeys::Choose(XkbDescPtr xkb) {
    std::vector<Spare> chosen;
    for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
        const auto lent = std::find_if(spares_.begin(), spares_.end(), [keycode](const Spare& s) {
            return s.keycode == keycode && s.sym != NoSymbol;
        });
        if (lent != spares_.end() && LentSymbol(xkb, keycode) == lent->sym) {
            chosen.push_back(*lent);
        } else if (!HasSymbols(xkb, keycode)) {
            chosen.push_back({static_cast<KeyCode>(keycode)});
        }
    }
    spares_ = std::move(chosen);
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

KeyCode X11SpareKeys::KeyFor(KeySym sym, Clock::time_point now,
                             Clock::time_point handledBefore) const {
    const Spare* oldest = nullptr;
    for (const Spare& spare : spares_) {
        if (spare.sym == sym) return spare.keycode;
        if (oldest == nullptr || spare.lastUse < oldest->lastUse) oldest = &spare;
    }
    if (oldest == nullptr || now < lastChange_ + kChangeInterval) return 0;
    if (oldest->sym != NoSymbol && oldest->lastUse >= handledBefore) return 0;
    return oldest->keycode;
}

void X11SpareKeys::Lend(XkbDescPtr xkb, KeyCode keycode, KeySym sym, Clock::time_point now) {
    for (Spare& spare : spares_) {
        if (spare.keycode != keycode) continue;
        if (spare.sym != sym) {
            const bool wasEmpty = spare.sym == NoSymbol;
            SetKey(xkb, keycode, sym);
            spare.sym = sym;
            lastChange_ = now;
            if (wasEmpty) WriteMarker();
        }
        spare.lastUse = now;
        return;
    }
}

X11SpareKeys::Clock::time_point X11SpareKeys::GiveBackDue() const {
    Clock::time_point lastUse{};
    for (const Spare& spare : spares_) {
        if (spare.sym != NoSymbol) lastUse = std::max(lastUse, spare.lastUse);
    }
    return lastUse == Clock::time_point{} ? lastUse : lastUse + kKeepAfterUse;
}

void X11SpareKeys::GiveBackAll(XkbDescPtr xkb) {
    bool changed = false;
    for (Spare& spare : spares_) {
        if (spare.sym == NoSymbol) continue;
        SetKey(xkb, spare.keycode, NoSymbol);
        spare.sym = NoSymbol;
        changed = true;
    }
    if (changed) WriteMarker();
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
    for (const Spare& spare : spares_) {
        if (spare.sym != NoSymbol) pairs.insert(pairs.end(), {self, long{spare.keycode}});
    }
    const Window root = DefaultRootWindow(display_);
    if (pairs.empty()) {
        XDeleteProperty(display_, root, marker_);
    } else {
        XChangeProperty(display_, root, marker_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(pairs.data()),
                        static_cast<int>(pairs.size()));
    }
}
