/*
 * Test helpers that find tray icons and popup menus in other processes and drive them. Icons are
 * collected from the stand-alone tray's children and from top-level icon windows, and new ones are
 * found by comparing against an earlier list. Tips are checked by hovering the real pointer and
 * polling the visible tooltip windows. Clicks and menu keys are posted, so the driver never blocks
 * on the owner. Menu texts are read by a hook DLL loaded into the menu's thread, which writes them
 * into a named shared mapping that this side reads back.
 */
#include "tray.h"

#include <algorithm>

#include "check.h"
#include "input.h"
#include "menu_text_channel.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

constexpr wchar_t kTrayClass[] = L"__winex11_standalone_tray";
constexpr wchar_t kIconClass[] = L"__winex11_tray_icon";
constexpr wchar_t kTooltipClass[] = L"tooltips_class32";
// The tooltip shows about 0.6 s after the pointer stops on the icon and hides again after 5 s.
constexpr DWORD kRehoverAfterMs = 1500;
constexpr DWORD kTipTimeoutMs = 5000;

std::vector<HWND> VisibleTooltips() {
    return TopLevelWindows(0, kTooltipClass, nullptr, true);
}

// The pointer is parked first, so arriving at the centre counts as a new move onto the icon even
// when the pointer was already there.
void HoverOver(HWND icon) {
    ParkPointer();
    Sleep(20);
    MovePointer(CenterOf(icon));
}

void PostMouse(HWND icon, UINT message) {
    RECT client{};
    GetClientRect(icon, &client);
    // The point is in client coordinates: a 24 x 24 client area gives (12, 12).
    const LPARAM where = MAKELPARAM(client.right / 2, client.bottom / 2);
    Require(PostMessageW(icon, message, 0, where) != FALSE, "cannot post to the tray icon");
}

}  // namespace

std::vector<HWND> TrayIcons() {
    std::vector<HWND> icons;
    // The tray windows are listed without the visible-only filter, so hidden trays count too;
    // their child icons come first in the result.
    for (HWND tray : TopLevelWindows(0, kTrayClass, nullptr, false)) {
        for (HWND icon : ChildWindows(tray, kIconClass)) icons.push_back(icon);
    }
    // Icons docked into an X system tray are top-level windows instead.
    for (HWND icon : TopLevelWindows(0, kIconClass, nullptr, false)) icons.push_back(icon);
    return icons;
}

HWND WaitForNewTrayIcon(const std::vector<HWND>& before, DWORD timeout_ms) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND icon : TrayIcons()) {
                // Returns the first icon that is not in `before`; `found` stays null when the wait
                // times out.
                if (std::find(before.begin(), before.end(), icon) == before.end()) {
                    found = icon;
                    return true;
                }
            }
            return false;
        },
        timeout_ms);
    return found;
}

bool TrayIconPresent(HWND icon) {
    const std::vector<HWND> icons = TrayIcons();
    return std::find(icons.begin(), icons.end(), icon) != icons.end();
}

