// What the driver and rinkabo_e2e_menu_hook.dll agree on to pass a popup menu's item texts.
#pragma once

#include <cstddef>

namespace e2e {

constexpr wchar_t kMenuHookDll[] = L"rinkabo_e2e_menu_hook.dll";
constexpr char kMenuHookProc[] = "MenuTextHook";
// Sent to the menu window with the menu handle in wParam.
constexpr wchar_t kMenuTextRequest[] = L"RinkaboE2EMenuTextRequest";
// Shared memory with the texts, each followed by "\n", then a 0.
constexpr wchar_t kMenuTextMapping[] = L"Local\\RinkaboE2EMenuText";
constexpr size_t kMenuTextUnits = 4096;

}  // namespace e2e
