#pragma once

#include <optional>
#include <string>

// The remote-desktop portal's restore token on disk, readable and writable by the user only
// (mode 0600). A write goes to a new temporary file beside the target (never an existing file
// nor one a symbolic link leads to) and is renamed over it, so a cut write leaves the old token.
namespace RestoreTokenFile {

// The token the file at `path` (UTF-8) holds; none when it is missing, unreadable or odd.
std::optional<std::string> Read(const std::string& path);
bool Write(const std::string& path, const std::string& token);

}  // namespace RestoreTokenFile
