#pragma once

#include <string>

// The core's UTF-16 strings and the wide API's strings hold the same code units.
inline std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}
inline std::wstring Wide(const char16_t* text) {
    return Wide(std::u16string(text));
}
inline std::u16string Utf16(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}