void KeepTrayInView(HWND icon) {
    HWND tray = GetAncestor(icon, GA_ROOT);
    // Nothing moves for a docked icon, which is its own root, or for a root of any other class.
    if (tray == icon || ClassOf(tray) != kTrayClass) return;
    RECT rect{};
    GetWindowRect(tray, &rect);
    const int bottom = GetSystemMetrics(SM_CYSCREEN);
    // With a 24-pixel tray on a 768-pixel screen, the tray goes to top 744, so its bottom meets
    // the screen's.
    if (rect.left == 0 && rect.bottom == bottom) return;
    SetWindowPos(tray, HWND_TOPMOST, 0, bottom - (rect.bottom - rect.top), 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
}

void WaitForTrayTip(HWND icon, const std::wstring& expected, const std::string& what) {
    std::wstring last;
    bool seen_any = false;
    KeepTrayInView(icon);
    HoverOver(icon);
    ULONGLONG hovered_at = GetTickCount64();
    const bool matched = WaitUntil(
        [&] {
            for (HWND tooltip : VisibleTooltips()) {
                // `last` keeps the text of the most recently read tooltip, so a failure can report
                // it.
                last = TextOf(tooltip);
                seen_any = true;
                if (last == expected) return true;
            }
            // The pointer is hovered again every 1.5 s while the 5 s wait runs, which shows the
            // tip again if it hid without matching.
            if (GetTickCount64() - hovered_at > kRehoverAfterMs) {
                HoverOver(icon);
                hovered_at = GetTickCount64();
            }
            return false;
        },
        kTipTimeoutMs, 20);
    // The pointer leaves the icon whether or not the tip matched.
    ParkPointer();
    if (matched) return;
    if (!seen_any) Fail(what + ": no tip appeared over the tray icon");
    // Reached only when tips appeared but none matched; the check reports the last text against
    // the expected one.
    RequireText(last, expected, what);
}

void ClickTrayIcon(HWND icon, bool right_button) {
    PostMouse(icon, right_button ? WM_RBUTTONDOWN : WM_LBUTTONDOWN);
    PostMouse(icon, right_button ? WM_RBUTTONUP : WM_LBUTTONUP);
}

HWND WaitForPopupMenu(DWORD pid, DWORD timeout_ms) {
    return WaitForTopLevel(pid, L"#32768", nullptr, true, timeout_ms);
}

std::vector<std::wstring> PopupMenuItems(HWND menu) {
    // Loaded once per process. If the driver's path has no separator, find_last_of gives npos,
    // npos + 1 wraps to 0, and only the DLL's bare name is used.
    static HMODULE hook_dll = [] {
        wchar_t driver[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, driver, MAX_PATH);
        std::wstring path = driver;
        path = path.substr(0, path.find_last_of(L"\\/") + 1) + kMenuHookDll;
        return LoadLibraryW(path.c_str());
    }();
    Require(hook_dll != nullptr, "cannot load rinkabo_e2e_menu_hook.dll beside the driver");
    const auto hook_proc = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(hook_dll, kMenuHookProc)));
    Require(hook_proc != nullptr, "rinkabo_e2e_menu_hook.dll has no MenuTextHook");

    HANDLE shared = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       kMenuTextUnits * sizeof(wchar_t), kMenuTextMapping);
    Require(shared != nullptr, "cannot make the shared memory for the menu texts");
    auto* view = static_cast<wchar_t*>(MapViewOfFile(shared, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    // The mapping's handle is closed before the check, so it is not left open when the check
    // fails.
    if (view == nullptr) CloseHandle(shared);
    Require(view != nullptr, "cannot map the shared memory for the menu texts");
    // An empty string stays in place if the hook writes nothing.
    view[0] = L'\0';

    const DWORD thread = GetWindowThreadProcessId(menu, nullptr);
    // The hook is set on the menu's own thread, so the registered request sent below reaches the
    // hook proc there, with the menu handle from MN_GETHMENU as wparam.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, hook_proc, hook_dll, thread);
    bool answered = false;
    if (hook != nullptr) {
        const auto handle = static_cast<WPARAM>(SendMessageW(menu, MN_GETHMENU, 0, 0));
        DWORD_PTR ignored = 0;
        answered = SendMessageTimeoutW(menu, RegisterWindowMessageW(kMenuTextRequest), handle, 0,
                                       SMTO_ABORTIFHUNG, 2000, &ignored) != 0;
        UnhookWindowsHookEx(hook);
    }
    // The texts are copied before unmapping. The checks come after every handle is released.
    const std::wstring texts = view;
    UnmapViewOfFile(view);
    CloseHandle(shared);
    Require(hook != nullptr, "cannot hook the thread of the popup menu");
    Require(answered, "the popup menu did not answer the request for its texts");

    std::vector<std::wstring> items;
    size_t start = 0;
    // Each item must end with '\n'; any text after the last newline is not added.
    for (size_t end; (end = texts.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
        items.push_back(texts.substr(start, end - start));
    }
    return items;
}

void ChooseMenuItem(HWND menu, int index) {
    // Posts index + 1 Down keys: index 2 posts three before Enter.
    for (int i = 0; i <= index; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace e2e
