// rinkabo.ini as the scenarios write it before a start and read it after the key settings
// dialog saved it. Written and parsed here byte by byte, independently of the profile API
// that the program itself uses.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <optional>
#include <string>

namespace e2e {

struct KeyCombination {
    int modifiers = 0;  // Alt 1, Ctrl 2, Shift 4
    int key = 0;        // virtual-key code
};

// The program's settings, with its defaults.
struct Settings {
    KeyCombination backward;
    KeyCombination current;
    KeyCombination forward;
    KeyCombination paste;
    int list_loop = 0;
    int escape_sequence = 1;
    int paste_mode = 0;  // 0 Ctrl+V, 1 Shift+Insert, -1 none
    int paste_return = 0;
    int type_text = 0;
    int keep_out_of_history = 1;
    int keep_list = 0;
    int consume_keys = 1;
};

// The key names in the file, in the order the program's record lists them.
extern const std::array<const char*, 16> kSettingKeys;
std::map<std::string, int> ToKeyValues(const Settings& settings);

void WriteSettingsFile(const std::wstring& path, const Settings& settings);
// The [Rinkabo] section's keys and raw values; nothing when the file does not exist.
std::optional<std::map<std::string, std::string>> ReadSettingsFile(const std::wstring& path);
bool FileExists(const std::wstring& path);

}  // namespace e2e
