#include "win32_paste_offer.h"

#include "clipboard_data.h"
#include "history_exclusion.h"

namespace {

void SetText(const std::u16string& text) {
    PutClipboardData(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

rinkabo::ProcessId ProcessOf(HWND window) {
    DWORD process = 0;
    if (window != nullptr) GetWindowThreadProcessId(window, &process);
    return process;
}

}  // namespace

bool Win32PasteOffer::TryOffer() {
    if (!OpenClipboard(owner_)) return false;
    // Something another program put there since this program's last write stays: the paste
    // pastes that, as it always did.
    const bool ours = GetClipboardOwner() == owner_;
    if (ours) {
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, nullptr);
        // Keeps the system's clipboard history from reading the offer at once, which would
        // hide the target's read, and from listing the entry a second time.
        if (keepOutOfHistory_ != nullptr && *keepOutOfHistory_ != 0) {
            AddClipboardHistoryExclusion();
        } else {
            AddMonitorExclusion();
        }
    }
    CloseClipboard();
    return ours;
}

rinkabo::ProcessId Win32PasteOffer::FocusedProcess() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND focus = nullptr;
    if (GetGUIThreadInfo(0, &info))
        focus = info.hwndFocus != nullptr ? info.hwndFocus : info.hwndActive;
    if (focus == nullptr) focus = GetForegroundWindow();
    return ProcessOf(focus);
}

rinkabo::ProcessId Win32PasteOffer::OwnProcess() {
    return GetCurrentProcessId();
}

std::int64_t Win32PasteOffer::NowMs() {
    return static_cast<std::int64_t>(GetTickCount64());
}

void Win32PasteOffer::WaitForSentMessages(int milliseconds) {
    // Only sent messages are answered, as in the paste's pause: the reader's request is one;
    // posted messages, and with them user input and timers, wait until the poll is over.
    // MWMO_INPUTAVAILABLE returns at once for sent messages already waiting.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_SENDMESSAGE,
                                MWMO_INPUTAVAILABLE);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

rinkabo::ProcessId Win32PasteOffer::ReaderProcess() {
    return ProcessOf(GetOpenClipboardWindow());
}

void Win32PasteOffer::Render(const std::u16string* text) {
    if (text != nullptr) SetText(*text);
}

void Win32PasteOffer::RenderForExit(const std::optional<std::u16string>& text) {
    if (!text || !OpenClipboard(owner_)) return;
    if (GetClipboardOwner() == owner_) SetText(*text);
    CloseClipboard();
}
