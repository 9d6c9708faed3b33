#include "keyboard/modifier_keys.h"

namespace rinkabo {

std::array<std::uint8_t, 2> SidesOf(std::uint8_t genericModifier) {
    switch (genericModifier) {
        case kVkShift:
            return {kVkLeftShift, kVkRightShift};
        case kVkControl:
            return {kVkLeftControl, kVkRightControl};
        case kVkMenu:
            return {kVkLeftMenu, kVkRightMenu};
        default:
            return {0, 0};
    }
}

std::vector<std::uint8_t> HeldModifierKeys(const IsKeyDown& isDown, std::uint8_t skip) {
    std::vector<std::uint8_t> keys;
    for (std::uint8_t generic : kLiftedModifiers) {
        // The generic code decides, as it does for the combinations: a side read as down
        // while its modifier reads up is no held modifier.
        if (generic == skip || !isDown(generic)) continue;
        bool sideDown = false;
        for (std::uint8_t side : SidesOf(generic)) {
            if (!isDown(side)) continue;
            keys.push_back(side);
            sideDown = true;
        }
        if (!sideDown) keys.push_back(generic);
    }
    return keys;
}

std::vector<std::uint8_t> HeldModifierKeys(const KeySnapshot& snapshot, std::uint8_t skip) {
    return HeldModifierKeys([&snapshot](std::uint8_t code) { return snapshot.IsDown(code); }, skip);
}

}  // namespace rinkabo
