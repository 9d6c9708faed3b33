#pragma once

#include <cstddef>
#include <vector>

#include "keyboard/spare_key_pool.h"

// Last: the X headers define macros (None, Bool) that other headers' names would meet.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

// The spare keys of the X keyboard, keys without a symbol in any layout group, lent to
// characters the keymap lacks as rinkabo::SpareKeyPool decides. A lent key carries its
// character on both levels of the alphabetic type, which takes in Caps Lock, so neither Shift
// nor Caps Lock changes it.
//
// The keys lent are written, with the program's process id, to a property of the root window,
// so that a later start can give back what a run that was killed left lent.
class X11SpareKeys {
  public:
    using Clock = rinkabo::SpareKeyPool::Clock;

    explicit X11SpareKeys(Display* display);

    // Chooses the pool from `xkb` (key types and symbols of the whole keyboard): the keys
    // without a symbol, and those that still carry a character this program lent.
    void Choose(XkbDescPtr xkb);
    // Empties the keys that an earlier run of this program left lent (its process has ended)
    // and that still look as it left them; true when it changed any.
    bool GiveBackLeftovers(XkbDescPtr xkb);

    const rinkabo::SpareKeyPool& Pool() const { return pool_; }
    // Types through `keycode` (from the pool's KeyFor): gives it `sym` first when it does not
    // carry it yet.
    void Lend(XkbDescPtr xkb, KeyCode keycode, KeySym sym, Clock::time_point now);
    // Empties every key lent.
    void GiveBackAll(XkbDescPtr xkb);

  private:
    void SetKey(XkbDescPtr xkb, KeyCode keycode, KeySym sym);
    void WriteMarker();

    Display* display_;
    Atom marker_;
    rinkabo::SpareKeyPool pool_;
    std::size_t lentInMarker_ = 0;
};
