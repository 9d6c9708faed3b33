#pragma once

#include <windows.h>

// A key event as SendInput takes it, for every key the program presses or releases.
//
// A modifier goes out as the very key named: left and right have their own scan codes, and
// right Ctrl and right Alt carry the extended-key flag (the system takes the side from the scan
// code and that flag, not from the virtual-key code). A generic modifier code is the left key.
// Every event carries kOwnInput, so that a watch of the user's keys can tell them apart.
inline constexpr ULONG_PTR kOwnInput = 0x52696E6B;  // "Rink"

INPUT VirtualKeyInput(BYTE virtualKey, bool release);
// One UTF-16 unit typed as itself (KEYEVENTF_UNICODE), down or up.
INPUT UnicodeUnitInput(wchar_t unit, bool release);
