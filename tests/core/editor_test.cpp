/*
 * Tests the editor's layout arithmetic and its logic. ResizeEditor and FitEditorButtons work on an
 * EditorLayout whose default value is the 96-DPI design, and ScaledEditorLayout gives that design
 * at other DPIs. EditorLogic is driven through FakeEditorWindow together with the list fixture's
 * fake display and clipboard. Each test then reads back what the window, the list and the
 * clipboard received.
 */
#include <gtest/gtest.h>

#include "editor/editor_layout.h"
#include "editor/editor_logic.h"
#include "engine/list_import.h"
#include "fakes.h"

namespace rinkabo {
namespace {

using testing::ListFixture;

TEST(ResizeEditor, FillsTheClientArea) {
    struct Case {
        int width, height;
        int listHeight, buttonTop, textWidth, textHeight;
    };
    // The list keeps its design width of 241 and takes the client height less the 25-pixel button
    // row, and the buttons sit at that top. The text box starts at 240 so that it shares the
    // list's border, and it runs to the client's full size. For example, 540 wide leaves it 299,
    // ending at 539.
    const std::vector<Case> cases = {
        {540, 266, 241, 241, 299, 266},
        {600, 400, 375, 375, 359, 400},
    };
    for (const Case& c : cases) {
        EditorLayout layout;
        ResizeEditor(layout, c.width, c.height, false);
        EXPECT_EQ(layout.list, (ControlRect{0, 0, 241, c.listHeight}));
        for (const ControlRect& b : layout.step) EXPECT_EQ(b.top, c.buttonTop);
        EXPECT_EQ(layout.step[1], (ControlRect{32, c.buttonTop, 33, 25}));
        EXPECT_EQ(layout.import, (ControlRect{192, c.buttonTop, 49, 25}));
        EXPECT_EQ(layout.clear, (ControlRect{152, c.buttonTop, 41, 25}));
        EXPECT_EQ(layout.text, (ControlRect{240, 0, c.textWidth, c.textHeight}));
    }
}

TEST(ResizeEditor, RefusedSizesKeepTheirValueWhileTheOtherStepsRun) {
    EditorLayout layout;
    ResizeEditor(layout, 600, 400, false);
    // A 10-pixel height leaves no room for the 25-pixel row, and a 200-pixel width no room for the
    // 241-pixel list. The negative sizes are refused, while the other steps still apply.
    ResizeEditor(layout, 200, 10, false);
    EXPECT_EQ(layout.list.height, 375);  // 10 - 25 refused
    EXPECT_EQ(layout.text.width, 359);   // 200 - 241 refused
    EXPECT_EQ(layout.text.height, 10);
    EXPECT_EQ(layout.step[2].top, -15);  // negative tops are applied
    EXPECT_EQ(layout.import.top, -15);
}

TEST(ScaledEditorLayout, IsTheDesignAtNinetySixDpiAndGrowsInProportion) {
    const EditorLayout design;
    const EditorLayout same = ScaledEditorLayout(96);
    EXPECT_EQ(same.text, design.text);
    EXPECT_EQ(same.step, design.step);

    // At 144 DPI everything is 1.5 times the design: 241 becomes 361.5, rounded to 362; the row
    // top 184 becomes 276; the width 33 becomes 49.5, rounded to 50.
    EditorLayout large = ScaledEditorLayout(144);
    EXPECT_EQ(large.list, (ControlRect{0, 0, 362, 276}));
    EXPECT_EQ(large.step[1], (ControlRect{48, 276, 50, 38}));  // 49.5 rounds up
    // 540 by 266 scale to 810 by 399, which puts the button row's bottom on the client's bottom
    // edge.
    ResizeEditor(large, ScaleToDpi(540, 144), ScaleToDpi(266, 144), false);
    EXPECT_EQ(large.step[0].top + large.step[0].height, 399);  // the row sits on the bottom
    EXPECT_EQ(large.text.width, 810 - 362);                    // the client width less the list's
    EXPECT_EQ(ScaleToDpi(-15, 144), -23);
}

TEST(FitEditorButtons, CaptionsThatFitMoveNothing) {
    for (int dpi : {96, 120, 144, 192}) {
        EditorLayout layout = ScaledEditorLayout(dpi);
        const EditorLayout scaled = layout;
        // Needs up to exactly each button's width.
        const EditorButtonNeeds needs{layout.step[0].width, 0, layout.step[2].width - 1,
                                      layout.clear.width, layout.import.width};
        EXPECT_EQ(FitEditorButtons(layout, needs), 0) << dpi;
        EXPECT_EQ(layout.step, scaled.step) << dpi;
        EXPECT_EQ(layout.clear, scaled.clear) << dpi;
        EXPECT_EQ(layout.import, scaled.import) << dpi;
        EXPECT_EQ(layout.list, scaled.list) << dpi;
        EXPECT_EQ(layout.text, scaled.text) << dpi;
    }
}

TEST(FitEditorButtons, AWideCaptionPushesTheRowTheListAndTheTextBoxAside) {
    // "クリア" measured 53 pixels wide with the button's edges in a 51-pixel button at 120 DPI.
    EditorLayout layout = ScaledEditorLayout(120);
    const EditorLayout scaled = layout;
    // Asking 57 in a 51-pixel button grows it by 6. The import button right of it moves 6, and
    // since the row then ends past the list, the list widens by 6.
    EXPECT_EQ(FitEditorButtons(layout, {0, 0, 0, 57, 0}), 6);
    EXPECT_EQ(layout.clear, (ControlRect{190, 230, 57, 31}));
    EXPECT_EQ(layout.import.left, scaled.import.left + 6);  // still touching "クリア"
    EXPECT_EQ(layout.import.width, scaled.import.width);
    EXPECT_EQ(layout.step, scaled.step);  // left of it
    EXPECT_EQ(layout.list.width, scaled.list.width + 6);
    EXPECT_EQ(layout.text.left, scaled.text.left + 6);
    EXPECT_EQ(layout.text.left, layout.list.left + layout.list.width - 1);  // overlapping borders
    // The text box then takes the client area right of the wider list.
    ResizeEditor(layout, 700, 400, false);
    EXPECT_EQ(layout.text.left + layout.text.width, 700 - 1);
}

TEST(FitEditorButtons, GrowthsAddUpAlongTheRowAndOnlyPastTheListWidenIt) {
    EditorLayout layout;  // 96 DPI
    // "↑" 5 pixels wider, "再" 3: everything right of them moves; the gap before "クリア"
    // is not used up, so the row reaches 8 pixels past the list.
    EXPECT_EQ(FitEditorButtons(layout, {38, 36, 0, 0, 0}), 8);
    // step[0] grows 5 and pushes step[1], which also grows 3, so everything from step[2] onward
    // moves 8. The list widens by the same 8, from 241 to 249.
    EXPECT_EQ(layout.step[0], (ControlRect{0, 184, 38, 25}));
    EXPECT_EQ(layout.step[1], (ControlRect{37, 184, 36, 25}));
    EXPECT_EQ(layout.step[2], (ControlRect{72, 184, 33, 25}));
    EXPECT_EQ(layout.clear.left, 160);
    EXPECT_EQ(layout.import.left, 200);
    EXPECT_EQ(layout.list.width, 249);
}

TEST(ResizeEditor, MinimizedMovesNothing) {
    EditorLayout layout;
    ResizeEditor(layout, 600, 400, false);
    const EditorLayout before = layout;
    // A minimized window reports 0 by 0, and the layout keeps its last sizes instead of shrinking
    // to nothing.
    ResizeEditor(layout, 0, 0, true);
    EXPECT_EQ(layout.list, before.list);
    EXPECT_EQ(layout.text, before.text);
    EXPECT_EQ(layout.step, before.step);
}

// Records what the logic does to the window: the text it sets, whether it hides, and the questions
// it asks. AskYesNo returns `answer`, which is Yes unless a test changes it.
class FakeEditorWindow : public EditorWindow {
  public:
    std::u16string text;
    bool hidden = false;
    int answer = kAnswerYes;
    std::vector<std::u16string> questions;
    std::u16string Text() override { return text; }
    void SetText(const std::u16string& t) override { text = t; }
    void Hide() override { hidden = true; }
    int AskYesNo(const std::u16string& question) override {
        questions.push_back(question);
        return answer;
    }
};

struct EditorFixture : ListFixture {
    FakeEditorWindow window;
    // EditorLogic gets the fake window and the fixture's list, so its effects show in the
    // fixture's display and clipboard.
    EditorLogic editor{window, list};
};

TEST(EditorLogic, ClearEmptiesOnlyTheTextOnYes) {
    EditorFixture f;
    f.window.text = u"a\r\nb";
    // Importing fills the list with two lines before the clipboard log is cleared, so the later
    // checks see only what Clear does.
    f.editor.OnImport();
    f.clipboard.log.clear();

    f.window.answer = 7;  // IDNO
    f.editor.OnClear();
    EXPECT_EQ(f.window.text, u"a\r\nb");

    f.window.answer = kAnswerYes;
    f.editor.OnClear();
    EXPECT_EQ(f.window.text, u"");
    // The question was asked once for each answer. The list keeps its two items and the clipboard
    // is untouched, so Clear empties only the text.
    EXPECT_EQ(f.window.questions, (std::vector<std::u16string>(2, u"削除してもいいですか？")));
    EXPECT_EQ(f.display.items.size(), 2u);
    EXPECT_EQ(f.display.selected, 0);
    EXPECT_TRUE(f.clipboard.log.empty());

    f.editor.OnImport();  // empty text: the old list stays
    EXPECT_EQ(f.display.items.size(), 2u);
}

TEST(EditorLogic, EscHidesAndOnlyTheUsersCloseIsRefused) {
    EditorFixture f;
    // 13 is Enter, which leaves the window shown; only 27, Esc, hides it.
    f.editor.OnKeyDown(13);
    EXPECT_FALSE(f.window.hidden);
    f.editor.OnKeyDown(27);
    EXPECT_TRUE(f.window.hidden);

    EditorFixture closing;
    // Mode 0 hides the window and returns true, which refuses the close; every other mode returns
    // false and leaves the window as it is.
    EXPECT_TRUE(closing.editor.OnQueryUnload(0));
    EXPECT_TRUE(closing.window.hidden);
    for (int mode : {1, 2, 3, 4}) {
        EditorFixture unloading;
        EXPECT_FALSE(unloading.editor.OnQueryUnload(mode));
        EXPECT_FALSE(unloading.window.hidden);
    }
}

TEST(EditorLogic, StepButtonsAndListClicksCopy) {
    EditorFixture f;
    f.window.text = u"1\r\n2\r\n3";
    f.editor.OnImport();
    f.editor.OnStepButton(0);  // clamps on the first entry
    EXPECT_EQ(f.display.selected, 0);
    // Two steps forward from the first entry reach index 2 and copy its line.
    f.editor.OnStepButton(2);
    f.editor.OnStepButton(2);
    EXPECT_EQ(f.display.selected, 2);
    EXPECT_EQ(f.clipboard.content, u"3");
    f.display.selected = 0;  // the user selects another item
    f.clipboard.log.clear();
    // A list click clears the clipboard first and then copies the newly selected entry, as the log
    // shows.
    f.editor.OnListClick();
    EXPECT_EQ(f.clipboard.log, (std::vector<std::u16string>{u"<clear>", u"1"}));
}

}  // namespace
}  // namespace rinkabo
