/*
 * Tests the conversion between Settings and the controls of KeySettingsForm. FillKeySettingsForm
 * turns settings into checkbox states, decimal key texts and a paste list index, and
 * StoreKeySettingsForm writes the controls back into a Settings. Each action's modifier mask shows
 * as three boxes in chkSys at 3 * action + column, in the order Alt, Ctrl, Shift. Because of this,
 * only a mask's low three bits survive a round trip. The last test checks that the final five
 * controls of KeySettingsLayout sit in two rows below all the others.
 */
#include "settings/key_settings_form.h"

#include <algorithm>

#include "settings/key_settings_layout.h"

#include <gtest/gtest.h>

namespace rinkabo {
namespace {

// EscapeSequence is set to 1 here. The first test expects every other control to read zero or "0",
// so Settings' own defaults must fill the form that way.
Settings Defaults() {
    Settings s;
    s.EscapeSequence = 1;
    return s;
}

TEST(KeySettingsForm, DefaultsShowNothingCheckedButEscapesAndCtrlV) {
    const KeySettingsForm form = FillKeySettingsForm(Defaults());
    for (int box : form.chkSys) EXPECT_EQ(box, 0);
    for (const auto& key : form.txtKey) EXPECT_EQ(key, u"0");
    EXPECT_EQ(form.lstPaste, 0);
    EXPECT_EQ(form.chkReturn, 0);
    EXPECT_EQ(form.chkLoop, 0);
    EXPECT_EQ(form.chkEscape, 1);
}

TEST(KeySettingsForm, MasksShowTheirLowThreeBits) {
    struct Case {
        std::int32_t mask;
        std::array<int, 3> boxes;  // Alt, Ctrl, Shift
        std::int32_t storedBack;
    };
    // The mask bits are 1 for Alt, 2 for Ctrl and 4 for Shift. For example, 9 is 8 + 1, so only
    // the Alt box shows and 1 is stored back. A mask of -1 has every bit set, so it shows all
    // three boxes and stores 7.
    const std::vector<Case> cases = {{6, {0, 1, 1}, 6},
                                     {1, {1, 0, 0}, 1},
                                     {9, {1, 0, 0}, 1},
                                     {-1, {1, 1, 1}, 7},
                                     {0, {0, 0, 0}, 0}};
    for (const Case& c : cases) {
        Settings settings = Defaults();
        settings.Mod[Forward] = c.mask;
        const KeySettingsForm form = FillKeySettingsForm(settings);
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(form.chkSys[static_cast<std::size_t>(3 * Forward + column)],
                      c.boxes[static_cast<std::size_t>(column)])
                << "mask " << c.mask << " column " << column;
        }
        StoreKeySettingsForm(form, settings);
        EXPECT_EQ(settings.Mod[Forward], c.storedBack) << "mask " << c.mask;
    }
}

// Only 1 shows these three options as checked, so -1 shows them unchecked and stores 0. A paste
// mode of 2 shows as list index -1 and stores -1. Out-of-range key codes pass through as their
// decimal text in both directions.
TEST(KeySettingsForm, OptionsAndPasteModeOutsideTheirRangeShowUncheckedAndStoreNormalised) {
    Settings settings = Defaults();
    settings.ListLoop = -1;
    settings.PasteReturn = -1;
    settings.EscapeSequence = -1;
    settings.PasteMode = 2;
    settings.Key[Backward] = 300;
    settings.Key[Current] = -5;
    const KeySettingsForm form = FillKeySettingsForm(settings);
    EXPECT_EQ(form.chkLoop, 0);
    EXPECT_EQ(form.chkReturn, 0);
    EXPECT_EQ(form.chkEscape, 0);
    EXPECT_EQ(form.lstPaste, -1);
    EXPECT_EQ(form.txtKey[Backward], u"300");
    EXPECT_EQ(form.txtKey[Current], u"-5");

    StoreKeySettingsForm(form, settings);
    EXPECT_EQ(settings.ListLoop, 0);
    EXPECT_EQ(settings.PasteReturn, 0);
    EXPECT_EQ(settings.EscapeSequence, 0);
    EXPECT_EQ(settings.PasteMode, -1);
    EXPECT_EQ(settings.Key[Backward], 300);
    EXPECT_EQ(settings.Key[Current], -5);
}

TEST(KeySettingsForm, StoreRebuildsEveryFieldFromTheControls) {
    Settings settings = Defaults();
    // Each mask starts at 7 so the test can show that Store rebuilds masks from the boxes alone.
    // Paste's Ctrl and Shift give 2 + 4 = 6, Backward's Alt gives 1, and the actions with no box
    // checked end at 0.
    settings.Mod = {7, 7, 7, 7};
    KeySettingsForm form;
    form.chkSys[3 * Paste + 1] = 1;  // Ctrl
    form.chkSys[3 * Paste + 2] = 1;  // Shift
    form.chkSys[3 * Backward + 0] = 1;
    form.txtKey = {u"116", u"65", u"0", u"13"};
    form.lstPaste = 1;
    form.chkReturn = 1;
    form.chkLoop = 1;
    form.chkEscape = 0;
    StoreKeySettingsForm(form, settings);
    EXPECT_EQ(settings.Mod, (std::array<std::int32_t, 4>{1, 0, 0, 6}));
    EXPECT_EQ(settings.Key, (std::array<std::int32_t, 4>{116, 65, 0, 13}));
    EXPECT_EQ(settings.PasteMode, 1);
    EXPECT_EQ(settings.PasteReturn, 1);
    EXPECT_EQ(settings.ListLoop, 1);
    EXPECT_EQ(settings.EscapeSequence, 0);
}

// Unlike the earlier options, these four show as checked for any nonzero value, including -1 and
// 7. They store back exactly the box value, so every nonzero value comes back as 1.
TEST(KeySettingsForm, LaterOptionsAreOnForAnyValueButZeroAndStoreAsChecked) {
    struct Case {
        std::int32_t value;
        int box;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{-1, 1}, Case{7, 1}}) {
        Settings settings = Defaults();
        settings.TypeText = c.value;
        settings.KeepOutOfHistory = c.value;
        settings.KeepList = c.value;
        settings.ConsumeKeys = c.value;
        const KeySettingsForm form = FillKeySettingsForm(settings);
        EXPECT_EQ(form.chkTypeText, c.box) << c.value;
        EXPECT_EQ(form.chkKeepOutOfHistory, c.box) << c.value;
        EXPECT_EQ(form.chkKeepList, c.box) << c.value;
        EXPECT_EQ(form.chkConsumeKeys, c.box) << c.value;
        StoreKeySettingsForm(form, settings);
        EXPECT_EQ(settings.TypeText, c.box) << c.value;
        EXPECT_EQ(settings.KeepOutOfHistory, c.box) << c.value;
        EXPECT_EQ(settings.KeepList, c.box) << c.value;
        EXPECT_EQ(settings.ConsumeKeys, c.box) << c.value;
    }
    // Each box stores into its own key.
    KeySettingsForm form = FillKeySettingsForm(Defaults());
    form.chkKeepOutOfHistory = 1;
    Settings settings = Defaults();
    StoreKeySettingsForm(form, settings);
    EXPECT_EQ(settings.TypeText, 0);
    EXPECT_EQ(settings.KeepOutOfHistory, 1);
    EXPECT_EQ(settings.KeepList, 0);
    EXPECT_EQ(settings.ConsumeKeys, 0);
}

