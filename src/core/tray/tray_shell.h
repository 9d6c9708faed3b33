#pragma once

#include <array>
#include <cstddef>

namespace rinkabo {

// The tip field of the tray icon record: 64 UTF-16 code units, the text ending in a 0.
inline constexpr std::size_t kTipFieldSize = 64;
using TipField = std::array<char16_t, kTipFieldSize>;

// The notification area, holding the program's one icon.
class TrayShell {
  public:
    virtual ~TrayShell() = default;
    virtual void Add(const TipField& tip) = 0;
    virtual void Modify(const TipField& tip) = 0;
    virtual void Delete() = 0;
};

}  // namespace rinkabo
