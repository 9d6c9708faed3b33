#pragma once

#include <chrono>
#include <vector>

// Last: the X headers define macros (None, Bool) that other headers' names would meet.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

// The spare keys of the keyboard, keys without a symbol in any layout group, lent one character
// at a time to type characters the keymap lacks. A lent key carries its character on both
// levels of a type that takes in Caps Lock, so neither Shift nor Caps Lock changes it.
//
// A target reads the keymap only when it handles the change, which a busy one does late: a key
// is given another character only when it is the least recently used of the whole pool and the
// target has handled its last use, and is emptied only a margin after that use.
//
// The keys lent are written, with the program's process id, to a property of the root window,
// so that a later start can give back what a run that was killed left lent.
class X11SpareKeys {
  public:
    using Clock = std::chrono::steady_clock;

    explicit X11SpareKeys(Display* display);

    // Chooses the pool from `xkb` (key types and symbols of the whole keyboard): the keys
    // without a symbol, and those that still carry a character this program lent. Any other
    // key, a real key of a layout loaded meanwhile above all, leaves the pool.
    void Choose(XkbDescPtr xkb);
    // Empties the keys that an earlier run of this program left lent (its process has ended)
    // and that still look as it left them; true when it changed any.
    bool GiveBackLeftovers(XkbDescPtr xkb);

    bool Empty() const { return spares_.empty(); }
    bool Contains(int keycode) const;
    // Whether every key of [first, first + count) is in the pool: such a change of the keymap
    // is the program's own lending.
    bool CoversRange(int first, int count) const;

    // The key that carries `sym` now, or one that may be given it now (0: none may yet): the
    // least recently used, once the target has handled every key typed before
    // `handledBefore` and so its last use.
    KeyCode KeyFor(KeySym sym, Clock::time_point now, Clock::time_point handledBefore) const;
    // Gives `keycode` (from KeyFor) the character `sym` when it does not carry it yet; the key
    // counts as used now.
    void Lend(XkbDescPtr xkb, KeyCode keycode, KeySym sym, Clock::time_point now);
    // When the keys lent are to be emptied, or the zero time point when none is lent.
    Clock::time_point GiveBackDue() const;
    // Empties every key lent.
    void GiveBackAll(XkbDescPtr xkb);

  private:
    struct Spare {
        KeyCode keycode;
        KeySym sym = NoSymbol;
        Clock::time_point lastUse{};
    };
    void SetKey(XkbDescPtr xkb, KeyCode keycode, KeySym sym);
    void WriteMarker();

    Display* display_;
    Atom marker_;
    std::vector<Spare> spares_;
    Clock::time_point lastChange_{};
};
