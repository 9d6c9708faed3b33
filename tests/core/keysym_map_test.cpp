/*
 * Tests the mapping between X keysyms and virtual-key codes. VirtualKeyForKeysyms maps a keycode
 * from the first two levels of its keymap entry. VirtualKeyForKeysym maps the single keysym an
 * event carries, and KeysymForVirtualKey gives the keysym to type for a code. GenericVirtualKey
 * folds the left and right modifiers into their shared code, the form the round trip is compared
 * in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "keyboard/keysym_map.h"

namespace rinkabo {
namespace {

// One keycode with its first two keysyms and the code expected for it. A code of 0 means the key
// gets no code.
struct KeyCase {
    Keysym level0;
    Keysym level1;
    int virtualKey;
    const char* name;
};

// Keycodes of the default US keymap as X reports their first two levels.
TEST(KeysymMap, KeysOfTheUsKeymap) {
    // On keypad keys the second level wins: a key whose first level is KP_End and second KP_1 maps
    // to the digit code 97. Both Alt_R and ISO_Level3_Shift map to 165, and keysyms outside the
    // table map to 0.
    const KeyCase cases[] = {
        {'a', 'A', 65, "A"},
        {'v', 'V', 86, "V"},
        {'z', 'Z', 90, "Z"},
        {'1', '!', 49, "1"},
        {'0', ')', 48, "0"},
        {0xffbe, 0xffbe, 112, "F1"},
        {0xffc2, 0xffc2, 116, "F5"},
        {0xffc9, 0xffc9, 123, "F12"},
        {0xffd5, 0xffd5, 135, "F24"},
        {0xff0d, 0, 13, "Return"},
        {0xff8d, 0, 13, "KP_Enter"},
        {0xff1b, 0, 27, "Escape"},
        {0xff09, 0xfe20, 9, "Tab"},
        {0x20, 0, 32, "space"},
        {0xff08, 0xff08, 8, "BackSpace"},
        {0xff63, 0, 45, "Insert"},
        {0xffff, 0, 46, "Delete"},
        {0xff50, 0, 36, "Home"},
        {0xff57, 0, 35, "End"},
        {0xff55, 0, 33, "Prior"},
        {0xff56, 0, 34, "Next"},
        {0xff51, 0, 37, "Left"},
        {0xff54, 0, 40, "Down"},
        {0xff9c, 0xffb1, 97, "KP_1 (KP_End first)"},
        {0xff9e, 0xffb0, 96, "KP_0 (KP_Insert first)"},
        {0xff9f, 0xffae, 110, "KP_Decimal (KP_Delete first)"},
        {0xffab, 0xffab, 107, "KP_Add"},
        {0xffaf, 0xffaf, 111, "KP_Divide"},
        {0xffe1, 0, 160, "Shift_L"},
        {0xffe2, 0, 161, "Shift_R"},
        {0xffe3, 0, 162, "Control_L"},
        {0xffe4, 0, 163, "Control_R"},
        {0xffe9, 0xffe7, 164, "Alt_L (Meta_L second)"},
        {0xffea, 0, 165, "Alt_R"},
        {0xfe03, 0, 165, "ISO_Level3_Shift"},
        {';', ':', 186, "semicolon"},
        {'=', '+', 187, "equal"},
        {',', '<', 188, "comma"},
        {'-', '_', 189, "minus"},
        {'.', '>', 190, "period"},
        {'/', '?', 191, "slash"},
        {'`', '~', 192, "grave"},
        {'[', '{', 219, "bracketleft"},
        {'\\', '|', 220, "backslash"},
        {']', '}', 221, "bracketright"},
        {'\'', '"', 222, "apostrophe"},
        {0, 0, 0, "NoSymbol"},
        {0x1008ff11, 0, 0, "XF86AudioLowerVolume"},
        {0x4a4, 0, 0, "kana_A"},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyForKeysyms(c.level0, c.level1), c.virtualKey) << c.name;
    }
}

// A single event keysym maps by its own meaning, so the same keypad key gives 35 or 97 depending
// on Num Lock.
TEST(KeysymMap, KeypadEventsReportWhatTheKeyMeansNow) {
    EXPECT_EQ(VirtualKeyForKeysym(0xff9c), 35);  // KP_End: Num Lock off
    EXPECT_EQ(VirtualKeyForKeysym(0xffb1), 97);  // KP_1: Num Lock on
    EXPECT_EQ(VirtualKeyForKeysym('A'), 65);     // Shift+a
    EXPECT_EQ(VirtualKeyForKeysym(0xfe20), 9);   // Shift+Tab
}

// Each code from 1 to 255 that has a keysym must map back to itself, compared generically. Ctrl
// (17) types as the left Control keysym, which maps to 162 and folds back to 17.
TEST(KeysymMap, EveryTypedCodeMapsBackToItself) {
    int typed = 0;
    for (int code = 1; code < 256; ++code) {
        const auto vk = static_cast<std::uint8_t>(code);
        const Keysym keysym = KeysymForVirtualKey(vk);
        if (keysym == 0) continue;
        ++typed;
        EXPECT_EQ(GenericVirtualKey(VirtualKeyForKeysym(keysym)), GenericVirtualKey(vk))
            << "code " << code;
    }
    // Letters, digits, F1-F24 and the table: every code the paste and the tests type.
    EXPECT_GE(typed, 26 + 10 + 24 + 40);
    EXPECT_EQ(KeysymForVirtualKey(17), 0xffe3u);  // Ctrl as the left one
    EXPECT_EQ(KeysymForVirtualKey(16), 0xffe1u);
    EXPECT_EQ(KeysymForVirtualKey(18), 0xffe9u);
    EXPECT_EQ(KeysymForVirtualKey(86), Keysym{'v'});
    EXPECT_EQ(KeysymForVirtualKey(45), 0xff63u);
    EXPECT_EQ(KeysymForVirtualKey(13), 0xff0du);
    EXPECT_EQ(KeysymForVirtualKey(9), 0xff09u);  // Tab, not ISO_Left_Tab
    // Code 255 has no keysym, so the loop skips it.
    EXPECT_EQ(KeysymForVirtualKey(255), 0u);
}

// Only 160..165 fold, in pairs, to 16, 17 and 18; the neighbouring codes 159 and 166, and codes
// already generic, pass through unchanged.
TEST(KeysymMap, SidedModifiersRecordAsTheirGenericCode) {
    const int sided[] = {160, 161, 162, 163, 164, 165};
    const int generic[] = {16, 16, 17, 17, 18, 18};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(GenericVirtualKey(static_cast<std::uint8_t>(sided[i])), generic[i]);
    }
    for (int code : {0, 16, 17, 18, 65, 159, 166}) {
        EXPECT_EQ(GenericVirtualKey(static_cast<std::uint8_t>(code)), code);
    }
}

}  // namespace
}  // namespace rinkabo
