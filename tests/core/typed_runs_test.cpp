/*
 * Tests SplitTypedRuns. It takes the key events TypedKeys makes for a text, plus a predicate that
 * says which characters can be typed, and splits them into runs that hold either key events or
 * pasted UTF-16 text. Runs flattens each run into one word, so a whole split can be compared with
 * a single EXPECT_EQ. The second test rebuilds the original key list from the runs, which shows
 * that nothing is dropped, doubled or reordered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "keyboard/entry_typing.h"
#include "keyboard/typed_runs.h"

namespace rinkabo {
namespace {

using testing::Describe;

// "keys[type U+0061,press 13,release 13]" or "paste[日本]", one run a word.
std::vector<std::string> Runs(const std::vector<TypedRun>& runs) {
    std::vector<std::string> words;
    for (const TypedRun& run : runs) {
        if (run.pasted) {
            std::string utf8;
            for (const char16_t c : run.text) {
                // The tests' texts are of the BMP and of plane 1 pairs: hex keeps them exact.
                static constexpr char kHex[] = "0123456789ABCDEF";
                // Each UTF-16 unit becomes four hex digits and a space: "日本" gives "65E5 672C ",
                // and a plane-1 character shows as its two units, as in "D842 DFB7 ".
                utf8 += std::string(1, kHex[(c >> 12) & 15]) + kHex[(c >> 8) & 15] +
                        kHex[(c >> 4) & 15] + kHex[c & 15] + " ";
            }
            words.push_back("paste[" + utf8 + "]");
            // A run is either pasted or keyed, so the half it does not use must stay empty.
            EXPECT_TRUE(run.keys.empty());
        } else {
            std::string keys;
            for (const KeyEvent& event : run.keys) keys += Describe(event) + ",";
            words.push_back("keys[" + keys + "]");
            EXPECT_TRUE(run.text.empty());
        }
    }
    return words;
}

TEST(SplitTypedRuns, UntypableCharactersGatherIntoPastedRunsBetweenTypedOnes) {
    // Only printable ASCII counts as typable here, yet the cases expect Tab and Enter as
    // press/release keys, never as pasted text.
    const auto asciiOnly = [](char32_t c) { return c >= 0x20 && c <= 0x7E; };
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::string> runs;
    };
    const std::vector<Case> cases = {
        {"nothing", u"", {}},
        {"all typable", u"ab", {"keys[type U+0061,type U+0062,]"}},
        {"all pasted", u"日本", {"paste[65E5 672C ]"}},
        {"one run in the middle",
         u"a日本b",
         {"keys[type U+0061,]", "paste[65E5 672C ]", "keys[type U+0062,]"}},
        {"Enter parts two pasted runs, which stay two",
         u"日\n本",
         {"paste[65E5 ]", "keys[press 13,release 13,]", "paste[672C ]"}},
        {"Tab is typed, never pasted", u"\t日", {"keys[press 9,release 9,]", "paste[65E5 ]"}},
        {"a character beyond the BMP is pasted as its pair",
         u"x𠮷",
         {"keys[type U+0078,]", "paste[D842 DFB7 ]"}},
        {"a space between pasted characters is typed",
         u"日 本",
         {"paste[65E5 ]", "keys[type U+0020,]", "paste[672C ]"}},
    };
    // Streaming the case's description makes a failure name the case that broke.
    for (const Case& c : cases) {
        EXPECT_EQ(Runs(SplitTypedRuns(TypedKeys(c.text), asciiOnly)), c.runs) << c.what;
    }
}

TEST(SplitTypedRuns, EveryKeyAndCharacterLandsInExactlyOneRunInOrder) {
    // Mixes ASCII, CJK, an accented letter, a symbol, Tab and CRLF, so typed and pasted runs
    // alternate several times.
    const std::u16string text = u"Tab\there 日本語 and é, then ☃\r\nend";
    const std::vector<KeyEvent> keys = TypedKeys(text);
    const auto lowOnly = [](char32_t c) { return c < 0x80; };
    std::vector<KeyEvent> rebuilt;
    for (const TypedRun& run : SplitTypedRuns(keys, lowOnly)) {
        if (!run.pasted) {
            rebuilt.insert(rebuilt.end(), run.keys.begin(), run.keys.end());
            continue;
        }
        // Pasted text is turned back into key events so it can be compared with the original list,
        // and none of those events may be typable.
        for (const KeyEvent& e : TypedKeys(run.text)) {
            EXPECT_FALSE(lowOnly(e.character)) << "a typable character was pasted";
            rebuilt.push_back(e);
        }
    }
    // This equality holds only if every event lands in exactly one run and the runs come back in
    // their original order.
    EXPECT_EQ(rebuilt, keys);
}

}  // namespace
}  // namespace rinkabo
