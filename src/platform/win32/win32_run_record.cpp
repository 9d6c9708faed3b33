/*
 * Reads, writes and deletes one string value under the current user's Run key, and names where it
 * lives. Each call opens the key with only the access it needs and closes it before returning.
 * Read gives nullopt for a missing key or value, a type other than REG_SZ or REG_EXPAND_SZ, or a
 * failed read.
 */
#include "win32_run_record.h"

#include <windows.h>

#include "wide_text.h"

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"Rinkabo";

}  // namespace

std::optional<std::u16string> Win32RunRecord::Read() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD bytes = 0;
    std::optional<std::u16string> value;
    if (RegQueryValueExW(key, kValueName, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The size query gives bytes; the extra unit leaves room for a null when the stored string
        // has none.
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        // Passes the whole buffer size, so a value that grew since the first query fails the
        // second read and gives nullopt.
        bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                             &bytes) == ERROR_SUCCESS) {
            // The stored string may or may not end in a null.
            text.resize(bytes / sizeof(wchar_t));
            while (!text.empty() && text.back() == L'\0') text.pop_back();
            // A REG_EXPAND_SZ value is returned with its variables unexpanded.
            value = Utf16(text);
        }
    }
    RegCloseKey(key);
    return value;
}

bool Win32RunRecord::Write(const std::u16string& text) {
    HKEY key = nullptr;
    // RegCreateKeyExW opens the key or creates it when absent, so Write also works where the Run
    // key does not exist yet.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring value = Wide(text);
    const LONG result =
        RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool Win32RunRecord::Remove() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    // A value already gone makes this fail, so Remove then reports false.
    const LONG result = RegDeleteValueW(key, kValueName);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

std::u16string Win32RunRecord::Where() const {
    // Spelled out by hand to match kRunKey and kValueName; any change must be made in both places.
    return u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Rinkabo";
}
