#include "win32_clipboard.h"

#include <cstring>

#include "history_exclusion.h"

bool Win32Clipboard::TryClear() {
    if (!OpenClipboard(owner_)) return false;
    EmptyClipboard();
    CloseClipboard();
    return true;
}

bool Win32Clipboard::TryWrite(const std::u16string& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory != nullptr ? GlobalLock(memory) : nullptr;
    if (target == nullptr) {
        if (memory != nullptr) GlobalFree(memory);
        return false;
    }
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner_)) {
        GlobalFree(memory);
        return false;
    }
    // Emptying makes this program the owner, which SetClipboardData requires.
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    if (keepOutOfHistory_ != nullptr && *keepOutOfHistory_ != 0) AddClipboardHistoryExclusion();
    CloseClipboard();
    return true;
}
