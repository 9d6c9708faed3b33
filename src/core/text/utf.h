#pragma once

#include <string>
#include <string_view>

namespace rinkabo {

inline constexpr char16_t kReplacementCharacter = 0xFFFD;

inline constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Code units from the byte pairs of UTF-16 in the given byte order; an odd last byte becomes
// U+FFFD. Surrogates come through as they are.
std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian);

// Appends the code point `cp` to UTF-16 text: one unit, or a surrogate pair past U+FFFF.
void AppendUtf16(std::u16string& out, char32_t cp);

// UTF-16 <-> UTF-8. Unpaired surrogates and malformed bytes become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// How much of `text` is well-formed UTF-8: its whole length, or the length before a sequence
// at its very end that is right so far but cut short (the cut end of a longer text). npos
// when a malformed sequence stands anywhere else.
std::size_t ValidUtf8Length(std::string_view text);

}  // namespace rinkabo
