// The UTF-8 and UTF-16 conversions and the settings file encodings on arbitrary bytes. Besides not
// crashing, leaking or taking long:
// - whatever comes in, the output is well formed, so converting it again changes nothing;
// - every ASCII byte comes through in place (the INI delimiters are ASCII);
// - UTF-16 without unpaired surrogates converts to UTF-8 and back without loss;
// - a settings file that decodes without loss encodes back to its bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "settings/ini_encoding.h"
#include "text/utf.h"

namespace {

bool HasUnpairedSurrogate(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            return true;
        }
    }
    return false;
}

std::string AsciiOf(std::string_view bytes) {
    std::string ascii;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) ascii += c;
    }
    return ascii;
}

std::string AsciiOf(std::u16string_view units) {
    std::string ascii;
    for (const char16_t unit : units) {
        if (unit < 0x80) ascii += static_cast<char>(unit);
    }
    return ascii;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::u16string units = rinkabo::FromUtf8(bytes);
    FUZZ_CHECK(!HasUnpairedSurrogate(units));
    FUZZ_CHECK(AsciiOf(units) == AsciiOf(bytes));
    const std::string utf8 = rinkabo::ToUtf8(units);
    FUZZ_CHECK(rinkabo::FromUtf8(utf8) == units);
    FUZZ_CHECK(rinkabo::ToUtf8(rinkabo::FromUtf8(utf8)) == utf8);

    std::u16string raw;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        raw += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    const std::string rawUtf8 = rinkabo::ToUtf8(raw);
    FUZZ_CHECK((rinkabo::FromUtf8(rawUtf8) == raw) == !HasUnpairedSurrogate(raw));
    FUZZ_CHECK(AsciiOf(rawUtf8) == AsciiOf(raw));

    for (const std::string& file :
         {std::string(bytes), "\xFF\xFE" + std::string(bytes), "\xFE\xFF" + std::string(bytes)}) {
        const rinkabo::DecodedIniFile decoded = rinkabo::DecodeIniFile(file);
        if (decoded.lossless) {
            FUZZ_CHECK(rinkabo::EncodeIniFile(decoded.encoding, decoded.text) == file);
        } else {
            FUZZ_CHECK(decoded.encoding != rinkabo::IniEncoding::Bytes);
        }
    }
    return 0;
}
