/*
 * Builds and reads the messages by which a later start reaches the copy already running with the
 * same settings file, and the lock name that tells copies apart. The key and every request start
 * from NormalisedSettingsPath, so spellings that name the same file under the platform's rules
 * meet in one copy. A request is UTF-16 units split at NULs: the path, then either file names or
 * an empty part and an action name. ParseInstanceRequest reads what EditorRequestBytes and
 * ActionRequestBytes write; ParseEditorRequest and IsEditorRequestFor narrow it to requests with
 * files.
 */
#include "tray/single_instance.h"

#include <algorithm>
#include <utility>

namespace rinkabo {

std::u16string NormalisedSettingsPath(const std::u16string& settingsPath, PathRules rules) {
    std::u16string normalised = settingsPath;
    if (rules == PathRules::Posix) return normalised;
    for (char16_t& unit : normalised) {
        // Only ASCII letters are folded: "c:/Users" becomes "C:\USERS" under the Windows rules.
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
        if (unit == u'/') unit = u'\\';
    }
    return normalised;
}

std::u16string InstanceKey(const std::u16string& settingsPath, PathRules rules) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char16_t unit : NormalisedSettingsPath(settingsPath, rules)) {
        const unsigned value = unit;
        // Each unit is hashed low byte first, so the result is the hash of the path's UTF-16LE
        // bytes.
        for (const unsigned byte : {value & 0xFFu, value >> 8u}) {
            hash ^= byte;
            hash *= 0x100000001b3ull;
        }
    }
    std::u16string key = u"Rinkabo-";
    // Sixteen hex digits from the top nibble down (shift 60 to 0), so every key is 8 + 16 = 24
    // units long.
    for (int shift = 60; shift >= 0; shift -= 4) {
        key += u"0123456789abcdef"[(hash >> shift) & 0xFu];
    }
    return key;
}

namespace {

constexpr std::string_view kActionNames[kActionCount] = {"back", "again", "next", "paste"};
// The names are indexed by action code, so the table must follow the order of the engine's codes.
static_assert(Backward == 0 && Current == 1 && Forward == 2 && Paste == 3);

std::vector<std::uint8_t> LittleEndian(const std::u16string& units) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        const unsigned value = unit;
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFFu));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8u));
    }
    return bytes;
}

// A unit past 0x7F cannot belong to an ASCII action name; it is refused rather than cut to a char
// that might match.
std::optional<ActionCode> ActionNamedIn(const std::u16string& name) {
    std::string narrow;
    for (const char16_t unit : name) {
        if (unit > 0x7F) return std::nullopt;
        narrow += static_cast<char>(unit);
    }
    return ActionNamed(narrow);
}

}  // namespace

std::optional<ActionCode> ActionNamed(std::string_view name) {
    for (ActionCode action = 0; action < kActionCount; ++action) {
        if (kActionNames[action] == name) return action;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> EditorRequestBytes(const std::u16string& settingsPath, PathRules rules,
                                             const std::vector<std::u16string>& files) {
    std::u16string units = NormalisedSettingsPath(settingsPath, rules);
    for (const std::u16string& file : files) {
        // A NUL goes before each file, so none follows the last part, and a request without files
        // is the path alone.
        units += u'\0';
        units += file;
    }
    return LittleEndian(units);
}

std::vector<std::uint8_t> ActionRequestBytes(const std::u16string& settingsPath, PathRules rules,
                                             ActionCode action) {
    std::u16string units = NormalisedSettingsPath(settingsPath, rules);
    units += u'\0';
    units += u'\0';
    // An action code outside the table leaves the name empty, which ParseInstanceRequest refuses.
    if (action >= 0 && action < kActionCount) {
        for (const char letter : kActionNames[action]) units += static_cast<char16_t>(letter);
    }
    return LittleEndian(units);
}

std::optional<InstanceRequest> ParseInstanceRequest(const std::uint8_t* bytes, std::size_t size,
                                                    const std::u16string& ownSettingsPath,
                                                    PathRules rules) {
    // An odd size cannot hold whole UTF-16 units.
    if (bytes == nullptr || size == 0 || size % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve(size / 2);
    for (std::size_t i = 0; i < size; i += 2) {
        // Little-endian: the first byte of each pair is the low one.
        units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8u));
    }
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    // Empty parts are kept: "P\0\0next" gives P, an empty part and "next"; the part after the last
    // NUL is added after the loop.
    for (std::size_t end = units.find(u'\0'); end != std::u16string::npos;
         end = units.find(u'\0', start)) {
        parts.push_back(units.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(units.substr(start));
    const std::u16string own = NormalisedSettingsPath(ownSettingsPath, rules);
    // An empty own path matches nothing, not even a request whose path is empty too.
    if (own.empty() || parts.front() != own) return std::nullopt;
    InstanceRequest request;
    // Exactly three parts with an empty second one mark an action; any other empty part after the
    // path refuses the request, so a file list never holds an empty name.
    if (parts.size() == 3 && parts[1].empty()) {
        request.action = ActionNamedIn(parts[2]);
        if (!request.action) return std::nullopt;
        return request;
    }
    if (std::any_of(parts.begin() + 1, parts.end(), [](const auto& p) { return p.empty(); })) {
        return std::nullopt;
    }
    request.files.assign(parts.begin() + 1, parts.end());
    return request;
}

std::optional<std::vector<std::u16string>> ParseEditorRequest(const std::uint8_t* bytes,
                                                              std::size_t size,
                                                              const std::u16string& ownSettingsPath,
                                                              PathRules rules) {
    std::optional<InstanceRequest> request =
        ParseInstanceRequest(bytes, size, ownSettingsPath, rules);
    // Action requests give nothing here, so only the file lists of editor requests come through.
    if (!request || request->action) return std::nullopt;
    return std::move(request->files);
}

bool IsEditorRequestFor(const std::uint8_t* bytes, std::size_t size,
                        const std::u16string& ownSettingsPath, PathRules rules) {
    return ParseEditorRequest(bytes, size, ownSettingsPath, rules).has_value();
}

}  // namespace rinkabo
