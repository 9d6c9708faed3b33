// rinkabo_refpoll.exe: the yardstick for rinkabo.exe's idle CPU and key latency. The plain way
// to watch global keys: a 10 ms multimedia timer whose callback sends a hidden window a message;
// the window reads all 256 keys and, when a configured key goes down while exactly the
// configured modifiers are held, puts a new text on the clipboard.
//
//   rinkabo_refpoll.exe <modifiers>:<key> ...   modifiers as in rinkabo.ini: Alt 1, Ctrl 2,
//                                               Shift 4; key: a virtual-key code
// Runs until it is ended.
#include <windows.h>
// After windows.h, which they need.
#include <mmsystem.h>
#include <shellapi.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kClassName[] = L"RinkaboReferencePoller";
constexpr UINT kPollMessage = WM_APP + 1;
constexpr UINT kPeriodMs = 10;

struct Combination {
    int modifiers;
    int key;
};

std::vector<Combination> g_combinations;
std::array<SHORT, 256> g_previous{};
HWND g_window = nullptr;
unsigned g_copies = 0;

bool IsDown(const std::array<SHORT, 256>& keys, int code) {
    return (keys[static_cast<size_t>(code)] & 0x8000) != 0;
}

int HeldModifiers(const std::array<SHORT, 256>& keys) {
    return (IsDown(keys, VK_MENU) ? 1 : 0) + (IsDown(keys, VK_CONTROL) ? 2 : 0) +
           (IsDown(keys, VK_SHIFT) ? 4 : 0);
}

void CopyText(const std::wstring& text) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return;
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(g_window)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    CloseClipboard();
}

void Poll() {
    std::array<SHORT, 256> keys{};
    for (int code = 0; code < 256; ++code) keys[static_cast<size_t>(code)] = GetAsyncKeyState(code);
    const int held = HeldModifiers(keys);
    for (const Combination& combination : g_combinations) {
        if (IsDown(keys, combination.key) && !IsDown(g_previous, combination.key) &&
            held == combination.modifiers) {
            CopyText(L"reference " + std::to_wstring(++g_copies));
        }
    }
    g_previous = keys;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kPollMessage) {
        Poll();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void CALLBACK OnTimer(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    SendMessageW(g_window, kPollMessage, 0, 0);
}

bool ParseCombinations() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        Combination combination{};
        if (swscanf(arguments[i], L"%d:%d", &combination.modifiers, &combination.key) != 2 ||
            combination.key <= 0 || combination.key > 255) {
            LocalFree(arguments);
            return false;
        }
        g_combinations.push_back(combination);
    }
    LocalFree(arguments);
    return !g_combinations.empty();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (!ParseCombinations()) return 2;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = instance;
    window_class.lpszClassName = kClassName;
    RegisterClassW(&window_class);
    // A hidden top-level window, as a tray program has: under Wine its thread then talks to the
    // X server, and every GetAsyncKeyState first looks for X events. A message-only window
    // would make the poller several times cheaper than any real program.
    g_window = CreateWindowExW(0, kClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                               instance, nullptr);
    if (g_window == nullptr) return 1;

    timeBeginPeriod(kPeriodMs);
    const MMRESULT timer = timeSetEvent(kPeriodMs, 5, OnTimer, 0, TIME_PERIODIC);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    timeKillEvent(timer);
    timeEndPeriod(kPeriodMs);
    return 0;
}
