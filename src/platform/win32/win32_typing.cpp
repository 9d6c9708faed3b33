#include "win32_typing.h"

#include <vector>

#include "win32_key_input.h"

namespace {

// The sided modifiers' state, as the hook last saw the user's keys: one process-wide hook.
std::array<bool, 256> g_held{};
// Held keys whose press the hook kept from the system and nobody has pressed since.
std::array<bool, 256> g_keptBack{};
constexpr std::array<BYTE, 6> kSidedModifiers = {VK_LSHIFT,   VK_RSHIFT, VK_LCONTROL,
                                                 VK_RCONTROL, VK_LMENU,  VK_RMENU};

bool IsSidedModifier(DWORD virtualKey) {
    return virtualKey >= VK_LSHIFT && virtualKey <= VK_RMENU;
}

void AddUnit(std::vector<INPUT>& inputs, wchar_t unit) {
    inputs.push_back(UnicodeUnitInput(unit, false));
    inputs.push_back(UnicodeUnitInput(unit, true));
}

}  // namespace

void Win32TypingInjector::Send(const rinkabo::KeyEvent& event) {
    if (event.character == 0) {
        AppendVirtualKey(pending_, event.key, event.release);
        return;
    }
    // A pair's two units go in the same call as everything else of the piece, so that no other
    // input comes between them.
    const char32_t c = event.character;
    if (c >= 0x10000) {
        AddUnit(pending_, static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
        AddUnit(pending_, static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        AddUnit(pending_, static_cast<wchar_t>(c));
    }
}

void Win32TypingInjector::Flush() {
    if (pending_.empty()) return;
    SendInput(static_cast<UINT>(pending_.size()), pending_.data(), sizeof(INPUT));
    pending_.clear();
}

void HeldModifierWatch::Start() {
    if (hook_ != nullptr) return;
    for (BYTE key : kSidedModifiers) g_held[key] = GetAsyncKeyState(key) < 0;
    hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, HookProc, GetModuleHandleW(nullptr), 0);
}

void HeldModifierWatch::Stop() {
    if (hook_ == nullptr) return;
    UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    // A key pressed at the end of a typing, kept back and not given back by it: down now, as
    // the user holds it, or the combination it belongs to would never be seen.
    std::vector<INPUT> inputs;
    for (BYTE key : kSidedModifiers) {
        if (g_held[key] && g_keptBack[key]) AppendVirtualKey(inputs, key, false);
        g_keptBack[key] = false;
    }
    if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool HeldModifierWatch::Holds(BYTE virtualKey) const {
    switch (virtualKey) {
        case VK_SHIFT:
            return g_held[VK_LSHIFT] || g_held[VK_RSHIFT];
        case VK_CONTROL:
            return g_held[VK_LCONTROL] || g_held[VK_RCONTROL];
        case VK_MENU:
            return g_held[VK_LMENU] || g_held[VK_RMENU];
        default:
            return IsSidedModifier(virtualKey) && g_held[virtualKey];
    }
}

LRESULT CALLBACK HeldModifierWatch::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (key->dwExtraInfo == kOwnInput) {
            // The typing gave the key back.
            if (IsSidedModifier(key->vkCode) && (key->flags & LLKHF_UP) == 0) {
                g_keptBack[key->vkCode] = false;
            }
        } else {
            const DWORD vk = SidedVirtualKey(*key);
            if (IsSidedModifier(vk)) {
                const bool down = (key->flags & LLKHF_UP) == 0;
                g_held[vk] = down;
                g_keptBack[vk] = down;
                // Kept from the system (a press, or the key repeating): a release passes, so
                // that a key the typing gave back goes up with the user's.
                if (down) return 1;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
