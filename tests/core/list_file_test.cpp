/*
 * Tests how a list file becomes the editor's text. DecodeTextFile picks an encoding from a
 * byte-order mark or from the bytes, and passes only non-UTF-8 bytes to an injected CP932 decoder.
 * The text helpers turn line ends into CR LF, count lines, fit text to the text box's limit and
 * group numbers. ReadListFile reads at most kListFileReadLimit bytes through a file source and
 * returns text or a notice. ListFileOpener puts that text into the editor window and imports it,
 * reporting each notice through a callback.
 */
#include "editor/list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "text/text_file.h"
#include "text/utf.h"

namespace rinkabo {
namespace {

using testing::FakeFileSource;
using testing::ListFixture;
using testing::TableCp932Decoder;

// "カナ漢字" in CP932.
const std::string kSjisKanaKanji = "\x83\x4A\x83\x69\x8A\xBF\x8E\x9A";

// A UTF-16 little-endian byte-order mark, followed by each unit with its low byte first.
std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The big-endian form: mark FE FF, then each unit with its high byte first.
std::string Utf16Be(const std::u16string& text) {
    std::string bytes = "\xFE\xFF";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

// The second argument true marks the bytes as a whole file. A mark decides the encoding; without
// one, bytes that are valid UTF-8 are UTF-8, and anything else goes to CP932.
TEST(DecodeTextFile, TheMarkOrTheBytesDecideTheEncoding) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"a\nカナ漢字", TextEncoding::Utf8, u"a\nカナ漢字"},
        {"\xEF\xBB\xBF"
         "a\r\nb",
         TextEncoding::Utf8WithBom, u"a\r\nb"},
        {Utf16Le(u"a\r\nカナ\U0001F600"), TextEncoding::Utf16Le, u"a\r\nカナ\U0001F600"},
        {Utf16Be(u"漢字\nx"), TextEncoding::Utf16Be, u"漢字\nx"},
        {"a\n" + kSjisKanaKanji + "\xB1\n", TextEncoding::Cp932, u"a\nカナ漢字ｱ\n"},
        // A mark claims UTF-8: a stray byte in it stands as U+FFFD, not as CP932.
        {"\xEF\xBB\xBF"
         "a\x83\x4A",
         TextEncoding::Utf8WithBom, u"a\uFFFDJ"},
        // Likewise a surrogate without its partner in UTF-16, wherever it stands.
        {Utf16Le(u"a\xD83D\x3200"), TextEncoding::Utf16Le, u"a\uFFFD\x3200"},
        {Utf16Be(u"\xDE00"
                 u"a\xD83D"),
         TextEncoding::Utf16Be, u"\uFFFDa\uFFFD"},
        {"", TextEncoding::Utf8, u""},
    };
    for (const Case& c : cases) {
        TableCp932Decoder cp932;
        const DecodedTextFile file = DecodeTextFile(c.bytes, true, cp932);
        EXPECT_TRUE(file.isText) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(file.encoding, c.encoding) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(file.text, c.text) << ::testing::PrintToString(c.bytes);
        // Only bytes that are not UTF-8 reach the code page.
        EXPECT_EQ(cp932.calls.size(), c.encoding == TextEncoding::Cp932 ? 1u : 0u);
    }
}

// A NUL without a UTF-16 mark, a NUL character, or malformed CP932 marks the bytes as not text.
// This is decided before the code page is asked, so the decoder is never called for them.
TEST(DecodeTextFile, BinaryAndMalformedBytesAreNotText) {
    const std::vector<std::string> cases = {
        std::string("text\0more", 9),              // NUL without a UTF-16 mark
        Utf16Le(std::u16string(u"a\0b", 3)),       // a NUL character in UTF-16
        std::string("\x89PNG\r\n\x1A\n\0\0", 10),  // the start of an image
        "a\x80z",                                  // 0x80 is no CP932 character
        "a\x83\n",                                 // a lead byte without its trail byte
        "a\x83",                                   // a file that ends after a lead byte
        "a\xFF\xFF",
    };
    for (const std::string& bytes : cases) {
        TableCp932Decoder cp932;
        EXPECT_FALSE(DecodeTextFile(bytes, true, cp932).isText) << ::testing::PrintToString(bytes);
        EXPECT_TRUE(cp932.calls.empty()) << ::testing::PrintToString(bytes);
    }
    // Well-formed CP932 that the code page cannot map is not taken either.
    TableCp932Decoder cp932;
    // A lead and trail pair that is well formed but that the fake table cannot map. The decoder is
    // called once, with the whole byte string, and the file is still refused.
    EXPECT_FALSE(DecodeTextFile("\x88\x9F", true, cp932).isText);
    EXPECT_EQ(cp932.calls, std::vector<std::string>{"\x88\x9F"});
}

