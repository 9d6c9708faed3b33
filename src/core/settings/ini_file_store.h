#pragma once

#include "settings/profile_store.h"

namespace rinkabo {

// ProfileStore over real files, for platforms without private-profile calls. Paths are
// UTF-16 and opened as UTF-8. A write goes to a temporary file beside the target that then
// replaces it, so a failed write leaves the file as it was; the file keeps its permissions.
// A write fails (0) when the folder does not exist or may not be written to, when the file is
// read-only, and when the file cannot be read in full: one that is unreadable, not a regular
// file, or larger than 4 MiB (far beyond any settings file) reads as having no keys and is
// never replaced. A write that would not change the text leaves the file untouched.
class IniFileStore : public ProfileStore {
  public:
    std::int32_t ReadIniInt(const std::u16string& section, const std::u16string& key,
                            std::int32_t defaultValue, const std::u16string& path) override;
    std::int32_t WriteIniString(const std::u16string& section, const std::u16string& key,
                                const std::u16string& value, const std::u16string& path) override;
};

}  // namespace rinkabo
