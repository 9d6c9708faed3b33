#pragma once

#include <windows.h>

// Whether a low-level keyboard hook of this process sees the keys typed into `window`: not when
// the window belongs to a process of higher integrity (an elevated one). A process whose
// integrity cannot be read counts as higher.
bool HookSeesKeysOf(HWND window);
