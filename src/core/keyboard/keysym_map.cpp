#include "keyboard/keysym_map.h"

#include <cstddef>

#include "keyboard/modifier_keys.h"

namespace rinkabo {
namespace {

struct Pair {
    Keysym keysym;
    std::uint8_t virtualKey;
};

// Keysyms with a code of their own, beyond letters, digits and the F keys. Where two keysyms
// give one code (Tab and ISO_Left_Tab) the first is the one typed.
constexpr Pair kTable[] = {
    {0xff08, 8},   // BackSpace
    {0xff09, 9},   // Tab
    {0xfe20, 9},   // ISO_Left_Tab (Shift+Tab)
    {0xff0d, 13},  // Return
    {0xff13, 19},  // Pause
    {0xffe5, 20},  // Caps_Lock
    {0xff1b, 27},  // Escape
    {0x0020, 32},  // space
    {0xff55, 33},  // Prior (Page Up)
    {0xff56, 34},  // Next (Page Down)
    {0xff57, 35},  // End
    {0xff50, 36},  // Home
    {0xff51, 37},  // Left
    {0xff52, 38},  // Up
    {0xff53, 39},  // Right
    {0xff54, 40},  // Down
    {0xff61, 44},  // Print
    {0xff63, 45},  // Insert
    {0xffff, 46},  // Delete
    {0xffeb, 91},  // Super_L
    {0xffec, 92},  // Super_R
    {0xff67, 93},  // Menu
    {0xffb0, 96},  // KP_0 .. KP_9
    {0xffb1, 97},
    {0xffb2, 98},
    {0xffb3, 99},
    {0xffb4, 100},
    {0xffb5, 101},
    {0xffb6, 102},
    {0xffb7, 103},
    {0xffb8, 104},
    {0xffb9, 105},
    {0xffaa, 106},  // KP_Multiply
    {0xffab, 107},  // KP_Add
    {0xffac, 108},  // KP_Separator
    {0xffad, 109},  // KP_Subtract
    {0xffae, 110},  // KP_Decimal
    {0xffaf, 111},  // KP_Divide
    {0xff7f, 144},  // Num_Lock
    {0xff14, 145},  // Scroll_Lock
    {0xffe1, kVkLeftShift},
    {0xffe2, kVkRightShift},
    {0xffe3, kVkLeftControl},
    {0xffe4, kVkRightControl},
    {0xffe9, kVkLeftMenu},   // Alt_L
    {0xffea, kVkRightMenu},  // Alt_R
    {0xffe7, kVkLeftMenu},   // Meta_L, on the Alt key's second level in some keymaps
    {0xfe03, kVkRightMenu},  // ISO_Level3_Shift (AltGr), the right Alt of Windows
    {0x003b, 186},           // semicolon
    {0x003d, 187},           // equal
    {0x002c, 188},           // comma
    {0x002d, 189},           // minus
    {0x002e, 190},           // period
    {0x002f, 191},           // slash
    {0x0060, 192},           // grave
    {0x005b, 219},           // bracketleft
    {0x005c, 220},           // backslash
    {0x005d, 221},           // bracketright
    {0x0027, 222},           // apostrophe
    {0x003c, 226},           // less (the key beside the left Shift)
};

// The keypad's keys with Num Lock off, as their own navigation codes.
constexpr Pair kKeypadNavigation[] = {
    {0xff95, 36},  // KP_Home
    {0xff96, 37},  // KP_Left
    {0xff97, 38},  // KP_Up
    {0xff98, 39},  // KP_Right
    {0xff99, 40},  // KP_Down
    {0xff9a, 33},  // KP_Prior
    {0xff9b, 34},  // KP_Next
    {0xff9c, 35},  // KP_End
    {0xff9e, 45},  // KP_Insert
    {0xff9f, 46},  // KP_Delete
    {0xff8d, 13},  // KP_Enter
    {0xff9d, 12},  // KP_Begin (Clear)
};

template <std::size_t N>
std::uint8_t Lookup(const Pair (&table)[N], Keysym keysym) {
    for (const Pair& pair : table) {
        if (pair.keysym == keysym) return pair.virtualKey;
    }
    return 0;
}

bool IsKeypadValue(Keysym keysym) {
    return (keysym >= 0xffb0 && keysym <= 0xffb9) || keysym == 0xffae || keysym == 0xffac;
}

}  // namespace

std::uint8_t VirtualKeyForKeysym(Keysym keysym) {
    if (keysym >= 'a' && keysym <= 'z') return static_cast<std::uint8_t>(keysym - 'a' + 'A');
    if (keysym >= 'A' && keysym <= 'Z') return static_cast<std::uint8_t>(keysym);
    if (keysym >= '0' && keysym <= '9') return static_cast<std::uint8_t>(keysym);
    if (keysym >= 0xffbe && keysym <= 0xffd5) {  // F1 .. F24
        return static_cast<std::uint8_t>(112 + (keysym - 0xffbe));
    }
    if (const std::uint8_t code = Lookup(kTable, keysym)) return code;
    return Lookup(kKeypadNavigation, keysym);
}

std::uint8_t VirtualKeyForKeysyms(Keysym level0, Keysym level1) {
    // A keypad key carries its navigation meaning first and its digit second; its code is the
    // digit's, whatever Num Lock says when the table is built.
    if (IsKeypadValue(level1)) return VirtualKeyForKeysym(level1);
    return VirtualKeyForKeysym(level0);
}

Keysym KeysymForVirtualKey(std::uint8_t virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<Keysym>(virtualKey - 'A' + 'a');
    if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
    if (virtualKey >= 112 && virtualKey <= 135) return 0xffbe + (virtualKey - 112u);
    switch (virtualKey) {
        case 16:
            return 0xffe1;
        case 17:
            return 0xffe3;
        case 18:
            return 0xffe9;
        case 12:
            return 0xff9d;
        default:
            break;
    }
    for (const Pair& pair : kTable) {
        if (pair.virtualKey == virtualKey) return pair.keysym;
    }
    return 0;
}

std::uint8_t GenericVirtualKey(std::uint8_t virtualKey) {
    switch (virtualKey) {
        case kVkLeftShift:
        case kVkRightShift:
            return 16;
        case kVkLeftControl:
        case kVkRightControl:
            return 17;
        case kVkLeftMenu:
        case kVkRightMenu:
            return 18;
        default:
            return virtualKey;
    }
}

Keysym KeysymForCharacter(char32_t codePoint) {
    const bool latin1 =
        (codePoint >= 0x20 && codePoint <= 0x7E) || (codePoint >= 0xA0 && codePoint <= 0xFF);
    return latin1 ? codePoint : 0x01000000u + codePoint;
}

}  // namespace rinkabo
