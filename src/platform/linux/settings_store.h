#pragma once

#include "settings/ini_file_store.h"
#include "settings/profile_store.h"

// The settings file through the core's INI reader and writer, counting the writes that
// failed so that the user can be told.
class SettingsStore : public rinkabo::ProfileStore {
  public:
    std::int32_t ReadIniInt(const std::u16string& section, const std::u16string& key,
                            std::int32_t defaultValue, const std::u16string& path) override {
        return file_.ReadIniInt(section, key, defaultValue, path);
    }
    std::int32_t WriteIniString(const std::u16string& section, const std::u16string& key,
                                const std::u16string& value, const std::u16string& path) override {
        const std::int32_t result = file_.WriteIniString(section, key, value, path);
        if (result == 0) ++failedWrites_;
        return result;
    }

    // The failed writes since the last call.
    int TakeFailedWrites() {
        const int failed = failedWrites_;
        failedWrites_ = 0;
        return failed;
    }

  private:
    rinkabo::IniFileStore file_;
    int failedWrites_ = 0;
};
