#include "keyboard/key_keep_back.h"

#include <cstddef>

#include "keyboard/modifier_keys.h"

namespace rinkabo {
namespace {

constexpr std::array<std::uint8_t, 3> kGenericModifiers = {kVkMenu, kVkControl, kVkShift};
constexpr std::array<ModifierMask, 3> kModifierWeights = {kAltWeight, kCtrlWeight, kShiftWeight};

bool IsGenericModifier(std::uint8_t code) {
    return code == kVkShift || code == kVkControl || code == kVkMenu;
}

bool IsSidedModifier(std::uint8_t code) {
    return code >= kVkLeftShift && code <= kVkRightMenu;
}

}  // namespace

void KeyKeepBack::Publish(const std::vector<ConsumedCombination>& combinations) {
    std::array<std::uint8_t, kKeyCodeCount> masks{};
    for (const ConsumedCombination& combination : combinations) {
        if (combination.modifiers < 0 || combination.modifiers > 7) continue;
        masks[combination.virtualKey] |= static_cast<std::uint8_t>(1u << combination.modifiers);
    }
    for (std::size_t code = 0; code < masks.size(); ++code) keptMasks_[code].store(masks[code]);
}

void KeyKeepBack::Seed(KeySampler& system) {
    for (std::uint8_t generic : kGenericModifiers) {
        for (std::uint8_t side : SidesOf(generic)) heldModifiers_[side] = system.KeyState(side) < 0;
    }
    keptDown_.reset();
    passedDown_.reset();
}

ModifierMask KeyKeepBack::HeldMask() const {
    ModifierMask mask = 0;
    for (std::size_t i = 0; i < kGenericModifiers.size(); ++i) {
        for (std::uint8_t side : SidesOf(kGenericModifiers[i])) {
            if (heldModifiers_[side]) {
                mask += kModifierWeights[i];
                break;
            }
        }
    }
    return mask;
}

bool KeyKeepBack::AltHeldAlone() const {
    return (HeldMask() & (kAltWeight | kCtrlWeight)) == kAltWeight;
}

bool KeyKeepBack::KeepsBack(const ReportedKey& key) {
    if (key.own) return false;
    const std::uint8_t code = key.virtualKey;
    // A generic code in an event stands for the left key, as the system takes it.
    if (IsGenericModifier(code)) {
        heldModifiers_[SidesOf(code)[0]] = key.down;
        return false;
    }
    if (IsSidedModifier(code)) {
        heldModifiers_[code] = key.down;
        return false;
    }
    if (!key.down) {
        const bool kept = keptDown_[code];
        keptDown_[code] = false;
        passedDown_[code] = false;
        return kept;
    }
    // A repeat goes as its press went: a key that was let through fires nothing when a
    // modifier joins it.
    if (keptDown_[code]) return true;
    if (passedDown_[code]) return false;
    const std::uint8_t masks = keptMasks_[code].load();
    keptDown_[code] = (masks >> HeldMask()) & 1u;
    passedDown_[code] = !keptDown_[code];
    return keptDown_[code];
}

}  // namespace rinkabo
