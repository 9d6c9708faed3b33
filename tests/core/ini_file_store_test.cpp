/*
 * Runs IniFileStore on real files in a fresh temporary folder. ReadIniInt returns the stored
 * integer or the given default, and WriteIniString returns nonzero on success and zero on failure.
 * The cases fix how a write edits a file: sections and keys match whatever their case and keep
 * their own spelling, lines come out with CRLF, a new key goes to the end of its section and a new
 * section to the end of the file, and an unchanged value leaves the bytes alone. They also check
 * symbolic links, permissions, the size limit and UTF-16 files, and that each failing write tested
 * leaves the file and folder as they were.
 */
#include "settings/ini_file_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "text/utf.h"

namespace rinkabo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The default passed to every read; a read that returns it found no usable value, except where a
// write stored 77 itself.
constexpr std::int32_t kDefault = 77;
// A file of exactly 4 * 1024 * 1024 = 4194304 bytes is still read; one byte more is not.
constexpr std::size_t kSizeLimit = 4 * 1024 * 1024;  // larger files count as unreadable

// A fresh folder per test, removed afterwards.
class IniFileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A random number in the folder name keeps tests that run at the same time from sharing
        // files.
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("rinkabo-ini-" + std::to_string(seed()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // Owner permissions are restored first because one test leaves the folder read and execute
        // only, and remove_all could not delete inside it then. Errors are ignored so cleanup
        // never fails a test.
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    fs::path FilePath(const std::string& name = "rinkabo.ini") const { return folder_ / name; }
    // The store takes UTF-16 paths; the path's UTF-8 form is converted so that non-ASCII names
    // reach it intact.
    static std::u16string Utf16(const fs::path& path) { return FromUtf8(path.u8string()); }

    static void WriteBytes(const fs::path& path, const std::string& bytes) {
        // Binary mode keeps line ends and NUL bytes exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> FolderEntries() const { return FolderEntries(folder_); }
    // Returns names only, so a test can show that the write left no extra file beside the settings
    // file.
    static std::set<std::string> FolderEntries(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().u8string());
        }
        return names;
    }

    IniFileStore store_;
    fs::path folder_;
};

TEST_F(IniFileStoreTest, MissingFileReadsDefaultAndIsCreatedByTheFirstWrite) {
    const std::u16string path = Utf16(FilePath());
    EXPECT_EQ(store_.ReadIniInt(u"S", u"Key", kDefault, path), kDefault);
    // A read of a missing file does not create it.
    EXPECT_TRUE(FolderEntries().empty());

    EXPECT_NE(store_.WriteIniString(u"S", u"Key", u"Value", path), 0);
    // A new file holds just the section and the key, each line ending in CRLF.
    EXPECT_EQ(ReadBytes(FilePath()), "[S]\r\nKey=Value\r\n");
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"rinkabo.ini"});  // no temporary left
}

TEST_F(IniFileStoreTest, ReplacesTheValueInPlaceAndKeepsEverythingElse) {
    // The file starts with LF line ends, a blank line and spaces around '='.
    WriteBytes(FilePath(),
               "; kept\n[Other]\nA=1\n\n[rinkabo]\nmodpaste = 2\nListLoop=1\n[Last]\nZ=0\n");
    const std::u16string path = Utf16(FilePath());
    // Rinkabo and ModPaste match [rinkabo] and modpaste whatever their case, and the file keeps
    // its own spelling. PasteMode is new, so it goes after ListLoop, the last key of that section,
    // and before [Last].
    EXPECT_NE(store_.WriteIniString(u"Rinkabo", u"ModPaste", u"6", path), 0);
    EXPECT_NE(store_.WriteIniString(u"Rinkabo", u"PasteMode", u"-1", path), 0);
    // The rewrite gives every line CRLF, drops the blank line and writes modpaste without spaces
    // around '='; the comment line is kept.
    EXPECT_EQ(
        ReadBytes(FilePath()),
        "; kept\r\n[Other]\r\nA=1\r\n[rinkabo]\r\nmodpaste=6\r\nListLoop=1\r\nPasteMode=-1\r\n"
        "[Last]\r\nZ=0\r\n");
    EXPECT_EQ(store_.ReadIniInt(u"Rinkabo", u"ModPaste", kDefault, path), 6);
    EXPECT_EQ(store_.ReadIniInt(u"Rinkabo", u"PasteMode", kDefault, path), -1);
    EXPECT_EQ(store_.ReadIniInt(u"Other", u"A", kDefault, path), 1);
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"rinkabo.ini"});
}

