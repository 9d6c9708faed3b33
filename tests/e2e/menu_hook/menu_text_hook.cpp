// rinkabo_e2e_menu_hook.dll: lets the driver read the item texts of another process's popup
// menu. Menu handles do not work across processes under Wine (GetMenuStringW on another
// process's menu fails), so the driver hooks the menu's thread with this DLL, which Wine then
// loads into that process: on the driver's request, sent to the menu window, the hook reads
// the texts there and leaves them in shared memory that the driver made.
#include <windows.h>

#include <cstring>
#include <string>

#include "menu_text_channel.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK
    MenuTextHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = RegisterWindowMessageW(e2e::kMenuTextRequest);
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call != nullptr && request != 0 && call->message == request) {
        HMENU menu = reinterpret_cast<HMENU>(call->wParam);
        std::wstring texts;
        const int count = GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            wchar_t item[256] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), item, 256, MF_BYPOSITION);
            texts += item;
            texts += L'\n';
        }
        HANDLE shared = OpenFileMappingW(FILE_MAP_WRITE, FALSE, e2e::kMenuTextMapping);
        if (shared != nullptr) {
            void* view = MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, 0);
            if (view != nullptr) {
                const size_t units =
                    texts.size() < e2e::kMenuTextUnits ? texts.size() : e2e::kMenuTextUnits - 1;
                std::memcpy(view, texts.c_str(), units * sizeof(wchar_t));
                static_cast<wchar_t*>(view)[units] = L'\0';
                UnmapViewOfFile(view);
            }
            CloseHandle(shared);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
