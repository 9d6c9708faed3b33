#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rinkabo {

// A portable reading and writing of INI text with the behaviour of the Windows
// private-profile calls, for platforms that lack them. The text is the file's bytes.

// As GetPrivateProfileInt: section and key matched without regard to case, the first
// duplicate wins, leading spaces and quotes skipped, then an optionally signed decimal
// (or 0x hexadecimal) prefix, wrapping to 32 bits; an empty value or missing key gives
// `defaultValue`, a value without digits gives 0.
std::int32_t IniReadInt(std::string_view fileText, std::string_view section, std::string_view key,
                        std::int32_t defaultValue);

// As WritePrivateProfileString: returns the new file text. An existing key keeps its
// spelling and has its value replaced in place; a missing key is added at the end of its
// section, a missing section at the end of the file. Other sections, keys and comments
// are kept; lines end in CR LF.
std::string IniWriteString(std::string_view fileText, std::string_view section,
                           std::string_view key, std::string_view value);

}  // namespace rinkabo
