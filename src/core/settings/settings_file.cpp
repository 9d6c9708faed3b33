#include "settings/settings_file.h"

namespace rinkabo {

std::u16string SettingsPath(const std::u16string& appFolder, char16_t separator) {
    std::u16string path = appFolder;
    if (path.empty() || path.back() != separator) path += separator;
    return path + kSettingsFileName;
}

void LoadSettings(Settings& settings, ProfileStore& store, const std::u16string& path) {
    for (int i = 0; i < kSettingCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        FieldAt(settings, i) =
            store.ReadIniInt(kSettingsSection, kSettingNames[index], kSettingDefaults[index], path);
    }
}

void SaveSettings(const Settings& settings, ProfileStore& store, const std::u16string& path) {
    for (int i = 0; i < kSettingCount; ++i) {
        store.WriteIniString(kSettingsSection, kSettingNames[static_cast<std::size_t>(i)],
                             DecimalText(FieldAt(settings, i)), path);
    }
}

std::u16string DecimalText(std::int32_t value) {
    // Widened first so that the most negative value has a magnitude.
    const bool negative = value < 0;
    std::int64_t magnitude = value;
    if (negative) magnitude = -magnitude;
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    return negative ? u"-" + digits : digits;
}

}  // namespace rinkabo
