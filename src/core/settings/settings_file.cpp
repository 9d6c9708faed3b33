/*
 * Connects Settings to a ProfileStore. Each field is read or written under its kSettingNames key
 * in one section, walked by FieldAt position, and values travel as decimal text.
 */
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
        // Every field is overwritten, so no value already in settings survives a load.
        FieldAt(settings, i) =
            store.ReadIniInt(kSettingsSection, kSettingNames[index], kSettingDefaults[index], path);
    }
}

bool SaveSettings(const Settings& settings, ProfileStore& store, const std::u16string& path) {
    bool allWritten = true;
    for (int i = 0; i < kSettingCount; ++i) {
        const std::int32_t written =
            store.WriteIniString(kSettingsSection, kSettingNames[static_cast<std::size_t>(i)],
                                 DecimalText(FieldAt(settings, i)), path);
        if (written == 0) allWritten = false;
    }
    return allWritten;
}

std::u16string SettingsNotSavedMessage(const std::u16string& path) {
    return u"設定を保存できませんでした。\n\n" + path +
           u"\n\n新しい設定は、Rinkabo を終了するまで有効です。";
}

std::u16string DecimalText(std::int32_t value) {
    // Widened first so that the most negative value has a magnitude.
    const bool negative = value < 0;
    std::int64_t magnitude = value;
    if (negative) magnitude = -magnitude;
    std::u16string digits;
    do {
        // Digits are prepended least significant first, so 120 builds 0, then 20, then 120. The
        // do-while makes 0 give "0".
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    return negative ? u"-" + digits : digits;
}

}  // namespace rinkabo
