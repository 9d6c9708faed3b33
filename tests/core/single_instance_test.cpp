/*
 * Tests how a second start of the program finds and talks to the copy already running for the same
 * settings file. InstanceKey turns a settings path into "Rinkabo-" plus 16 lowercase hex digits,
 * equal for all spellings the path rules treat as one file. Requests are bytes of UTF-16 code
 * units, low byte first, beginning with the normalised settings path and optionally followed by
 * file names or an action name. EditorRequestBytes and ActionRequestBytes build them;
 * IsEditorRequestFor, ParseEditorRequest and ParseInstanceRequest accept a request only if it is
 * well formed and names the receiver's own settings file.
 */
#include "tray/single_instance.h"

#include <gtest/gtest.h>

namespace rinkabo {
namespace {

// The reference spelling that other spellings are compared against.
constexpr char16_t kPath[] = u"C:\\Tools\\Rinkabo\\rinkabo.ini";
constexpr PathRules kWin = PathRules::Windows;

TEST(InstanceKey, SameFileInAnySpellingGivesTheSameKey) {
    const std::u16string key = InstanceKey(kPath, kWin);
    EXPECT_EQ(key.rfind(u"Rinkabo-", 0), 0u);
    // Eight units for "Rinkabo-" and sixteen for the digits.
    EXPECT_EQ(key.size(), 8u + 16u);
    // Searching from position 8 finds nothing only when every unit after the prefix is a lowercase
    // hex digit.
    EXPECT_EQ(key.find_first_not_of(u"0123456789abcdef", 8), std::u16string::npos);
    // Under the Windows rules ASCII case and slash direction do not matter.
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
    // A char array and a std::u16string of the same text give the same key.
    EXPECT_EQ(InstanceKey(std::u16string(kHome), PathRules::Posix), key);
    for (const char16_t* other :
         {u"/home/u/apps/rinkabo/rinkabo.ini", u"/HOME/U/APPS/RINKABO/RINKABO.INI",
          u"/home/u/Apps/rinkabo/Rinkabo.ini", u"\\home\\u\\Apps\\rinkabo\\rinkabo.ini"}) {
        EXPECT_NE(InstanceKey(other, PathRules::Posix), key) << std::u16string(other).size();
        // The same spellings are one file under the Windows rules.
        EXPECT_EQ(InstanceKey(other, kWin), InstanceKey(kHome, kWin))
            << std::u16string(other).size();
    }

    // A request built under the POSIX rules round-trips, while a path that differs only in case is
    // another file and is refused.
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
    // Two bytes per unit and nothing after the path, so a request with no files carries no
    // terminator.
    EXPECT_EQ(request.size(), 2 * std::u16string(kPath).size());
    // The input began with 'c', yet the first unit is 'C' with its low byte first, so normalising
    // raised the letter's case.
    EXPECT_EQ(request[0], 'C');
    EXPECT_EQ(request[1], 0);
    EXPECT_TRUE(IsEditorRequestFor(request.data(), request.size(), kPath, kWin));
    EXPECT_FALSE(
        IsEditorRequestFor(request.data(), request.size(), u"C:\\Other\\rinkabo.ini", kWin));

    // Non-ASCII units must match exactly; only the ASCII letters differ in case here.
    const std::vector<std::uint8_t> japanese = EditorRequestBytes(u"C:\\設定\\rinkabo.ini", kWin);
    EXPECT_TRUE(
        IsEditorRequestFor(japanese.data(), japanese.size(), u"c:\\設定\\RINKABO.INI", kWin));
}

TEST(EditorRequest, MalformedRequestsAreRefused) {
    const std::vector<std::uint8_t> request = EditorRequestBytes(kPath, kWin);
    EXPECT_FALSE(IsEditorRequestFor(nullptr, 0, kPath, kWin));
    // A zero length, an odd byte count, a path one unit short and a trailing NUL unit are all
    // refused, as is an empty path on the receiving side.
    EXPECT_FALSE(IsEditorRequestFor(request.data(), 0, kPath, kWin));
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size() - 1, kPath, kWin));  // odd
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size() - 2, kPath, kWin));  // cut short
    std::vector<std::uint8_t> terminated = request;
    terminated.insert(terminated.end(), {0, 0});
    // The extra NUL unit reads as an empty file name after the path, which makes the request
    // malformed.
    EXPECT_FALSE(IsEditorRequestFor(terminated.data(), terminated.size(), kPath, kWin));
    EXPECT_FALSE(IsEditorRequestFor(request.data(), request.size(), u"", kWin));
}

TEST(EditorRequest, CarriesTheFilesOfTheSecondStartAsGiven) {
    const std::vector<std::u16string> files = {u"C:\\Users\\u\\リスト.txt", u"d:/lower/b.TXT"};
    const std::vector<std::uint8_t> request =
        EditorRequestBytes(u"c:/tools/rinkabo/rinkabo.ini", kWin, files);
    const auto parsed = ParseEditorRequest(request.data(), request.size(), kPath, kWin);
    ASSERT_TRUE(parsed.has_value());
    // File names are carried exactly as given, including case and slash direction.
    EXPECT_EQ(*parsed, files);  // only the settings path is normalised
    EXPECT_FALSE(
        ParseEditorRequest(request.data(), request.size(), u"C:\\Other\\rinkabo.ini", kWin));

    const std::vector<std::uint8_t> plain = EditorRequestBytes(kPath, kWin);
    // A request with no files parses to an empty list, not to nothing.
    const auto none = ParseEditorRequest(plain.data(), plain.size(), kPath, kWin);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());

    // An empty file name, anywhere, makes the request malformed.
    for (const std::vector<std::u16string>& bad :
         {std::vector<std::u16string>{u""}, std::vector<std::u16string>{u"a", u""},
          std::vector<std::u16string>{u"", u"a"}}) {
        // An empty name first, last or alone makes both parsers refuse the request.
        const std::vector<std::uint8_t> bytes = EditorRequestBytes(kPath, kWin, bad);
        EXPECT_FALSE(ParseEditorRequest(bytes.data(), bytes.size(), kPath, kWin)) << bad.size();
        EXPECT_FALSE(IsEditorRequestFor(bytes.data(), bytes.size(), kPath, kWin)) << bad.size();
    }
}