// With false, the bytes are the start of a longer file: a character cut at the end is dropped, not
// replaced, and does not push UTF-8 over to CP932.
TEST(DecodeTextFile, TheCutEndOfALongerFileLosesOnlyTheCutCharacter) {
    struct Case {
        std::string bytes;  // the start of a longer file
        TextEncoding encoding;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        // Cut inside a three-byte character: still UTF-8, not taken for CP932.
        {"ab\xE6\xBC", TextEncoding::Utf8, u"ab"},
        {"\xEF\xBB\xBF"
         "ab\xF0\x9F\x98",
         TextEncoding::Utf8WithBom, u"ab"},
        {kSjisKanaKanji + "\x83", TextEncoding::Cp932, u"カナ漢字"},
        {Utf16Le(u"ab") + "x", TextEncoding::Utf16Le, u"ab"},
        {Utf16Le(u"ab\xD83D"), TextEncoding::Utf16Le, u"ab"},
        {Utf16Be(u"ab\xD83D") + "\xDE", TextEncoding::Utf16Be, u"ab"},
    };
    for (const Case& c : cases) {
        TableCp932Decoder cp932;
        const DecodedTextFile file = DecodeTextFile(c.bytes, false, cp932);
        EXPECT_TRUE(file.isText) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(file.encoding, c.encoding) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(file.text, c.text) << ::testing::PrintToString(c.bytes);
    }
    // The same bytes as a whole file: the broken end is kept in sight.
    TableCp932Decoder cp932;
    // As a whole file, the odd trailing byte of UTF-16 becomes U+FFFD, and CP932 ending on a lead
    // byte is refused outright.
    EXPECT_EQ(DecodeTextFile(Utf16Le(u"ab") + "x", true, cp932).text, u"ab\uFFFD");
    EXPECT_FALSE(DecodeTextFile(kSjisKanaKanji + "\x83", true, cp932).isText);
}

// Returns the length of the valid prefix when only the end is cut off, and npos when a sequence is
// malformed before the end, is overlong, encodes a surrogate, or starts on a bare continuation
// byte.
TEST(ValidUtf8Length, StopsBeforeACutSequenceAndRefusesMalformedOnes) {
    const std::size_t npos = std::string_view::npos;
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"abc", 3},
        {"a\xE3\x81\x82", 4},
        {"a\xE3\x81", 1},  // cut short at the end
        {"a\xF0\x9F\x98", 1},
        {"a\xE3\x81z", npos},     // broken before the end
        {"a\xC0\xAF", npos},      // overlong
        {"a\xED\xA0\x80", npos},  // a surrogate
        {"\x83\x4A", npos},       // CP932
        {"a\x80", npos},
    };
    for (const auto& [bytes, length] : cases) {
        EXPECT_EQ(ValidUtf8Length(bytes), length) << ::testing::PrintToString(bytes);
    }
}

// CR LF stays as it is, and each lone CR or LF becomes CR LF. So "\r\r\n" gives two breaks, and
// "\n\r" gives two as well.
TEST(CrLfLineEnds, EveryKindOfLineBreakBecomesCrLf) {
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"a\nb\n", u"a\r\nb\r\n"},
        {u"a\rb\r", u"a\r\nb\r\n"},
        {u"a\r\nb", u"a\r\nb"},
        {u"a\r\r\nb\n\rc", u"a\r\n\r\nb\r\n\r\nc"},
        {u"\n", u"\r\n"},
        {u"a\tb", u"a\tb"},
        {u"", u""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(CrLfLineEnds(in), out) << ToUtf8(in);
    }
}

