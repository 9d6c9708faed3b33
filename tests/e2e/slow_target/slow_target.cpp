// rinkabo_e2e_slow_target.exe: a window with a multi-line text box whose message loop handles
// every key message some time after it was sent, as a busy program, a remote-desktop window or a
// virtual machine's window does. A paste typed into it reads the clipboard that late.
//
//   rinkabo_e2e_slow_target.exe [delay-ms]   (default 300)
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cwchar>

#include "slow_target_window.h"

namespace {

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: {
            HWND edit = GetDlgItem(window, e2e::kSlowTargetEditId);
            if (edit != nullptr) MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        }
        case WM_SETFOCUS:
            SetFocus(GetDlgItem(window, e2e::kSlowTargetEditId));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

DWORD DelayFromCommandLine() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    DWORD delay = 300;
    if (arguments != nullptr && count > 1) delay = static_cast<DWORD>(_wtoi(arguments[1]));
    LocalFree(arguments);
    return delay;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const DWORD delay = DelayFromCommandLine();
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof frameClass;
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszClassName = e2e::kSlowTargetClass;
    RegisterClassExW(&frameClass);
    HWND frame = CreateWindowExW(0, e2e::kSlowTargetClass, L"Slow target", WS_OVERLAPPEDWINDOW, 100,
                                 100, 480, 320, nullptr, nullptr, instance, nullptr);
    if (frame == nullptr) return 1;
    CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                    480, 320, frame,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(e2e::kSlowTargetEditId)), instance,
                    nullptr);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsKeyMessage(message.message)) {
            // Busy: the key is handled `delay` after it was sent, whatever else waits meanwhile.
            const DWORD age = GetTickCount() - message.time;
            if (age < delay) Sleep(delay - age);
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
