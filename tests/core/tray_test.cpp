#include <gtest/gtest.h>

#include "engine/list_import.h"
#include "fakes.h"
#include "tray/status_tip.h"
#include "tray/tray_menu.h"

namespace rinkabo {
namespace {

using testing::ListFixture;
using testing::RecordingShell;

// The field's text up to its first 0.
std::u16string FieldText(const TipField& field) {
    // Reading from data() stops at the first zero unit, which EncodeTipField always puts in the
    // field.
    return std::u16string(field.data());
}

TEST(ComposeTip, EmptyListAndPositions) {
    ListFixture f;
    EXPECT_EQ(ComposeTip(f.list), u"リストが生成されていません");

    f.Fill({u"abc"}, 0);
    EXPECT_EQ(ComposeTip(f.list), u"1/1 - abc");

    // The tip shows the entry raw, before escapes are expanded, even with EscapeSequence set.
    f.Fill({u"a\\n\tb", u"x"}, 0);  // raw, escapes not expanded
    f.settings.EscapeSequence = 1;
    EXPECT_EQ(ComposeTip(f.list), u"1/2 - a\\n\tb");
}

TEST(TipRefresher, CutsToThirtyCodeUnitsAndSendsOnlyChanges) {
    ListFixture f;
    std::vector<std::u16string> entries(340, u"entry");
    entries[11] = std::u16string(40, u'x');
    f.Fill(entries, 11);
    RecordingShell shell;
    TipRefresher refresher(f.list, shell);

    refresher.Tick();
    // "12/340 - " takes 9 units, leaving 21 of the 40 x's for a tip of 30 units; the position
    // shown is the 0-based cursor plus one.
    const std::u16string expected = u"12/340 - " + std::u16string(21, u'x');
    EXPECT_EQ(refresher.LastTip(), expected);
    ASSERT_EQ(shell.calls, (std::vector<std::string>{"modify"}));
    EXPECT_EQ(FieldText(shell.tips[0]), expected);

    // The list and cursor change, but the text beyond the cut differs while the visible 30 units
    // stay the same, so nothing further is sent.
    refresher.Tick();  // same list and cursor
    f.list.Replace(340, [&] {
        auto changed = entries;
        changed[11] = std::u16string(21, u'x') + u"different tail";  // beyond the cut
        return changed;
    }());
    f.display.selected = 11;
    refresher.Tick();
    EXPECT_EQ(shell.calls.size(), 1u);

    // The cursor moves to index 12, shown as 13, which changes the tip and sends it.
    f.list.StepAndCopy(Forward);
    refresher.Tick();
    EXPECT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(refresher.LastTip(), u"13/340 - entry");
}

TEST(TipRefresher, FirstTickSendsTheNoListTextAsUtf16) {
    ListFixture f;
    RecordingShell shell;
    TipRefresher refresher(f.list, shell);
    refresher.Tick();
    ASSERT_EQ(shell.tips.size(), 1u);
    EXPECT_EQ(refresher.LastTip(), u"リストが生成されていません");
    EXPECT_EQ(FieldText(shell.tips[0]), u"リストが生成されていません");
    // The no-list text is 13 units, so every unit from there to the end of the field must be zero.
    for (std::size_t i = 13; i < kTipFieldSize; ++i) EXPECT_EQ(shell.tips[0][i], 0) << i;
}

// U+1F600, one character in two code units.
constexpr char16_t kEmoji[] = u"\U0001F600";

TEST(TipRefresher, NeverSendsHalfASurrogatePair) {
    ListFixture f;
    // "1/1 - " takes 6 units: the pair of the 24th entry character would be units 30 and 31.
    const std::u16string entry = std::u16string(23, u'a') + kEmoji + u"tail";
    f.Fill({entry}, 0);
    RecordingShell shell;
    TipRefresher refresher(f.list, shell);
    refresher.Tick();
    // Six prefix units and 23 letters make 29; the pair would need units 30 and 31, so it is
    // dropped whole.
    const std::u16string cut = u"1/1 - " + std::u16string(23, u'a');
    EXPECT_EQ(refresher.LastTip(), cut);
    ASSERT_EQ(shell.tips.size(), 1u);
    EXPECT_EQ(FieldText(shell.tips[0]), cut);

    // A different character in the dropped place changes nothing that is shown.
    f.Fill({std::u16string(23, u'a') + u"\U0001F601"}, 0);
    refresher.Tick();
    // The cut text is unchanged, so no second tip is sent.
    EXPECT_EQ(shell.tips.size(), 1u);
}

TEST(CutText, KeepsWholeCharactersOnly) {
    const std::u16string pair = kEmoji;
    const struct {
        std::u16string text;
        std::size_t limit;
        std::u16string expected;
    } cases[] = {
        {u"short", 30, u"short"},
        {std::u16string(35, u'a'), 30, std::u16string(30, u'a')},
        {std::u16string(28, u'a') + pair, 30, std::u16string(28, u'a') + pair},  // fits whole
        {std::u16string(28, u'a') + pair + u"b", 30, std::u16string(28, u'a') + pair},
        {std::u16string(29, u'a') + pair, 30, std::u16string(29, u'a')},
        {std::u16string(28, u'a') + pair + u"bc", 29, std::u16string(28, u'a')},  // cut before
        {pair + pair, 1, u""},
        {pair + pair, 3, pair},
        {std::u16string(29, u'a') + u"\xDC00" + u"b", 30,
         std::u16string(29, u'a') + u"\xDC00"},  // a stray low half is kept as it is
    };
    // A pair that would cross the limit is dropped whole; a stray low half is counted as one unit
    // and kept.
    for (const auto& c : cases) {
        EXPECT_EQ(CutText(c.text, c.limit), c.expected) << c.text.size() << " " << c.limit;
    }
}

TEST(EncodeTipField, TextThenZerosAndAlwaysAFinalZero) {
    // Empty text gives a field of all zeros.
    EXPECT_EQ(EncodeTipField(u""), TipField{});

    const TipField thirty = EncodeTipField(std::u16string(30, u'あ'));
    for (std::size_t i = 0; i < 30; ++i) ASSERT_EQ(thirty[i], u'あ') << i;
    for (std::size_t i = 30; i < kTipFieldSize; ++i) EXPECT_EQ(thirty[i], 0) << i;

    // Longer than the field: 63 units and the 0, without splitting a pair.
    EXPECT_EQ(FieldText(EncodeTipField(std::u16string(100, u'x'))), std::u16string(63, u'x'));
    const std::u16string split = std::u16string(62, u'x') + kEmoji;
    const TipField field = EncodeTipField(split);
    // The pair would need units 62 and 63, but unit 63 is reserved for the final zero, so the pair
    // is dropped and 62 x's remain.
    EXPECT_EQ(FieldText(field), std::u16string(62, u'x'));
    EXPECT_EQ(field[63], 0);
}

// ShowEditor also sets visible, so later messages see the editor as shown.
class RecordingWindows : public WindowServices {
  public:
    bool visible = false;
    std::vector<std::string> calls;
    bool EditorVisible() override { return visible; }
    void ShowEditor() override {
        calls.push_back("show");
        visible = true;
    }
    void FocusEditorText() override { calls.push_back("focus"); }
    void PopupMenu() override { calls.push_back("popup"); }
    void ShowKeySettings() override { calls.push_back("settings"); }
    void Exit() override { calls.push_back("exit"); }
};

TEST(TrayController, MouseMessages) {
    struct Case {
        int message;
        bool visible;
        std::vector<std::string> calls;
    };
    // Only 513 and 516 lead to calls: 513 shows and focuses the editor only while it is hidden,
    // 516 pops up the menu either way.
    const std::vector<Case> cases = {
        {513, false, {"show", "focus"}},
        {513, true, {}},
        {516, false, {"popup"}},
        {516, true, {"popup"}},
        {512, false, {}},
        {514, false, {}},
        {515, false, {}},
        {517, false, {}},
        {518, false, {}},
    };
    for (const Case& c : cases) {
        RecordingWindows windows;
        windows.visible = c.visible;
        TrayController(windows).OnMouseMessage(c.message);
        EXPECT_EQ(windows.calls, c.calls) << c.message;
    }
}

TEST(TrayController, DoubleClickOpensOnceAndMenuDispatches) {
    RecordingWindows windows;
    TrayController tray(windows);
    // The first 513 makes the editor visible, and 514 and 515 add nothing, so the editor opens
    // once.
    for (int message : {513, 514, 515, 514}) tray.OnMouseMessage(message);
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"show", "focus"}));

    RecordingWindows menu;
    TrayController menuTray(menu);
    // Exactly these four calls, in this order, come from the five indices.
    for (int index : {0, 1, 2, 3, -1}) menuTray.OnMenu(index);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"show", "focus", "settings", "exit"}));
}

TEST(TrayController, SecondStartBringsTheEditorUpEvenWhenShown) {
    for (const bool visible : {false, true}) {
        RecordingWindows windows;
        windows.visible = visible;
        // Unlike 513, a second start shows and focuses the editor even when it is already visible.
        TrayController(windows).OnSecondStart();
        EXPECT_EQ(windows.calls, (std::vector<std::string>{"show", "focus"})) << visible;
    }
}

}  // namespace
}  // namespace rinkabo