// The count is the number of CR LF breaks, plus one when text follows the last break; empty text
// has 0 lines.
TEST(CountLines, CountsALastLineWithoutABreak) {
    const std::vector<std::pair<std::u16string, std::size_t>> cases = {
        {u"", 0}, {u"a", 1}, {u"a\r\n", 1}, {u"a\r\nb", 2}, {u"\r\n", 1}, {u"\r\n\r\nx", 3},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(CountLines(text), lines) << ToUtf8(text);
}

// The result is the longest prefix within the limit that ends at a line break. When the first line
// is too long, the cut falls inside it instead, and a prefix holding only a blank line also cuts
// into the next line. A cut never splits a surrogate pair or a CR LF, and steps back one unit
// instead: limit 4 on "abc" plus an emoji gives "abc".
TEST(FitToLimit, TakesWholeLinesAndNeverHalfACharacter) {
    struct Case {
        std::u16string text;
        std::size_t limit;
        std::u16string taken;
    };
    const std::vector<Case> cases = {
        {u"abc\r\ndef", 8, u"abc\r\ndef"},               // fits exactly
        {u"abc\r\ndef\r\nghij", 10, u"abc\r\ndef\r\n"},  // the break ends at the limit
        {u"abc\r\ndef\r\nghij", 9, u"abc\r\n"},          // no break inside "def\r\n"
        {u"abcdefghij", 4, u"abcd"},                     // one long line: cut inside it
        {u"abc\U0001F600de", 4, u"abc"},                 // not between the surrogates
        {u"abcd\r\nef", 5, u"abcd"},                     // not between CR and LF
        {u"\r\nxxxxxxxx", 6, u"\r\nxxxx"},               // only a blank line fits whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitToLimit(c.text, c.limit), c.taken) << ToUtf8(c.text) << " " << c.limit;
    }
}

// The argument goes beyond 32 bits, matching the 2 GB file size that a notice reports.
TEST(GroupedNumber, PutsACommaBetweenThousands) {
    EXPECT_EQ(GroupedNumber(0), u"0");
    EXPECT_EQ(GroupedNumber(999), u"999");
    EXPECT_EQ(GroupedNumber(1000), u"1,000");
    EXPECT_EQ(GroupedNumber(30000), u"30,000");
    EXPECT_EQ(GroupedNumber(2147483648ull), u"2,147,483,648");
}

// A path with non-ASCII characters, which the notices must carry intact.
constexpr char16_t kPath[] = u"C:\\リスト\\list.txt";

// Each Read goes through the fake file source and the recording decoder, so the tests can inspect
// the reads and the decoder calls.
struct ReadFixture {
    FakeFileSource files;
    TableCp932Decoder cp932;
    ListFile Read() { return ReadListFile(kPath, files, cp932); }
};

// Every encoding and line-end style here comes out as the same CR LF text with an empty notice.
TEST(ReadListFile, AFileOfLinesGivesCrLfLinesInAnyEncoding) {
    const std::vector<std::string> cases = {
        "one\ntwo\n",
        "\xEF\xBB\xBF"
        "one\r\ntwo\r\n",
        Utf16Le(u"one\rtwo\r"),
        Utf16Be(u"one\ntwo\n"),
    };
    for (const std::string& bytes : cases) {
        ReadFixture f;
        f.files.Put(kPath, bytes);
        const ListFile file = f.Read();
        EXPECT_TRUE(file.ok);
        EXPECT_EQ(file.text, u"one\r\ntwo\r\n") << ::testing::PrintToString(bytes);
        EXPECT_EQ(file.notice, u"");
    }
    ReadFixture sjis;
    sjis.files.Put(kPath, kSjisKanaKanji + "\n\xB1\xB2\n");
    EXPECT_EQ(sjis.Read().text, u"カナ漢字\r\nｱｲ\r\n");
    // One read, asking for exactly kListFileReadLimit bytes, even for a small file.
    EXPECT_EQ(sjis.files.reads.size(), 1u);
    EXPECT_EQ(sjis.files.reads[0].second, kListFileReadLimit);
}

// Each failure returns ok false and no text. The notice is built as heading, blank line, path,
// blank line and a closing line. A file that is empty, or holds only a UTF-8 mark, counts as
// empty.
TEST(ReadListFile, AFileThatCannotBeTakenIsNamedAndTakesNothing) {
    struct Case {
        FileRead read;
        std::u16string heading;
    };
    const std::vector<Case> cases = {
        {{FileReadStatus::Missing, "", 0}, u"ファイルが見つかりません。"},
        {{FileReadStatus::Folder, "", 0},
         u"フォルダーは読み込めません。テキストファイルを指定してください。"},
        {{FileReadStatus::Unreadable, "", 0}, u"ファイルを読み込めませんでした。"},
        {{FileReadStatus::Read, std::string("MZ\x90\0\x03\0", 6), 6},
         u"テキストファイルではないため、読み込めませんでした。"},
        {{FileReadStatus::Read, "", 0}, u"ファイルが空です。"},
        {{FileReadStatus::Read, "\xEF\xBB\xBF", 3}, u"ファイルが空です。"},
    };
    for (const Case& c : cases) {
        ReadFixture f;
        f.files.files[kPath] = c.read;
        const ListFile file = f.Read();
        EXPECT_FALSE(file.ok);
        EXPECT_EQ(file.text, u"");
        EXPECT_EQ(file.notice,
                  c.heading + u"\n\nC:\\リスト\\list.txt\n\nリストと編集欄はそのままです。");
    }
}

// Each line "abcd\n" becomes 6 characters in CR LF, so 8000 lines make 48,000 characters. The box
// takes 30,000 of them, which is exactly 5,000 whole lines, and the notice gives both counts.
TEST(ReadListFile, ALargerFileFillsTheBoxAndSaysHowMuchOfItWasTaken) {
    ReadFixture f;
    std::string bytes;
    for (int i = 0; i < 8000; ++i) bytes += "abcd\n";  // 6 characters a line in the box
    f.files.Put(kPath, bytes);
    const ListFile file = f.Read();
    EXPECT_TRUE(file.ok);
    EXPECT_EQ(file.text.size(), 30000u);
    EXPECT_EQ(file.text.substr(file.text.size() - 6), u"abcd\r\n");
    EXPECT_EQ(file.notice,
              u"ファイルが大きすぎるため、編集欄に入る分だけを取り込みました。\n\n"
              u"C:\\リスト\\list.txt\n\n"
              u"取り込んだ分: 5,000 行（30,000 文字）\n"
              u"ファイル全体: 8,000 行（48,000 文字）");
}

// The file claims 2^31 bytes, but only the read limit is read. The bytes are three-byte UTF-8, and
// since the limit is not a multiple of 3, the read ends inside a character; the bytes stay UTF-8
// and the cut is dropped. The text is one long line cut at 30,000 characters. The whole file is
// given in bytes, since its lines were never counted.
TEST(ReadListFile, AHugeFileIsReadOnlyAsFarAsCanMatter) {
    ReadFixture f;
    // Three bytes a character, so the end of the read falls inside a character.
    std::string bytes;
    while (bytes.size() < 3 * kListFileReadLimit) bytes += "\xE3\x81\x82";
    static_assert(kListFileReadLimit % 3 != 0);
    f.files.Put(kPath, bytes);
    f.files.files[kPath].size = 2147483648ull;  // what the platform says of a 2 GB file
    const ListFile file = f.Read();
    ASSERT_EQ(f.files.reads.size(), 1u);
    EXPECT_EQ(f.files.reads[0].second, kListFileReadLimit);
    EXPECT_TRUE(file.ok);
    EXPECT_EQ(file.text, std::u16string(30000, u'あ'));
    EXPECT_TRUE(f.cp932.calls.empty());
    EXPECT_EQ(file.notice,
              u"ファイルが大きすぎるため、編集欄に入る分だけを取り込みました。\n\n"
              u"C:\\リスト\\list.txt\n\n"
              u"取り込んだ分: 1 行（30,000 文字）\n"
              u"ファイル全体: 2,147,483,648 バイト");
}

// A text box that stores its text with LF line ends and hands it out with CR LF, as the Linux
// editor's does; `sets` records what was put into it.
class LfTextBox : public EditorWindow {
  public:
    std::u16string stored;
    std::vector<std::u16string> sets;
    // The editor sees CR LF even though the box stores LF.
    std::u16string Text() override { return CrLfLineEnds(stored); }
    void SetText(const std::u16string& text) override {
        sets.push_back(text);
        stored.clear();
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Only the CR of each CR LF pair is dropped; a lone CR is stored as it is.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
            stored += text[i];
        }
    }
    void Hide() override {}
    // Answers yes to any question, so no prompt stops an import.
    int AskYesNo(const std::u16string&) override { return kAnswerYes; }
};

