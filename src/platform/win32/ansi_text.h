#pragma once

#include <optional>
#include <string>

#include "tray/tray_shell.h"

// Conversions to the system's ANSI code page, used where the program talks to ANSI calls.

// The text in the ANSI code page, or nothing when some character has no exact equivalent.
std::optional<std::string> ToAnsiExact(const std::u16string& text);

// Best-effort conversion, unconvertible characters replaced by the code page's default.
class Win32AnsiEncoder : public rinkabo::AnsiEncoder {
  public:
    std::string Encode(const std::u16string& text) const override;
};
