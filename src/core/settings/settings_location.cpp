/*
 * Picks the settings file location on systems with '/' paths and splits off its folder, joining
 * parts with exactly one slash.
 */
#include "settings/settings_location.h"

#include "settings/settings_file.h"

namespace rinkabo {
namespace {

bool IsAbsolute(const std::u16string& path) {
    return !path.empty() && path.front() == u'/';
}

std::u16string Join(std::u16string folder, const std::u16string& name) {
    // A slash is added only when missing, so /home/u and /home/u/ join alike.
    if (folder.empty() || folder.back() != u'/') folder += u'/';
    return folder + name;
}

}  // namespace

std::u16string ChooseSettingsPath(const std::u16string& appFolder, bool fileBesideExecutable,
                                  const std::u16string& xdgConfigHome, const std::u16string& home) {
    if (fileBesideExecutable) return SettingsPath(appFolder, u'/');
    std::u16string config;
    // As the XDG base directory rules say: a relative value is invalid and ignored.
    if (IsAbsolute(xdgConfigHome)) {
        config = xdgConfigHome;
    } else if (IsAbsolute(home)) {
        // With HOME set to /home/u this leads to /home/u/.config/rinkabo/rinkabo.ini.
        config = Join(home, u".config");
    } else {
        return {};
    }
    return SettingsPath(Join(config, u"rinkabo"), u'/');
}

std::u16string FolderOf(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u'/');
    if (slash == std::u16string::npos) return {};
    // /a/b.ini gives /a, /b.ini gives / rather than an empty folder, and a bare name gives empty.
    return slash == 0 ? u"/" : path.substr(0, slash);
}

}  // namespace rinkabo