TEST_F(IniFileStoreTest, SameValueLeavesTheFileAsItWas) {
    // Writing the value already stored skips the rewrite, so the LF line ends and the trailing
    // blank line stay.
    const std::string before = "[S]\nV=5\n\n";
    WriteBytes(FilePath(), before);
    EXPECT_NE(store_.WriteIniString(u"S", u"V", u"5", Utf16(FilePath())), 0);
    EXPECT_EQ(ReadBytes(FilePath()), before);
}

TEST_F(IniFileStoreTest, MissingFolderFailsAndCreatesNothing) {
    // The missing folder is not created: the write fails and the read falls back to the default.
    const fs::path missing = folder_ / "missing";
    const std::u16string path = Utf16(missing / "rinkabo.ini");
    EXPECT_EQ(store_.WriteIniString(u"S", u"V", u"1", path), 0);
    EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, path), kDefault);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(FolderEntries().empty());
}

struct FileEdit {
    std::string before;
    std::string after;
};

// Nothing in these files is the key [S] V; a write adds it and keeps every line it does not
// understand, blank ones (here a lone ^Z) aside.
TEST_F(IniFileStoreTest, MalformedOrBinaryFilesReadDefaultsAndKeepTheirBytesOnWrite) {
    // An unclosed header, NUL bytes and arbitrary binary hold no [S] V, so each read gives the
    // default and the write appends a new [S] section after the kept bytes. The third case shows
    // the line rules: a CR, an LF or a CR LF each end a line, every kept line is written with
    // CRLF, and the line holding only ^Z is dropped as blank.
    const std::vector<FileEdit> edits = {
        {"[S\r\nV=5\r\n", "[S\r\nV=5\r\n[S]\r\nV=8\r\n"},
        {"\0\0\0\0[S]\0V=5"s, "\0\0\0\0[S]\0V=5\r\n[S]\r\nV=8\r\n"s},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "\x89PNG\r\n\0\0\0\r\nIHDR\r\n[S]\r\nV=8\r\n"s},
    };
    const std::u16string path = Utf16(FilePath());
    for (const FileEdit& edit : edits) {
        WriteBytes(FilePath(), edit.before);
        EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, path), kDefault)
            << testing::PrintToString(edit.before);
        EXPECT_NE(store_.WriteIniString(u"S", u"V", u"8", path), 0);
        EXPECT_EQ(ReadBytes(FilePath()), edit.after);
        EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, path), 8);
    }
}

TEST_F(IniFileStoreTest, OversizedFileIsNeitherReadNorReplaced) {
    const std::string head = "[S]\r\nV=5\r\n";
    // The head plus semicolons makes a file of exactly kSizeLimit bytes, and its V is still read.
    const std::string atLimit = head + std::string(kSizeLimit - head.size(), ';');
    WriteBytes(FilePath(), atLimit);
    EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, Utf16(FilePath())), 5);

    // One byte over the limit: the read gives the default, the write fails, and the file is left
    // byte for byte with nothing added to the folder.
    const std::string overLimit = atLimit + ";";
    WriteBytes(FilePath(), overLimit);
    EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, Utf16(FilePath())), kDefault);
    EXPECT_EQ(store_.WriteIniString(u"S", u"V", u"6", Utf16(FilePath())), 0);
    EXPECT_EQ(ReadBytes(FilePath()), overLimit);
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"rinkabo.ini"});
}

