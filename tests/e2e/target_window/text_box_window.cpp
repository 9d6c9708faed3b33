/*
 * Registers a frame class and shows a 480 by 320 window holding one multi-line edit control.
 * FrameProc keeps the edit filling the client area, passes the focus to it, and ends the message
 * loop when the frame is destroyed.
 */
#include "text_box_window.h"

namespace {

// The text box is the frame's only child.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: {
            HWND edit = GetWindow(window, GW_CHILD);
            // lParam carries the new client width and height in its low and high words.
            if (edit != nullptr) MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        }
        case WM_SETFOCUS:
            // Focusing the frame lands keystrokes in the edit control.
            SetFocus(GetWindow(window, GW_CHILD));
            return 0;
        case WM_DESTROY:
            // Destroying the frame ends GetMessage's loop, so the process exits.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

HWND ShowTextBoxWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title, int x,
                       int y, int editId, DWORD editStyle) {
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof frameClass;
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszClassName = className;
    RegisterClassExW(&frameClass);
    HWND frame = CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, x, y, 480, 320, nullptr,
                                 nullptr, instance, nullptr);
    if (frame == nullptr) return nullptr;
    // The control ID is passed as the HMENU, which is how GetDlgItem later finds the edit;
    // editStyle adds to the base styles.
    CreateWindowExW(
        0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | editStyle, 0, 0,
        480, 320, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(editId)), instance, nullptr);
    // The frame is shown explicitly because WS_VISIBLE is not in its style.
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    return frame;
}