// The bytes of a request written out unit by unit, as an older or a hostile sender may send them.
std::vector<std::uint8_t> Units(const std::u16string& units) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : units) {
        // Low byte first, then high byte: the order in which the parsers read the units.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST(ActionRequest, EachNamedActionReachesTheCopyOfTheSameFileOnly) {
    const struct {
        const char* name;
        ActionCode action;
    } kNames[] = {{"back", Backward}, {"again", Current}, {"next", Forward}, {"paste", Paste}};
    for (const auto& row : kNames) {
        // Names are matched exactly, in lower case, each to one action.
        ASSERT_EQ(ActionNamed(row.name), row.action) << row.name;
        const std::vector<std::uint8_t> bytes =
            ActionRequestBytes(u"c:/tools/rinkabo/RINKABO.ini", kWin, row.action);
        // An action request comes with no file list.
        const auto parsed = ParseInstanceRequest(bytes.data(), bytes.size(), kPath, kWin);
        ASSERT_TRUE(parsed.has_value()) << row.name;
        EXPECT_EQ(parsed->action, row.action) << row.name;
        EXPECT_TRUE(parsed->files.empty()) << row.name;
        EXPECT_FALSE(
            ParseInstanceRequest(bytes.data(), bytes.size(), u"C:\\Other\\rinkabo.ini", kWin))
            << row.name;
        // Not a request to bring the editor up, for a copy that knows only those.
        EXPECT_FALSE(ParseEditorRequest(bytes.data(), bytes.size(), kPath, kWin)) << row.name;
        EXPECT_FALSE(IsEditorRequestFor(bytes.data(), bytes.size(), kPath, kWin)) << row.name;
    }
    // Other case, synonyms, a trailing space, extra letters and option-like text all name no
    // action.
    for (const char* unknown : {"", "Next", "NEXT", "forward", "next ", "pastee", "--action"}) {
        EXPECT_FALSE(ActionNamed(unknown)) << unknown;
    }
}

TEST(ActionRequest, StartsWithFilesAndPlainStartsStillReadAsBefore) {
    const std::vector<std::u16string> files = {u"C:\\Users\\u\\リスト.txt"};
    for (const std::vector<std::uint8_t>& bytes :
         {EditorRequestBytes(kPath, kWin, files),
          Units(NormalisedSettingsPath(kPath, kWin) + u'\0' + files[0])}) {
        const auto parsed = ParseInstanceRequest(bytes.data(), bytes.size(), kPath, kWin);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_FALSE(parsed->action.has_value());
        EXPECT_EQ(parsed->files, files);
    }
    const std::vector<std::uint8_t> plain = EditorRequestBytes(kPath, kWin);
    const auto parsed = ParseInstanceRequest(plain.data(), plain.size(), kPath, kWin);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_FALSE(parsed->action.has_value());
    EXPECT_TRUE(parsed->files.empty());
}

TEST(ActionRequest, MalformedActionRequestsAreRefused) {
    // A well-formed action request is the path, two NUL units, then the action name; each row
    // below spoils one part of that layout.
    const std::u16string path = NormalisedSettingsPath(kPath, kWin);
    const std::u16string nul(1, u'\0');
    const struct {
        const char* why;
        std::u16string units;
    } kBad[] = {
        {"no name", path + nul + nul},
        {"unknown name", path + nul + nul + u"forward"},
        {"name in another case", path + nul + nul + u"Paste"},
        {"name with a trailing NUL", path + nul + nul + u"next" + nul},
        {"a file after the name", path + nul + nul + u"next" + nul + u"C:\\a.txt"},
        {"a file before the action", path + nul + u"C:\\a.txt" + nul + nul + u"next"},
        {"name with a non-ASCII unit", path + nul + nul + u"n\u00e9xt"},
        {"three NULs", path + nul + nul + nul + u"next"},
        {"another settings file", u"C:\\OTHER\\RINKABO.INI" + nul + nul + u"next"},
    };
    // The well-formed request these rows spoil.
    const std::vector<std::uint8_t> good = Units(path + nul + nul + u"next");
    // Checked first so that each refusal below comes from the row's spoiled part alone.
    ASSERT_TRUE(ParseInstanceRequest(good.data(), good.size(), kPath, kWin));
    for (const auto& row : kBad) {
        const std::vector<std::uint8_t> bytes = Units(row.units);
        EXPECT_FALSE(ParseInstanceRequest(bytes.data(), bytes.size(), kPath, kWin)) << row.why;
    }
    const std::vector<std::uint8_t> next = ActionRequestBytes(kPath, kWin, Forward);
    EXPECT_FALSE(ParseInstanceRequest(next.data(), next.size() - 1, kPath, kWin));  // odd length
    EXPECT_FALSE(ParseInstanceRequest(next.data(), next.size() - 2, kPath, kWin));  // cut short
    // A code outside the actions makes no request that any copy takes.
    const std::vector<std::uint8_t> outside = ActionRequestBytes(kPath, kWin, kActionCount);
    EXPECT_FALSE(ParseInstanceRequest(outside.data(), outside.size(), kPath, kWin));
}

}  // namespace
}  // namespace rinkabo