// The original fault: a file of exactly the limit was read, then grew past it on a write and was
// never read again. A write may fill the file up to the limit, not past it.
TEST_F(IniFileStoreTest, WriteNeverGrowsTheFilePastWhatIsRead) {
    const std::string head = "[S]\r\nV=5\r\n";
    const std::string added = "W=6\r\n";
    // Builds a file of exactly size bytes: the 10-byte head, then filler, then CRLF so that an
    // added key starts on a new line.
    const auto fileOfSize = [&](std::size_t size) {
        return head + std::string(size - head.size() - 2, ';') + "\r\n";
    };
    const std::u16string path = Utf16(FilePath());

    // 4194304 - 5 bytes plus the 5-byte W=6 line makes exactly 4194304, so the write succeeds and
    // the file stays readable.
    WriteBytes(FilePath(), fileOfSize(kSizeLimit - added.size()));
    EXPECT_NE(store_.WriteIniString(u"S", u"W", u"6", path), 0);
    EXPECT_EQ(ReadBytes(FilePath()).size(), kSizeLimit);
    EXPECT_EQ(store_.ReadIniInt(u"S", u"W", kDefault, path), 6);
    EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, path), 5);
    // At the limit a value of the same length is still replaced.
    EXPECT_NE(store_.WriteIniString(u"S", u"V", u"7", path), 0);
    EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, path), 7);

    // At 4194300 bytes, adding W=6 would give 4194305, one past the limit; at the limit, any
    // addition goes past it. Both writes fail and leave the file byte for byte, with V still
    // readable.
    for (const std::size_t size : {kSizeLimit - added.size() + 1, kSizeLimit}) {
        const std::string before = fileOfSize(size);
        WriteBytes(FilePath(), before);
        EXPECT_EQ(store_.WriteIniString(u"S", u"W", u"6", path), 0) << size;
        EXPECT_EQ(ReadBytes(FilePath()), before);
        EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, path), 5) << size;
        EXPECT_EQ(FolderEntries(), std::set<std::string>{"rinkabo.ini"});
    }
}

// What a Windows editor saves as "Unicode": UTF-16 with a byte order mark.
std::string Utf16File(std::u16string_view text, bool bigEndian) {
    // Writes the mark, then each UTF-16 unit as two bytes: high byte first for big-endian, low
    // byte first otherwise.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST_F(IniFileStoreTest, Utf16FileIsReadAndWrittenBackInItsOwnByteOrder) {
    const std::u16string path = Utf16(FilePath());
    for (const bool bigEndian : {false, true}) {
        // Non-ASCII text in a comment, in a section name and in the values shows that the file is
        // decoded rather than matched as raw bytes.
        WriteBytes(FilePath(),
                   Utf16File(u"; 設定\r\n[rinkabo]\r\nModPaste=2\r\n[表示]\r\nA=1\r\n", bigEndian));
        EXPECT_EQ(store_.ReadIniInt(u"Rinkabo", u"ModPaste", kDefault, path), 2) << bigEndian;
        EXPECT_EQ(store_.ReadIniInt(u"表示", u"A", kDefault, path), 1) << bigEndian;

        // The writes replace ModPaste, add KeyPaste at the end of [rinkabo] and add a new section
        // at the end of the file. The whole file comes back with the same mark and byte order.
        EXPECT_NE(store_.WriteIniString(u"Rinkabo", u"ModPaste", u"6", path), 0);
        EXPECT_NE(store_.WriteIniString(u"Rinkabo", u"KeyPaste", u"116", path), 0);
        EXPECT_NE(store_.WriteIniString(u"新しい節", u"B", u"-1", path), 0);
        EXPECT_EQ(ReadBytes(FilePath()),
                  Utf16File(u"; 設定\r\n[rinkabo]\r\nModPaste=6\r\nKeyPaste=116\r\n[表示]\r\n"
                            u"A=1\r\n[新しい節]\r\nB=-1\r\n",
                            bigEndian))
            << bigEndian;
        EXPECT_EQ(store_.ReadIniInt(u"Rinkabo", u"KeyPaste", kDefault, path), 116);
        EXPECT_EQ(store_.ReadIniInt(u"新しい節", u"B", kDefault, path), -1);
    }
}

// An unpaired surrogate or an odd last byte has no UTF-8 form: the keys still read, but a write
// would change those bytes, so it fails and the file stays as it was.
TEST_F(IniFileStoreTest, Utf16FileThatDoesNotConvertBackIsReadButNotReplaced) {
    const std::string loneSurrogate = Utf16File(u"[S]\r\nV=5\r\n;", false) + "\0\xD8"s;
    const std::string oddByte = Utf16File(u"[S]\r\nV=5\r\n", true) + "\0"s;
    const std::u16string path = Utf16(FilePath());
    // Each file is tried on its own. Reading it first shows that the failure comes from the write,
    // not from parsing.
    for (const std::string& before : {loneSurrogate, oddByte}) {
        WriteBytes(FilePath(), before);
        EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, path), 5)
            << testing::PrintToString(before);
        EXPECT_EQ(store_.WriteIniString(u"S", u"V", u"6", path), 0);
        EXPECT_EQ(ReadBytes(FilePath()), before);
    }
}

