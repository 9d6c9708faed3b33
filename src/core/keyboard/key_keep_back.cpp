/*
 * Decides, per hook event, whether a key event is withheld. Modifier events only update a private
 * KeyEventState, whose held modifiers give a 0..7 mask. A non-modifier press is kept when its
 * key's published byte has that mask's bit set, and its repeats and release follow the press's
 * decision.
 */
#include "keyboard/key_keep_back.h"

#include <cstddef>

#include "keyboard/modifier_keys.h"

namespace rinkabo {

void KeyKeepBack::Publish(const std::vector<ConsumedCombination>& combinations) {
    std::array<std::uint8_t, kKeyCodeCount> masks{};
    for (const ConsumedCombination& combination : combinations) {
        if (combination.modifiers < 0 || combination.modifiers > 7) continue;
        // A combination with mask 5 sets bit 5, so that key's byte holds 0x20.
        masks[combination.virtualKey] |= static_cast<std::uint8_t>(1u << combination.modifiers);
    }
    for (std::size_t code = 0; code < masks.size(); ++code) keptMasks_[code].store(masks[code]);
}

void KeyKeepBack::Seed(KeySampler& system) {
    // The six modifier keys only: this runs each time the hook starts.
    for (std::uint8_t generic : kLiftedModifiers) {
        for (std::uint8_t side : SidesOf(generic)) {
            modifiers_.OnKey({side, system.KeyState(side) < 0, false});
        }
    }
    // Presses seen before the gap are forgotten, so a release that arrives afterwards is let
    // through.
    keptDown_.reset();
    passedDown_.reset();
}

ModifierMask KeyKeepBack::HeldMask() {
    ModifierMask mask = 0;
    if (modifiers_.KeyState(kVkMenu) < 0) mask += kAltWeight;
    if (modifiers_.KeyState(kVkControl) < 0) mask += kCtrlWeight;
    if (modifiers_.KeyState(kVkShift) < 0) mask += kShiftWeight;
    return mask;
}

bool KeyKeepBack::AltHeldAlone() {
    return (HeldMask() & (kAltWeight | kCtrlWeight)) == kAltWeight;
}

bool KeyKeepBack::KeepsBack(const ReportedKey& key) {
    if (key.own) return false;
    const std::uint8_t code = key.virtualKey;
    if (IsGenericModifier(code) || IsSidedModifier(code)) {
        modifiers_.OnKey(key);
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
    // The held mask picks one bit of the key's byte, and this decision holds until the key's
    // release.
    keptDown_[code] = (masks >> HeldMask()) & 1u;
    passedDown_[code] = !keptDown_[code];
    return keptDown_[code];
}

}  // namespace rinkabo
