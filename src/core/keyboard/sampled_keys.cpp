#include "keyboard/sampled_keys.h"

#include "keyboard/key_snapshot.h"

#include <algorithm>

namespace rinkabo {

bool SampledKeys::Contains(std::uint8_t code) const {
    return std::find(begin(), end(), code) != end();
}

SampledKeys KeysToSample(const Settings& settings) {
    SampledKeys keys;
    const auto add = [&keys](std::uint8_t code) {
        if (!keys.Contains(code)) keys.codes[keys.count++] = code;
    };
    for (std::int32_t key : settings.Key) {
        // Code 0 names no key and is never down; codes outside 0..255 name none either.
        if (key > 0 && key < kKeyCodeCount) add(static_cast<std::uint8_t>(key));
    }
    for (int modifier : {kVkShift, kVkControl, kVkMenu}) add(static_cast<std::uint8_t>(modifier));
    return keys;
}

}  // namespace rinkabo
