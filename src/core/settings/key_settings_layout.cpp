/*
 * Lays out the key settings dialog from fixed 96 DPI design rectangles and fits it to the captions
 * the platform measures. KeySettingsLayout appends each control in tab order and scales every
 * rectangle to the requested DPI at the end. CaptionShapeOf tells the platform what a kind's width
 * must hold. FittedKeySettingsLayout gathers one needed width per control, lets WidenToFit widen
 * the rectangles and the dialog, and copies the rectangles back by position.
 */
#include "settings/key_settings_layout.h"

#include "layout/caption_fit.h"
#include "layout/dpi_scale.h"
#include "settings/key_settings_form.h"

namespace rinkabo {
namespace {

// Rows sit 32 design pixels apart starting at 32, so row 3 is at 128; the label, modifier boxes
// and key box of one action share that top.
int RowTop(int row) {
    return 32 + 32 * row;
}

}  // namespace

// Every check-box kind maps to CheckBox; a value outside the enumerators falls past the switch to
// Nothing.
CaptionShape CaptionShapeOf(KeySettingsControl::Kind kind) {
    using Kind = KeySettingsControl::Kind;
    switch (kind) {
        case Kind::Label:
        case Kind::CentredLabel:
            return CaptionShape::Text;
        case Kind::PasteList:
            return CaptionShape::PasteMethods;
        case Kind::Button:
            return CaptionShape::Button;
        case Kind::ModifierBox:
        case Kind::KeyBox:
            return CaptionShape::Nothing;
        case Kind::ReturnBox:
        case Kind::LoopBox:
        case Kind::EscapeBox:
        case Kind::TypeTextBox:
        case Kind::KeepOutOfHistoryBox:
        case Kind::KeepListBox:
        case Kind::ConsumeKeysBox:
        case Kind::LoginStartBox:
            return CaptionShape::CheckBox;
    }
    return CaptionShape::Nothing;
}

std::vector<KeySettingsControl> KeySettingsLayout(int dpi) {
    using Kind = KeySettingsControl::Kind;
    std::vector<KeySettingsControl> controls;
    for (int row = 0; row < kActionCount; ++row) {
        controls.push_back({Kind::Label,
                            row,
                            kActionRowLabels[static_cast<std::size_t>(row)],
                            {8, RowTop(row), 97, 25}});
    }
    // Headings continue the label indexes after the rows (4, 5, 6). Each 33-pixel heading is
    // centred over its 17-pixel box, which starts 8 pixels further right.
    for (int column = 0; column < kModifierColumns; ++column) {
        controls.push_back({Kind::CentredLabel,
                            kActionCount + column,
                            kModifierColumnLabels[static_cast<std::size_t>(column)],
                            {120 + 40 * column, 8, 33, 17}});
    }
    // Box i goes to column i % 3 and row i / 3, the chkSys order: box 5 is column 2 of row 1, at
    // left 208, top 64.
    for (int box = 0; box < kModifierBoxes; ++box) {
        controls.push_back(
            {Kind::ModifierBox,
             box,
             u"",
             {128 + 40 * (box % kModifierColumns), RowTop(box / kModifierColumns), 17, 17}});
    }
    // The key heading takes label index 7 and the paste label index 8.
    controls.push_back({Kind::CentredLabel, 7, kKeyColumnLabel, {248, 8, 73, 17}});
    for (int row = 0; row < kActionCount; ++row) {
        controls.push_back({Kind::KeyBox, row, u"", {248, RowTop(row), 73, 18}});
    }
    controls.push_back({Kind::Label, 8, kPasteMethodLabel, {8, 168, 97, 25}});
    controls.push_back({Kind::PasteList, 0, u"", {120, 168, 81, 52}});
    controls.push_back({Kind::ReturnBox, 0, kPasteReturnCaption, {216, 168, 129, 17}});
    controls.push_back({Kind::LoopBox, 0, kListLoopCaption, {8, 232, 129, 17}});
    controls.push_back({Kind::Button, 0, kOkCaption, {264, 232, 81, 25}});
    controls.push_back({Kind::Button, 1, kCancelCaption, {264, 256, 81, 25}});
    controls.push_back({Kind::EscapeBox, 0, kEscapeCaption, {8, 256, 177, 17}});
    // The later options: a band of rows below everything else, last in the tab order.
    controls.push_back({Kind::TypeTextBox, 0, kTypeTextCaption, {8, 288, 113, 17}});
    controls.push_back(
        {Kind::KeepOutOfHistoryBox, 0, kKeepOutOfHistoryCaption, {128, 288, 113, 17}});
    controls.push_back({Kind::KeepListBox, 0, kKeepListCaption, {248, 288, 97, 17}});
    controls.push_back({Kind::ConsumeKeysBox, 0, kConsumeKeysCaption, {8, 312, 201, 17}});
    controls.push_back({Kind::LoginStartBox, 0, kLoginStartCaption, {216, 312, 129, 17}});
    // Every rectangle above stays in design units until this single scaling pass.
    for (KeySettingsControl& control : controls) {
        ControlRect& r = control.rect;
        r = {ScaleToDpi(r.left, dpi), ScaleToDpi(r.top, dpi), ScaleToDpi(r.width, dpi),
             ScaleToDpi(r.height, dpi)};
    }
    return controls;
}

KeySettingsPlacement FittedKeySettingsLayout(int dpi, const CaptionWidth& neededWidth) {
    KeySettingsPlacement placement{KeySettingsLayout(dpi), ScaleToDpi(kKeySettingsDesignWidth, dpi),
                                   ScaleToDpi(kKeySettingsDesignHeight, dpi)};
    // rects and needed run parallel to placement.controls, so the results go back by position;
    // without a measuring function every need is 0.
    std::vector<ControlRect> rects;
    std::vector<int> needed;
    for (const KeySettingsControl& control : placement.controls) {
        rects.push_back(control.rect);
        needed.push_back(neededWidth ? neededWidth(control) : 0);
    }
    // The widened rectangles come back in rects and the returned amount widens the dialog; the
    // height keeps its scaled design value.
    placement.width += WidenToFit(rects, needed);
    for (std::size_t i = 0; i < rects.size(); ++i) placement.controls[i].rect = rects[i];
    return placement;
}

}  // namespace rinkabo