// ListFixture supplies the list, its display and the recording clipboard. The editor works on this
// window and list, and the opener hands it the text and collects its notices.
struct OpenerFixture : ListFixture {
    LfTextBox window;
    EditorLogic editor{window, list};
    FakeFileSource files;
    TableCp932Decoder cp932;
    std::vector<ListFileOpener::Notice> notices;
    ListFileOpener opener{files, cp932, editor,
                          [this](const ListFileOpener::Notice& n) { notices.push_back(n); }};

    // A list and a text box that a failed open must leave alone.
    void Before() {
        // Importing "old text" first gives the list and the box content that a failed open must
        // leave alone. Clearing the logs afterwards leaves only what Open itself does.
        window.SetText(u"old text");
        editor.OnImport();
        clipboard.log.clear();
        window.sets.clear();
    }
};

// The box is set once, with CR LF text. The import then drops the empty lines, keeps the line of
// spaces, selects the first item and copies it to the clipboard.
TEST(ListFileOpener, FillsTheTextBoxAndImportsItAsTheImportButtonWould) {
    OpenerFixture f;
    f.Before();
    f.files.Put(u"/home/u/a.txt", "\n\nfirst\n\n\n  \nsecond");
    EXPECT_TRUE(f.opener.Open({u"/home/u/a.txt"}));
    EXPECT_EQ(f.window.sets, std::vector<std::u16string>{u"\r\n\r\nfirst\r\n\r\n\r\n  \r\nsecond"});
    EXPECT_EQ(f.display.items, (std::vector<std::u16string>{u"first", u"  ", u"second"}));
    EXPECT_EQ(f.display.selected, 0);
    EXPECT_EQ(f.clipboard.content, u"first");
    EXPECT_TRUE(f.notices.empty());
}

