/*
 * Tests DesktopKeysNote, the text about the keys the desktop binds for the four actions, and
 * AsksForOtherKeys, which decides whether a settings change needs a new registration with the
 * desktop.
 */
#include "portal/desktop_keys_note.h"

#include <gtest/gtest.h>

#include "text/utf.h"

namespace rinkabo {
namespace {

// Every note must contain this sentence on its first line, whatever the stage; the lines after it
// are compared as a whole.
constexpr char16_t kChosenByDesktop[] = u"キーはデスクトップのショートカット設定が最終的に決めます";

TEST(DesktopKeysNote, SaysWhatTheDesktopReportsForEachAction) {
    const struct {
        const char* what;
        DesktopKeysStage stage;
        ReportedTriggers reported;
        std::u16string tail;  // what follows the line about who chooses the keys
    } kRows[] = {
        {"every action bound",
         DesktopKeysStage::Bound,
         {u"Ctrl+Alt+F9", u"Shift+Ins", u"F7", u"Ctrl+V"},
         u"デスクトップの割り当て:\n  前の行をコピー: Ctrl+Alt+F9\n  現在行をコピー: Shift+Ins\n"
         u"  次の行をコピー: F7\n  貼り付け処理: Ctrl+V"},
        {"none reported, blank taken as none",
         DesktopKeysStage::Bound,
         {u"", u" ", u"Meta+N", u""},
         u"デスクトップの割り当て:\n  前の行をコピー: 未設定\n  現在行をコピー: 未設定\n"
         u"  次の行をコピー: Meta+N\n  貼り付け処理: 未設定"},
        {"still asking: no keys shown yet",
         DesktopKeysStage::Asking,
         {u"F1", u"F2", u"F3", u"F4"},
         u"デスクトップの返事を待っています。"},
        {"refused: old reports are not shown as if in force",
         DesktopKeysStage::Refused,
         {u"F1", u"F2", u"F3", u"F4"},
         u"デスクトップに登録できませんでした。"},
    };
    // While asking or after a refusal, the reported triggers are ignored and only a status line
    // follows.
    for (const auto& row : kRows) {
        const std::u16string note = DesktopKeysNote(row.stage, row.reported);
        const std::size_t firstLineEnd = note.find(u'\n');
        ASSERT_NE(firstLineEnd, std::u16string::npos) << row.what;
        EXPECT_NE(note.substr(0, firstLineEnd).find(kChosenByDesktop), std::u16string::npos)
            << row.what;
        // Both sides are compared as UTF-8 so that a failure prints readable text.
        EXPECT_EQ(ToUtf8(note.substr(firstLineEnd + 1)), ToUtf8(row.tail)) << row.what;
    }
}

TEST(DesktopKeysNote, OnlyAChangeOfTheAskedKeysCallsForANewRegistration) {
    Settings before;
    before.Key = {120, 45, 118, 86};
    before.Mod = {3, 4, 0, 2};
    const struct {
        const char* what;
        void (*change)(Settings&);
        bool rebind;
    } kRows[] = {
        {"nothing", [](Settings&) {}, false},
        {"options beside the keys",
         [](Settings& s) { s.ListLoop = 1, s.PasteMode = 1, s.TypeText = 1; }, false},
        {"a key", [](Settings& s) { s.Key[2] = 119; }, true},
        {"a modifier", [](Settings& s) { s.Mod[3] = 6; }, true},
        {"a key taken away", [](Settings& s) { s.Key[0] = 0; }, true},
        {"a key replaced by a code without one", [](Settings& s) { s.Key[1] = 7; }, true},
    };
    // Each row changes a copy of the same starting settings, so the rows do not affect one
    // another.
    for (const auto& row : kRows) {
        Settings after = before;
        row.change(after);
        EXPECT_EQ(AsksForOtherKeys(before, after), row.rebind) << row.what;
    }
    // Codes that ask for no key at all, before and after: the desktop sees no change.
    Settings none = before;
    none.Key[1] = 7;
    Settings otherNone = none;
    otherNone.Key[1] = 10;
    // The modifier of a code that asks for no key is ignored too, so changing it alongside the
    // code still counts as no change.
    otherNone.Mod[1] = 1;
    EXPECT_FALSE(AsksForOtherKeys(none, otherNone));
}

}  // namespace
}  // namespace rinkabo
