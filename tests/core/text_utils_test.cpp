#include "engine/text_utils.h"

#include <gtest/gtest.h>

#include <random>

namespace rinkabo {
namespace {

const std::u16string kBreak2 = u"\r\n\r\n";
const std::u16string kBreak = u"\r\n";

TEST(ReplaceAll, ResumesBehindTheReplacementSoOneCallLeavesRuns) {
    const std::u16string threeBreaks = u"a\r\n\r\n\r\nb";
    const std::u16string once = ReplaceAll(threeBreaks, kBreak2, kBreak);
    EXPECT_EQ(once, u"a\r\n\r\nb");
    EXPECT_EQ(ReplaceAll(once, kBreak2, kBreak), u"a\r\nb");
    EXPECT_EQ(ReplaceAll(u"a\r\n\r\n\r\n\r\nb", kBreak2, kBreak), u"a\r\n\r\nb");
}

TEST(ReplaceAll, KeepsTextWithoutOccurrenceAndNeverRescansTheInsertion) {
    EXPECT_EQ(ReplaceAll(u"abc\r\nd", kBreak2, kBreak), u"abc\r\nd");
    EXPECT_EQ(ReplaceAll(u"", kBreak2, kBreak), u"");
    // The replacement contains the pattern: rescanning it would never end.
    EXPECT_EQ(ReplaceAll(u"xax", u"a", u"aa"), u"xaax");
    EXPECT_EQ(ReplaceAll(u"aaa", u"aa", u"b"), u"ba");
}

TEST(SplitText, CrLfCases) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> parts;
    };
    const std::vector<Case> cases = {
        {u"a\r\nb\r\n", {u"a", u"b", u""}},
        {u"x", {u"x"}},
        {u"", {u""}},
        {u"\r\nx", {u"", u"x"}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {u"a\nb\rc", {u"a\nb\rc"}},  // lone LF and CR do not split
        {u"\r", {u"\r"}},            // shorter than the delimiter
        {u"\r\n", {u"", u""}},
        {u"a\r\r\nb", {u"a\r", u"b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitText(c.text, kBreak), c.parts) << "text of length " << c.text.size();
    }
}

TEST(ExpandEscapes, Cases) {
    struct Case {
        std::u16string in, out;
    };
    const std::vector<Case> cases = {
        {u"a\\nb", u"a\r\nb"}, {u"\\t", u"\t"},      {u"\\\\n", u"\\n"},
        {u"\\x", u"x"},        {u"\\N", u"N"},       {u"\\T", u"T"},
        {u"ab\\", u"ab\\"},    {u"\\", u"\\"},       {u"", u""},
        {u"a\\tb", u"a\tb"},   {u"\\\\\\", u"\\\\"}, {u"日本\\n語", u"日本\r\n語"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandEscapes(c.in), c.out);
}

// The one-pass collapse must agree with the import's "ReplaceAll until none is left".
TEST(CollapseBlankLines, MatchesRepeatedReplaceAllOnRandomTexts) {
    // The fixed seed gives the same 3000 texts on every run; lengths run from 0 to 23.
    std::mt19937 random(12345);
    const char16_t alphabet[] = {u'\r', u'\n', u'a', u' '};
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const auto length = random() % 24;
        for (unsigned i = 0; i < length; ++i) text += alphabet[random() % 4];

        std::u16string expected = text;
        while (expected.find(kBreak2) != std::u16string::npos) {
            expected = ReplaceAll(expected, kBreak2, kBreak);
        }
        ASSERT_EQ(CollapseBlankLines(text), expected) << "round " << round;
    }
}

}  // namespace
}  // namespace rinkabo
