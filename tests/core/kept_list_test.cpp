/*
 * Tests the kept-list file: that serializing and parsing round-trip, the exact bytes of header
 * lines, text and trailing checksum line, that cut, altered or foreign files are refused, and how
 * the list, its temporary files and its messages are named. WellFormed builds a file the way the
 * writer does, so each refusal case breaks exactly one property. A file is parsed only through
 * ParseKeptList, whose empty optional means "not read".
 */
#include "keep/kept_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "editor/editor_layout.h"
#include "text/utf.h"

namespace rinkabo {
namespace {

// A file as the writer would make it around arbitrary (even invalid) text bytes, so that only
// the property under test is wrong.
std::string WellFormed(const std::string& position, const std::string& text) {
    // The header gives the format and its version, the position, and the text's length in bytes,
    // then a blank line. For text "a" the line is "length 1", and the text is followed by one
    // newline.
    std::string file = "RinkaboList 1\nposition " + position + "\nlength " +
                       std::to_string(text.size()) + "\n\n" + text + "\n";
    // Nine chars hold eight hex digits plus the NUL that snprintf always writes.
    char crc[9];
    // The checksum covers every byte before its own line and is written as zero-padded lowercase
    // hex.
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(file)));
    return file + "crc32 " + crc + "\n";
}

