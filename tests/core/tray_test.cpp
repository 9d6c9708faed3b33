#include <gtest/gtest.h>

#include "engine/list_import.h"
#include "fakes.h"
#include "tray/status_tip.h"
#include "tray/tray_menu.h"

namespace rinkabo {
namespace {

using testing::DoubleByteEncoder;
using testing::ListFixture;
using testing::RecordingShell;

std::string FieldText(const TipField& field) {
    return std::string(reinterpret_cast<const char*>(field.data()));
}

TEST(ComposeTip, EmptyListAndPositions) {
    ListFixture f;
    EXPECT_EQ(ComposeTip(f.list), u"リストが生成されていません");

    f.Fill({u"abc"}, 0);
    EXPECT_EQ(ComposeTip(f.list), u"1/1 - abc");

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
    DoubleByteEncoder encoder;
    TipRefresher refresher(f.list, shell, encoder);

    refresher.Tick();
    const std::u16string expected = u"12/340 - " + std::u16string(21, u'x');
    EXPECT_EQ(refresher.LastTip(), expected);
    ASSERT_EQ(shell.calls, (std::vector<std::string>{"modify"}));
    EXPECT_EQ(FieldText(shell.tips[0]), "12/340 - " + std::string(21, 'x'));

    refresher.Tick();  // same list and cursor
    f.list.Replace(340, [&] {
        auto changed = entries;
        changed[11] = std::u16string(21, u'x') + u"different tail";  // beyond the cut
        return changed;
    }());
    f.display.selected = 11;
    refresher.Tick();
    EXPECT_EQ(shell.calls.size(), 1u);

    f.list.StepAndCopy(Forward);
    refresher.Tick();
    EXPECT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(refresher.LastTip(), u"13/340 - entry");
}

TEST(TipRefresher, FirstTickShowsTheNoListText) {
    ListFixture f;
    RecordingShell shell;
    DoubleByteEncoder encoder;
    TipRefresher refresher(f.list, shell, encoder);
    refresher.Tick();
    ASSERT_EQ(shell.tips.size(), 1u);
    EXPECT_EQ(refresher.LastTip(), u"リストが生成されていません");
    EXPECT_EQ(FieldText(shell.tips[0]).size(), 26u);  // 13 double-byte characters
}

TEST(EncodeTipField, ThirtyDoubleByteCharactersFillSixtyBytesThenZeros) {
    DoubleByteEncoder encoder;
    const TipField field = EncodeTipField(std::u16string(30, u'あ'), encoder);
    for (std::size_t i = 0; i < 60; ++i) ASSERT_NE(field[i], 0) << i;
    for (std::size_t i = 60; i < 64; ++i) EXPECT_EQ(field[i], 0) << i;
}

TEST(EncodeTipField, EmptyTipIsAllZeroAndAWideEncodingIsShortenedToFit) {
    DoubleByteEncoder encoder;
    EXPECT_EQ(EncodeTipField(u"", encoder), TipField{});

    // Three bytes a character: 30 characters would need 91 bytes.
    class TripleByteEncoder : public AnsiEncoder {
      public:
        std::string Encode(const std::u16string& text) const override {
            std::string bytes;
            for (char16_t c : text)
                bytes += c == 0 ? std::string(1, '\0') : std::string("\x81\x82\x83");
            return bytes;
        }
    } wide;
    const TipField field = EncodeTipField(std::u16string(30, u'x'), wide);
    EXPECT_EQ(FieldText(field).size(), 63u);  // 21 whole characters, then the 0
    EXPECT_EQ(field[63], 0);
}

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
    for (int message : {513, 514, 515, 514}) tray.OnMouseMessage(message);
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"show", "focus"}));

    RecordingWindows menu;
    TrayController menuTray(menu);
    for (int index : {0, 1, 2, 3, -1}) menuTray.OnMenu(index);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"show", "focus", "settings", "exit"}));
}

}  // namespace
}  // namespace rinkabo
