/*
 * Turns the per-action Key and Mod settings into the distinct combinations to consume when
 * ConsumeKeys is set, and into readable names for a message. CombinationName spells a combination
 * as modifier prefixes followed by a keysym-based key name. CombinationsTakenMessage joins those
 * names after a fixed sentence.
 */
#include "keyboard/consumed_keys.h"

#include <algorithm>
#include <cstddef>

#include "keyboard/keysym_map.h"
#include "keyboard/modifier_keys.h"
#include "portal/portal_shortcuts.h"
#include "settings/settings_file.h"

namespace rinkabo {
namespace {

// Shift, Ctrl and Alt, generic and by side.
bool IsModifierKey(std::int32_t virtualKey) {
    return IsGenericModifier(virtualKey) || IsSidedModifier(virtualKey);
}

std::u16string KeyName(std::uint8_t virtualKey) {
    const std::string name = KeysymName(KeysymForVirtualKey(virtualKey));
    // A virtual key without a keysym name shows as its decimal number in parentheses, for example
    // "(200)".
    if (name.empty()) return u"(" + DecimalText(virtualKey) + u")";
    std::u16string text(name.begin(), name.end());  // keysym names are ASCII
    // A one-letter lowercase name is upper-cased, so "a" shows as "A"; longer names stay as they
    // are.
    if (text.size() == 1 && text[0] >= u'a' && text[0] <= u'z') text[0] -= u'a' - u'A';
    return text;
}

}  // namespace

std::vector<ConsumedCombination> ConsumedCombinations(const Settings& settings) {
    std::vector<ConsumedCombination> combinations;
    if (settings.ConsumeKeys == 0) return combinations;
    for (std::size_t action = 0; action < settings.Key.size(); ++action) {
        const std::int32_t key = settings.Key[action];
        const ModifierMask modifiers = settings.Mod[action];
        // Skips unset or out-of-range keys (outside 1..255), masks outside 0..7, and bare modifier
        // keys.
        if (key <= 0 || key > 255 || modifiers < 0 || modifiers > 7 || IsModifierKey(key)) {
            continue;
        }
        const ConsumedCombination combination{static_cast<std::uint8_t>(key), modifiers};
        // Two actions with the same key and mask give one entry, kept in order of first
        // appearance.
        if (std::find(combinations.begin(), combinations.end(), combination) ==
            combinations.end()) {
            combinations.push_back(combination);
        }
    }
    return combinations;
}

std::u16string CombinationName(const ConsumedCombination& combination) {
    std::u16string name;
    // Prefixes always come in the order Ctrl, Alt, Shift.
    if (combination.modifiers & kCtrlWeight) name += u"Ctrl+";
    if (combination.modifiers & kAltWeight) name += u"Alt+";
    if (combination.modifiers & kShiftWeight) name += u"Shift+";
    return name + KeyName(combination.virtualKey);
}

std::u16string CombinationsTakenMessage(const std::vector<ConsumedCombination>& taken) {
    std::u16string names;
    for (const ConsumedCombination& combination : taken) {
        // Names are joined by an ideographic comma, with none after the last.
        if (!names.empty()) names += u"、";
        names += CombinationName(combination);
    }
    return u"次のキーの組み合わせは、ほかのアプリが先に使っているため、他のアプリに渡さないように"
           u"できません（押すとそのアプリにも届きます）: " +
           names;
}

}  // namespace rinkabo