// A settings file kept elsewhere and linked into place: the write goes to the file the link
// leads to, in that file's folder, and the link stays a link.
TEST_F(IniFileStoreTest, WriteThroughSymbolicLinksReplacesTheFileTheyLeadTo) {
    fs::create_directory(FilePath("real"));
    const fs::path target = FilePath("real") / "settings.ini";
    WriteBytes(target, "[S]\r\nV=1\r\n");
    // The first link is relative and is resolved from the link's own folder. The second leads to
    // the first, so a write must follow two steps.
    fs::create_symlink("real/settings.ini", FilePath("relative.ini"));
    fs::create_symlink(FilePath("relative.ini"), FilePath("chain.ini"));

    // There are two writes per link: the second works only if the first left the link in place
    // rather than a plain file.
    for (const char* link : {"relative.ini", "chain.ini"}) {
        const std::u16string path = Utf16(FilePath(link));
        EXPECT_NE(store_.WriteIniString(u"S", u"V", u"2", path), 0) << link;
        EXPECT_NE(store_.WriteIniString(u"S", u"V", u"3", path), 0) << link;
        EXPECT_TRUE(fs::is_symlink(FilePath(link))) << link;
        EXPECT_EQ(ReadBytes(target), "[S]\r\nV=3\r\n") << link;
        EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, path), 3) << link;
        // The target is reset so that the next link starts from the same bytes.
        WriteBytes(target, "[S]\r\nV=1\r\n");
    }
    // Neither the link's folder nor the target's folder gains a file, so nothing from the writes
    // is left behind.
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"real", "relative.ini", "chain.ini"}));
    EXPECT_EQ(FolderEntries(FilePath("real")), std::set<std::string>{"settings.ini"});

    // A link to a file not made yet: the write creates that file.
    fs::create_symlink("real/new.ini", FilePath("dangling.ini"));
    EXPECT_NE(store_.WriteIniString(u"S", u"V", u"4", Utf16(FilePath("dangling.ini"))), 0);
    EXPECT_TRUE(fs::is_symlink(FilePath("dangling.ini")));
    EXPECT_EQ(ReadBytes(FilePath("real") / "new.ini"), "[S]\r\nV=4\r\n");

    // A loop leads nowhere: nothing is read or written.
    fs::create_symlink("loop-b.ini", FilePath("loop-a.ini"));
    fs::create_symlink("loop-a.ini", FilePath("loop-b.ini"));
    // A read through the loop gives the default, and a write fails without replacing the link or
    // adding a file.
    EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, Utf16(FilePath("loop-a.ini"))), kDefault);
    EXPECT_EQ(store_.WriteIniString(u"S", u"V", u"5", Utf16(FilePath("loop-a.ini"))), 0);
    EXPECT_TRUE(fs::is_symlink(FilePath("loop-a.ini")));
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"real", "relative.ini", "chain.ini",
                                                      "dangling.ini", "loop-a.ini", "loop-b.ini"}));
}

TEST_F(IniFileStoreTest, FolderInPlaceOfTheFileIsLeftAlone) {
    // A folder with a file in it sits at the settings path; the write fails and leaves both as
    // they were.
    fs::create_directory(FilePath());
    WriteBytes(FilePath() / "inside", "x");
    EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, Utf16(FilePath())), kDefault);
    EXPECT_EQ(store_.WriteIniString(u"S", u"V", u"1", Utf16(FilePath())), 0);
    EXPECT_TRUE(fs::is_directory(FilePath()));
    EXPECT_EQ(ReadBytes(FilePath() / "inside"), "x");
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"rinkabo.ini"});
}

TEST_F(IniFileStoreTest, NonAsciiPathsAreOpenedAsUtf8) {
    const fs::path sub = folder_ / fs::u8path("設定 フォルダ");
    fs::create_directory(sub);
    // The path is given as UTF-16 with '/' separators and a non-ASCII folder name, which must
    // reach the file system as UTF-8 to be found.
    const std::u16string path = Utf16(folder_) + u"/設定 フォルダ/rinkabo.ini";
    EXPECT_NE(store_.WriteIniString(u"S", u"V", u"3", path), 0);
    EXPECT_EQ(ReadBytes(sub / "rinkabo.ini"), "[S]\r\nV=3\r\n");
    EXPECT_EQ(store_.ReadIniInt(u"S", u"V", kDefault, path), 3);
}

TEST_F(IniFileStoreTest, ReplacedFileKeepsItsPermissions) {
    WriteBytes(FilePath(), "[S]\r\nV=1\r\n");
    // Owner read and write plus group read; after the write the file must have exactly these bits.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(FilePath(), mode);
    EXPECT_NE(store_.WriteIniString(u"S", u"V", u"2", Utf16(FilePath())), 0);
    EXPECT_EQ(ReadBytes(FilePath()), "[S]\r\nV=2\r\n");
    EXPECT_EQ(fs::status(FilePath()).permissions(), mode);
}

