/*
 * Checks how INI file bytes and UTF-8 text convert into each other. DecodeIniFile picks the
 * encoding from a leading UTF-16 byte order mark, turns the rest into UTF-8 text and reports
 * whether that text gives the same bytes back. EncodeIniFile writes text in a chosen encoding,
 * adding that encoding's mark. The two are tested as a pair: every decode marked lossless is
 * encoded again and must give the original bytes.
 */
#include "settings/ini_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rinkabo {
namespace {

using namespace std::string_literals;

// One decode case: the file's bytes, the encoding expected, the UTF-8 text expected, and whether
// encoding that text again gives the bytes back.
struct DecodeCase {
    std::string bytes;
    IniEncoding encoding;
    std::string text;
    bool lossless;
};

TEST(IniEncoding, ByteOrderMarkChoosesTheEncoding) {
    const std::string fffd = "\xEF\xBF\xBD";
    // Only FF FE or FE FF at the start selects UTF-16, and the mark is left out of the text.
    // Anything else, a UTF-8 mark or a lone FF included, is kept byte for byte. An odd last byte
    // or an unpaired surrogate becomes the replacement character U+FFFD.
    const std::vector<DecodeCase> cases = {
        {"", IniEncoding::Bytes, "", true},
        {"[S]\r\nV=1", IniEncoding::Bytes, "[S]\r\nV=1", true},
        {"\xEF\xBB\xBF[S]", IniEncoding::Bytes, "\xEF\xBB\xBF[S]", true},
        // Without a mark UTF-16 is taken as bytes, as the Windows calls take it.
        {"[\0S\0]\0"s, IniEncoding::Bytes, "[\0S\0]\0"s, true},
        {"\xFF", IniEncoding::Bytes, "\xFF", true},
        {"\xFF\xFE", IniEncoding::Utf16Le, "", true},
        {"\xFE\xFF", IniEncoding::Utf16Be, "", true},
        {"\xFF\xFE[\0S\0]\0\r\0\n\0"s, IniEncoding::Utf16Le, "[S]\r\n", true},
        {"\xFE\xFF\0[\0S\0]\0\r\0\n"s, IniEncoding::Utf16Be, "[S]\r\n", true},
        {"\xFF\xFE\x2D\x8A\x9A\x5B\0\0"s, IniEncoding::Utf16Le, "設定\0"s, true},
        {"\xFE\xFF\xD8\x3D\xDE\x01", IniEncoding::Utf16Be, "\xF0\x9F\x98\x81", true},
        {"\xFF\xFE\xFF\xFE", IniEncoding::Utf16Le, "\xEF\xBB\xBF", true},  // a second mark is text
        {"\xFF\xFE\xFD\xFF", IniEncoding::Utf16Le, fffd, true},            // U+FFFD itself
        // What has no UTF-8 form stands as U+FFFD and the text no longer gives the bytes back.
        {"\xFF\xFE\x00\xD8\x41\x00"s, IniEncoding::Utf16Le, fffd + "A", false},
        {"\xFE\xFF\xDC\x00"s, IniEncoding::Utf16Be, fffd, false},
        {"\xFF\xFE\x41\x00\x42"s, IniEncoding::Utf16Le, "A" + fffd, false},
        {"\xFE\xFF\x00"s, IniEncoding::Utf16Be, fffd, false},
    };
    for (const DecodeCase& c : cases) {
        const DecodedIniFile file = DecodeIniFile(c.bytes);
        EXPECT_EQ(file.encoding, c.encoding) << testing::PrintToString(c.bytes);
        EXPECT_EQ(file.text, c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(file.lossless, c.lossless) << testing::PrintToString(c.bytes);
        // Lossy cases are not encoded again, since the U+FFFD in their text cannot give back the
        // units it replaced.
        if (c.lossless) {
            EXPECT_EQ(EncodeIniFile(file.encoding, file.text), c.bytes);
        }
    }
}

TEST(IniEncoding, TextIsWrittenInTheFilesEncodingWithItsMark) {
    const std::string text = "[設定]\r\nA=1\r\n";
    // Bytes passes the text through unchanged; each UTF-16 form adds its mark and writes every
    // unit in its own byte order.
    EXPECT_EQ(EncodeIniFile(IniEncoding::Bytes, text), text);
    EXPECT_EQ(EncodeIniFile(IniEncoding::Utf16Le, text),
              "\xFF\xFE[\0\x2D\x8A\x9A\x5B]\0\r\0\n\0A\0=\0001\0\r\0\n\0"s);
    EXPECT_EQ(EncodeIniFile(IniEncoding::Utf16Be, text),
              "\xFE\xFF\0[\x8A\x2D\x5B\x9A\0]\0\r\0\n\0A\0=\0001\0\r\0\n"s);
    // Empty text still gets the mark.
    EXPECT_EQ(EncodeIniFile(IniEncoding::Utf16Le, ""), "\xFF\xFE");
}

}  // namespace
}  // namespace rinkabo
