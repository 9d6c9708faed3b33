#include "editor/editor_layout.h"

namespace rinkabo {

namespace {

// A control refuses a negative size and keeps the one it had.
void SetSize(int& property, int value) {
    if (value >= 0) property = value;
}

}  // namespace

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
