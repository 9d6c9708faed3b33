#include "ansi_text.h"

#include <windows.h>

namespace {

std::string Convert(const std::u16string& text, DWORD flags, BOOL* usedDefault) {
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_ACP, flags, wide, length, nullptr, 0, nullptr, usedDefault);
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, flags, wide, length, bytes.data(), size, nullptr, usedDefault);
    return bytes;
}

}  // namespace

std::optional<std::string> ToAnsiExact(const std::u16string& text) {
    BOOL usedDefault = FALSE;
    std::string bytes = Convert(text, WC_NO_BEST_FIT_CHARS, &usedDefault);
    if (usedDefault || (bytes.empty() && !text.empty())) return std::nullopt;
    return bytes;
}
