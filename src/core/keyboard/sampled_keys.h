#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

namespace rinkabo {

// The keys a poll reads, in the order it reads them. Only the configured trigger keys and the
// three modifiers can change a poll's decision, so reading just these decides exactly as
// reading all 256 would.
//
// The order: Shift, Ctrl and Alt, then the trigger keys, then the modifiers once more, whose
// second reading is the one that counts. Wine answers key-state reads from a per-thread copy
// that it refreshes only when a read goes to its server, which a held key's read does and an
// up key's read does only every 50 ms. Reading the modifiers first refreshes the copy for the
// trigger keys while a combination is held, so a press is seen at the poll it happens in;
// reading them again after the trigger keys makes them never older than a trigger seen down,
// so a press is never judged against modifiers from before the refresh.
struct SampledKeys {
    std::array<std::uint8_t, kActionCount + 6> codes{};
    std::size_t count = 0;

    const std::uint8_t* begin() const { return codes.data(); }
    const std::uint8_t* end() const { return codes.data() + count; }
    bool Contains(std::uint8_t code) const;
};

SampledKeys KeysToSample(const Settings& settings);

}  // namespace rinkabo
