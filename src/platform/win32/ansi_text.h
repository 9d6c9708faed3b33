#pragma once

#include <optional>
#include <string>

// Conversion to the system's ANSI code page, used where the program talks to ANSI calls.

// The text in the ANSI code page, or nothing when some character has no exact equivalent.
std::optional<std::string> ToAnsiExact(const std::u16string& text);
