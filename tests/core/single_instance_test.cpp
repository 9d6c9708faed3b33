#include "tray/single_instance.h"

#include <gtest/gtest.h>

namespace rinkabo {
namespace {

constexpr char16_t kPath[] = u"C:\\Tools\\Rinkabo\\rinkabo.ini";

TEST(InstanceKey, SameFileInAnySpellingGivesTheSameKey) {
    const std::u16string key = InstanceKey(kPath);
    EXPECT_EQ(key.rfind(u"Rinkabo-", 0), 0u);
    EXPECT_EQ(key.size(), 8u + 16u);
    EXPECT_EQ(key.find_first_not_of(u"0123456789abcdef", 8), std::u16string::npos);
    for (const char16_t* same :
         {u"c:\\tools\\rinkabo\\RINKABO.INI", u"C:/Tools/Rinkabo/rinkabo.ini"}) {
        EXPECT_EQ(InstanceKey(same), key) << std::u16string(same).size();
    }
}

TEST(InstanceKey, OtherFilesGiveOtherKeys) {
    const std::u16string key = InstanceKey(kPath);
    for (const char16_t* other :
         {u"C:\\Tools\\Rinkabo2\\rinkabo.ini", u"D:\\Tools\\Rinkabo\\rinkabo.ini",
          u"C:\\Tools\\Rinkabo\\rinkabo.ini.bak", u"C:\\ツール\\rinkabo.ini", u""}) {
        EXPECT_NE(InstanceKey(other), key) << std::u16string(other).size();
    }
    // Non-ASCII letters are the platform's to fold; the key only sees code units.
    EXPECT_NE(InstanceKey(u"C:\\Ä\\rinkabo.ini"), InstanceKey(u"C:\\ä\\rinkabo.ini"));
}

TEST(EditorRequest, MatchesTheSameFileOnly) {
    const std::vector<std::uint8_t> request = EditorRequestBytes(u"c:/tools/rinkabo/RINKABO.ini");
    EXPECT_EQ(request.size(), 2 * std::u16string(kPath).size());
    EXPECT_EQ(request[0], 'C');
    EXPECT_EQ(request[1], 0);
    EXPECT_TRUE(IsEditorRequestFor(request.data(), request.size(), kPath));
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size(), u"C:\\Other\\rinkabo.ini"));

    const std::vector<std::uint8_t> japanese = EditorRequestBytes(u"C:\\設定\\rinkabo.ini");
    EXPECT_TRUE(IsEditorRequestFor(japanese.data(), japanese.size(), u"c:\\設定\\RINKABO.INI"));
}

TEST(EditorRequest, MalformedRequestsAreRefused) {
    const std::vector<std::uint8_t> request = EditorRequestBytes(kPath);
    EXPECT_FALSE(IsEditorRequestFor(nullptr, 0, kPath));
    EXPECT_FALSE(IsEditorRequestFor(request.data(), 0, kPath));
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size() - 1, kPath));  // odd
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size() - 2, kPath));  // cut short
    std::vector<std::uint8_t> terminated = request;
    terminated.insert(terminated.end(), {0, 0});
    EXPECT_FALSE(IsEditorRequestFor(terminated.data(), terminated.size(), kPath));
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size(), u""));
}

TEST(EditorRequest, CarriesTheFilesOfTheSecondStartAsGiven) {
    const std::vector<std::u16string> files = {u"C:\\Users\\u\\リスト.txt", u"d:/lower/b.TXT"};
    const std::vector<std::uint8_t> request =
        EditorRequestBytes(u"c:/tools/rinkabo/rinkabo.ini", files);
    const auto parsed = ParseEditorRequest(request.data(), request.size(), kPath);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, files);  // only the settings path is normalised
    EXPECT_FALSE(ParseEditorRequest(request.data(), request.size(), u"C:\\Other\\rinkabo.ini"));

    const std::vector<std::uint8_t> plain = EditorRequestBytes(kPath);
    const auto none = ParseEditorRequest(plain.data(), plain.size(), kPath);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());

    // An empty file name, anywhere, makes the request malformed.
    for (const std::vector<std::u16string>& bad :
         {std::vector<std::u16string>{u""}, std::vector<std::u16string>{u"a", u""},
          std::vector<std::u16string>{u"", u"a"}}) {
        const std::vector<std::uint8_t> bytes = EditorRequestBytes(kPath, bad);
        EXPECT_FALSE(ParseEditorRequest(bytes.data(), bytes.size(), kPath)) << bad.size();
        EXPECT_FALSE(IsEditorRequestFor(bytes.data(), bytes.size(), kPath)) << bad.size();
    }
}

}  // namespace
}  // namespace rinkabo
