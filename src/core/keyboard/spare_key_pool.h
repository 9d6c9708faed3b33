#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "keyboard/keysym_map.h"

namespace rinkabo {

// Spare keys, keys without any symbol, lent one character at a time to type characters the
// keymap lacks: which key types a character now and when the keys are emptied again. The
// platform writes the keymap; this only decides.
//
// A target reads the keymap only when it handles the change, which a busy one does late. So a
// key is given another character only when it is the least recently used of the whole pool and
// the target has handled its last use, keymap changes come at most one a `kChangeInterval`
// (each makes every client load the keymap again), and the keys are emptied only
// `kKeepAfterUse` after the last use of any.
class SpareKeyPool {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kChangeInterval{10};
    static constexpr std::chrono::seconds kKeepAfterUse{5};

    // The pool anew after the keymap changed: the keys in `emptyKeys`, and those lent before
    // for which `carries(keycode)` still gives the character lent (any other, a real key of a
    // layout loaded meanwhile above all, leaves the pool).
    void Choose(const std::vector<std::uint8_t>& emptyKeys,
                const std::function<Keysym(std::uint8_t keycode)>& carries);

    bool Empty() const { return keys_.empty(); }
    bool Contains(int keycode) const;
    // Every key of [first, first + count) is in the pool (a keymap change there is the
    // lending's own).
    bool CoversRange(int first, int count) const;

    // The key that carries `sym`, or one that may be given it now; 0 while none may. A key
    // lent before may be given another character once everything typed before
    // `handledBefore` has been handled by the target.
    std::uint8_t KeyFor(Keysym sym, Clock::time_point now, Clock::time_point handledBefore) const;
    // `keycode` (from KeyFor) types `sym` now; true when the keymap must give it `sym` first.
    bool Lend(std::uint8_t keycode, Keysym sym, Clock::time_point now);

    // The keys carrying a character, by keycode.
    std::vector<std::uint8_t> LentKeys() const;
    // When the lent keys are to be emptied; the zero time point when none is lent.
    Clock::time_point GiveBackDue() const;
    // Counts every key as empty again and returns those that were lent, for the keymap.
    std::vector<std::uint8_t> GiveBackAll();

  private:
    struct Key {
        std::uint8_t keycode;
        Keysym sym = 0;
        Clock::time_point lastUse{};
    };
    std::vector<Key> keys_;
    Clock::time_point lastChange_{};
    bool changed_ = false;
};

}  // namespace rinkabo
