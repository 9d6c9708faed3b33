#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace rinkabo {

// A combination whose trigger key is kept from the other programs.
struct ConsumedCombination {
    std::uint8_t virtualKey;
    ModifierMask modifiers;  // 0..7

    bool operator==(const ConsumedCombination& other) const {
        return virtualKey == other.virtualKey && modifiers == other.modifiers;
    }
};

// The combinations to keep from the other programs, in action order, each once: none while
// ConsumeKeys is 0. Left out are combinations that can never fire (no key, a code outside
// 1..255, a mask outside 0..7) and a modifier key alone (Shift, Ctrl or Alt, on either side),
// which the other programs must always see.
std::vector<ConsumedCombination> ConsumedCombinations(const Settings& settings);

// The combination as the user reads it: "Ctrl+Alt+F9", "Shift+A", "Ctrl+(200)" for a key
// without a name.
std::u16string CombinationName(const ConsumedCombination& combination);

// What the user is told when other programs already keep `taken` for themselves: those
// combinations reach the focused program as before.
std::u16string CombinationsTakenMessage(const std::vector<ConsumedCombination>& taken);

}  // namespace rinkabo
