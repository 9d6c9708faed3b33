#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

namespace rinkabo {

// The keys whose state can change a poll's decision: the configured trigger keys (those that
// name a key at all) and the three modifiers. No other key is ever looked at, so sampling
// only these decides exactly as sampling all 256 would.
struct SampledKeys {
    std::array<std::uint8_t, kActionCount + 3> codes{};
    std::size_t count = 0;

    const std::uint8_t* begin() const { return codes.data(); }
    const std::uint8_t* end() const { return codes.data() + count; }
    bool Contains(std::uint8_t code) const;
};

// Trigger keys first, each once, then Shift, Ctrl and Alt. A key state that changes while the
// keys are read (Wine refreshes its cached key states in the middle of a series of reads)
// then never pairs a trigger seen down with modifiers read before the change: the modifiers
// are always at least as fresh as the trigger.
SampledKeys KeysToSample(const Settings& settings);

}  // namespace rinkabo
