#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"
#include "text/utf.h"

namespace rinkabo {
namespace {

using namespace std::string_literals;

constexpr std::int32_t kDefault = 77;

struct ValueCase {
    std::string value;
    std::int32_t expected;
};

// Results of GetPrivateProfileIntA under Wine 8.0 for the file "[S]\r\nV=<value>", default 77.
TEST(IniReadInt, ConvertsValuesAsTheWindowsCallDoes) {
    const std::vector<ValueCase> cases = {
        {"-1", -1},
        {" 12", 12},
        {"12 ", 12},
        {"12abc", 12},
        {"\t7", 7},
        {"abc", 0},
        {"z", 0},
        {"", kDefault},
        {"0x10", 16},
        {"-0x10", -16},
        {"0X10", 0},
        {"0x", 0},
        {"0b101", 5},
        {"0o17", 15},
        {"0z", 0},
        {"010", 10},
        {"+5", 5},
        {"-0", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"--5", 0},
        {"99999999999", 1215752191},
        {"2147483648", -2147483648},
        {"-2147483649", 2147483647},
        {"4294967295", -1},
        {"4294967296", 0},
        {"0xFFFFFFFF", -1},
        {"0xffffffffff", -1},
        {"\"42\"", 42},
        {"'42'", 42},
        {"\" 42\"", 42},
        {"\"42", 0},
        {"'5\"", 0},
        {"\"\"", kDefault},
        {"\"", 0},
        {"1 ; c", 1},
        {"1\0"s
         "2",
         1},
        {"\0"s
         "5",
         kDefault},
        {"\x1a"
         "9",
         9},
        {"\x0b"
         "9",
         9},
        {"\x01"
         "9",
         9},
        // Only the first 29 characters are seen.
        {std::string(28, '0') + "7", 7},
        {std::string(29, '0') + "7", 0},
        {"\"" + std::string(30, '0') + "7\"", 0},
    };
    for (const ValueCase& c : cases) {
        const std::string file = "[S]\r\nV=" + c.value;
        EXPECT_EQ(IniReadInt(file, "S", "V", kDefault), c.expected)
            << testing::PrintToString(c.value);
    }
}

struct ReadCase {
    std::string file;
    std::string section;
    std::string key;
    std::int32_t expected;
};

// Where a key is found, each result also measured under Wine 8.0 (default 77).
TEST(IniReadInt, FindsKeysAsTheWindowsCallDoes) {
    const std::vector<ReadCase> cases = {
        {"[s]\r\nv=5", "S", "V", 5},
        {"[ S ]\r\n V = 5 \r\n", "S", "V", 5},
        {"[S]\r\n\tV\t=\t5\t", "S", "V", 5},
        {"[S]\r\nV=5", " S ", " V ", 5},
        {"[S]\r\nV =5", "S", "V ", 5},
        {"[S]\nV=5", "S", "V", 5},
        {"[S]\rV=5", "S", "V", 5},
        {"[S]\r\r\n\nV=5", "S", "V", 5},
        {"[S]\r\nV=5\r\n", "S", "V", 5},
        {"\xEF\xBB\xBF[S]\r\nV=5\r\n", "S", "V", 5},
        {"[S]\r\nV=5\x1a", "S", "V", 5},
        {"[S]\r\n\x1aV=5", "S", "V", 5},
        {"[S]\r\n  [T]  \r\nV=5", "T", "V", 5},
        {"[S]\r\nV = \"5\" ", "S", "V", 5},
        {"[S]\r\nV=1\r\nV=2\r\n", "S", "V", 1},
        {"[S]\r\nV=1\r\n[T]\r\n[s]\r\nV=3\r\n", "S", "V", 1},
        // Keys in a second section of the same name are not seen.
        {"[S]\r\nV=1\r\n[S]\r\nW=2", "S", "W", kDefault},
        {"[S]\r\nV=5=6", "S", "V", 5},
        {"[S]\r\nV==5", "S", "V", 0},
        // A key line without '=' is found and has no value.
        {"[S]\r\nV\r\nV=5\r\n", "S", "V", kDefault},
        {"[S]\r\n;V=5", "S", "V", kDefault},
        {"[S]\r\n; comment\r\nV=5", "S", "V", 5},
        {"[S]\r\n=5", "S", "", 5},
        // Lines before the first header belong to the nameless section.
        {"V=5\r\n", "S", "V", kDefault},
        {"V=5\r\n", "", "V", 5},
        {"V=5\r\n[S]\r\nV=6", "", "V", 5},
        {"[]\r\nV=5", "", "V", kDefault},
        // A header needs its ']'; the last one closes the name.
        {"[S\r\nV=5", "S", "V", kDefault},
        {"[S]\r\n[S\r\nV=5", "S", "V", 5},
        {"[S]junk\r\nV=5", "S", "V", 5},
        {"[S]x]\r\nV=5", "S", "V", kDefault},
        {"[S]x]\r\nV=5", "S]x", "V", 5},
        // Names end at a NUL byte.
        {"[S]\0\r\nV=5"s, "S", "V", 5},
        {"[S\0x]\r\nV=5"s, "S", "V", 5},
        {"[S]\r\nV\0x=5"s, "S", "V", 5},
        {"\0\x01\x02[S]\r\nV=5"s, "S", "V", kDefault},
        {"", "S", "V", kDefault},
        {"[S]", "S", "V", kDefault},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(IniReadInt(c.file, c.section, c.key, kDefault), c.expected)
            << testing::PrintToString(c.file) << " [" << c.section << "] " << c.key;
    }
}

// The text is UTF-8, never Shift_JIS. Read as Shift_JIS pairs from its start, each of these
// names ends in a lead byte that would take the ']', '=' or line break after it.
TEST(IniText, Utf8NamesAreNotReadAsShiftJisPairs) {
    const std::vector<std::string> names = {
        "\xE3\x81\x82",                          // あ
        "\xE3\x80\x82",                          // 。
        "\xE8\xA8\xAD\xE5\xAE\x9A",              // 設定
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",  // 日本語
        "\xC3\x9F",                              // ß
    };
    for (const std::string& name : names) {
        const std::string file = "[" + name + "]\r\n" + name + "=1\r\n[S]\r\nV=5\r\n";
        EXPECT_EQ(IniReadInt(file, name, name, kDefault), 1) << name;
        EXPECT_EQ(IniReadInt(file, "S", "V", kDefault), 5) << name;
        std::string written = IniWriteString(file, name, "W", "2");
        written = IniWriteString(written, "S", name, "3");
        EXPECT_EQ(written,
                  "[" + name + "]\r\n" + name + "=1\r\nW=2\r\n[S]\r\nV=5\r\n" + name + "=3\r\n");
        EXPECT_EQ(IniReadInt(written, "S", name, kDefault), 3) << name;
        EXPECT_EQ(IniReadInt(written, name, "W", kDefault), 2) << name;
    }
}

struct WriteCase {
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

void ExpectWrites(const std::vector<WriteCase>& cases) {
    for (const WriteCase& c : cases) {
        EXPECT_EQ(IniWriteString(c.before, c.section, c.key, c.value), c.after)
            << testing::PrintToString(c.before) << " [" << c.section << "] " << c.key << "="
            << c.value;
    }
}

// Each result is byte for byte what WritePrivateProfileStringA made of the file under Wine 8.0.
TEST(IniWriteString, EditsTheTextAsTheWindowsCallDoes) {
    ExpectWrites({
        {"", "S", "V", "9", "[S]\r\nV=9\r\n"},
        {"[S]\r\nV=5\r\n", "S", "V", "9", "[S]\r\nV=9\r\n"},
        {"[s]\r\nv=5\r\n", "S", "V", "9", "[s]\r\nv=9\r\n"},
        {"[S]\nA=1\nV=5\n\n[T]\nB=2\n", "S", "V", "9", "[S]\r\nA=1\r\nV=9\r\n[T]\r\nB=2\r\n"},
        {"[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n", "S", "V", "9", "[S]\r\nA=1\r\nV=9\r\n[T]\r\nB=2\r\n"},
        {"[S]\rV=1\r\r[T]", "S", "V", "9", "[S]\r\nV=9\r\n[T]\r\n"},
        {"[T]\r\nB=2", "S", "V", "9", "[T]\r\nB=2\r\n[S]\r\nV=9\r\n"},
        {"[S]\r\n[T]\r\nB=2", "S", "V", "9", "[S]\r\nV=9\r\n[T]\r\nB=2\r\n"},
        {"; top comment\r\n[S]\r\n; c\r\nA=1\r\n", "S", "V", "9",
         "; top comment\r\n[S]\r\n; c\r\nA=1\r\nV=9\r\n"},
        {"X=1\r\n[S]\r\nV=1", "S", "V", "9", "X=1\r\n[S]\r\nV=9\r\n"},
        {"X=1\r\n[T]\r\nB=1", "", "V", "9", "X=1\r\nV=9\r\n[T]\r\nB=1\r\n"},
        {"[T]\r\nB=1", "", "V", "9", "V=9\r\n[T]\r\nB=1\r\n"},
        {"[S]\r\nV\r\n", "S", "V", "9", "[S]\r\nV=9\r\n"},
        {"[S\r\nA=1", "S", "V", "9", "[S\r\nA=1\r\n[S]\r\nV=9\r\n"},
        {"[S]\r\nV=1\r\n[S]\r\nV=2", "S", "V", "9", "[S]\r\nV=9\r\n[S]\r\nV=2\r\n"},
        {"\xEF\xBB\xBF[S]\r\nV=1", "S", "V", "9", "\xEF\xBB\xBF[S]\r\nV=9\r\n"},
        {"\xEF\xBB\xBF", "S", "V", "9", "\xEF\xBB\xBF[S]\r\nV=9\r\n"},
        {"[S]\r\nV=1", " S ", " V ", "  7  ", "[S]\r\nV=7  \r\n"},
        {"[S]\r\nV=1", "S", "V", "", "[S]\r\nV=\r\n"},
        // The same value again leaves the text untouched, line ends and blank lines included.
        {"[S]\nV=9\n\n", "S", "V", "9", "[S]\nV=9\n\n"},
        {"[S]\r\nV = 9 \n", "S", "V", "9", "[S]\r\nV = 9 \n"},
    });
}

// Wine rewrites every line from what it parsed, which trims lines, drops text after a header's
// ']' and anything after a NUL byte, and merges runs of "=..." lines. Here the lines that are not
// touched stay as they were written; each reads the same either way.
TEST(IniWriteString, KeepsUntouchedLinesAsWritten) {
    ExpectWrites({
        {"[ S ]\r\n  v  =  5  \r\n", "S", "V", "9", "[ S ]\r\nv=9\r\n"},
        {"[S]junk ; x\r\nA=1", "S", "V", "9", "[S]junk ; x\r\nA=1\r\nV=9\r\n"},
        {"[S]\r\n   ;  indented comment  \r\nA = 1 \r\n", "S", "V", "9",
         "[S]\r\n   ;  indented comment  \r\nA = 1 \r\nV=9\r\n"},
        {"[S]\r\nA=1\0zz\r\n"s, "S", "V", "9", "[S]\r\nA=1\0zz\r\nV=9\r\n"s},
        {"[S]\r\n=1\r\n=2\r\n=3\r\n", "S", "V", "9", "[S]\r\n=1\r\n=2\r\n=3\r\nV=9\r\n"},
    });
}

// Blank lines are dropped, but not when that would bring bytes that read as a byte order mark to
// the start of the file: the file would then read in another encoding or gain a key.
TEST(IniWriteString, KeepsBytesThatWouldReadAsAByteOrderMarkOffTheStart) {
    ExpectWrites({
        {"\n\xFE\xFF;x\r\n[S]\r\nV=1", "S", "V", "9", "\r\n\xFE\xFF;x\r\n[S]\r\nV=9\r\n"},
        {" \r\n\xFF\xFE;x", "S", "V", "9", "\r\n\xFF\xFE;x\r\n[S]\r\nV=9\r\n"},
        {"\r\n\r\n\xEF\xBB\xBFV=5\r\n", "S", "V", "9", "\r\n\xEF\xBB\xBFV=5\r\n[S]\r\nV=9\r\n"},
        {"", "", "\xEF\xBB\xBFK", "1", "\r\n\xEF\xBB\xBFK=1\r\n"},
        // Behind a byte order mark of its own the second one is text.
        {"\xEF\xBB\xBF\n\xEF\xBB\xBFV=5", "S", "V", "9",
         "\xEF\xBB\xBF\xEF\xBB\xBFV=5\r\n[S]\r\nV=9\r\n"},
    });
    EXPECT_EQ(IniReadInt("\r\n\xEF\xBB\xBFK=1\r\n", "", "\xEF\xBB\xBFK", kDefault), 1);
}

TEST(IniWriteString, EverySettingFromNothingComesOutInWritingOrder) {
    std::string text;
    Settings settings;
    settings.Mod[Paste] = 6;
    settings.Key[Forward] = 300;
    settings.EscapeSequence = 1;
    settings.PasteMode = -1;
    for (int i = 0; i < kSettingCount; ++i) {
        text = IniWriteString(text, "Rinkabo", ToUtf8(kSettingNames[static_cast<std::size_t>(i)]),
                              std::to_string(FieldAt(settings, i)));
    }
    const std::string expected =
        "[Rinkabo]\r\nModBackward=0\r\nModCurrent=0\r\nModForward=0\r\nModPaste=6\r\n"
        "KeyBackward=0\r\nKeyCurrent=0\r\nKeyForward=300\r\nKeyPaste=0\r\nListLoop=0\r\n"
        "EscapeSequence=1\r\nPasteMode=-1\r\nPasteReturn=0\r\nTypeText=0\r\n"
        "KeepOutOfHistory=0\r\nKeepList=0\r\nConsumeKeys=0\r\n";
    EXPECT_EQ(text, expected);

    // Writing them all again in place changes only the values.
    for (int i = 0; i < kSettingCount; ++i) {
        text = IniWriteString(text, "Rinkabo", ToUtf8(kSettingNames[static_cast<std::size_t>(i)]),
                              std::to_string(i));
    }
    EXPECT_EQ(text,
              "[Rinkabo]\r\nModBackward=0\r\nModCurrent=1\r\nModForward=2\r\nModPaste=3\r\n"
              "KeyBackward=4\r\nKeyCurrent=5\r\nKeyForward=6\r\nKeyPaste=7\r\nListLoop=8\r\n"
              "EscapeSequence=9\r\nPasteMode=10\r\nPasteReturn=11\r\nTypeText=12\r\n"
              "KeepOutOfHistory=13\r\nKeepList=14\r\nConsumeKeys=15\r\n");
}

TEST(IniText, WrittenDecimalValuesReadBack) {
    const std::vector<std::int32_t> values = {
        0, 1, -1, 6, 300, 42, -4096, 2147483647, -2147483647 - 1};
    std::string text = "; settings\r\n[Other]\r\nV=5\r\n";
    for (const std::int32_t value : values) {
        text = IniWriteString(text, "Rinkabo", "PasteMode", std::to_string(value));
        EXPECT_EQ(IniReadInt(text, "Rinkabo", "PasteMode", kDefault), value);
        EXPECT_EQ(IniReadInt(text, "rinkabo", "pastemode", kDefault), value);
        EXPECT_EQ(IniReadInt(text, "Other", "V", kDefault), 5);
    }
}

// After a write the written key reads as written and every other key reads as before.
void ExpectWriteChangesOnlyItsKey(const std::string& text) {
    const std::vector<std::pair<std::string, std::string>> targets = {
        {"S", "V"}, {"S", "New"}, {"T", "B"}, {"New", "K"}, {"", "X"}};
    std::vector<std::pair<std::string, std::string>> probes = targets;
    probes.insert(probes.end(), {{"S", "A"}, {"S", "W"}, {"T", "C"}, {"", "Y"}, {"S", ""}});
    for (const auto& [section, key] : targets) {
        const std::string written = IniWriteString(text, section, key, "31337");
        EXPECT_EQ(IniReadInt(written, section, key, kDefault), 31337)
            << testing::PrintToString(text) << " [" << section << "] " << key;
        EXPECT_EQ(IniWriteString(written, section, key, "31337"), written);
        for (const auto& probe : probes) {
            if (probe.first == section && probe.second == key) continue;
            EXPECT_EQ(IniReadInt(written, probe.first, probe.second, kDefault),
                      IniReadInt(text, probe.first, probe.second, kDefault))
                << testing::PrintToString(text) << " written [" << section << "] " << key
                << ", read [" << probe.first << "] " << probe.second;
        }
    }
}

TEST(IniText, WritingChangesOnlyItsKeyInOddlyShapedFiles) {
    const std::vector<std::string> files = {
        "",
        "\xEF\xBB\xBF",
        "X=1\r\nY=2\r\n[S]\r\nA=3\r\n[T]\r\nB=4\r\nC=5",
        "[S\r\nV=1\r\nA=2",
        "[S]x]\r\nV=1\r\n[S]\r\nW=2\r\n[s]\r\nV=3",
        "[S]\r\nV\r\nA\r\n=4\r\n",
        "[]\r\nX=1\r\n[ t ]\n\n\nb = 2\rC=3",
        "[S]\r\nA=1\0zz\r\nW=\0\r\n[T\0]\r\nB=6"s,
        "\x1a\x1a[S]\x1a\r\n\x1a",
        "\n\xEF\xBB\xBFX=7\r\n[S]\r\nA=1",
        "[S]\r\nV=\"12\"\r\nW='3'\r\n[T]\r\nC=0x1F\r\nB=-7junk",
        std::string("[S]\r\nA=") + std::string(5000, '9') + "\r\nW=" + std::string(3, '\n'),
    };
    for (const std::string& file : files) ExpectWriteChangesOnlyItsKey(file);
}

// Random bytes drawn mostly from the characters that shape an INI file, NUL included.
TEST(IniText, ArbitraryBytesAreReadAndEditedSafely) {
    const std::string alphabet = "[]=;\"' \t\r\n\x1a\xEF\xBB\xBFSVTBXA0123x-+"s + '\0' + "\xFF";
    std::uint32_t state = 2024;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::uint32_t length = next() % 120;
        for (std::uint32_t i = 0; i < length; ++i) text += alphabet[next() % alphabet.size()];
        ExpectWriteChangesOnlyItsKey(text);
    }
}

// Every step is linear: a quadratic edit of this text would not finish in any test run.
TEST(IniText, LargeTextsAreHandledInOnePass) {
    std::string text = "[S]\n";
    for (int i = 0; i < 300000; ++i)
        text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    text += "[T]\nB=2\n" + std::string(1 << 20, 'x');
    const std::string written = IniWriteString(text, "S", "New", "5");
    EXPECT_EQ(IniReadInt(written, "S", "New", kDefault), 5);
    EXPECT_EQ(IniReadInt(written, "S", "K299999", kDefault), 299999);
    EXPECT_EQ(IniReadInt(written, "T", "B", kDefault), 2);
    EXPECT_NE(written.find("K299999=299999\r\nNew=5\r\n[T]\r\n"), std::string::npos);
}

}  // namespace
}  // namespace rinkabo
