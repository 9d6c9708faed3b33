// A list file's bytes, as the user hands them over, on their way to the text box. Besides not
// crashing, leaking or taking long:
// - text comes out well formed (no unpaired surrogate) and without a NUL;
// - its line ends are all CR LF, and making them so again changes nothing;
// - what the text box takes fits its limit, is the whole text when that fits, and is a start
//   of the text that cuts no surrogate pair and no CR from its LF.
// The first byte chooses whether the bytes are the whole file or only its start; CP932 goes
// through a decoder that takes ASCII and half-width katakana and refuses anything else.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor_layout.h"
#include "editor/list_file.h"
#include "fuzz_check.h"
#include "text/text_file.h"

namespace {

class SingleByteCp932 : public rinkabo::Cp932Decoder {
  public:
    bool Decode(std::string_view bytes, std::u16string& text) override {
        text.clear();
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                text += static_cast<char16_t>(byte);
            } else if (byte >= 0xA1 && byte <= 0xDF) {
                text += static_cast<char16_t>(0xFF61 + (byte - 0xA1));
            } else {
                return false;
            }
        }
        return true;
    }
};

bool WellFormed(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low || units[i] == 0) {
            return false;
        }
    }
    return true;
}

bool OnlyCrLfBreaks(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 >= text.size() || text[i + 1] != u'\n') return false;
            ++i;
        } else if (text[i] == u'\n') {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool whole = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    SingleByteCp932 cp932;
    const rinkabo::DecodedTextFile decoded = rinkabo::DecodeTextFile(bytes, whole, cp932);
    if (!decoded.isText) return 0;
    FUZZ_CHECK(WellFormed(decoded.text));

    const std::u16string lines = rinkabo::CrLfLineEnds(decoded.text);
    FUZZ_CHECK(OnlyCrLfBreaks(lines));
    FUZZ_CHECK(rinkabo::CrLfLineEnds(lines) == lines);

    // A small limit as well as the text box's, so that short inputs reach the cutting too.
    for (const std::size_t limit :
         {std::size_t{7}, static_cast<std::size_t>(rinkabo::kEditorTextLimit)}) {
        const std::u16string taken = rinkabo::FitToLimit(lines, limit);
        FUZZ_CHECK(taken.size() <= limit);
        FUZZ_CHECK(lines.size() > limit || taken == lines);
        FUZZ_CHECK(lines.compare(0, taken.size(), taken) == 0);
        FUZZ_CHECK(WellFormed(taken));
        FUZZ_CHECK(OnlyCrLfBreaks(taken));
    }
    return 0;
}
