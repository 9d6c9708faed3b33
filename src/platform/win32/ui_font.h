#pragma once

#include <windows.h>

// The system's message font at `dpi`, which covers Japanese on a Japanese system. Owned by
// the caller; delete it with DeleteObject.
HFONT CreateUiFont(int dpi);

// Gives every child of `parent` the font, and has them redrawn when `redraw` is set.
void ApplyFontToChildren(HWND parent, HFONT font, bool redraw = false);
