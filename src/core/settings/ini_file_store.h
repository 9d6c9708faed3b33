#pragma once

#include "settings/profile_store.h"

namespace rinkabo {

// ProfileStore over real files, for platforms without private-profile calls. Paths are
// UTF-16 and opened as UTF-8. A write goes to a temporary file that replaces the old one,
// so a failed write leaves the file as it was.
class IniFileStore : public ProfileStore {
  public:
    std::int32_t ReadIniInt(const std::u16string& section, const std::u16string& key,
                            std::int32_t defaultValue, const std::u16string& path) override;
    std::int32_t WriteIniString(const std::u16string& section, const std::u16string& key,
                                const std::u16string& value, const std::u16string& path) override;
};

}  // namespace rinkabo
