#pragma once

#include <string>

namespace rinkabo {

// Where a program without a writable install folder keeps its settings: a "rinkabo.ini" beside
// the executable when there is one (a portable copy), else rinkabo/rinkabo.ini in the user's
// configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config. Empty when
// neither gives an absolute path. Paths use '/'.
std::u16string ChooseSettingsPath(const std::u16string& appFolder, bool fileBesideExecutable,
                                  const std::u16string& xdgConfigHome, const std::u16string& home);

// The folder part of `path` (up to the last '/'), which must exist before the file is written.
std::u16string FolderOf(const std::u16string& path);

}  // namespace rinkabo
