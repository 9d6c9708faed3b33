#pragma once

#include <cstdint>

namespace rinkabo {

// What a step button, a list click or a key combination asks of the entry list.
// Kept as a plain 32-bit integer so that out-of-range codes can reach StepAndCopy
// and be ignored there.
using ActionCode = std::int32_t;

inline constexpr ActionCode Backward = 0;
inline constexpr ActionCode Current = 1;
inline constexpr ActionCode Forward = 2;
inline constexpr ActionCode Paste = 3;

inline constexpr int kActionCount = 4;

}  // namespace rinkabo
