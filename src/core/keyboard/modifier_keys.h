#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "keyboard/key_snapshot.h"
#include "settings/settings.h"

namespace rinkabo {

// The modifier keys by side, as Windows numbers them; a key event may name them, and the
// platforms press exactly that key.
inline constexpr std::uint8_t kVkLeftShift = 160;
inline constexpr std::uint8_t kVkRightShift = 161;
inline constexpr std::uint8_t kVkLeftControl = 162;
inline constexpr std::uint8_t kVkRightControl = 163;
inline constexpr std::uint8_t kVkLeftMenu = 164;
inline constexpr std::uint8_t kVkRightMenu = 165;

// The modifiers lifted around typed keys (the Enter of a paste, a typed entry), in this order,
// and pressed again in the same order.
inline constexpr std::array<std::uint8_t, 3> kLiftedModifiers = {kVkControl, kVkShift, kVkMenu};

// Shift, Ctrl or Alt by its generic code (16, 17, 18), or by side (160-165).
inline constexpr bool IsGenericModifier(std::int32_t code) {
    return code == kVkShift || code == kVkControl || code == kVkMenu;
}
inline constexpr bool IsSidedModifier(std::int32_t code) {
    return code >= kVkLeftShift && code <= kVkRightMenu;
}

// The left and the right key of a generic modifier (16, 17, 18).
std::array<std::uint8_t, 2> SidesOf(std::uint8_t genericModifier);

// Whether a key is down, asked one code at a time.
using IsKeyDown = std::function<bool(std::uint8_t code)>;

// The modifier keys that `isDown` shows held, as the keys to lift: for each of Ctrl, Shift and
// Alt that is down, in that order, each side that is down, or the generic code when neither
// side is (a keyboard read that knows no sides). A key the user did not press is never among them.
// `skip` (a generic code, 0 for none) leaves that modifier out.
std::vector<std::uint8_t> HeldModifierKeys(const IsKeyDown& isDown, std::uint8_t skip = 0);
std::vector<std::uint8_t> HeldModifierKeys(const KeySnapshot& snapshot, std::uint8_t skip = 0);

}  // namespace rinkabo
