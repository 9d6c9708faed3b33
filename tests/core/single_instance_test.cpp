#include "tray/single_instance.h"

#include <gtest/gtest.h>

namespace rinkabo {
namespace {

constexpr char16_t kPath[] = u"C:\\Tools\\Rinkabo\\rinkabo.ini";
constexpr PathRules kWin = PathRules::Windows;

TEST(InstanceKey, SameFileInAnySpellingGivesTheSameKey) {
    const std::u16string key = InstanceKey(kPath, kWin);
    EXPECT_EQ(key.rfind(u"Rinkabo-", 0), 0u);
    EXPECT_EQ(key.size(), 8u + 16u);
    EXPECT_EQ(key.find_first_not_of(u"0123456789abcdef", 8), std::u16string::npos);
    for (const char16_t* same :
         {u"c:\\tools\\rinkabo\\RINKABO.INI", u"C:/Tools/Rinkabo/rinkabo.ini"}) {
        EXPECT_EQ(InstanceKey(same, kWin), key) << std::u16string(same).size();
    }
}

TEST(InstanceKey, OtherFilesGiveOtherKeys) {
    const std::u16string key = InstanceKey(kPath, kWin);
    for (const char16_t* other :
         {u"C:\\Tools\\Rinkabo2\\rinkabo.ini", u"D:\\Tools\\Rinkabo\\rinkabo.ini",
          u"C:\\Tools\\Rinkabo\\rinkabo.ini.bak", u"C:\\ツール\\rinkabo.ini", u""}) {
        EXPECT_NE(InstanceKey(other, kWin), key) << std::u16string(other).size();
    }
    // Non-ASCII letters are the platform's to fold; the key only sees code units.
    EXPECT_NE(InstanceKey(u"C:\\Ä\\rinkabo.ini", kWin), InstanceKey(u"C:\\ä\\rinkabo.ini", kWin));
}

// A POSIX file system tells apart what Windows takes as one file: ~/Apps and ~/apps are two
// folders with two settings files, and "\\" is a character of a name, not a separator.
TEST(InstanceKey, PosixRulesCompareThePathExactly) {
    constexpr char16_t kHome[] = u"/home/u/Apps/rinkabo/rinkabo.ini";
    const std::u16string key = InstanceKey(kHome, PathRules::Posix);
    EXPECT_EQ(key.rfind(u"Rinkabo-", 0), 0u);
    EXPECT_EQ(key.size(), 8u + 16u);
    EXPECT_EQ(InstanceKey(std::u16string(kHome), PathRules::Posix), key);
    for (const char16_t* other :
         {u"/home/u/apps/rinkabo/rinkabo.ini", u"/HOME/U/APPS/RINKABO/RINKABO.INI",
          u"/home/u/Apps/rinkabo/Rinkabo.ini", u"\\home\\u\\Apps\\rinkabo\\rinkabo.ini"}) {
        EXPECT_NE(InstanceKey(other, PathRules::Posix), key) << std::u16string(other).size();
        // The same spellings are one file under the Windows rules.
        EXPECT_EQ(InstanceKey(other, kWin), InstanceKey(kHome, kWin))
            << std::u16string(other).size();
    }

    const std::vector<std::uint8_t> request =
        EditorRequestBytes(kHome, PathRules::Posix, {u"/home/u/List.txt"});
    const auto parsed = ParseEditorRequest(request.data(), request.size(), kHome, PathRules::Posix);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, std::vector<std::u16string>{u"/home/u/List.txt"});
    EXPECT_FALSE(ParseEditorRequest(request.data(), request.size(),
                                    u"/home/u/apps/rinkabo/rinkabo.ini", PathRules::Posix));
}

TEST(EditorRequest, MatchesTheSameFileOnly) {
    const std::vector<std::uint8_t> request =
        EditorRequestBytes(u"c:/tools/rinkabo/RINKABO.ini", kWin);
    EXPECT_EQ(request.size(), 2 * std::u16string(kPath).size());
    EXPECT_EQ(request[0], 'C');
    EXPECT_EQ(request[1], 0);
    EXPECT_TRUE(IsEditorRequestFor(request.data(), request.size(), kPath, kWin));
    EXPECT_FALSE(
        IsEditorRequestFor(request.data(), request.size(), u"C:\\Other\\rinkabo.ini", kWin));

    const std::vector<std::uint8_t> japanese = EditorRequestBytes(u"C:\\設定\\rinkabo.ini", kWin);
    EXPECT_TRUE(
        IsEditorRequestFor(japanese.data(), japanese.size(), u"c:\\設定\\RINKABO.INI", kWin));
}

TEST(EditorRequest, MalformedRequestsAreRefused) {
    const std::vector<std::uint8_t> request = EditorRequestBytes(kPath, kWin);
    EXPECT_FALSE(IsEditorRequestFor(nullptr, 0, kPath, kWin));
    EXPECT_FALSE(IsEditorRequestFor(request.data(), 0, kPath, kWin));
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size() - 1, kPath, kWin));  // odd
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size() - 2, kPath, kWin));  // cut short
    std::vector<std::uint8_t> terminated = request;
    terminated.insert(terminated.end(), {0, 0});
    EXPECT_FALSE(IsEditorRequestFor(terminated.data(), terminated.size(), kPath, kWin));
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size(), u"", kWin));
}

TEST(EditorRequest, CarriesTheFilesOfTheSecondStartAsGiven) {
    const std::vector<std::u16string> files = {u"C:\\Users\\u\\リスト.txt", u"d:/lower/b.TXT"};
    const std::vector<std::uint8_t> request =
        EditorRequestBytes(u"c:/tools/rinkabo/rinkabo.ini", kWin, files);
    const auto parsed = ParseEditorRequest(request.data(), request.size(), kPath, kWin);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, files);  // only the settings path is normalised
    EXPECT_FALSE(
        ParseEditorRequest(request.data(), request.size(), u"C:\\Other\\rinkabo.ini", kWin));

    const std::vector<std::uint8_t> plain = EditorRequestBytes(kPath, kWin);
    const auto none = ParseEditorRequest(plain.data(), plain.size(), kPath, kWin);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());

    // An empty file name, anywhere, makes the request malformed.
    for (const std::vector<std::u16string>& bad :
         {std::vector<std::u16string>{u""}, std::vector<std::u16string>{u"a", u""},
          std::vector<std::u16string>{u"", u"a"}}) {
        const std::vector<std::uint8_t> bytes = EditorRequestBytes(kPath, kWin, bad);
        EXPECT_FALSE(ParseEditorRequest(bytes.data(), bytes.size(), kPath, kWin)) << bad.size();
        EXPECT_FALSE(IsEditorRequestFor(bytes.data(), bytes.size(), kPath, kWin)) << bad.size();
    }
}

}  // namespace
}  // namespace rinkabo
