/*
 * Tests reading and writing the settings through the ProfileStore interface, with MapStore as an
 * in-memory store that logs every call as text. LoadSettings and SaveSettings are checked against
 * that log for key order, section, path, defaults and failure reporting. SettingsPath,
 * SettingsNotSavedMessage and DecimalText are checked directly as functions of their arguments.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <map>

namespace rinkabo {
namespace {

// Keys held as integers, matched by exact name; every call is logged.
class MapStore : public ProfileStore {
  public:
    // Looked up by key name alone; section and path play no part in the lookup, only in the logged
    // text.
    std::map<std::u16string, std::int32_t> values;
    std::vector<std::u16string> writes;  // "section|key=value@path"
    // Makes every write report failure; failingKey below narrows failure to one key.
    bool failWrites = false;
    std::u16string failingKey;  // only this key's write fails, when set

    std::int32_t ReadIniInt(const std::u16string& section, const std::u16string& key,
                            std::int32_t defaultValue, const std::u16string& path) override {
        // Logged before the lookup, so reads counts every call, including those that fall back to
        // the default.
        reads.push_back(section + u"|" + key + u"@" + path);
        const auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    std::int32_t WriteIniString(const std::u16string& section, const std::u16string& key,
                                const std::u16string& value, const std::u16string& path) override {
        writes.push_back(section + u"|" + key + u"=" + value + u"@" + path);
        // A failed write returns 0 and any other returns 1, the result SaveSettings is tested
        // against.
        return failWrites || key == failingKey ? 0 : 1;
    }
    // Each entry reads "section|key@path", one per ReadIniInt call.
    std::vector<std::u16string> reads;
};

// The separator is added only when the folder does not already end in one, so "C:\\" gives
// "C:\\rinkabo.ini" and not a doubled backslash; with no second argument the backslash is used.
TEST(SettingsPath, AddsOneSeparatorOnlyWhenMissing) {
    EXPECT_EQ(SettingsPath(u"C:\\Tools"), u"C:\\Tools\\rinkabo.ini");
    EXPECT_EQ(SettingsPath(u"C:\\"), u"C:\\rinkabo.ini");
    EXPECT_EQ(SettingsPath(u"/opt/rinkabo", u'/'), u"/opt/rinkabo/rinkabo.ini");
    EXPECT_EQ(SettingsPath(u"/", u'/'), u"/rinkabo.ini");
}

TEST(LoadSettings, MissingKeysTakeTheirOwnDefaults) {
    MapStore store;
    Settings settings;
    settings.ListLoop = 55;  // overwritten by the default
    LoadSettings(settings, store, u"C:\\x\\rinkabo.ini");
    Settings expected;
    expected.EscapeSequence = 1;
    expected.KeepOutOfHistory = 1;  // an older file's steps stay out of histories too
    expected.ConsumeKeys = 1;       // and its combinations are kept from other programs
    // The result equals a default Settings except for the three fields read with a default of 1,
    // so the 55 set above is replaced by ListLoop's default.
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(settings.TypeText, 0);
    EXPECT_EQ(settings.KeepList, 0);
    // One read per setting, in a fixed order: Mod four times, Key four times, ListLoop,
    // EscapeSequence, PasteMode, then PasteReturn at index 11, up to ConsumeKeys last.
    ASSERT_EQ(store.reads.size(), 16u);
    EXPECT_EQ(store.reads.front(), u"Rinkabo|ModBackward@C:\\x\\rinkabo.ini");
    EXPECT_EQ(store.reads[11], u"Rinkabo|PasteReturn@C:\\x\\rinkabo.ini");
    EXPECT_EQ(store.reads.back(), u"Rinkabo|ConsumeKeys@C:\\x\\rinkabo.ini");
}

TEST(LoadSettings, ReadsEveryFieldIntoItsPlace) {
    MapStore store;
    // Each name gets 100 plus its place in kSettingNames, so the value a field ends up with shows
    // which key it was read from: Mod gets 100 to 103, Key 104 to 107, ConsumeKeys 115.
    for (int i = 0; i < kSettingCount; ++i) {
        store.values[kSettingNames[static_cast<std::size_t>(i)]] = 100 + i;
    }
    // Stored 0 and -1 must arrive as stored, not be replaced by a default.
    store.values[u"EscapeSequence"] = 0;
    store.values[u"PasteMode"] = -1;
    Settings settings;
    LoadSettings(settings, store, u"p");
    EXPECT_EQ(settings.Mod, (std::array<std::int32_t, 4>{100, 101, 102, 103}));
    EXPECT_EQ(settings.Key, (std::array<std::int32_t, 4>{104, 105, 106, 107}));
    EXPECT_EQ(settings.ListLoop, 108);
    EXPECT_EQ(settings.EscapeSequence, 0);
    EXPECT_EQ(settings.PasteMode, -1);
    EXPECT_EQ(settings.PasteReturn, 111);
    EXPECT_EQ(settings.TypeText, 112);
    EXPECT_EQ(settings.KeepOutOfHistory, 113);
    EXPECT_EQ(settings.KeepList, 114);
    EXPECT_EQ(settings.ConsumeKeys, 115);
}

TEST(SaveSettings, WritesEveryKeyInFileOrderEvenWhenWritesFail) {
    MapStore store;
    store.failWrites = true;
    Settings settings;
    settings.Mod[Paste] = 6;
    settings.Key[Forward] = 300;
    settings.PasteMode = -1;
    settings.EscapeSequence = 1;
    settings.KeepList = 1;
    // Every write fails, yet all sixteen keys are still written before false is returned.
    EXPECT_FALSE(SaveSettings(settings, store, u"f"));
    // Same order as the reads in LoadSettings; values appear as decimal text, with -1 keeping its
    // minus sign.
    const std::vector<std::u16string> expected = {
        u"Rinkabo|ModBackward=0@f",    u"Rinkabo|ModCurrent=0@f",       u"Rinkabo|ModForward=0@f",
        u"Rinkabo|ModPaste=6@f",       u"Rinkabo|KeyBackward=0@f",      u"Rinkabo|KeyCurrent=0@f",
        u"Rinkabo|KeyForward=300@f",   u"Rinkabo|KeyPaste=0@f",         u"Rinkabo|ListLoop=0@f",
        u"Rinkabo|EscapeSequence=1@f", u"Rinkabo|PasteMode=-1@f",       u"Rinkabo|PasteReturn=0@f",
        u"Rinkabo|TypeText=0@f",       u"Rinkabo|KeepOutOfHistory=0@f", u"Rinkabo|KeepList=1@f",
        u"Rinkabo|ConsumeKeys=0@f"};
    EXPECT_EQ(store.writes, expected);
}

TEST(SaveSettings, ReportsSuccessOnlyWhenEveryWriteSucceeded) {
    Settings settings;
    MapStore allWritten;
    EXPECT_TRUE(SaveSettings(settings, allWritten, u"f"));
    EXPECT_EQ(allWritten.writes.size(), 16u);

    // One failure anywhere, first, in the middle or last, fails the save; the rest are still
    // written.
    for (const char16_t* key : {u"ModBackward", u"KeyForward", u"ConsumeKeys"}) {
        MapStore store;
        // Only this key's write fails: the first, the seventh and the last of the sixteen.
        store.failingKey = key;
        EXPECT_FALSE(SaveSettings(settings, store, u"f")) << std::u16string(key).size();
        EXPECT_EQ(store.writes.size(), 16u);
    }
}

TEST(SettingsNotSavedMessage, NamesTheFileAndSaysTheSettingsStayInForce) {
    const std::u16string message = SettingsNotSavedMessage(u"C:\\Program Files\\rinkabo.ini");
    // rfind with position 0 matches only at the start, so this checks the message begins with that
    // sentence.
    EXPECT_EQ(message.rfind(u"設定を保存できませんでした。", 0), 0u);
    // The path stands on a line of its own, between two line breaks.
    EXPECT_NE(message.find(u"\nC:\\Program Files\\rinkabo.ini\n"), std::u16string::npos);
    EXPECT_NE(message.find(u"終了するまで有効です。"), std::u16string::npos);
}

TEST(DecimalText, PlainDigitsWithMinusSign) {
    EXPECT_EQ(DecimalText(0), u"0");
    EXPECT_EQ(DecimalText(116), u"116");
    EXPECT_EQ(DecimalText(-1), u"-1");
    EXPECT_EQ(DecimalText(2147483647), u"2147483647");
    // Written as a subtraction because 2147483648 is not an int literal; this is the smallest
    // 32-bit value.
    EXPECT_EQ(DecimalText(-2147483647 - 1), u"-2147483648");
}

}  // namespace
}  // namespace rinkabo
