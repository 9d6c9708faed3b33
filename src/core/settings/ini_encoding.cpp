/*
 * Turns a settings file's bytes into UTF-8 text and back: a UTF-16 byte order mark selects the
 * byte order for both reading and writing, and any other file passes through as bytes unchanged.
 */
#include "settings/ini_encoding.h"

#include "text/utf.h"

namespace rinkabo {
namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string BytesFromUnits(std::u16string_view units, bool bigEndian) {
    std::string bytes;
    bytes.reserve(units.size() * 2 + 2);
    for (const char16_t unit : units) {
        // Example: U+3042 splits into high 0x30 and low 0x42, written 42 30 little-endian and 30
        // 42 big-endian.
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace

DecodedIniFile DecodeIniFile(std::string_view bytes) {
    DecodedIniFile file;
    const bool littleEndian = StartsWith(bytes, kUtf16LeBom);
    if (!littleEndian && !StartsWith(bytes, kUtf16BeBom)) {
        file.text = std::string(bytes);
        return file;
    }
    file.encoding = littleEndian ? IniEncoding::Utf16Le : IniEncoding::Utf16Be;
    // Both marks are two bytes, so the little-endian size skips either one.
    const std::u16string units = Utf16FromBytes(bytes.substr(kUtf16LeBom.size()), !littleEndian);
    file.text = ToUtf8(units);
    // Unpaired surrogates and the odd byte are the only things the conversion cannot carry.
    file.lossless = bytes.size() % 2 == 0 && FromUtf8(file.text) == units;
    return file;
}

std::string EncodeIniFile(IniEncoding encoding, std::string_view text) {
    if (encoding == IniEncoding::Bytes) return std::string(text);
    const bool bigEndian = encoding == IniEncoding::Utf16Be;
    return std::string(bigEndian ? kUtf16BeBom : kUtf16LeBom) +
           BytesFromUnits(FromUtf8(text), bigEndian);
}

}  // namespace rinkabo
