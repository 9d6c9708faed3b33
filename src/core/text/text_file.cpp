#include "text/text_file.h"

#include "text/utf.h"

namespace rinkabo {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsCp932Lead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
bool IsCp932Trail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}
// ASCII and the half-width katakana; 0x80, 0xA0 and 0xFD to 0xFF are not characters.
bool IsCp932Single(unsigned char byte) {
    return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF);
}

std::u16string Utf16FileText(std::string_view bytes, bool bigEndian, bool whole) {
    // The cut end of a longer file may fall inside a character: half a code unit, or between
    // a surrogate pair.
    if (!whole) bytes = bytes.substr(0, bytes.size() - bytes.size() % 2);
    std::u16string units = Utf16FromBytes(bytes, bigEndian);
    if (!whole && !units.empty() && IsHighSurrogate(units.back())) units.pop_back();
    // A surrogate without its partner stands as U+FFFD, as a stray byte does in UTF-8, so
    // that the text box and the entries only ever hold well-formed text.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
            units[i] = kReplacementCharacter;
        }
    }
    return units;
}

}  // namespace

std::size_t ValidCp932Length(std::string_view bytes, bool whole) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (IsCp932Single(byte)) {
            ++i;
        } else if (IsCp932Lead(byte)) {
            if (i + 1 == bytes.size()) return whole ? std::string_view::npos : i;
            if (!IsCp932Trail(static_cast<unsigned char>(bytes[i + 1]))) {
                return std::string_view::npos;
            }
            i += 2;
        } else {
            return std::string_view::npos;
        }
    }
    return bytes.size();
}

DecodedTextFile DecodeTextFile(std::string_view bytes, bool whole, Cp932Decoder& cp932) {
    DecodedTextFile file;
    if (StartsWith(bytes, kUtf16LeBom) || StartsWith(bytes, kUtf16BeBom)) {
        const bool bigEndian = StartsWith(bytes, kUtf16BeBom);
        file.encoding = bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le;
        file.text = Utf16FileText(bytes.substr(kUtf16LeBom.size()), bigEndian, whole);
    } else if (bytes.find('\0') != std::string_view::npos) {
        return file;  // NUL bytes without a UTF-16 mark: not text
    } else if (StartsWith(bytes, kUtf8Bom)) {
        // The mark says UTF-8: malformed bytes in it stand as U+FFFD rather than refusing it.
        file.encoding = TextEncoding::Utf8WithBom;
        std::string_view body = bytes.substr(kUtf8Bom.size());
        if (!whole) {
            const std::size_t valid = ValidUtf8Length(body);
            if (valid != std::string_view::npos) body = body.substr(0, valid);
        }
        file.text = FromUtf8(body);
    } else if (const std::size_t utf8 = ValidUtf8Length(bytes);
               utf8 != std::string_view::npos && (!whole || utf8 == bytes.size())) {
        file.encoding = TextEncoding::Utf8;
        file.text = FromUtf8(bytes.substr(0, utf8));
    } else {
        const std::size_t length = ValidCp932Length(bytes, whole);
        if (length == std::string_view::npos) return file;
        file.encoding = TextEncoding::Cp932;
        if (!cp932.Decode(bytes.substr(0, length), file.text)) return file;
    }
    file.isText = file.text.find(u'\0') == std::u16string::npos;
    return file;
}

}  // namespace rinkabo
