#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "keyboard/consumed_keys.h"
#include "keyboard/key_event_state.h"
#include "keyboard/key_keep_back.h"

// A low-level keyboard hook on a thread of its own that only records each key event and hands
// it to the user-interface thread: the decisions and the steps run there, never inside the hook,
// which the system removes when it answers slowly. The message carries the event in its
// parameters (Pack / Unpack) and is sent without waiting, like the poll's, so that it is also
// handled while a paste waits answering sent messages.
class KeyboardHook {
  public:
    KeyboardHook() = default;
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;
    ~KeyboardHook() { Stop(); }

    // Starts the thread and installs the hook; false when it cannot be installed (the keys are
    // then polled). The environment variable RINKABO_NO_KEYBOARD_HOOK=1 makes it fail, so that
    // the tests can reach the fallback.
    bool Start(HWND target, UINT message);
    void Stop();

    // The combinations whose trigger key the hook keeps from every other program (its press,
    // repeats and release), decided in the hook from the events it sees without asking the
    // user-interface thread; none unless set. Kept across Stop and Start.
    void KeepBack(const std::vector<rinkabo::ConsumedCombination>& combinations) {
        keepBack_.Publish(combinations);
    }

    static WPARAM Pack(std::uint8_t virtualKey, bool down, bool injected, bool own);
    static rinkabo::ReportedKey Unpack(WPARAM wParam);

  private:
    static DWORD WINAPI ThreadMain(LPVOID self);
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);

    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE installed_ = nullptr;
    bool hooked_ = false;
    rinkabo::KeyKeepBack keepBack_;  // fed on the hook's thread only
};
