#pragma once

#include <array>
#include <cstdint>

#include "engine/action_code.h"

namespace rinkabo {

// Held or required modifiers as a sum of weights.
using ModifierMask = std::int32_t;
inline constexpr ModifierMask kAltWeight = 1;
inline constexpr ModifierMask kCtrlWeight = 2;
inline constexpr ModifierMask kShiftWeight = 4;

// Generic virtual-key codes of the modifiers (left and right count alike).
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkMenu = 18;

// The settings, in file order. Nothing is validated: any 32-bit value is kept as is, and each
// user decides what an out-of-range value means. The last ones came later: a file without
// them gets their defaults, so an older file behaves as it always did.
struct Settings {
    std::array<std::int32_t, kActionCount> Mod{};  // ModBackward, ModCurrent, ModForward, ModPaste
    std::array<std::int32_t, kActionCount> Key{};  // KeyBackward, KeyCurrent, KeyForward, KeyPaste
    std::int32_t ListLoop = 0;                     // wraps when not 0
    std::int32_t EscapeSequence = 0;               // expands escapes when > 0
    std::int32_t PasteMode = 0;                    // 0 Ctrl+V, 1 Shift+Insert, else none
    std::int32_t PasteReturn = 0;                  // Enter after the paste when not 0
    std::int32_t TypeText = 0;                     // Paste types the entry as keystrokes when not 0
    std::int32_t KeepOutOfHistory = 0;  // steps marked for clipboard histories to skip when not 0
    std::int32_t KeepList = 0;          // the list is saved and restored across restarts when not 0
    std::int32_t ConsumeKeys =
        0;  // a combination's trigger key is kept from other programs when not 0

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

inline constexpr int kSettingCount = 16;

// Key names in the settings file, in file order (the order of reading and writing).
inline constexpr std::array<const char16_t*, kSettingCount> kSettingNames = {
    u"ModBackward", u"ModCurrent",       u"ModForward", u"ModPaste",
    u"KeyBackward", u"KeyCurrent",       u"KeyForward", u"KeyPaste",
    u"ListLoop",    u"EscapeSequence",   u"PasteMode",  u"PasteReturn",
    u"TypeText",    u"KeepOutOfHistory", u"KeepList",   u"ConsumeKeys"};

// Values for keys missing from the file: escape expansion, keeping out of clipboard histories
// and keeping the combinations from other programs on, everything else off.
inline constexpr std::array<std::int32_t, kSettingCount> kSettingDefaults = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1};

// The field at file position `index` (0..kSettingCount-1).
std::int32_t& FieldAt(Settings& settings, int index);
std::int32_t FieldAt(const Settings& settings, int index);

}  // namespace rinkabo
