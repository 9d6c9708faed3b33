#pragma once

#include "settings/profile_store.h"

// The settings file through the private-profile calls. The ANSI calls are used as the
// program always has; a path that the ANSI code page cannot express would make them fail
// silently, so such paths go through the wide calls, which read and write the same file.
class Win32ProfileStore : public rinkabo::ProfileStore {
  public:
    std::int32_t ReadIniInt(const std::u16string& section, const std::u16string& key,
                            std::int32_t defaultValue, const std::u16string& path) override;
    std::int32_t WriteIniString(const std::u16string& section, const std::u16string& key,
                                const std::u16string& value, const std::u16string& path) override;
};
