#include "keyboard_hook.h"

#include <cstdlib>
#include <cstring>

#include "win32_key_input.h"
#include "win32_keyboard.h"

namespace {

// The one hook of the process; the hook procedure has no parameter to find it by.
std::atomic<KeyboardHook*> g_hook{nullptr};
std::atomic<HWND> g_target{nullptr};
std::atomic<UINT> g_message{0};

constexpr WPARAM kDownBit = 0x100;
constexpr WPARAM kInjectedBit = 0x200;
constexpr WPARAM kOwnBit = 0x400;

// A key kept back while Alt is held alone: the focused window sees a Ctrl tap in its place, so
// that Alt's release does not open its menu. The program's own keys, which the hook lets pass.
void TapCtrlForAlt() {
    INPUT inputs[2] = {VirtualKeyInput(VK_LCONTROL, false), VirtualKeyInput(VK_LCONTROL, true)};
    SendInput(2, inputs, sizeof(INPUT));
}

}  // namespace

WPARAM KeyboardHook::Pack(std::uint8_t virtualKey, bool down, bool injected, bool own) {
    return virtualKey | (down ? kDownBit : 0) | (injected ? kInjectedBit : 0) | (own ? kOwnBit : 0);
}

rinkabo::ReportedKey KeyboardHook::Unpack(WPARAM wParam) {
    return {static_cast<std::uint8_t>(wParam & 0xFF), (wParam & kDownBit) != 0,
            (wParam & kOwnBit) != 0};
}

LRESULT CALLBACK KeyboardHook::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    KeyboardHook* self = g_hook.load();
    if (code == HC_ACTION && self != nullptr) {
        const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const DWORD virtualKey = SidedVirtualKey(key);
        if (virtualKey > 0 && virtualKey < 256) {
            const bool down = (key.flags & LLKHF_UP) == 0;
            const bool own = key.dwExtraInfo == kOwnInput;
            const bool injected = (key.flags & LLKHF_INJECTED) != 0;
            // The program's own keys change nothing there: not sent, so that a long typing
            // costs the user-interface thread nothing and passes the hook at once.
            if (own) return CallNextHookEx(nullptr, code, wParam, lParam);
            const bool keep =
                self->keepBack_.KeepsBack({static_cast<std::uint8_t>(virtualKey), down, own});
            // Before the event goes to the program, so that the Ctrl tap comes ahead of a
            // paste's keys.
            if (keep && self->keepBack_.AltHeldAlone()) TapCtrlForAlt();
            // Sent also when kept, so that the combination fires as it would if the key went on.
            // The time rides along as the message's other parameter.
            SendNotifyMessageW(g_target.load(), g_message.load(),
                               Pack(static_cast<std::uint8_t>(virtualKey), down, injected, own),
                               static_cast<LPARAM>(key.time));
            if (keep) return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI KeyboardHook::ThreadMain(LPVOID parameter) {
    auto* self = static_cast<KeyboardHook*>(parameter);
    // A message queue before the hook, so that the quit message of Stop cannot be lost.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    const char* refuse = std::getenv("RINKABO_NO_KEYBOARD_HOOK");
    HHOOK hook = nullptr;
    // The modifiers may have moved while no hook saw them.
    SystemKeySampler system;
    self->keepBack_.Seed(system);
    if (refuse == nullptr || std::strcmp(refuse, "1") != 0) {
        hook = SetWindowsHookExW(WH_KEYBOARD_LL, HookProc, GetModuleHandleW(nullptr), 0);
    }
    self->hooked_ = hook != nullptr;
    SetEvent(self->installed_);
    if (hook == nullptr) return 0;
    // The hook is called through this thread's message loop: it only waits here.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

bool KeyboardHook::Start(HWND target, UINT message) {
    if (thread_ != nullptr) return hooked_;
    g_target = target;
    g_message = message;
    g_hook = this;
    installed_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, &threadId_);
    if (thread_ == nullptr) {
        CloseHandle(installed_);
        installed_ = nullptr;
        g_hook = nullptr;
        return false;
    }
    WaitForSingleObject(installed_, INFINITE);
    if (!hooked_) Stop();
    return hooked_;
}

void KeyboardHook::Stop() {
    if (thread_ == nullptr) return;
    g_hook = nullptr;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(installed_);
    thread_ = nullptr;
    installed_ = nullptr;
}
