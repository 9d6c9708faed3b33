// A clipboard history as the real ones behave: it listens for clipboard changes and records the
// text of each, unless the change carries the formats that ask histories to leave it alone.
// What it saw goes into a list box that the driver reads.
#include <windows.h>

#include <cstring>
#include <string>

#include "history_client_window.h"

namespace {

HWND g_list = nullptr;

// 0 absent, 1 a DWORD 0, 2 anything else. The clipboard is open.
char FormatState(UINT format) {
    if (format == 0 || !IsClipboardFormatAvailable(format)) return '0';
    HANDLE data = GetClipboardData(format);
    const void* bytes = data != nullptr ? GlobalLock(data) : nullptr;
    if (bytes == nullptr) return '2';
    DWORD value = 1;
    if (GlobalSize(data) >= sizeof value) std::memcpy(&value, bytes, sizeof value);
    GlobalUnlock(data);
    return value == 0 ? '1' : '2';
}

void OnClipboardUpdate(HWND window) {
    // Registered once, as a real history does, so that the clipboard is held only for reading:
    // a history that held it longer would make a target's paste find it taken.
    static const UINT exclude =
        RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
    static const UINT history = RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
    static const UINT cloud = RegisterClipboardFormatW(L"CanUploadToCloudClipboard");
    // The writer may still hold the clipboard for a moment.
    bool open = false;
    for (int attempt = 0; attempt < 50 && !(open = OpenClipboard(window) != FALSE); ++attempt) {
        Sleep(5);
    }
    if (!open) return;
    const std::wstring marks = {static_cast<wchar_t>(FormatState(exclude)),
                                static_cast<wchar_t>(FormatState(history)),
                                static_cast<wchar_t>(FormatState(cloud))};
    std::wstring line;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        // The history honours either request, as the system's does.
        if (marks[0] != L'0' || marks[1] == L'1') {
            line = L"X:" + marks;
        } else if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                line = std::wstring(L"T:") + text;
                GlobalUnlock(data);
            }
        }
    }
    CloseClipboard();
    if (!line.empty())
        SendMessageW(g_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLIPBOARDUPDATE:
            OnClipboardUpdate(window);
            return 0;
        case WM_DESTROY:
            RemoveClipboardFormatListener(window);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = e2e::kHistoryClientClass;
    RegisterClassW(&windowClass);
    // Shown, so that the driver finds it as it finds the other helpers; it never takes focus.
    HWND window =
        CreateWindowExW(WS_EX_NOACTIVATE, e2e::kHistoryClientClass, L"history", WS_OVERLAPPEDWINDOW,
                        600, 0, 300, 200, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    g_list = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 290, 160,
                             window, reinterpret_cast<HMENU>(e2e::kHistoryClientListId), instance,
                             nullptr);
    if (g_list == nullptr || !AddClipboardFormatListener(window)) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
