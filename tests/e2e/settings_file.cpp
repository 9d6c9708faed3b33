/*
 * Writes rinkabo.ini's [Rinkabo] section from a Settings value, one line per key in the order of
 * kSettingKeys. ToKeyValues supplies each key's integer. Reading is a small INI parser of its own:
 * it splits lines on LF, trims them, skips comments, blank lines and other sections, and keeps
 * values as raw strings.
 */
#include "settings_file.h"

#include "check.h"

namespace e2e {
namespace {

std::string Trim(const std::string& text) {
    // CR is trimmed too, so CRLF lines work after splitting on LF.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

// This array fixes the order of the lines in the file; ToKeyValues must contain every name in it.
const std::array<const char*, 16> kSettingKeys = {
    "ModBackward", "ModCurrent",       "ModForward", "ModPaste",       "KeyBackward", "KeyCurrent",
    "KeyForward",  "KeyPaste",         "ListLoop",   "EscapeSequence", "PasteMode",   "PasteReturn",
    "TypeText",    "KeepOutOfHistory", "KeepList",   "ConsumeKeys"};

std::map<std::string, int> ToKeyValues(const Settings& settings) {
    return {{"ModBackward", settings.backward.modifiers},
            {"ModCurrent", settings.current.modifiers},
            {"ModForward", settings.forward.modifiers},
            {"ModPaste", settings.paste.modifiers},
            {"KeyBackward", settings.backward.key},
            {"KeyCurrent", settings.current.key},
            {"KeyForward", settings.forward.key},
            {"KeyPaste", settings.paste.key},
            {"ListLoop", settings.list_loop},
            {"EscapeSequence", settings.escape_sequence},
            {"PasteMode", settings.paste_mode},
            {"PasteReturn", settings.paste_return},
            {"TypeText", settings.type_text},
            {"KeepOutOfHistory", settings.keep_out_of_history},
            {"KeepList", settings.keep_list},
            {"ConsumeKeys", settings.consume_keys}};
}

void WriteSettingsFile(const std::wstring& path, const Settings& settings) {
    const std::map<std::string, int> values = ToKeyValues(settings);
    std::string text = "[Rinkabo]\r\n";
    for (const char* key : kSettingKeys) {
        // at() throws if a name is missing from the map; a line looks like "KeyPaste=120", with
        // CRLF endings.
        text += std::string(key) + "=" + std::to_string(values.at(key)) + "\r\n";
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Require(file != INVALID_HANDLE_VALUE, "cannot create " + Utf8(path));
    DWORD written = 0;
    // The whole text goes out in one WriteFile, and the byte count check below catches a short
    // write.
    const BOOL ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    Require(ok && written == text.size(), "cannot write " + Utf8(path));
}

std::optional<std::map<std::string, std::string>> ReadSettingsFile(const std::wstring& path) {
    // Sharing read and write lets the file open even while another handle has it open.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    // The loop ends on a read error or at end of file, when read is 0.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        content.append(buffer, read);
    }
    CloseHandle(file);

    std::map<std::string, std::string> values;
    bool in_section = false;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        const std::string line = Trim(content.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[') {
            // Any header switches the section; only an exact "[Rinkabo]" after trimming turns
            // reading on, so "[rinkabo]" does not.
            in_section = line == "[Rinkabo]";
            continue;
        }
        const size_t equals = line.find('=');
        if (!in_section || equals == std::string::npos) continue;
        // emplace keeps the first of duplicate keys, and " KeyPaste = 120 " yields the key
        // "KeyPaste" with the value "120".
        values.emplace(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    return values;
}

bool FileExists(const std::wstring& path) {
    // This is also true for a directory.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace e2e
