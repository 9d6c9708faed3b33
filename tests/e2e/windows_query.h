// Finding windows of other processes and reading or driving their standard controls through
// messages, which Wine marshals between processes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

std::wstring ClassOf(HWND window);
DWORD ProcessOf(HWND window);

// Top-level windows of process `pid` (any process when 0) whose class is `class_name`
// (any when null) and whose caption is `caption` (any when null).
std::vector<HWND> TopLevelWindows(DWORD pid, const wchar_t* class_name, const wchar_t* caption,
                                  bool visible_only);
HWND FindTopLevel(DWORD pid, const wchar_t* class_name, const wchar_t* caption, bool visible_only);
// Waits up to `timeout_ms` for such a window; null when none appeared.
HWND WaitForTopLevel(DWORD pid, const wchar_t* class_name, const wchar_t* caption,
                     bool visible_only, DWORD timeout_ms);
std::vector<HWND> ChildWindows(HWND parent, const wchar_t* class_name);

// WM_GETTEXT, which works on controls of other processes where GetWindowText does not.
std::wstring TextOf(HWND window);
void SetTextOf(HWND window, const std::wstring& text);

int ListCount(HWND list_box);
int ListSelection(HWND list_box);
std::wstring ListItem(HWND list_box, int index);
std::vector<std::wstring> ListItems(HWND list_box);

bool IsChecked(HWND button);
// BM_CLICK sent and answered: for buttons whose handler returns at once.
void ClickButton(HWND button);
// BM_CLICK posted: for buttons whose handler opens a modal window and so does not return.
void PostClickButton(HWND button);

// True when the thread that owns `window` answers a sent message within `timeout_ms`.
bool Answers(HWND window, DWORD timeout_ms);

// The window that has the keyboard focus in the thread that owns `window`.
HWND FocusOfThreadOf(HWND window);

// A control's place in the client area of its window.
struct Box {
    LONG left, top, width, height;
};
Box PlaceOf(HWND control);
// "left,top widthxheight", for messages.
std::string Describe(const Box& box);

}  // namespace e2e
