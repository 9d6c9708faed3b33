// rinkabo_e2e_key_log_target.exe: a window with a multi-line text box that writes down every
// key press it receives together with the modifiers down at that moment, as its own thread's
// key state has them then. A scenario can so tell Ctrl+V from Ctrl+Shift+V and Enter from
// Ctrl+Enter, which the text alone does not show.
//
//   rinkabo_e2e_key_log_target.exe LOGFILE
//
// Each press (WM_KEYDOWN or WM_SYSKEYDOWN of a key that is not itself a modifier) appends a
// line to LOGFILE: the modifiers down as "ctrl+", "shift+", "alt+", then the virtual-key code.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "key_log_target_window.h"

namespace {

HANDLE g_log = INVALID_HANDLE_VALUE;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: {
            HWND edit = GetDlgItem(window, e2e::kKeyLogTargetEditId);
            if (edit != nullptr) MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        }
        case WM_SETFOCUS:
            SetFocus(GetDlgItem(window, e2e::kKeyLogTargetEditId));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool IsModifier(WPARAM key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU ||
           (key >= VK_LSHIFT && key <= VK_RMENU);
}

void LogPress(WPARAM key) {
    std::string line;
    if (GetKeyState(VK_CONTROL) < 0) line += "ctrl+";
    if (GetKeyState(VK_SHIFT) < 0) line += "shift+";
    if (GetKeyState(VK_MENU) < 0) line += "alt+";
    line += std::to_string(static_cast<unsigned>(key)) + "\n";
    DWORD written = 0;
    WriteFile(g_log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) return 2;
    // Shared for reading, so that the driver can read it while it grows.
    g_log = CreateFileW(arguments[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    LocalFree(arguments);
    if (g_log == INVALID_HANDLE_VALUE) return 3;

    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof frameClass;
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszClassName = e2e::kKeyLogTargetClass;
    RegisterClassExW(&frameClass);
    HWND frame = CreateWindowExW(0, e2e::kKeyLogTargetClass, L"Key log target", WS_OVERLAPPEDWINDOW,
                                 120, 120, 480, 320, nullptr, nullptr, instance, nullptr);
    if (frame == nullptr) return 1;
    CreateWindowExW(
        0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0,
        0, 480, 320, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(e2e::kKeyLogTargetEditId)),
        instance, nullptr);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
            !IsModifier(message.wParam)) {
            LogPress(message.wParam);
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CloseHandle(g_log);
    return 0;
}
