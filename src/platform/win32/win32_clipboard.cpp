#include "win32_clipboard.h"

#include "clipboard_data.h"
#include "history_exclusion.h"

bool Win32Clipboard::TryClear() {
    if (!OpenClipboard(owner_)) return false;
    EmptyClipboard();
    CloseClipboard();
    return true;
}

bool Win32Clipboard::TryWrite(const std::u16string& text) {
    // Copied before the clipboard is opened, so that it is held no longer than needed.
    HGLOBAL memory = CopyToGlobal(text.c_str(), (text.size() + 1) * sizeof(char16_t));
    if (memory == nullptr) return false;
    if (!OpenClipboard(owner_)) {
        GlobalFree(memory);
        return false;
    }
    // Emptying makes this program the owner, which SetClipboardData requires.
    EmptyClipboard();
    // A text the clipboard refused is not written: the caller keeps it and tries again.
    const bool written = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!written) {
        GlobalFree(memory);
    } else if (keepOutOfHistory_ != nullptr && *keepOutOfHistory_ != 0) {
        AddClipboardHistoryExclusion();
    }
    CloseClipboard();
    return written;
}
