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
#include "target_window/text_box_window.h"

namespace {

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
    if (ShowTextBoxWindow(instance, e2e::kSlowTargetClass, L"Slow target", 100, 100,
                          e2e::kSlowTargetEditId, 0) == nullptr) {
        return 1;
    }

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
