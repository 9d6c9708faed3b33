#include "tray/single_instance.h"

#include <algorithm>

namespace rinkabo {

std::u16string NormalisedSettingsPath(const std::u16string& settingsPath) {
    std::u16string normalised = settingsPath;
    for (char16_t& unit : normalised) {
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
        if (unit == u'/') unit = u'\\';
    }
    return normalised;
}

std::u16string InstanceKey(const std::u16string& settingsPath) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char16_t unit : NormalisedSettingsPath(settingsPath)) {
        const unsigned value = unit;
        for (const unsigned byte : {value & 0xFFu, value >> 8u}) {
            hash ^= byte;
            hash *= 0x100000001b3ull;
        }
    }
    std::u16string key = u"Rinkabo-";
    for (int shift = 60; shift >= 0; shift -= 4) {
        key += u"0123456789abcdef"[(hash >> shift) & 0xFu];
    }
    return key;
}

std::vector<std::uint8_t> EditorRequestBytes(const std::u16string& settingsPath) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : NormalisedSettingsPath(settingsPath)) {
        const unsigned value = unit;
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFFu));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8u));
    }
    return bytes;
}

bool IsEditorRequestFor(const std::uint8_t* bytes, std::size_t size,
                        const std::u16string& ownSettingsPath) {
    if (bytes == nullptr || size == 0 || size % 2 != 0) return false;
    const std::vector<std::uint8_t> own = EditorRequestBytes(ownSettingsPath);
    return own.size() == size && std::equal(own.begin(), own.end(), bytes);
}

}  // namespace rinkabo
