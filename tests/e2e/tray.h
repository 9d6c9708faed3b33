// The notification area as Wine's X11 driver shows it without a desktop: a stand-alone
// "__winex11_standalone_tray" window with one "__winex11_tray_icon" child per icon, and one
// tooltip window per icon that appears while the pointer rests on the icon.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

std::vector<HWND> TrayIcons();
// The icon that appeared since `before` was taken, or null after `timeout_ms`.
HWND WaitForNewTrayIcon(const std::vector<HWND>& before, DWORD timeout_ms);
bool TrayIconPresent(HWND icon);
// Moves Wine's stand-alone tray window to the bottom left corner and above other windows, so
// that the windows under test never cover the icon that the pointer rests on for its tip.
void KeepTrayInView(HWND icon);

// Rests the pointer on the icon until its tip shows `expected`; fails with the last tip seen.
void WaitForTrayTip(HWND icon, const std::wstring& expected, const std::string& what);

// A press and release of the left or right button on the icon (posted to the icon window,
// which relays it to the icon's owner as a real click does).
void ClickTrayIcon(HWND icon, bool right_button);

// The popup menu (class "#32768") that process `pid` shows; null after `timeout_ms`.
HWND WaitForPopupMenu(DWORD pid, DWORD timeout_ms);
// The item texts of an open popup menu of another process, top to bottom. They are read inside
// that process by rinkabo_e2e_menu_hook.dll (beside the driver), which a window hook loads there.
std::vector<std::wstring> PopupMenuItems(HWND menu);
// Chooses the item at `index` (0-based, no separators) of an open popup menu with the arrow
// keys and Enter, which the menu's modal loop takes from its thread's queue.
void ChooseMenuItem(HWND menu, int index);

}  // namespace e2e
