#include "win32_keyboard.h"

#include <windows.h>

#include <vector>

#include "win32_key_input.h"

std::int16_t SystemKeySampler::KeyState(std::uint8_t code) {
    return GetAsyncKeyState(code);
}

std::int16_t Win32KeySampler::KeyState(std::uint8_t code) {
    const SHORT state = events_ != nullptr ? events_->KeyState(code) : GetAsyncKeyState(code);
    if (heldBeyondKeyState_ && heldBeyondKeyState_(code)) {
        return static_cast<std::int16_t>(state | static_cast<SHORT>(0x8000));
    }
    return state;
}

void Win32KeyInjector::Send(const rinkabo::KeyEvent& event) {
    std::vector<INPUT> inputs;
    AppendVirtualKey(inputs, event.key, event.release);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Win32KeyInjector::Pause(int milliseconds) {
    // The pause lets the target window take the paste. Taking it may need this thread,
    // which owns the clipboard, to answer messages sent to it (Wine serves the clipboard
    // through its owner), so sent messages are handled while waiting; posted messages, and
    // with them user input and timers, wait until the poll is over.
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
        // Peeking handles the sent messages already waiting; the wait wakes only for new ones.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        const ULONGLONG now = GetTickCount64();
        if (now >= end) break;
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_SENDMESSAGE, 0);
    }
}
