#include "keyboard/sampled_keys.h"

#include <algorithm>

#include "keyboard/key_snapshot.h"

namespace rinkabo {

namespace {
constexpr std::array<std::uint8_t, 3> kModifierKeys = {kVkShift, kVkControl, kVkMenu};
}

bool SampledKeys::Contains(std::uint8_t code) const {
    return std::find(begin(), end(), code) != end();
}

SampledKeys KeysToSample(const Settings& settings) {
    SampledKeys keys;
    const auto add = [&keys](std::uint8_t code) { keys.codes[keys.count++] = code; };
    for (std::uint8_t modifier : kModifierKeys) add(modifier);
    for (std::int32_t key : settings.Key) {
        // Code 0 names no key and is never down; codes outside 0..255 name none either. A
        // modifier as trigger key is read with the modifiers.
        if (key <= 0 || key >= kKeyCodeCount) continue;
        const auto code = static_cast<std::uint8_t>(key);
        if (!keys.Contains(code)) add(code);
    }
    for (std::uint8_t modifier : kModifierKeys) add(modifier);
    return keys;
}

}  // namespace rinkabo
