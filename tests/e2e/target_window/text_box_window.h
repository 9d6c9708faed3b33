// The window of the test targets: a frame filled by one multi-line text box, which keeps the
// focus, and whose closing ends the program's message loop.
#pragma once

#include <windows.h>

// Registers `className` and shows the frame at (x, y), 480 x 320, with the text box of
// `editId`; `editStyle` adds to the text box's multi-line style. Null when it cannot be made.
HWND ShowTextBoxWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title, int x,
                       int y, int editId, DWORD editStyle);