TEST(KeptList, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // With no bytes the CRC of the empty string comes out as zero.
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(KeptList, TheFileReadsBackAsWritten) {
    // Position -1 goes with an empty list. The last case fills the editor's limit with a
    // three-byte UTF-8 character, and position 29999 is accepted where 30000 is refused below.
    const KeptList cases[] = {
        {u"", -1},
        {u"a\r\nb\r\nc", 2},
        {u"一行目\r\n\t二行目\\n\r\n\r\n", 0},
        // Text that looks like the format's own lines.
        {u"crc32 00000000\nlength 3\n\nRinkaboList 1\n", 1},
        {u"\U0001F600 surrogate pair", 0},
        {std::u16string(static_cast<std::size_t>(kEditorTextLimit), u'あ'), 29999},
    };
    for (const KeptList& list : cases) {
        // ASSERT stops the loop before *read would be taken on an empty optional.
        const std::optional<KeptList> read = ParseKeptList(SerializeKeptList(list));
        ASSERT_TRUE(read.has_value()) << "position " << list.position;
        EXPECT_EQ(*read, list);
    }
}

TEST(KeptList, TheFileIsHeaderLinesTextAndChecksum) {
    // "a\r\nあ" is 6 UTF-8 bytes: a, CR, LF and three bytes for あ. The header is 14 + 11 + 9 + 1
    // bytes, the text 6 and its newline 1, so the first 42 bytes are everything before the
    // checksum line.
    const std::string file = SerializeKeptList({u"a\r\nあ", 1});
    EXPECT_EQ(file, WellFormed("1", "a\r\n\xE3\x81\x82"));
    EXPECT_EQ(file.substr(0, 42), "RinkaboList 1\nposition 1\nlength 6\n\na\r\n\xE3\x81\x82\n");
}

TEST(KeptList, EveryCutAndEveryChangedByteIsDetected) {
    const std::string file = SerializeKeptList({u"一\r\ntwo\r\nthree", 1});
    // Every proper prefix, the empty one included, must be refused, so a write cut off anywhere is
    // never read.
    for (std::size_t size = 0; size < file.size(); ++size) {
        EXPECT_FALSE(ParseKeptList(file.substr(0, size))) << "cut to " << size << " bytes";
    }
    for (std::size_t i = 0; i < file.size(); ++i) {
        // 0x20 flips a letter's case, 0x01 a digit's value and 0x80 the top bit, which turns ASCII
        // into non-ASCII and back.
        for (const int flip : {0x01, 0x20, 0x80}) {
            std::string damaged = file;
            damaged[i] = static_cast<char>(static_cast<unsigned char>(damaged[i]) ^ flip);
            EXPECT_FALSE(ParseKeptList(damaged)) << "byte " << i << " xor " << flip;
        }
    }
    // Bytes after the checksum line, even a single newline or a second copy of the file, make it
    // unreadable.
    EXPECT_FALSE(ParseKeptList(file + "\n"));
    EXPECT_FALSE(ParseKeptList(file + file));
}

TEST(KeptList, DamagedOrForeignFilesAreNotRead) {
    // The baseline must parse, so each failure below comes from its one change alone.
    const std::string good = WellFormed("0", "a");
    ASSERT_TRUE(ParseKeptList(good));
    // good.substr(13) drops exactly "RinkaboList 1", so the "another version" case differs only in
    // the version digit.
    const struct {
        std::string bytes;
        const char* what;
    } cases[] = {
        {"", "empty"},
        {std::string(4096, '\0'), "zeros, as a power cut may leave"},
        {"RinkaboList 1\n", "header only"},
        {"RinkaboList 2" + good.substr(13), "another version"},
        {"\xEF\xBB\xBF" + good, "a byte order mark in front"},
        {WellFormed("-2", "a"), "position below -1"},
        {WellFormed("30000", "a"), "position past any list"},
        {WellFormed("01", "a"), "leading zero"},
        {WellFormed("-0", "a"), "minus zero"},
        {WellFormed("+1", "a"), "plus sign"},
        {WellFormed("1 ", "a"), "trailing space"},
        {WellFormed("", "a"), "no position"},
        {WellFormed("9999999999", "a"), "ten digits"},
        {WellFormed("0", "\xFF\xFE"), "text that is not UTF-8"},
        {WellFormed("0", "\xED\xA0\x80"), "an encoded surrogate"},
        {WellFormed("0", std::string(static_cast<std::size_t>(kEditorTextLimit) + 1, 'x')),
         "text longer than the editor holds"},
        {[&] {
             std::string upper = good;
             // From size-9 up to size-2 are the eight hex digits; the final newline is left as it
             // is.
             for (std::size_t i = upper.size() - 9; i + 1 < upper.size(); ++i) {
                 upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
             }
             return upper;
         }(),
         "checksum in capitals"},
        {[&] {
             std::string crlf = good;
             // The CR goes just before the last LF, the checksum line's own line end.
             crlf.insert(crlf.size() - 1, "\r");
             return crlf;
         }(),
         "CR LF at the end"},
        {"RinkaboList 1\nposition 0\nlength 99999999\n\n", "length far past the end"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseKeptList(c.bytes)) << c.what;
}

TEST(KeptList, LivesBesideTheSettingsFile) {
    const struct {
        std::u16string settings;
        std::u16string list;
    } cases[] = {
        {u"C:\\Tools\\Rinkabo\\rinkabo.ini", u"C:\\Tools\\Rinkabo\\rinkabo.list"},
        {u"C:\\rinkabo.ini", u"C:\\rinkabo.list"},
        {u"/home/u/.config/rinkabo/rinkabo.ini", u"/home/u/.config/rinkabo/rinkabo.list"},
        {u"/rinkabo.ini", u"/rinkabo.list"},
        {u"rinkabo.ini", u"rinkabo.list"},
    };
    // Only the name's ".ini" becomes ".list"; the directory part is kept with either separator, or
    // is absent.
    for (const auto& c : cases) EXPECT_EQ(KeptListPath(c.settings), c.list);
}

TEST(KeptList, MessagesNameTheFile) {
    const std::u16string path = u"/x/rinkabo.list";
    EXPECT_NE(KeptListNotSavedMessage(path).find(path), std::u16string::npos);
    EXPECT_NE(KeptListNotRemovedMessage(path).find(path), std::u16string::npos);
    const std::u16string damaged = KeptListDamagedMessage(path, path + u".damaged");
    EXPECT_NE(damaged.find(u"壊れて"), std::u16string::npos);
    EXPECT_NE(damaged.find(path + u".damaged"), std::u16string::npos);
    // With an empty path for the copy, the message names no .damaged file.
    EXPECT_EQ(KeptListDamagedMessage(path, u"").find(u".damaged"), std::u16string::npos);
    // Not read is not damaged: the user learns that the file is still there.
    const std::u16string unreadable = KeptListUnreadableMessage(path);
    EXPECT_NE(unreadable.find(path), std::u16string::npos);
    EXPECT_NE(unreadable.find(u"読み込めませんでした"), std::u16string::npos);
    EXPECT_EQ(unreadable.find(u"壊れて"), std::u16string::npos);
}

// The name is the list path, then the process as 8 lowercase hex digits and the nonce as 16, then
// ".tmp": process 0x1f2e gives "00001f2e".
TEST(KeptList, TemporaryFilesAreBesideTheListAndNamedForProcessAndNonce) {
    const struct {
        std::u16string list;
        std::uint32_t process;
        std::uint64_t nonce;
        std::u16string temporary;
    } cases[] = {
        {u"/home/u/.config/rinkabo/rinkabo.list", 0x1f2e, 0xfedcba9876543210ull,
         u"/home/u/.config/rinkabo/rinkabo.list.00001f2e.fedcba9876543210.tmp"},
        {u"C:\\Tools\\rinkabo.list", 0xffffffffu, 1,
         u"C:\\Tools\\rinkabo.list.ffffffff.0000000000000001.tmp"},
        {u"rinkabo.list", 0, 0, u"rinkabo.list.00000000.0000000000000000.tmp"},
    };
    for (const auto& c : cases) {
        const std::u16string made = KeptListTemporaryPath(c.list, c.process, c.nonce);
        EXPECT_EQ(made, c.temporary);
        // The part after the last '/' or '\' must count as a leftover, so any name that is made is
        // also found again.
        EXPECT_TRUE(IsKeptListTemporaryName(made.substr(made.find_last_of(u"/\\") + 1)));
    }
    // Names differ when only the nonce or only the process differs.
    EXPECT_NE(KeptListTemporaryPath(u"rinkabo.list", 1, 2),
              KeptListTemporaryPath(u"rinkabo.list", 1, 3));
    EXPECT_NE(KeptListTemporaryPath(u"rinkabo.list", 1, 2),
              KeptListTemporaryPath(u"rinkabo.list", 2, 2));
}

// Only the full name with lowercase hex and the plain "rinkabo.list.tmp" count; uppercase hex,
// empty or non-hex middles, other prefixes and extra suffixes do not.
TEST(KeptList, OnlyTheKeptListsTemporaryNamesCountAsLeftovers) {
    const struct {
        const char16_t* name;
        bool leftover;
    } cases[] = {
        {u"rinkabo.list.00001f2e.fedcba9876543210.tmp", true},
        {u"rinkabo.list.tmp", true},  // an earlier version's name
        {u"rinkabo.list", false},
        {u"rinkabo.list.damaged", false},
        {u"rinkabo.list..tmp", false},
        {u"rinkabo.list.tmpx", false},
        {u"rinkabo.list.1F2E.tmp", false},
        {u"rinkabo.list.my notes.tmp", false},
        {u"rinkabo.ini.tmp", false},
        {u"xrinkabo.list.1.tmp", false},
        {u"rinkabo.list.1.tmp.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsKeptListTemporaryName(c.name), c.leftover) << ToUtf8(c.name);
    }
}

}  // namespace
}  // namespace rinkabo
