#pragma once

#include <cstdint>
#include <string>

namespace rinkabo {

// An INI file reached through the platform's private-profile calls (or a portable reader
// and writer with the same behaviour).
class ProfileStore {
  public:
    virtual ~ProfileStore() = default;

    // The integer that the key's value denotes; `defaultValue` when the file, the section
    // or the key is missing.
    virtual std::int32_t ReadIniInt(const std::u16string& section, const std::u16string& key,
                                    std::int32_t defaultValue, const std::u16string& path) = 0;
    // Creates the file, section or key as needed and replaces the key's value in place.
    // Not 0 on success.
    virtual std::int32_t WriteIniString(const std::u16string& section, const std::u16string& key,
                                        const std::u16string& value,
                                        const std::u16string& path) = 0;
};

}  // namespace rinkabo
