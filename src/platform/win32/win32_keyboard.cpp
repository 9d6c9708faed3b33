#include "win32_keyboard.h"

#include <windows.h>

void Win32KeySampler::Sample(rinkabo::KeySnapshot& snapshot) {
    for (int code = 0; code < rinkabo::kKeyCodeCount; ++code) {
        snapshot.state[static_cast<std::size_t>(code)] = GetAsyncKeyState(code);
    }
}

void Win32KeyInjector::Send(const rinkabo::KeyEvent& event) {
    keybd_event(event.key, 0, event.release ? KEYEVENTF_KEYUP : 0, 0);
}

void Win32KeyInjector::Pause(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}
