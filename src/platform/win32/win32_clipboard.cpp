#include "win32_clipboard.h"

#include <cstring>

namespace {
constexpr int kOpenAttempts = 25;
constexpr DWORD kRetryDelayMs = 10;
}  // namespace

bool Win32Clipboard::Open() {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (OpenClipboard(owner_)) return true;
        Sleep(kRetryDelayMs);
    }
    return false;
}

void Win32Clipboard::Clear() {
    if (!Open()) return;
    EmptyClipboard();
    CloseClipboard();
}

void Win32Clipboard::SetText(const std::u16string& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return;
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return;
    }
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);

    if (!Open()) {
        GlobalFree(memory);
        return;
    }
    // Emptying makes this program the owner, which SetClipboardData requires.
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    CloseClipboard();
}
