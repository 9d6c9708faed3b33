#pragma once

#include "settings/profile_store.h"

namespace rinkabo {

// ProfileStore over real files, for platforms without private-profile calls. Paths are
// UTF-16 and opened as UTF-8. The file is UTF-8, or UTF-16 with a byte order mark, which a write
// keeps (see ini_encoding.h). A write goes to a temporary file beside the target that then
// replaces it, so a failed write leaves the file as it was; the file keeps its permissions.
// Through a symbolic link, the file the link leads to is replaced and the link stays.
// A write fails (0) when the folder does not exist or may not be written to, when the file is
// read-only, and when the file cannot be read in full: one that is unreadable, not a regular
// file, or larger than 4 MiB (far beyond any settings file) reads as having no keys and is
// never replaced. It fails too, leaving the file as it was, when the file would grow past
// 4 MiB, and for UTF-16 that does not convert back to the same bytes. A write that would not
// change the text leaves the file untouched.
class IniFileStore : public ProfileStore {
  public:
    std::int32_t ReadIniInt(const std::u16string& section, const std::u16string& key,
                            std::int32_t defaultValue, const std::u16string& path) override;
    std::int32_t WriteIniString(const std::u16string& section, const std::u16string& key,
                                const std::u16string& value, const std::u16string& path) override;
};

}  // namespace rinkabo
