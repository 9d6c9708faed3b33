// The INI writer on arbitrary file bytes, names and values, through the file encodings as the
// settings file store uses them. Besides not crashing, leaking or taking long:
// - a key whose name and value can be written (see IniWriteString) reads back as written, and
//   writing it again changes nothing;
// - every other key reads as before;
// - a UTF-16 file's new text converts back to the same text.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "settings/ini_encoding.h"
#include "settings/ini_text.h"
#include "text/utf.h"

namespace {

constexpr std::int32_t kDefault = 77;

struct Name {
    std::string_view section;
    std::string_view key;
};

constexpr Name kProbes[] = {
    {"Rinkabo", "ModPaste"}, {"S", "V"}, {"S", "W"}, {"T", "V"}, {"", "X"}, {"S", ""}};

// Names and values reach the writer as UTF-8 converted from UTF-16, so always well formed.
std::string WellFormed(const std::string& text) {
    return rinkabo::ToUtf8(rinkabo::FromUtf8(text));
}

bool IsBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x09 && byte <= 0x0D) || byte == 0x1A || byte == 0x20;
}

std::string_view Trimmed(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool HasLineBreak(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// What does not read back, as with the Windows call: a line break anywhere, a key holding '=',
// or a key starting with '[' on a line that holds a ']', which makes the line a section header.
bool ReadsBack(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view keyName = Trimmed(key);
    const std::string_view valueText = value.substr(0, value.find('\0'));
    const bool header = !keyName.empty() && keyName.front() == '[' &&
                        (keyName.find(']') != std::string_view::npos ||
                         valueText.find(']') != std::string_view::npos);
    return !HasLineBreak(section) && !HasLineBreak(key) && !HasLineBreak(value) &&
           keyName.find('=') == std::string_view::npos && !header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = WellFormed(input.ConsumeRandomLengthString(24));
    const std::string key = WellFormed(input.ConsumeRandomLengthString(24));
    const std::string value = WellFormed(input.ConsumeRandomLengthString(40));
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const rinkabo::DecodedIniFile file = rinkabo::DecodeIniFile(bytes);
    const std::string written = rinkabo::IniWriteString(file.text, section, key, value);
    const std::string newBytes = rinkabo::EncodeIniFile(file.encoding, written);
    if (file.lossless) {
        const rinkabo::DecodedIniFile again = rinkabo::DecodeIniFile(newBytes);
        FUZZ_CHECK(again.encoding == file.encoding && again.lossless && again.text == written);
    }
    if (!ReadsBack(section, key, value)) return 0;

    // The value as the reader takes it from a plain file.
    const std::int32_t expected =
        rinkabo::IniReadInt("[S]\r\nK=" + value.substr(0, value.find('\0')), "S", "K", kDefault);
    FUZZ_CHECK(rinkabo::IniReadInt(written, section, key, kDefault) == expected);
    FUZZ_CHECK(rinkabo::IniWriteString(written, section, key, value) == written);
    for (const Name& probe : kProbes) {
        if (SameIgnoringAsciiCase(probe.section, Trimmed(section)) &&
            SameIgnoringAsciiCase(probe.key, Trimmed(key))) {
            continue;
        }
        FUZZ_CHECK(rinkabo::IniReadInt(written, probe.section, probe.key, kDefault) ==
                   rinkabo::IniReadInt(file.text, probe.section, probe.key, kDefault));
    }
    return 0;
}
