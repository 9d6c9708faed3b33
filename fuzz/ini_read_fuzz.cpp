// The INI reader on arbitrary file bytes. Besides not crashing, leaking or taking long:
// - names match without regard to ASCII letter case;
// - a file saved as UTF-16 (either byte order, with its mark) reads as the same file in UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_check.h"
#include "settings/ini_encoding.h"
#include "settings/ini_text.h"

namespace {

constexpr std::int32_t kDefault = 77;

struct Probe {
    std::string_view section;
    std::string_view key;
    std::string_view otherCase;  // the same key in another letter case
    std::string_view otherCaseSection;
};

constexpr Probe kProbes[] = {
    {"Rinkabo", "ModPaste", "MODPASTE", "rINKABO"},
    {"Rinkabo", "EscapeSequence", "escapesequence", "rinkabo"},
    {"S", "V", "v", "s"},
    {"", "X", "x", ""},
    {"S", "", "", "s"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const rinkabo::DecodedIniFile file = rinkabo::DecodeIniFile(bytes);

    std::int32_t values[std::size(kProbes)];
    for (std::size_t i = 0; i < std::size(kProbes); ++i) {
        const Probe& probe = kProbes[i];
        values[i] = rinkabo::IniReadInt(file.text, probe.section, probe.key, kDefault);
        FUZZ_CHECK(rinkabo::IniReadInt(file.text, probe.otherCaseSection, probe.otherCase,
                                       kDefault) == values[i]);
    }
    // The delimiters are ASCII and the conversion keeps every ASCII byte in place, so the
    // UTF-16 forms of a byte file hold the same keys with the same values.
    if (file.encoding != rinkabo::IniEncoding::Bytes) return 0;
    for (const auto encoding : {rinkabo::IniEncoding::Utf16Le, rinkabo::IniEncoding::Utf16Be}) {
        const rinkabo::DecodedIniFile wide =
            rinkabo::DecodeIniFile(rinkabo::EncodeIniFile(encoding, file.text));
        FUZZ_CHECK(wide.encoding == encoding && wide.lossless);
        for (std::size_t i = 0; i < std::size(kProbes); ++i) {
            FUZZ_CHECK(rinkabo::IniReadInt(wide.text, kProbes[i].section, kProbes[i].key,
                                           kDefault) == values[i]);
        }
    }
    return 0;
}