TEST(ListFileOpener, AFileThatCannotBeTakenLeavesTheListAndTheTextBox) {
    OpenerFixture f;
    f.Before();
    f.files.Put(u"/home/u/bin", std::string("\x7F"
                                            "ELF\0\0",
                                            6));
    // Binary bytes, then a missing path. Both return false, and neither touches the box, the list
    // or the clipboard.
    EXPECT_FALSE(f.opener.Open({u"/home/u/bin"}));
    EXPECT_FALSE(f.opener.Open({u"/home/u/missing.txt"}));
    EXPECT_TRUE(f.window.sets.empty());
    EXPECT_EQ(f.window.Text(), u"old text");
    EXPECT_EQ(f.display.items, std::vector<std::u16string>{u"old text"});
    EXPECT_TRUE(f.clipboard.log.empty());
    ASSERT_EQ(f.notices.size(), 2u);
    EXPECT_TRUE(f.notices[0].warning);
    EXPECT_NE(f.notices[0].text.find(u"テキストファイルではない"), std::u16string::npos);
    EXPECT_NE(f.notices[1].text.find(u"/home/u/missing.txt"), std::u16string::npos);
}

// Only the first of several paths is read, and the count is told in a notice that is not a
// warning, ending with the path.
TEST(ListFileOpener, OfSeveralFilesOnlyTheFirstIsReadAndTheUserIsTold) {
    OpenerFixture f;
    f.files.Put(u"/a.txt", "a1\na2\n");
    f.files.Put(u"/b.txt", "b1\n");
    EXPECT_TRUE(f.opener.Open({u"/a.txt", u"/b.txt", u"/c.txt"}));
    EXPECT_EQ(f.display.items, (std::vector<std::u16string>{u"a1", u"a2"}));
    ASSERT_EQ(f.files.reads.size(), 1u);
    EXPECT_EQ(f.files.reads[0].first, u"/a.txt");
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_FALSE(f.notices[0].warning);
    EXPECT_EQ(f.notices[0].text,
              u"ファイルが 3 個渡されたため、最初のファイルだけを読み込みます。\n\n/a.txt");

    // The first one missing: both are said, and nothing changes.
    OpenerFixture missing;
    // With the first path missing, a single warning notice carries both the count and the
    // missing-file message, and nothing is imported.
    EXPECT_FALSE(missing.opener.Open({u"/gone.txt", u"/a.txt"}));
    ASSERT_EQ(missing.notices.size(), 1u);
    EXPECT_TRUE(missing.notices[0].warning);
    EXPECT_EQ(missing.notices[0].text.rfind(u"ファイルが 2 個渡されたため", 0), 0u);
    EXPECT_NE(missing.notices[0].text.find(u"ファイルが見つかりません。\n\n/gone.txt"),
              std::u16string::npos);
    EXPECT_TRUE(missing.display.items.empty());
}

// 7000 lines of "line\n" make 6 characters each, so 5,000 lines fill the 30,000-character limit.
// These are imported with the first item on the clipboard, and the notice is not a warning.
TEST(ListFileOpener, APartlyTakenFileIsImportedAndTheUserIsTold) {
    OpenerFixture f;
    std::string bytes;
    for (int i = 0; i < 7000; ++i) bytes += "line\n";
    f.files.Put(u"/big.txt", bytes);
    EXPECT_TRUE(f.opener.Open({u"/big.txt"}));
    EXPECT_EQ(f.display.items.size(), 5000u);
    EXPECT_EQ(f.clipboard.content, u"line");
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_FALSE(f.notices[0].warning);
    EXPECT_NE(f.notices[0].text.find(u"取り込んだ分: 5,000 行（30,000 文字）"),
              std::u16string::npos);
}

}  // namespace
}  // namespace rinkabo
