#pragma once

#include <windows.h>

#include <vector>

// A key event as SendInput takes it, for every key the program presses or releases.
//
// A modifier goes out as the very key named: left and right have their own scan codes, and
// right Ctrl and right Alt carry the extended-key flag (the system takes the side from the scan
// code and that flag, not from the virtual-key code). A generic modifier code is the left key.
// Every event carries kOwnInput, so that a watch of the user's keys can tell them apart.
inline constexpr ULONG_PTR kOwnInput = 0x52696E6B;  // "Rink"

INPUT VirtualKeyInput(BYTE virtualKey, bool release);
// The key event for `virtualKey`; after a press of Alt (the user's key given back after a
// paste or a typing) also a press and release of kMenuMaskKey, so that the user's release of
// Alt that follows is no Alt tap, which would put the target window into its menu.
void AppendVirtualKey(std::vector<INPUT>& inputs, BYTE virtualKey, bool release);
// A code that no key carries and no program acts on.
inline constexpr BYTE kMenuMaskKey = 0xE8;
// The key a low-level keyboard hook reports, with a generic modifier from an injector named by its
// side as the system reads it: by the scan code (Shift) or the extended-key flag (Ctrl, Alt).
DWORD SidedVirtualKey(const KBDLLHOOKSTRUCT& key);
// One UTF-16 unit typed as itself (KEYEVENTF_UNICODE), down or up.
INPUT UnicodeUnitInput(wchar_t unit, bool release);