TEST(KeySettingsLayout, LaterOptionsSitInRowsBelowEverythingAndComeLastInTabOrder) {
    using Kind = KeySettingsControl::Kind;
    // The five option boxes are expected to be the last controls, three in the first row and two
    // in the second. lowestBottom is the lowest bottom edge among all the controls before them.
    const std::vector<KeySettingsControl> controls = KeySettingsLayout(96);
    struct BandBox {
        Kind kind;
        std::u16string caption;
        int row;
    };
    const std::vector<BandBox> band = {{Kind::TypeTextBox, u"文字として入力", 0},
                                       {Kind::KeepOutOfHistoryBox, u"履歴に残さない", 0},
                                       {Kind::KeepListBox, u"リストを保存", 0},
                                       {Kind::ConsumeKeysBox, u"キーを他のアプリに渡さない", 1},
                                       {Kind::LoginStartBox, u"ログイン時に起動", 1}};
    ASSERT_GT(controls.size(), band.size());
    const std::size_t first = controls.size() - band.size();
    int lowestBottom = 0;
    for (std::size_t i = 0; i < first; ++i) {
        lowestBottom = std::max(lowestBottom, controls[i].rect.top + controls[i].rect.height);
    }
    int rowTop = lowestBottom;
    int previousRight = 0;
    for (std::size_t i = 0; i < band.size(); ++i) {
        const KeySettingsControl& box = controls[first + i];
        EXPECT_EQ(box.kind, band[i].kind);
        EXPECT_EQ(box.caption, band[i].caption);
        // The first box of a row sets rowTop to its own bottom edge, so the boxes after it in that
        // row must end on the same line.
        if (i == 0 || band[i].row != band[i - 1].row) {
            // A new row starts at the left, below the one before.
            EXPECT_GE(box.rect.top, rowTop) << i;
            rowTop = box.rect.top + box.rect.height;
            previousRight = 0;
        }
        EXPECT_EQ(box.rect.top + box.rect.height, rowTop) << i;  // one line per row
        EXPECT_GE(box.rect.left, previousRight) << i;            // side by side, not overlapping
        previousRight = box.rect.left + box.rect.width;
        EXPECT_LE(previousRight, kKeySettingsDesignWidth) << i;
        EXPECT_LE(box.rect.top + box.rect.height, kKeySettingsDesignHeight) << i;
    }
}

TEST(KeySettingsForm, RecordedKeysAreDecimalCodes) {
    // A recorded key is shown as its plain decimal code, with no key name.
    EXPECT_EQ(RecordedKeyText(116), u"116");
    EXPECT_EQ(RecordedKeyText(65), u"65");
    EXPECT_EQ(RecordedKeyText(16), u"16");
    EXPECT_EQ(RecordedKeyText(13), u"13");
}

// These values are all within range: masks 0 to 7, flags 0 or 1, paste mode 1 and key codes up to
// 255. The test expects Fill followed by Store to leave them unchanged.
TEST(KeySettingsForm, RoundTripKeepsEveryInRangeSetting) {
    Settings settings;
    settings.Mod = {1, 2, 4, 7};
    settings.Key = {33, 34, 116, 255};
    settings.ListLoop = 1;
    settings.EscapeSequence = 1;
    settings.PasteMode = 1;
    settings.PasteReturn = 1;
    Settings copy = settings;
    StoreKeySettingsForm(FillKeySettingsForm(settings), copy);
    EXPECT_EQ(copy, settings);
}

}  // namespace
}  // namespace rinkabo
