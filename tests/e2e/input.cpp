/*
 * Sends synthetic input through SendInput one event at a time, with sleeps between the steps.
 * PressCombination wraps a key in its modifiers, and the mouse helpers move with SetCursorPos or
 * absolute moves. FocusWindow sets the foreground window, borrows the target thread's input state
 * to set the focus control, then waits and settles.
 */
#include "input.h"

#include "wait.h"

namespace e2e {
namespace {

// Down and up phases both last longer than Wine's 50 ms key state cache plus a poll period, so
// that a poller sees every press and every release, also of the same key pressed twice in a row.
constexpr DWORD kKeyHoldMs = 100;
// Pause between the modifiers going down and the main key; taken only when there are modifiers.
constexpr DWORD kModifierSettleMs = 60;
constexpr DWORD kFocusSettleMs = 200;

void SendKey(BYTE virtual_key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    // The scan code is derived from the virtual key, so a receiver that reads the scan code gets a
    // matching one.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    switch (virtual_key) {
        // The right-hand Ctrl and Alt: the system takes the side from this flag.
        case VK_RCONTROL:
        case VK_RMENU:
        // The navigation block's keys, flagged as extended so that they are not taken for their
        // numeric keypad twins.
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
            input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            break;
        default:
            break;
    }
    SendInput(1, &input, sizeof(input));
}

// The same Alt, Ctrl, Shift order serves for pressing and for releasing.
void ForEachModifier(unsigned mask, void (*action)(BYTE)) {
    if (mask & kAlt) action(VK_MENU);
    if (mask & kCtrl) action(VK_CONTROL);
    if (mask & kShift) action(VK_SHIFT);
}

// A relative mouse event with no movement, used only for its button flags.
void SendMouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

}  // namespace

void KeyDown(BYTE virtual_key) {
    SendKey(virtual_key, 0);
}

void KeyUp(BYTE virtual_key) {
    SendKey(virtual_key, KEYEVENTF_KEYUP);
}

void PressCombination(unsigned modifier_mask, BYTE virtual_key) {
    ForEachModifier(modifier_mask, KeyDown);
    if (modifier_mask != 0) Sleep(kModifierSettleMs);
    KeyDown(virtual_key);
    Sleep(kKeyHoldMs);
    KeyUp(virtual_key);
    Sleep(kKeyHoldMs);
    ForEachModifier(modifier_mask, KeyUp);
}

void TapKey(BYTE virtual_key) {
    PressCombination(0, virtual_key);
}

void MovePointer(POINT screen_point) {
    SetCursorPos(screen_point.x, screen_point.y);
}

void LeftClickAt(POINT screen_point) {
    MovePointer(screen_point);
    Sleep(30);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Sleep(30);
    SendMouse(MOUSEEVENTF_LEFTUP);
}

void DragPointer(POINT from, POINT to) {
    MovePointer(from);
    Sleep(30);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Sleep(50);
    // Each step is interpolated with integer division after the multiplication: from (100, 100) to
    // (200, 300), step 1 is (110, 120) and step 10 lands exactly on (200, 300).
    constexpr int kSteps = 10;
    for (int step = 1; step <= kSteps; ++step) {
        // An absolute move, as a real mouse reports it, so that the move reaches the window
        // that has the pointer captured.
        INPUT input{};
        input.type = INPUT_MOUSE;
        const LONG x = from.x + (to.x - from.x) * step / kSteps;
        const LONG y = from.y + (to.y - from.y) * step / kSteps;
        // Absolute coordinates run from 0 to 65535 across the screen; on a screen 1024 pixels
        // wide, x = 1023 gives 65535.
        input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof(input));
        Sleep(20);
    }
    Sleep(30);
    SendMouse(MOUSEEVENTF_LEFTUP);
}

bool FocusWindow(HWND window, HWND control) {
    SetForegroundWindow(window);
    const DWORD own_thread = GetCurrentThreadId();
    const DWORD target_thread = GetWindowThreadProcessId(window, nullptr);
    // Attaching the input states lets SetFocus from this thread act on a control of the target's
    // thread; they are detached right away. With no control, or a failed attach, only the
    // foreground change is requested.
    if (control != nullptr && AttachThreadInput(own_thread, target_thread, TRUE)) {
        SetFocus(control);
        AttachThreadInput(own_thread, target_thread, FALSE);
    }
    // Polls for up to 1 s; the settle pause follows whether or not the focus arrived.
    const bool focused = WaitUntil(
        [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            if (!GetGUIThreadInfo(target_thread, &info)) return false;
            return GetForegroundWindow() == window &&
                   (control == nullptr || info.hwndFocus == control);
        },
        1000);
    SettleAfterFocusChange();
    return focused;
}

void SettleAfterFocusChange() {
    Sleep(kFocusSettleMs);
}

void ParkPointer() {
    // 20 pixels in from the bottom-right corner of the primary screen.
    MovePointer(POINT{GetSystemMetrics(SM_CXSCREEN) - 20, GetSystemMetrics(SM_CYSCREEN) - 20});
}

POINT CenterOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // The centre of the whole window rectangle, frame included, in screen coordinates, halved with
    // integer division.
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace e2e
