/*
 * Places the portal's restore token file beside the settings file, then reads and writes it. Only
 * one line of printable ASCII without spaces, of at most kMaxRestoreTokenLength characters, is
 * accepted.
 */
#include "portal/restore_token.h"

#include "settings/settings_location.h"

namespace rinkabo {
namespace {

bool IsTokenText(const std::string& token) {
    if (token.empty() || token.size() > kMaxRestoreTokenLength) return false;
    for (const char c : token) {
        // This rejects spaces, control characters and DEL. Where char is signed, bytes of 0x80 and
        // up are negative and fail the first test.
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

}  // namespace

std::u16string RestoreTokenPath(const std::u16string& settingsPath) {
    const std::u16string folder = FolderOf(settingsPath);
    // With no folder, the bare file name is returned, so it is resolved relative to the current
    // directory.
    if (folder.empty()) return u"rinkabo.portal-token";
    // At the root, the name is joined without a doubled slash.
    return folder == u"/" ? u"/rinkabo.portal-token" : folder + u"/rinkabo.portal-token";
}

std::optional<std::string> ParseRestoreToken(const std::string& fileBytes) {
    std::string token = fileBytes;
    // Only one trailing '\n' is dropped, so a "\r\n" ending leaves '\r', which fails the check.
    if (!token.empty() && token.back() == '\n') token.pop_back();
    if (!IsTokenText(token)) return std::nullopt;
    return token;
}

std::string FormatRestoreToken(const std::string& token) {
    // An invalid token formats to an empty string instead of a line.
    return IsTokenText(token) ? token + "\n" : std::string();
}

}  // namespace rinkabo
