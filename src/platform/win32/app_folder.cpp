/*
 * Finds the running executable's full path by growing a buffer until GetModuleFileNameW fits the
 * whole name, and gets its folder by cutting that path at the last separator.
 */
#include "app_folder.h"

#include <windows.h>

#include "wide_text.h"

std::u16string AppPath() {
    // Long paths can exceed MAX_PATH; grow until the whole name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A length equal to the buffer size means the name was cut short, so the buffer doubles:
        // 260, 520, and so on, up to the 32768 cap.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
    return Utf16(path);
}

std::u16string AppFolder() {
    std::wstring path = Wide(AppPath());
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    path.resize(slash);
    // From "C:\app.exe" the cut leaves "C:", so the backslash is put back to name the drive's root
    // rather than its current folder.
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    return Utf16(path);
}
