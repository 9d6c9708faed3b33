/*
 * Reads an integer from, and writes a string to, an INI file. The ANSI private-profile calls are
 * used when every string converts exactly to the ANSI code page, and the wide calls otherwise.
 */
#include "win32_profile_store.h"

#include <windows.h>

#include "ansi_text.h"
#include "wide_text.h"

std::int32_t Win32ProfileStore::ReadIniInt(const std::u16string& section, const std::u16string& key,
                                           std::int32_t defaultValue, const std::u16string& path) {
    const auto ansiSection = ToAnsiExact(section);
    const auto ansiKey = ToAnsiExact(key);
    const auto ansiPath = ToAnsiExact(path);
    UINT value = 0;
    // A single inexact string sends all of them through the wide call, so section, key and path
    // are never split across two encodings.
    if (ansiSection && ansiKey && ansiPath) {
        value = GetPrivateProfileIntA(ansiSection->c_str(), ansiKey->c_str(), defaultValue,
                                      ansiPath->c_str());
    } else {
        // The same default is passed, so an absent key gives defaultValue either way.
        value = GetPrivateProfileIntW(Wide(section).c_str(), Wide(key).c_str(), defaultValue,
                                      Wide(path).c_str());
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t Win32ProfileStore::WriteIniString(const std::u16string& section,
                                               const std::u16string& key,
                                               const std::u16string& value,
                                               const std::u16string& path) {
    const auto ansiSection = ToAnsiExact(section);
    const auto ansiKey = ToAnsiExact(key);
    const auto ansiValue = ToAnsiExact(value);
    const auto ansiPath = ToAnsiExact(path);
    // The value counts too: text the ANSI code page cannot hold is written through the wide call.
    if (ansiSection && ansiKey && ansiValue && ansiPath) {
        return WritePrivateProfileStringA(ansiSection->c_str(), ansiKey->c_str(),
                                          ansiValue->c_str(), ansiPath->c_str());
    }
    // The call's BOOL comes back as is: nonzero on success, 0 on failure.
    return WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(value).c_str(),
                                      Wide(path).c_str());
}
