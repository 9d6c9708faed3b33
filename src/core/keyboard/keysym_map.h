#pragma once

#include <cstdint>

namespace rinkabo {

// X keysyms are protocol numbers (32-bit), so the table needs no X header. The mapping gives
// the Windows virtual-key codes, so that one settings file names the same keys on both systems.
using Keysym = std::uint32_t;

// The virtual-key code of a key whose first two shift levels carry `level0` and `level1`:
// letters, digits, F1-F24, navigation and editing keys, the keypad (its digits and decimal
// point by the level that carries them, as with Num Lock on), Enter, Esc, Tab, Space,
// Backspace, US punctuation and the modifiers by side (160-165). 0 for a key with no code.
std::uint8_t VirtualKeyForKeysyms(Keysym level0, Keysym level1);

// The virtual-key code of one keysym as a key event reports it: the keypad's keysyms by
// what they mean at that moment (KP_End is End, KP_1 is Numpad 1). 0 for none.
std::uint8_t VirtualKeyForKeysym(Keysym keysym);

// The keysym that types `virtualKey`: the left key for a generic or sided modifier
// (Shift_L for 16 and 160), the lower-case letter for A-Z. 0 for a code with no keysym.
Keysym KeysymForVirtualKey(std::uint8_t virtualKey);

// The keysym of a Unicode character: Latin-1's printable characters as themselves, every
// other one in the Unicode range of keysyms (0x01000000 + code point).
Keysym KeysymForCharacter(char32_t codePoint);

// Sided modifiers (160-165) as their generic code (16, 17, 18); every other code as it is.
// A key pressed in a key box is recorded this way, as Windows reports it.
std::uint8_t GenericVirtualKey(std::uint8_t virtualKey);

}  // namespace rinkabo
