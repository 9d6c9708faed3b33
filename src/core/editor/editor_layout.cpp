#include "editor/editor_layout.h"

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

void ResizeEditor(EditorLayout& layout, int width, int height, bool minimized) {
    if (minimized) return;
    SetSize(layout.list.height, height - layout.step[0].height);
    const int stepTop = height - layout.step[0].height;
    for (ControlRect& button : layout.step) button.top = stepTop;
    layout.import.top = height - layout.import.height;
    layout.clear.top = height - layout.clear.height;
    SetSize(layout.text.height, height);
    SetSize(layout.text.width, width - layout.list.width);
}

}  // namespace rinkabo