TEST_F(IniFileStoreTest, ReadOnlyFileIsNotReplaced) {
    WriteBytes(FilePath(), "[S]\r\nV=1\r\n");
    fs::permissions(FilePath(), fs::perms::owner_read);
    // The probe opens the file for appending. If that works, this user can write despite the mode,
    // the case would prove nothing, and it is skipped.
    if (std::ofstream(FilePath(), std::ios::app)) {
        GTEST_SKIP() << "this user may write to read-only files";
    }
    EXPECT_EQ(store_.WriteIniString(u"S", u"V", u"2", Utf16(FilePath())), 0);
    EXPECT_EQ(ReadBytes(FilePath()), "[S]\r\nV=1\r\n");
}

// The new text cannot be put beside the file, so the write fails and the file stays whole
// (a direct write into the file would have worked here).
TEST_F(IniFileStoreTest, FolderThatMayNotBeWrittenKeepsTheOldFile) {
    WriteBytes(FilePath(), "[S]\r\nV=1\r\n");
    // Read and execute only: the file inside can still be opened and changed, but no new file can
    // be made in the folder.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    // If the probe can create a file, folder permissions do not bind this user, and the case is
    // skipped.
    if (std::ofstream(FilePath("probe"))) {
        GTEST_SKIP() << "this user may write to read-only folders";
    }
    // The write fails even though the file itself is writable, and the file keeps its old bytes.
    EXPECT_EQ(store_.WriteIniString(u"S", u"V", u"2", Utf16(FilePath())), 0);
    EXPECT_EQ(ReadBytes(FilePath()), "[S]\r\nV=1\r\n");
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"rinkabo.ini"});
}

TEST_F(IniFileStoreTest, SaveSettingsReportsWhetherTheFileWasWritten) {
    Settings settings;
    settings.Key[Paste] = 116;
    // SaveSettings returns true when the file was written, and LoadSettings reads back settings
    // equal to those saved.
    EXPECT_TRUE(SaveSettings(settings, store_, Utf16(FilePath())));
    Settings loaded;
    LoadSettings(loaded, store_, Utf16(FilePath()));
    EXPECT_EQ(loaded, settings);

    // A missing folder and a folder standing at the file's path both make SaveSettings return
    // false, and that folder stays in place.
    EXPECT_FALSE(SaveSettings(settings, store_, Utf16(folder_ / "missing" / "rinkabo.ini")));
    fs::create_directory(FilePath("taken.ini"));
    EXPECT_FALSE(SaveSettings(settings, store_, Utf16(FilePath("taken.ini"))));
    EXPECT_TRUE(fs::is_directory(FilePath("taken.ini")));
}

TEST_F(IniFileStoreTest, EverySettingRoundTrips) {
    const std::u16string path = Utf16(FilePath());
    for (int i = 0; i < kSettingCount; ++i) {
        // Each setting i stores i * 7, except index 10, PasteMode in the expected text, which
        // stores -1 to show that a negative value round trips.
        const std::u16string value = FromUtf8(std::to_string(i == 10 ? -1 : i * 7));
        EXPECT_NE(store_.WriteIniString(u"Rinkabo", kSettingNames[static_cast<std::size_t>(i)],
                                        value, path),
                  0);
    }
    for (int i = 0; i < kSettingCount; ++i) {
        EXPECT_EQ(store_.ReadIniInt(u"Rinkabo", kSettingNames[static_cast<std::size_t>(i)],
                                    kDefault, path),
                  i == 10 ? -1 : i * 7);
    }
    // All keys land in one [Rinkabo] section in the order they were written, which is the order of
    // kSettingNames.
    EXPECT_EQ(ReadBytes(FilePath()),
              "[Rinkabo]\r\nModBackward=0\r\nModCurrent=7\r\nModForward=14\r\nModPaste=21\r\n"
              "KeyBackward=28\r\nKeyCurrent=35\r\nKeyForward=42\r\nKeyPaste=49\r\nListLoop=56\r\n"
              "EscapeSequence=63\r\nPasteMode=-1\r\nPasteReturn=77\r\nTypeText=84\r\n"
              "KeepOutOfHistory=91\r\nKeepList=98\r\nConsumeKeys=105\r\n");
}

}  // namespace
}  // namespace rinkabo
