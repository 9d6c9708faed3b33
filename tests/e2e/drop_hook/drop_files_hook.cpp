// rinkabo_e2e_drop_hook.dll: drops files onto a window of the process that Wine loads it into
// (through the driver's window hook), as the shell does: a DROPFILES block in that process's
// global memory, posted to the window with WM_DROPFILES. See file_drop.h.
#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <string>

#include "file_drop.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK
    DropFilesHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = RegisterWindowMessageW(e2e::kDropFilesRequest);
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call != nullptr && request != 0 && call->message == request) {
        HANDLE shared = OpenFileMappingW(FILE_MAP_WRITE, FALSE, e2e::kDropFilesMapping);
        auto* drop =
            shared != nullptr
                ? static_cast<e2e::DropRequest*>(MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, 0))
                : nullptr;
        if (drop != nullptr) {
            // The names up to the empty one, with their terminating zeros and the final one.
            size_t units = 0;
            while (drop->files[units] != L'\0') units += std::wcslen(drop->files + units) + 1;
            ++units;
            const size_t size = sizeof(DROPFILES) + units * sizeof(wchar_t);
            HGLOBAL memory = GlobalAlloc(GHND | GMEM_SHARE, size);
            auto* block = memory != nullptr ? static_cast<DROPFILES*>(GlobalLock(memory)) : nullptr;
            if (block != nullptr) {
                block->pFiles = sizeof(DROPFILES);
                block->pt = POINT{drop->x, drop->y};
                block->fNC = FALSE;
                block->fWide = TRUE;
                std::memcpy(reinterpret_cast<char*>(block) + sizeof(DROPFILES), drop->files,
                            units * sizeof(wchar_t));
                GlobalUnlock(memory);
                if (PostMessageW(call->hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0)) {
                    drop->x = -1;  // tells the driver the drop is on its way
                } else {
                    GlobalFree(memory);
                }
            }
            UnmapViewOfFile(drop);
        }
        if (shared != nullptr) CloseHandle(shared);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
