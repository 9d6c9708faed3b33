/*
 * Finds windows of other processes and reads or drives their controls. Top-level searches go
 * through EnumWindows, with a TopLevelSearch as context that filters each window and collects the
 * matches; FindTopLevel takes the first match, and WaitForTopLevel polls it. Control reads and
 * clicks go through Send, which fails the test when the owning thread does not answer within 3 s.
 * Answers, in contrast, reports a timeout as false instead of failing.
 */
#include "windows_query.h"

#include "check.h"
#include "wait.h"

namespace e2e {
namespace {

constexpr UINT kMessageTimeoutMs = 3000;

// The filters of one EnumWindows pass, with the windows that passed all of them.
struct TopLevelSearch {
    DWORD pid;
    const wchar_t* class_name;
    const wchar_t* caption;
    bool visible_only;
    std::vector<HWND> found;
};

// Always returns TRUE, so enumeration goes through every top-level window. The cheap visibility
// and process checks run before the class and caption reads.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TopLevelSearch*>(context);
    if (search->visible_only && !IsWindowVisible(window)) return TRUE;
    if (search->pid != 0 && ProcessOf(window) != search->pid) return TRUE;
    if (search->class_name != nullptr && ClassOf(window) != search->class_name) return TRUE;
    if (search->caption != nullptr) {
        // Top-level captions are held by the server; GetWindowText reads them without a message.
        wchar_t caption[256] = {};
        // Captions longer than 255 characters are cut, so they never equal a longer `caption`.
        GetWindowTextW(window, caption, 256);
        if (std::wstring(caption) != search->caption) return TRUE;
    }
    search->found.push_back(window);
    return TRUE;
}

LRESULT Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG gives up early on a thread the system already sees as hung; otherwise the
    // wait is up to 3 s.
    if (!SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                             &result)) {
        // The message names the window handle and the message as decimal numbers.
        Fail("window " + std::to_string(reinterpret_cast<UINT_PTR>(window)) +
             " did not answer message " + std::to_string(message));
    }
    return static_cast<LRESULT>(result);
}

}  // namespace

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

std::vector<HWND> TopLevelWindows(DWORD pid, const wchar_t* class_name, const wchar_t* caption,
                                  bool visible_only) {
    TopLevelSearch search{pid, class_name, caption, visible_only, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindTopLevel(DWORD pid, const wchar_t* class_name, const wchar_t* caption, bool visible_only) {
    const std::vector<HWND> found = TopLevelWindows(pid, class_name, caption, visible_only);
    // The first match in EnumWindows order, or null when there is none.
    return found.empty() ? nullptr : found.front();
}

HWND WaitForTopLevel(DWORD pid, const wchar_t* class_name, const wchar_t* caption,
                     bool visible_only, DWORD timeout_ms) {
    HWND window = nullptr;
    WaitUntil(
        [&] {
            window = FindTopLevel(pid, class_name, caption, visible_only);
            return window != nullptr;
        },
        timeout_ms);
    return window;
}

std::vector<HWND> ChildWindows(HWND parent, const wchar_t* class_name) {
    std::vector<HWND> children;
    for (HWND child = FindWindowExW(parent, nullptr, class_name, nullptr); child != nullptr;
         child = FindWindowExW(parent, child, class_name, nullptr)) {
        children.push_back(child);
    }
    return children;
}

std::wstring TextOf(HWND window) {
    const auto length = Send(window, WM_GETTEXTLENGTH, 0, 0);
    // One extra unit leaves room for the terminator: length 5 gives a buffer of 6, WM_GETTEXT
    // copies 5 and the string is cut back to 5.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied =
        Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // Cutting to the copied count also covers text that got shorter between the two messages.
    text.resize(static_cast<size_t>(copied));
    return text;
}

void SetTextOf(HWND window, const std::wstring& text) {
    Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int ListCount(HWND list_box) {
    return static_cast<int>(Send(list_box, LB_GETCOUNT, 0, 0));
}

int ListSelection(HWND list_box) {
    // A list box with no selection gives LB_ERR (-1) here, and that value is returned as it is.
    return static_cast<int>(Send(list_box, LB_GETCURSEL, 0, 0));
}

std::wstring ListItem(HWND list_box, int index) {
    const auto item = static_cast<WPARAM>(index);
    const auto length = Send(list_box, LB_GETTEXTLEN, item, 0);
    // LB_ERR here means the index is out of range.
    if (length == LB_ERR) Fail("list box has no item " + std::to_string(index));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied = Send(list_box, LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::vector<std::wstring> ListItems(HWND list_box) {
    std::vector<std::wstring> items;
    const int count = ListCount(list_box);
    for (int i = 0; i < count; ++i) items.push_back(ListItem(list_box, i));
    return items;
}

bool IsChecked(HWND button) {
    // An indeterminate three-state button counts as not checked.
    return Send(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ClickButton(HWND button) {
    Send(button, BM_CLICK, 0, 0);
}

void PostClickButton(HWND button) {
    Require(PostMessageW(button, BM_CLICK, 0, 0) != FALSE, "cannot post a click to a button");
}

HWND FocusOfThreadOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // Null also when the thread has no focus window.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

bool Answers(HWND window, DWORD timeout_ms) {
    DWORD_PTR result = 0;
    // Unlike Send, a timeout is reported as false and does not fail the test.
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeout_ms, &result) != 0;
}

Box PlaceOf(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // The RECT is passed as its two corner POINTs, mapped from screen coordinates to the parent's
    // client coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::string Describe(const Box& box) {
    // {10, 20, 100, 30} gives "10,20 100x30".
    return std::to_string(box.left) + "," + std::to_string(box.top) + " " +
           std::to_string(box.width) + "x" + std::to_string(box.height);
}

}  // namespace e2e
