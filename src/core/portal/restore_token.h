#pragma once

#include <optional>
#include <string>

namespace rinkabo {

// The remote-desktop portal's restore token: kept beside the settings file so that later starts
// skip the desktop's consent question.

// The token file beside `settingsPath` ("rinkabo.portal-token" in the settings' folder).
std::u16string RestoreTokenPath(const std::u16string& settingsPath);

// The longest token kept; a portal's tokens are far shorter (a UUID).
inline constexpr std::size_t kMaxRestoreTokenLength = 256;

// The token a file holds: one line of visible ASCII, the line break optional. None for an empty,
// too long or otherwise odd file, which is then ignored as if missing (and replaced by the next
// token the portal gives).
std::optional<std::string> ParseRestoreToken(const std::string& fileBytes);

// The bytes of a token file; empty when `token` is not one ParseRestoreToken would take back.
std::string FormatRestoreToken(const std::string& token);

}  // namespace rinkabo
