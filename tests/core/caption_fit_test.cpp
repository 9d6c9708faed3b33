/*
 * Tests the widening of controls to fit their captions. WidenToFit is run on a small two-row set
 * of rectangles, and both the moved rectangles and the extra width it returns are checked.
 * FittedKeySettingsLayout is compared with KeySettingsLayout at several DPIs: it must match the
 * design when everything fits, move only the neighbours of a wider list, and never make separate
 * controls overlap.
 */
#include "layout/caption_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/key_settings_layout.h"

namespace rinkabo {
namespace {

using Kind = KeySettingsControl::Kind;

// Prints each rectangle as {left,top,width,height} for failure messages, since whole vectors are
// compared at once.
std::string Describe(const std::vector<ControlRect>& rects) {
    std::string text;
    for (const ControlRect& r : rects) {
        text += "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                std::to_string(r.width) + "," + std::to_string(r.height) + "} ";
    }
    return text;
}

// Two rows: a, b, c above; d (as wide as a and b with their gap) and e below, e under c.
const std::vector<ControlRect> kRows = {
    {0, 0, 50, 20}, {60, 0, 40, 20}, {110, 0, 30, 20}, {0, 30, 100, 20}, {110, 30, 30, 20}};

TEST(WidenToFit, WidensShortControlsAndMovesWhatStandsRightOfThemInTheirRow) {
    struct Case {
        const char* what;
        std::vector<int> needed;  // a, b, c, d, e
        std::vector<ControlRect> expected;
        int wider;
    };
    // A need at or below a control's width moves nothing, including a's 50 against its 50 and d's
    // 99 against its 100. A first-row growth shifts everything right of it in that row only. For
    // example, a at 70 grows 20, b and c move 20, and c's right edge goes from 140 to 160, so the
    // whole is 20 wider. Growths in one row add: 20 plus 10 moves c by 30.
    const std::vector<Case> cases = {
        {"no captions", {0, 0, 0, 0, 0}, kRows, 0},
        {"captions that fit, one exactly", {50, 30, 12, 99, 30}, kRows, 0},
        {"a short first control",
         {70, 0, 0, 0, 0},
         {{0, 0, 70, 20}, {80, 0, 40, 20}, {130, 0, 30, 20}, {0, 30, 100, 20}, {110, 30, 30, 20}},
         20},
        {"two short controls in a row: their growths add up",
         {70, 50, 0, 0, 0},
         {{0, 0, 70, 20}, {80, 0, 50, 20}, {140, 0, 30, 20}, {0, 30, 100, 20}, {110, 30, 30, 20}},
         30},
        {"a short control in the lower row moves only its own row",
         {0, 0, 0, 105, 0},
         {{0, 0, 50, 20}, {60, 0, 40, 20}, {110, 0, 30, 20}, {0, 30, 105, 20}, {115, 30, 30, 20}},
         5},
        {"the last control only makes the whole wider",
         {0, 0, 45, 0, 0},
         {{0, 0, 50, 20}, {60, 0, 40, 20}, {110, 0, 45, 20}, {0, 30, 100, 20}, {110, 30, 30, 20}},
         15},
    };
    for (const Case& c : cases) {
        std::vector<ControlRect> rects = kRows;
        // In every case the returned width equals how far the rightmost edge moved past its
        // original 140.
        EXPECT_EQ(WidenToFit(rects, c.needed), c.wider) << c.what;
        EXPECT_EQ(rects, c.expected) << c.what << ": " << Describe(rects);
    }
}

// The comparisons are strict, so rectangles that only touch at an edge do not count as
// overlapping.
bool Overlap(const ControlRect& a, const ControlRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

TEST(FittedKeySettingsLayout, IsTheDesignLayoutWhereEveryCaptionFits) {
    for (int dpi : {96, 120, 144}) {
        const std::vector<KeySettingsControl> design = KeySettingsLayout(dpi);
        // Captions exactly as wide as their controls, and controls without any.
        for (bool exact : {true, false}) {
            // Exact-width captions test the boundary: a caption needing exactly its control's
            // width must not move anything, just as an absent caption must not.
            const KeySettingsPlacement placement =
                FittedKeySettingsLayout(dpi, [exact](const KeySettingsControl& control) {
                    return exact ? control.rect.width : 0;
                });
            ASSERT_EQ(placement.controls.size(), design.size());
            for (std::size_t i = 0; i < design.size(); ++i) {
                EXPECT_EQ(placement.controls[i].rect, design[i].rect) << dpi << " " << i;
                EXPECT_EQ(placement.controls[i].kind, design[i].kind);
                EXPECT_EQ(placement.controls[i].caption, design[i].caption);
            }
            // With nothing grown, the dialog keeps the design size scaled to the DPI.
            EXPECT_EQ(placement.width, ScaleToDpi(kKeySettingsDesignWidth, dpi)) << dpi;
            EXPECT_EQ(placement.height, ScaleToDpi(kKeySettingsDesignHeight, dpi)) << dpi;
        }
    }
}

TEST(FittedKeySettingsLayout, AWidePasteMethodWidensItsListAndTheDialog) {
    // "Shift + Insert" in a font that needs 95 pixels for the list at 96 DPI.
    const KeySettingsPlacement placement = FittedKeySettingsLayout(
        96, [](const KeySettingsControl& c) { return c.kind == Kind::PasteList ? 95 : 0; });
    const std::vector<KeySettingsControl> design = KeySettingsLayout(96);
    for (std::size_t i = 0; i < design.size(); ++i) {
        const ControlRect& was = design[i].rect;
        const ControlRect& now = placement.controls[i].rect;
        if (design[i].kind == Kind::PasteList) {
            EXPECT_EQ(now, (ControlRect{was.left, was.top, 95, was.height}));
        } else if (design[i].kind == Kind::ReturnBox) {
            // Beside the list; the rows above and below stay.
            EXPECT_EQ(now, (ControlRect{was.left + 14, was.top, was.width, was.height}));
        } else {
            EXPECT_EQ(now, was) << i;
        }
    }
    EXPECT_EQ(placement.width, kKeySettingsDesignWidth + 14);
    EXPECT_EQ(placement.height, kKeySettingsDesignHeight);
}

TEST(FittedKeySettingsLayout, CaptionsWiderEverywhereOverlapNothingThatWasApart) {
    for (int dpi : {96, 144}) {
        const std::vector<KeySettingsControl> design = KeySettingsLayout(dpi);
        const KeySettingsPlacement placement =
            FittedKeySettingsLayout(dpi, [](const KeySettingsControl& control) {
                // The paste list is measured even though it has no caption; every other control
                // without a caption asks for nothing.
                return control.caption.empty() && control.kind != Kind::PasteList
                           ? 0
                           : control.rect.width * 3 / 2;
            });
        int right = 0;
        for (std::size_t i = 0; i < design.size(); ++i) {
            const ControlRect& now = placement.controls[i].rect;
            // Only captioned controls are checked for their widened width, since the paste list's
            // need is not compared.
            if (!design[i].caption.empty()) {
                EXPECT_EQ(now.width, design[i].rect.width * 3 / 2);
            }
            right = std::max(right, now.left + now.width);
            for (std::size_t j = i + 1; j < design.size(); ++j) {
                // Pairs that already overlapped in the design are skipped; only pairs that were
                // apart must stay apart.
                if (Overlap(design[i].rect, design[j].rect)) continue;
                EXPECT_FALSE(Overlap(now, placement.controls[j].rect))
                    << dpi << ": " << i << " and " << j;
            }
        }
        // The dialog keeps its right margin.
        EXPECT_EQ(placement.width - right,
                  ScaleToDpi(kKeySettingsDesignWidth, dpi) - ScaleToDpi(264 + 81, dpi));
    }
}

}  // namespace
}  // namespace rinkabo
