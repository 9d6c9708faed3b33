/*
 * Builds the editor's control positions. ScaledEditorLayout scales the design rectangles to a DPI.
 * FitEditorButtons then widens the bottom button row to the measured caption widths. ResizeEditor
 * places the controls on each change of client area. ResizeEditor never touches the list's width
 * or the text box's left edge, so any growth from FitEditorButtons carries into every later
 * resize.
 */
#include "editor/editor_layout.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "layout/caption_fit.h"

namespace rinkabo {

namespace {

// A control refuses a negative size and keeps the one it had.
void SetSize(int& property, int value) {
    if (value >= 0) property = value;
}

ControlRect Scaled(const ControlRect& r, int dpi) {
    return {ScaleToDpi(r.left, dpi), ScaleToDpi(r.top, dpi), ScaleToDpi(r.width, dpi),
            ScaleToDpi(r.height, dpi)};
}

}  // namespace

EditorLayout ScaledEditorLayout(int dpi) {
    EditorLayout layout;
    layout.text = Scaled(layout.text, dpi);
    layout.list = Scaled(layout.list, dpi);
    for (ControlRect& button : layout.step) button = Scaled(button, dpi);
    layout.import = Scaled(layout.import, dpi);
    layout.clear = Scaled(layout.clear, dpi);
    return layout;
}

int FitEditorButtons(EditorLayout& layout, const EditorButtonNeeds& needed) {
    const std::array<ControlRect*, 5> buttons{&layout.step[0], &layout.step[1], &layout.step[2],
                                              &layout.clear, &layout.import};
    std::vector<ControlRect> row;
    // The row is copied out in left-to-right order (0, 32, 64, 152, 192), so WidenToFit sees it as
    // one row; the loop below writes it back in the same order.
    for (const ControlRect* button : buttons) row.push_back(*button);
    // The buttons touch or overlap by their border: each moves by the growth of every button
    // left of it.
    WidenToFit(row, std::vector<int>(needed.begin(), needed.end()), 1);
    int rowRight = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        *buttons[i] = row[i];
        rowRight = std::max(rowRight, row[i].left + row[i].width);
    }
    // The design row ends at import's 192 + 49 = 241, the list's right edge, so grown is 0. A row
    // ending at 251 gives 10: the list widens to 251 and the text box starts 10 further right. A
    // row that ends short never shrinks the list.
    const int grown = std::max(0, rowRight - (layout.list.left + layout.list.width));
    layout.list.width += grown;
    layout.text.left += grown;
    return grown;
}

void ResizeEditor(EditorLayout& layout, int width, int height, bool minimized) {
    if (minimized) return;
    // At a client height of 209 the list gets 209 - 25 = 184 and the step row's top is 184, the
    // design values. Below 25 the list keeps its old height, yet the buttons still move up.
    SetSize(layout.list.height, height - layout.step[0].height);
    const int stepTop = height - layout.step[0].height;
    for (ControlRect& button : layout.step) button.top = stepTop;
    layout.import.top = height - layout.import.height;
    layout.clear.top = height - layout.clear.height;
    SetSize(layout.text.height, height);
    SetSize(layout.text.width, width - layout.list.width);
}

}  // namespace rinkabo
