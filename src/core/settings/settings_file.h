#pragma once

#include <string>

#include "settings/profile_store.h"
#include "settings/settings.h"

namespace rinkabo {

inline constexpr char16_t kSettingsSection[] = u"Rinkabo";
inline constexpr char16_t kSettingsFileName[] = u"rinkabo.ini";

// The settings file beside the executable: `appFolder`, one separator unless it already
// ends in one, then the file name.
std::u16string SettingsPath(const std::u16string& appFolder, char16_t separator = u'\\');

// Reads every key in file order; each missing key falls back to its own default.
void LoadSettings(Settings& settings, ProfileStore& store, const std::u16string& path);

// Writes all twelve keys in file order as plain decimal text, changed or not. A failed
// write does not stop the others; the result is true only when every write succeeded.
bool SaveSettings(const Settings& settings, ProfileStore& store, const std::u16string& path);

// What the user is told when the settings could not be written to `path`: the new settings
// stay in force until the program ends.
std::u16string SettingsNotSavedMessage(const std::u16string& path);

// Plain decimal text: a minus sign for negatives, no leading zeros, no plus sign.
std::u16string DecimalText(std::int32_t value);

}  // namespace rinkabo
