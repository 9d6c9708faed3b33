// rinkabo_e2e_key_log_target.exe: a window with a multi-line text box that writes down every
// key press it receives together with the modifiers down at that moment, as its own thread's
// key state has them then. A scenario can so tell Ctrl+V from Ctrl+Shift+V and Enter from
// Ctrl+Enter, which the text alone does not show.
//
//   rinkabo_e2e_key_log_target.exe LOGFILE [--guarded]
//
// --guarded: the process gives itself an empty access list, so that no other process can open
// it, as one of higher integrity (run as administrator) is closed to a program of the user's.
//
// Each press (WM_KEYDOWN or WM_SYSKEYDOWN of a key that is not itself a modifier) appends a
// line to LOGFILE: the modifiers down as "ctrl+", "shift+", "alt+", then the virtual-key code.
// Each release of such a key (WM_KEYUP or WM_SYSKEYUP) appends "up " and the code.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <shellapi.h>

#include <string>

#include "key_log_target_window.h"
#include "target_window/text_box_window.h"

namespace {

HANDLE g_log = INVALID_HANDLE_VALUE;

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

void LogRelease(WPARAM key) {
    const std::string line = "up " + std::to_string(static_cast<unsigned>(key)) + "\n";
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
    const bool guarded = count > 2 && std::wstring(arguments[2]) == L"--guarded";
    LocalFree(arguments);
    if (guarded) {
        ACL empty{};
        InitializeAcl(&empty, sizeof empty, ACL_REVISION);
        if (SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, &empty, nullptr) != ERROR_SUCCESS) {
            return 4;
        }
    }
    if (g_log == INVALID_HANDLE_VALUE) return 3;

    if (ShowTextBoxWindow(instance, e2e::kKeyLogTargetClass, L"Key log target", 120, 120,
                          e2e::kKeyLogTargetEditId, ES_AUTOHSCROLL) == nullptr) {
        return 1;
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
            !IsModifier(message.wParam)) {
            LogPress(message.wParam);
        }
        if ((message.message == WM_KEYUP || message.message == WM_SYSKEYUP) &&
            !IsModifier(message.wParam)) {
            LogRelease(message.wParam);
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CloseHandle(g_log);
    return 0;
}
