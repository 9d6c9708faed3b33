#pragma once

#include <cstdint>
#include <vector>

#include "keyboard/key_io.h"
#include "keyboard/keysym_map.h"

namespace rinkabo {

// One call of the remote-desktop portal's keyboard: a key by its Linux input code (the same key
// whatever the layout: modifiers, Enter, Tab, navigation) or by keysym (a letter, a digit, a
// typed character: the compositor finds the key that carries it).
struct PortalKeyStroke {
    enum class By { InputCode, KeysymCode };
    By by;
    std::uint32_t code;
    bool pressed;

    bool operator==(const PortalKeyStroke& other) const {
        return by == other.by && code == other.code && pressed == other.pressed;
    }
};

// Whether the portal can type `character`. Only what every common layout carries (printable
// ASCII) counts: the portal types a keysym only through a key of the active layout, and a
// character it cannot find is dropped without a word, so the rest is pasted instead.
bool PortalCanTypeCharacter(char32_t character);

// The strokes that send `event` through the portal: one for a virtual key's press or release
// (sided modifiers by their side), a press and a release for a character. Empty for an event
// the portal cannot send: a code without a key, or a character PortalCanTypeCharacter refuses.
std::vector<PortalKeyStroke> PortalStrokesForKey(const KeyEvent& event);

}  // namespace rinkabo
