/*
 * Tests the login-start pieces: the quoted run value and how a value is matched to a program path,
 * the desktop autostart entry (its Exec quoting, reading the path back, its location, and which
 * groups and keys count), and LoginStart. LoginStart reads a LoginStartRecord to tell whether it
 * is on, and writes or removes the record only when the state must change. MemoryRecord stands in
 * for the record, logs every write and remove, and can be made to fail so the tests can see both
 * the calls made and their result.
 */
#include "startup/login_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/utf.h"

namespace rinkabo {
namespace {

// Converts to UTF-8 so gtest failure messages can print the u16string values.
std::string U8(const std::u16string& text) {
    return ToUtf8(text);
}

TEST(RunValue, QuotesThePathAndKnowsItAgainInAnyCase) {
    // The path holds a space, which is why the run value wraps it in quotes.
    const std::u16string exe = u"C:\\Tools\\Rinkabo 2\\rinkabo.exe";
    EXPECT_EQ(RunValueText(exe), u"\"C:\\Tools\\Rinkabo 2\\rinkabo.exe\"");
    struct Case {
        std::u16string value;
        bool startsProgram;
    };
    // Matching ignores letter case, leading spaces and trailing arguments, and accepts an unquoted
    // path. It rejects another path, an extra suffix, a missing closing quote, a path prefix and
    // empty text.
    const std::vector<Case> cases = {
        {u"\"C:\\Tools\\Rinkabo 2\\rinkabo.exe\"", true},
        {u"\"c:\\tools\\RINKABO 2\\Rinkabo.EXE\"", true},
        {u"  \"C:\\Tools\\Rinkabo 2\\rinkabo.exe\" --min", true},
        {u"C:\\Tools\\Rinkabo 2\\rinkabo.exe", true},  // bare, as a user may type it
        {u"\"D:\\Other\\rinkabo.exe\"", false},        // a copy moved elsewhere
        {u"\"C:\\Tools\\Rinkabo 2\\rinkabo.exe.bak\"", false},
        {u"\"C:\\Tools\\Rinkabo 2\\rinkabo.exe", false},  // no closing quote
        {u"C:\\Tools\\Rinkabo", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunValueStartsProgram(c.value, exe), c.startsProgram) << U8(c.value);
    }
}

// The Exec line of a written entry, and the path read back from it.
std::u16string ExecLine(const std::u16string& entry) {
    // Looks for the Exec line after a newline, so that line must not be the first line of the
    // entry.
    const std::size_t start = entry.find(u"\nExec=");
    // Takes the text from just after that newline up to the next newline, leaving out the newline
    // itself.
    return entry.substr(start + 1, entry.find(u'\n', start + 1) - start - 1);
}

TEST(AutostartEntry, QuotesTheExecPathByTheDesktopEntryRulesAndReadsItBack) {
    struct Case {
        std::u16string path;
        std::u16string execLine;
    };
    const std::vector<Case> cases = {
        {u"/usr/bin/rinkabo", u"Exec=\"/usr/bin/rinkabo\""},
        {u"/home/a b/rinkabo", u"Exec=\"/home/a b/rinkabo\""},
        // Inside the quotes ", `, $ and \ take a backslash; then every backslash of the value
        // is doubled by the string escapes, so a literal backslash becomes four.
        {u"/opt/x\"y/rinkabo", u"Exec=\"/opt/x\\\\\"y/rinkabo\""},
        {u"/opt/$HOME`id`/rinkabo", u"Exec=\"/opt/\\\\$HOME\\\\`id\\\\`/rinkabo\""},
        {u"/opt/a\\b/rinkabo", u"Exec=\"/opt/a\\\\\\\\b/rinkabo\""},
        {u"/opt/100%/rinkabo", u"Exec=\"/opt/100%%/rinkabo\""},
        {u"/opt/'q';&|<>~*?#()/rinkabo", u"Exec=\"/opt/'q';&|<>~*?#()/rinkabo\""},
        {u"/opt/tab\there/rinkabo", u"Exec=\"/opt/tab\\there/rinkabo\""},
        {u"/opt/日本語/rinkabo", u"Exec=\"/opt/日本語/rinkabo\""},
    };
    for (const Case& c : cases) {
        const std::u16string entry = AutostartEntryText(c.path);
        EXPECT_EQ(ExecLine(entry), c.execLine) << U8(c.path);
        // substr(5) drops "Exec=", so ExecProgram gets the quoted value and must undo both escape
        // levels to give back the original path.
        EXPECT_EQ(ExecProgram(c.execLine.substr(5)), c.path) << U8(c.path);
        EXPECT_TRUE(AutostartEntryStartsProgram(entry, c.path)) << U8(c.path);
        // A path with one extra character must not match, so the comparison covers the whole path
        // and is not a prefix test.
        EXPECT_FALSE(AutostartEntryStartsProgram(entry, c.path + u"2")) << U8(c.path);
    }
    const std::u16string entry = AutostartEntryText(u"/usr/bin/rinkabo");
    // rfind with start position 0 returning 0 is a starts-with test on the entry's opening lines.
    EXPECT_EQ(entry.rfind(u"[Desktop Entry]\nType=Application\nName=Rinkabo\n", 0), 0u);
}

TEST(AutostartEntry, LivesInTheUsersConfigurationFolder) {
    const std::u16string name = u"autostart/io.github.rinkabo.Rinkabo.desktop";
    // An absolute configuration folder is used with or without a trailing slash. An empty or
    // relative one falls back to home plus "/.config/". With both empty the result is empty.
    EXPECT_EQ(AutostartEntryPath(u"/x/conf", u"/home/u"), u"/x/conf/" + name);
    EXPECT_EQ(AutostartEntryPath(u"/x/conf/", u"/home/u"), u"/x/conf/" + name);
    EXPECT_EQ(AutostartEntryPath(u"", u"/home/u"), u"/home/u/.config/" + name);
    EXPECT_EQ(AutostartEntryPath(u"relative", u"/home/u/"), u"/home/u/.config/" + name);
    EXPECT_EQ(AutostartEntryPath(u"", u""), u"");
}

TEST(AutostartEntry, StartsThisProgramOnlyFromItsOwnGroupAndWhenNotHidden) {
    const std::u16string bin = u"/home/u/apps/rinkabo";
    struct Case {
        const char* what;
        std::u16string text;
        bool startsProgram;
    };
    // Only an Exec key inside the [Desktop Entry] group counts. Comments and localized keys such
    // as Exec[ja] are ignored, and Hidden=true turns the entry off.
    const std::vector<Case> cases = {
        {"bare path with arguments",
         u"[Desktop Entry]\nType=Application\nExec=/home/u/apps/rinkabo --x\n", true},
        {"CR LF lines and spaces around =",
         u"[Desktop Entry]\r\nExec = \"/home/u/apps/rinkabo\"\r\n", true},
        {"Hidden=true", u"[Desktop Entry]\nExec=\"/home/u/apps/rinkabo\"\nHidden=true\n", false},
        {"Hidden=false", u"[Desktop Entry]\nHidden=false\nExec=/home/u/apps/rinkabo\n", true},
        {"another copy", u"[Desktop Entry]\nExec=\"/usr/bin/rinkabo\"\n", false},
        {"Exec only in another group",
         u"[Desktop Entry]\nType=Application\n[Desktop Action x]\nExec=/home/u/apps/rinkabo\n",
         false},
        {"a comment", u"[Desktop Entry]\n# Exec=/home/u/apps/rinkabo\nExec=/bin/true\n", false},
        {"a localized key is not Exec", u"[Desktop Entry]\nExec[ja]=/home/u/apps/rinkabo\n", false},
        {"unclosed quote", u"[Desktop Entry]\nExec=\"/home/u/apps/rinkabo\n", false},
        {"no Exec", u"[Desktop Entry]\nType=Application\n", false},
        {"empty", u"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutostartEntryStartsProgram(c.text, bin), c.startsProgram) << c.what;
    }
}

// The record as a string in memory; every change is logged, and changes can be made to fail.
class MemoryRecord : public LoginStartRecord {
  public:
    // An empty optional stands for no record at all.
    std::optional<std::u16string> entry;
    bool failChanges = false;
    std::vector<std::string> log;

    std::optional<std::u16string> Read() override { return entry; }
    bool Write(const std::u16string& text) override {
        log.push_back("write");
        // The attempt is logged even when it fails, and a failed change leaves the stored entry as
        // it was.
        if (failChanges) return false;
        entry = text;
        return true;
    }
    bool Remove() override {
        log.push_back("remove");
        if (failChanges) return false;
        // Removing clears the optional, so a later Read reports no record.
        entry.reset();
        return true;
    }
    std::u16string Where() const override { return u"here"; }
};

TEST(LoginStart, TickingWritesThisProgramAndUntickingRemovesOnlyItsOwnEntry) {
    const std::u16string exe = u"C:\\a\\rinkabo.exe";
    const std::u16string ours = RunValueText(exe);
    const std::u16string other = RunValueText(u"D:\\b\\rinkabo.exe");
    struct Case {
        const char* what;
        std::optional<std::u16string> before;
        bool on;
        std::optional<std::u16string> after;
        std::vector<std::string> log;
    };
    // Ticking when our entry is already there writes nothing. Unticking removes only our own entry
    // and leaves another copy's entry alone.
    const std::vector<Case> cases = {
        {"tick with no entry", std::nullopt, true, ours, {"write"}},
        {"tick over another copy's entry", other, true, ours, {"write"}},
        {"tick with ours there already", ours, true, ours, {}},
        {"untick ours", ours, false, std::nullopt, {"remove"}},
        {"untick with another copy's entry", other, false, other, {}},
        {"untick with none", std::nullopt, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        MemoryRecord record;
        record.entry = c.before;
        LoginStart loginStart(record, kRunValueFormat, exe);
        // IsOn is true only when the record holds exactly this program's run value.
        EXPECT_EQ(loginStart.IsOn(), c.before == ours) << c.what;
        EXPECT_TRUE(loginStart.Apply(c.on)) << c.what;
        EXPECT_EQ(record.entry, c.after) << c.what;
        EXPECT_EQ(record.log, c.log) << c.what;
        EXPECT_EQ(loginStart.IsOn(), c.on) << c.what;
    }
}

TEST(LoginStart, AFailedChangeIsReportedAndTheRecordStillTellsTheTruth) {
    const std::u16string bin = u"/opt/rinkabo";
    for (bool on : {true, false}) {
        MemoryRecord record;
        if (!on) record.entry = AutostartEntryText(bin);
        record.failChanges = true;
        LoginStart loginStart(record, kAutostartEntryFormat, bin);
        // With every change failing, Apply returns false, and IsOn still reports the record's
        // unchanged state, which is !on.
        EXPECT_FALSE(loginStart.Apply(on)) << on;
        EXPECT_EQ(loginStart.IsOn(), !on) << on;
    }
    // A program that cannot tell its own path writes nothing and says so.
    MemoryRecord record;
    // An empty program path makes Apply(true) fail without a single write.
    LoginStart pathless(record, kRunValueFormat, u"");
    EXPECT_FALSE(pathless.Apply(true));
    EXPECT_TRUE(record.log.empty());
    const std::u16string message = LoginStartNotChangedMessage(u"/home/u/.config/autostart/x");
    // The message opens with a fixed sentence and then names the record's location.
    EXPECT_EQ(message.rfind(u"ログイン時の起動を設定できませんでした。", 0), 0u);
    EXPECT_NE(message.find(u"/home/u/.config/autostart/x"), std::u16string::npos);
}

}  // namespace
}  // namespace rinkabo
