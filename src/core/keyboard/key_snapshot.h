#pragma once

#include <array>
#include <cstdint>

namespace rinkabo {

inline constexpr int kKeyCodeCount = 256;

// The states of the 256 virtual-key codes at one poll: the sign-widened 16-bit values of
// the system's asynchronous key state. A key is down when its entry is negative.
struct KeySnapshot {
    std::array<std::int32_t, kKeyCodeCount> state{};

    // False for codes outside 0..255, which name no key.
    bool IsDown(std::int32_t code) const {
        return code >= 0 && code < kKeyCodeCount && state[static_cast<std::size_t>(code)] < 0;
    }
};

}  // namespace rinkabo
