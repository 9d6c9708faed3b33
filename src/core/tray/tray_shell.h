#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace rinkabo {

// The tip field of the tray icon record: 64 bytes of ANSI text ending in a 0.
inline constexpr std::size_t kTipFieldSize = 64;
using TipField = std::array<std::uint8_t, kTipFieldSize>;

// The notification area, holding the program's one icon.
class TrayShell {
  public:
    virtual ~TrayShell() = default;
    virtual void Add(const TipField& tip) = 0;
    virtual void Modify(const TipField& tip) = 0;
    virtual void Delete() = 0;
};

// UTF-16 to the system's ANSI code page, supplied by the platform.
class AnsiEncoder {
  public:
    virtual ~AnsiEncoder() = default;
    virtual std::string Encode(const std::u16string& text) const = 0;
};

}  // namespace rinkabo
