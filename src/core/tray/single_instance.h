#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action_code.h"

namespace rinkabo {

// One running copy per settings file: a second start with the same file hands over to the
// copy that runs (which brings its editor up) and ends, so that no combination is acted on
// twice. Copies with different settings files are independent.

// How the platform's file system tells two paths apart. Windows: ASCII letters in any case and
// "/" and "\" name the same file (the platform passes a full path and folds the case of other
// letters itself). Posix: paths that differ in any code unit are different files.
enum class PathRules { Windows, Posix };

// The settings path as compared between copies: under the Windows rules ASCII letters in upper
// case and "/" as "\"; under the Posix rules the path as it is.
std::u16string NormalisedSettingsPath(const std::u16string& settingsPath, PathRules rules);

// A name for the lock that the copy using `settingsPath` holds: "Rinkabo-" and 16 hex digits
// of a 64-bit FNV-1a hash of the normalised path, so that it fits any name limit.
std::u16string InstanceKey(const std::u16string& settingsPath, PathRules rules);

// Tags the request among the messages that the running copy's window may receive.
inline constexpr std::uint32_t kEditorRequestTag = 0x52424B45;  // "RBKE"

// The request of a second copy: the normalised settings path, then for each file that the
// second copy was given a NUL and the file's full path as given; UTF-16 little-endian, with no
// terminating 0.
std::vector<std::uint8_t> EditorRequestBytes(const std::u16string& settingsPath, PathRules rules,
                                             const std::vector<std::u16string>& files = {});

// The files of a request for the settings file `ownSettingsPath` (in any spelling that
// normalises alike); nothing when `bytes` are not such a request (odd length, empty, another
// path, an empty file name, an action request).
std::optional<std::vector<std::u16string>> ParseEditorRequest(const std::uint8_t* bytes,
                                                              std::size_t size,
                                                              const std::u16string& ownSettingsPath,
                                                              PathRules rules);

// The actions a start can hand to the running copy by name ("back", "again", "next", "paste"),
// which acts as if their key combination had been pressed; nothing for any other name.
std::optional<ActionCode> ActionNamed(std::string_view name);

// The request of a start that hands an action to the running copy: the normalised settings
// path, two NULs (an empty file name, which no request with files holds) and the action's name;
// UTF-16 little-endian, with no terminating 0.
std::vector<std::uint8_t> ActionRequestBytes(const std::u16string& settingsPath, PathRules rules,
                                             ActionCode action);

// What a later start asks of the running copy: an action, or else to bring the editor up and
// open `files` (none for a plain start).
struct InstanceRequest {
    std::optional<ActionCode> action;
    std::vector<std::u16string> files;
};

// Either kind of request for the settings file `ownSettingsPath`; nothing when `bytes` are
// neither (as for ParseEditorRequest, or an action request with an unknown name or more parts).
std::optional<InstanceRequest> ParseInstanceRequest(const std::uint8_t* bytes, std::size_t size,
                                                    const std::u16string& ownSettingsPath,
                                                    PathRules rules);

// True when `bytes` are a request to bring the editor up for the settings file
// `ownSettingsPath`.
bool IsEditorRequestFor(const std::uint8_t* bytes, std::size_t size,
                        const std::u16string& ownSettingsPath, PathRules rules);

}  // namespace rinkabo
