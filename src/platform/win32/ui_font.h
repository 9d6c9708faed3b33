#pragma once

#include <windows.h>

// The system's message font, which covers Japanese on a Japanese system. Owned by the
// caller; delete it with DeleteObject.
HFONT CreateUiFont();

// Gives every child of `parent` the font.
void ApplyFontToChildren(HWND parent, HFONT font);

// The screen's pixels per logical inch (96 at 100 %).
int ScreenDpi();
