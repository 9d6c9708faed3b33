#pragma once

#include <string>
#include <string_view>

namespace rinkabo {

// UTF-16 <-> UTF-8. Unpaired surrogates and malformed bytes become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// How much of `text` is well-formed UTF-8: its whole length, or the length before a sequence
// at its very end that is right so far but cut short (the cut end of a longer text). npos
// when a malformed sequence stands anywhere else.
std::size_t ValidUtf8Length(std::string_view text);

}  // namespace rinkabo
