#pragma once

#include <string>
#include <string_view>

namespace rinkabo {

// How the bytes of a text file that the user hands over (a list to import) become text.
enum class TextEncoding { Utf8, Utf8WithBom, Utf16Le, Utf16Be, Cp932 };

// The Windows Japanese code page (Shift_JIS with its extensions), which the platform converts.
class Cp932Decoder {
  public:
    virtual ~Cp932Decoder() = default;
    // The text of `bytes`, which hold whole characters only; false when a character has no
    // Unicode counterpart.
    virtual bool Decode(std::string_view bytes, std::u16string& text) = 0;
};

struct DecodedTextFile {
    bool isText = false;  // false: binary data, or bytes that fit no encoding
    TextEncoding encoding = TextEncoding::Utf8;
    std::u16string text;
};

// A byte order mark decides (UTF-8, UTF-16 LE or BE); without one, bytes that are well-formed
// UTF-8 are UTF-8, and any others are CP932 when they are well-formed in it. A NUL character
// makes the file binary. `whole` false: `bytes` is only the start of the file, and a character
// cut at its end is left out instead of making the bytes malformed.
DecodedTextFile DecodeTextFile(std::string_view bytes, bool whole, Cp932Decoder& cp932);

// The length of `bytes` when they are well-formed CP932 (single bytes, and lead bytes each
// followed by a trail byte); with `whole` false a lone lead byte at the very end is left out.
// npos when they are not.
std::size_t ValidCp932Length(std::string_view bytes, bool whole);

}  // namespace rinkabo
