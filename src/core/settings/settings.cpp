/*
 * Compares settings and maps each file position to its field, so the load and save loops can walk
 * the settings by index alone.
 */
#include "settings/settings.h"

namespace rinkabo {

bool Settings::operator==(const Settings& other) const {
    // All ten fields take part, and both arrays are compared element by element.
    return Mod == other.Mod && Key == other.Key && ListLoop == other.ListLoop &&
           EscapeSequence == other.EscapeSequence && PasteMode == other.PasteMode &&
           PasteReturn == other.PasteReturn && TypeText == other.TypeText &&
           KeepOutOfHistory == other.KeepOutOfHistory && KeepList == other.KeepList &&
           ConsumeKeys == other.ConsumeKeys;
}

// Positions 0–3 are Mod and 4–7 are Key (index 6 is Key[2]). Positions 8–14 are the named options,
// and any other index falls to ConsumeKeys.
std::int32_t& FieldAt(Settings& settings, int index) {
    if (index < kActionCount) return settings.Mod[static_cast<std::size_t>(index)];
    if (index < 2 * kActionCount) {
        return settings.Key[static_cast<std::size_t>(index - kActionCount)];
    }
    switch (index) {
        case 8:
            return settings.ListLoop;
        case 9:
            return settings.EscapeSequence;
        case 10:
            return settings.PasteMode;
        case 11:
            return settings.PasteReturn;
        case 12:
            return settings.TypeText;
        case 13:
            return settings.KeepOutOfHistory;
        case 14:
            return settings.KeepList;
        default:
            return settings.ConsumeKeys;
    }
}

// Reuses the mutable mapping but returns a copy, so nothing is written through it.
std::int32_t FieldAt(const Settings& settings, int index) {
    return FieldAt(const_cast<Settings&>(settings), index);
}

}  // namespace rinkabo
