#include "text/utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rinkabo {
namespace {

struct Conversion {
    std::u16string utf16;
    std::string utf8;
};

// Well-formed text converts both ways without loss, at every boundary of the encoding forms.
TEST(Utf, WellFormedTextConvertsBothWays) {
    const std::vector<Conversion> cases = {
        {u"", ""},
        {u"Rinkabo=1\r\n", "Rinkabo=1\r\n"},
        {std::u16string(1, u'\0') + u"a", std::string(1, '\0') + "a"},
        {u"\u007F\u0080", "\x7F\xC2\x80"},
        {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
        {u"設定", "\xE8\xA8\xAD\xE5\xAE\x9A"},
        {u"\uD7FF\uE000\uFFFD\uFFFF", "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xEF\xBF\xBF"},
        {u"\U00010000", "\xF0\x90\x80\x80"},
        {u"x\U0001D11Ey", "x\xF0\x9D\x84\x9Ey"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8) << testing::PrintToString(c.utf8);
        EXPECT_EQ(FromUtf8(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
    }
}

TEST(Utf, UnpairedSurrogatesBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<Conversion> cases = {
        {std::u16string{0xD800}, fffd},
        {std::u16string{0xDC00}, fffd},
        {std::u16string{u'a', 0xD83D}, "a" + fffd},
        {std::u16string{0xDC00, 0xD800}, fffd + fffd},
        {std::u16string{0xD800, 0xD800, 0xDC00}, fffd + "\xF0\x90\x80\x80"},
        {std::u16string{0xD800, u'b'}, fffd + "b"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8) << testing::PrintToString(c.utf8);
    }
}

// Each maximal ill-formed part becomes one U+FFFD and the byte that broke it is read again.
TEST(Utf, MalformedBytesBecomeReplacementCharacters) {
    const char16_t r = 0xFFFD;
    const std::vector<Conversion> cases = {
        {{r}, "\x80"},                       // stray continuation byte
        {{r, r}, "\xC0\xAF"},                // overlong '/'
        {{r, r}, "\xC1\xBF"},                // overlong
        {{r, r, r}, "\xE0\x80\xAF"},         // overlong three-byte form
        {{r, r, r}, "\xED\xA0\x80"},         // encoded surrogate
        {{r, r, r, r}, "\xF4\x90\x80\x80"},  // past U+10FFFF
        {{r, r, r, r}, "\xF5\x80\x80\x80"},  // lead byte past U+10FFFF
        {{r}, "\xFF"},
        {{r}, "\xE8\xA8"},  // cut short at the end
        {{r, u'A'},
         "\xE8\xA8"
         "A"},                                 // cut short by ASCII
        {{r, u'\u8A2D'}, "\xE8\xE8\xA8\xAD"},  // cut short by a new lead byte
        {{r, u'x'}, "\xF0\x9D\x84x"},
        {{u'a', r, u'b'},
         "a\xC3"
         "b"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(FromUtf8(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
    }
}

// Whatever the input, the output is well formed: converting it back and forth changes nothing.
TEST(Utf, ArbitraryBytesGiveWellFormedText) {
    std::uint32_t state = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        for (int i = 0; i < 64; ++i) {
            state = state * 1103515245u + 12345u;
            bytes += static_cast<char>(state >> 24);
        }
        const std::u16string once = FromUtf8(bytes);
        EXPECT_EQ(FromUtf8(ToUtf8(once)), once);
    }
}

}  // namespace
}  // namespace rinkabo
