#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "keyboard/keysym_map.h"

// The keymap this program's virtual keyboard types with: the usual keys at their usual (evdev)
// codes, each with one keysym, the modifiers of both sides, and a block of spare codes that
// take whatever characters the typing needs, so that any character arrives as itself.
class OwnKeymap {
  public:
    OwnKeymap();

    // The evdev code that types `keysym` now; 0 while none carries it.
    std::uint32_t CodeFor(rinkabo::Keysym keysym) const;
    // Puts `keysym` on a spare code (the one longest unused that is not in `held`) and returns
    // the code; the keymap then needs uploading again. 0 when every spare is held.
    std::uint32_t Assign(rinkabo::Keysym keysym, const std::set<std::uint32_t>& held);
    // Marks the spare that carries `code` as just used.
    void Touch(std::uint32_t code);

    // The keymap in xkb's text form, as xkbcommon compiles it.
    std::string Source() const;

  private:
    struct Spare {
        std::uint32_t code;
        rinkabo::Keysym keysym = 0;
        std::uint64_t lastUse = 0;
    };
    std::vector<Spare> spares_;
    std::uint64_t clock_ = 0;
};
