// What a control of another process shows its caption in: its font and the caption's extent.
#pragma once

#include <windows.h>

namespace e2e {

struct CaptionExtent {
    int width;        // of the caption in the control's font (0 without a caption)
    int height;       // of a line of it
    int font_height;  // the font's lfHeight (negative: the character height)
};

// Measures in the control's own process, where its font handle is valid.
CaptionExtent MeasureCaption(HWND control);

}  // namespace e2e
