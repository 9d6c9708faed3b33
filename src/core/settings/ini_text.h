#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rinkabo {

// A portable reading and writing of INI text with the behaviour of the Windows
// private-profile calls, for platforms that lack them. The text is the file's bytes.

// As GetPrivateProfileInt (as measured under Wine): section and key matched without regard to
// ASCII letter case and to blanks around them; only the first section of that name is searched,
// and in it the first line with that key wins. Lines before the first header form a section
// with the empty name. Of the value, quotes wrapped around it are removed and only its first 29
// characters are seen; leading blanks and control characters are skipped, then one optional
// sign and a digit run (decimal, or "0x" hexadecimal, "0o" octal, "0b" binary, lower case
// only) up to the first other character, wrapping modulo 2^32. An empty value, a key line
// without '=', or a missing section or key gives `defaultValue`; a value without digits gives 0.
// A leading UTF-8 BOM is skipped. The text is read as bytes, so any encoding in which the ASCII
// delimiters never occur inside a multi-byte character (UTF-8 does not) reads correctly. No byte
// leads a pair, as it would in Shift_JIS, where ']' can be a character's second byte: the Windows
// program reads its files through the system's own calls. UTF-16 is converted first
// (ini_encoding.h).
std::int32_t IniReadInt(std::string_view fileText, std::string_view section, std::string_view key,
                        std::int32_t defaultValue);

// As WritePrivateProfileString: returns the new file text. An existing key keeps its
// spelling and its line becomes "key=value" in place; a missing key is added after the last
// line of its section, a missing section with the key at the end. Blanks around the section and
// key names and before the value are dropped. When the key already holds that value the text
// comes back unchanged; otherwise every other non-blank line is kept as written, blank lines
// are dropped and every line ends in CR LF (one line break stays at the start when the first line
// begins with bytes that would read as a byte order mark). A leading UTF-8 BOM is kept. The value
// is written as given: a value holding a line break, or a key holding '=', does not read back, as
// with the Windows call.
std::string IniWriteString(std::string_view fileText, std::string_view section,
                           std::string_view key, std::string_view value);

}  // namespace rinkabo
