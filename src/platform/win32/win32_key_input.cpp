/*
 * Turns the program's key presses and releases into SendInput keyboard events, and reads the side
 * of a modifier from a low-level hook's report. VirtualKeyInput takes the scan code and extended
 * flag from ScanCodeOf and builds the event through KeyboardInput, which stamps kOwnInput on every
 * event. UnicodeUnitInput builds a KEYEVENTF_UNICODE event instead. AppendVirtualKey follows any
 * Alt press with a kMenuMaskKey press and release. SidedVirtualKey maps a hook's generic modifier
 * back to a side, using the same scan codes and flag that ScanCodeOf gives out.
 */
#include "win32_key_input.h"

namespace {

// The hardware scan code an event carries, with whether the event needs KEYEVENTF_EXTENDEDKEY.
struct ScanCode {
    WORD code;
    bool extended;
};

// Generic and left modifiers share the left key's code. Right Ctrl and right Alt reuse the left
// code plus the extended flag, while right Shift has its own code. Any other key takes the
// system's mapping, which never sets the extended flag, so the navigation keys must be listed.
ScanCode ScanCodeOf(BYTE virtualKey) {
    switch (virtualKey) {
        case VK_SHIFT:
        case VK_LSHIFT:
            return {0x2A, false};
        case VK_RSHIFT:
            return {0x36, false};
        case VK_CONTROL:
        case VK_LCONTROL:
            return {0x1D, false};
        case VK_RCONTROL:
            return {0x1D, true};
        case VK_MENU:
        case VK_LMENU:
            return {0x38, false};
        case VK_RMENU:
            return {0x38, true};
        // The navigation block beside the main keys: extended, unlike the keypad's twins.
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return {static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)), true};
        default:
            // MapVirtualKeyW gives 0 for a key without a scan code, so such an event goes out with
            // scan 0.
            return {static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)), false};
    }
}

INPUT KeyboardInput(WORD virtualKey, WORD scan, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    input.ki.dwExtraInfo = kOwnInput;
    return input;
}

}  // namespace

INPUT VirtualKeyInput(BYTE virtualKey, bool release) {
    const ScanCode scan = ScanCodeOf(virtualKey);
    DWORD flags = release ? KEYEVENTF_KEYUP : 0;
    if (scan.extended) flags |= KEYEVENTF_EXTENDEDKEY;
    return KeyboardInput(virtualKey, scan.code, flags);
}

INPUT UnicodeUnitInput(wchar_t unit, bool release) {
    // With KEYEVENTF_UNICODE the virtual key must be 0 and the UTF-16 unit rides in the scan
    // field.
    return KeyboardInput(0, static_cast<WORD>(unit),
                         KEYEVENTF_UNICODE | (release ? KEYEVENTF_KEYUP : 0));
}

// For Shift the extended flag does not tell the sides apart, so the scan code decides: any code
// other than 0x36 counts as the left key.
DWORD SidedVirtualKey(const KBDLLHOOKSTRUCT& key) {
    const bool extended = (key.flags & LLKHF_EXTENDED) != 0;
    switch (key.vkCode) {
        case VK_SHIFT:
            return key.scanCode == 0x36 ? VK_RSHIFT : VK_LSHIFT;
        case VK_CONTROL:
            return extended ? VK_RCONTROL : VK_LCONTROL;
        case VK_MENU:
            return extended ? VK_RMENU : VK_LMENU;
        default:
            return key.vkCode;
    }
}

void AppendVirtualKey(std::vector<INPUT>& inputs, BYTE virtualKey, bool release) {
    inputs.push_back(VirtualKeyInput(virtualKey, release));
    const bool alt = virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU;
    if (alt && !release) {
        inputs.push_back(VirtualKeyInput(kMenuMaskKey, false));
        inputs.push_back(VirtualKeyInput(kMenuMaskKey, true));
    }
}
