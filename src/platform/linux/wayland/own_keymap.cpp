/*
 * Keeps a keymap of fixed US keys plus 64 spare key codes that take any keysym on demand, and
 * writes it out as xkb keymap text. CodeFor finds a keysym's key, Assign lends out the least
 * recently used spare that is not held down, and Touch marks a spare as just used. Source renders
 * the assignments made so far.
 */
#include "own_keymap.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdio>

namespace {

// xkb numbers a key 8 above its evdev code.
constexpr std::uint32_t kXkbOffset = 8;
// Evdev codes 184-247 (F14 onwards and media keys): no standard keymap here needs them.
constexpr std::uint32_t kFirstSpare = 184;
constexpr std::uint32_t kSpareCount = 64;

struct FixedKey {
    rinkabo::Keysym keysym;
    std::uint32_t code;
};

// The keys of a US keyboard at their evdev codes, one keysym each (letters in lower case).
constexpr FixedKey kFixedKeys[] = {
    {0xffe1, 42},  {0xffe2, 54},  {0xffe3, 29},  {0xffe4, 97},  {0xffe9, 56},  {0xffea, 100},
    {0xff0d, 28},  {0xff09, 15},  {0xff63, 110}, {0xffff, 111}, {0xff08, 14},  {0xff1b, 1},
    {0x0020, 57},  {0xff50, 102}, {0xff52, 103}, {0xff55, 104}, {0xff51, 105}, {0xff53, 106},
    {0xff57, 107}, {0xff54, 108}, {0xff56, 109}, {'q', 16},     {'w', 17},     {'e', 18},
    {'r', 19},     {'t', 20},     {'y', 21},     {'u', 22},     {'i', 23},     {'o', 24},
    {'p', 25},     {'a', 30},     {'s', 31},     {'d', 32},     {'f', 33},     {'g', 34},
    {'h', 35},     {'j', 36},     {'k', 37},     {'l', 38},     {'z', 44},     {'x', 45},
    {'c', 46},     {'v', 47},     {'b', 48},     {'n', 49},     {'m', 50},     {'1', 2},
    {'2', 3},      {'3', 4},      {'4', 5},      {'5', 6},      {'6', 7},      {'7', 8},
    {'8', 9},      {'9', 10},     {'0', 11},     {0xffbe, 59},  {0xffbf, 60},  {0xffc0, 61},
    {0xffc1, 62},  {0xffc2, 63},  {0xffc3, 64},  {0xffc4, 65},  {0xffc5, 66},  {0xffc6, 67},
    {0xffc7, 68},  {0xffc8, 87},  {0xffc9, 88},
};

// The real modifier each modifier key sets.
struct ModifierKey {
    std::uint32_t code;
    const char* modifier;
};
constexpr ModifierKey kModifierKeys[] = {{42, "Shift"},   {54, "Shift"}, {29, "Control"},
                                         {97, "Control"}, {56, "Mod1"},  {100, "Mod1"}};

std::string KeysymName(rinkabo::Keysym keysym) {
    char name[64];
    // A keysym with no name is written as NoSymbol, so its symbols line still has a name.
    if (xkb_keysym_get_name(keysym, name, sizeof name) < 0) return "NoSymbol";
    return name;
}

}  // namespace

OwnKeymap::OwnKeymap() {
    for (std::uint32_t i = 0; i < kSpareCount; ++i) spares_.push_back(Spare{kFirstSpare + i});
}

std::uint32_t OwnKeymap::CodeFor(rinkabo::Keysym keysym) const {
    // Keysym 0 is refused first, because unassigned spares hold 0 and would otherwise match.
    if (keysym == 0) return 0;
    for (const FixedKey& key : kFixedKeys) {
        // Fixed keys are searched before spares, so a keysym found on both maps to its fixed key.
        if (key.keysym == keysym) return key.code;
    }
    for (const Spare& spare : spares_) {
        if (spare.keysym == keysym) return spare.code;
    }
    return 0;
}

// Picks, among the spares whose codes are not in held, the one with the lowest lastUse; ties go to
// the earlier spare, which has the lower code. Returns 0 when every spare is held, and then leaves
// the mapping unchanged.
std::uint32_t OwnKeymap::Assign(rinkabo::Keysym keysym, const std::set<std::uint32_t>& held) {
    Spare* oldest = nullptr;
    for (Spare& spare : spares_) {
        if (held.count(spare.code) != 0) continue;
        if (oldest == nullptr || spare.lastUse < oldest->lastUse) oldest = &spare;
    }
    if (oldest == nullptr) return 0;
    oldest->keysym = keysym;
    // The new stamp makes this spare the most recently used, so it is reclaimed last.
    oldest->lastUse = ++clock_;
    return oldest->code;
}

void OwnKeymap::Touch(std::uint32_t code) {
    for (Spare& spare : spares_) {
        // Touching a code that is not a spare changes nothing and does not advance the clock.
        if (spare.code == code) spare.lastUse = ++clock_;
    }
}

std::string OwnKeymap::Source() const {
    std::string keycodes, symbols;
    const auto addKey = [&](std::uint32_t code, rinkabo::Keysym keysym) {
        char line[96];
        // xkb numbers keys 8 above evdev, so spare code 184 becomes <K184> = 192, and the last
        // spare, 247, reaches 255, the declared maximum.
        std::snprintf(line, sizeof line, "    <K%u> = %u;\n", code, code + kXkbOffset);
        keycodes += line;
        std::snprintf(line, sizeof line, "    key <K%u> { [ %s ] };\n", code,
                      KeysymName(keysym).c_str());
        symbols += line;
    };
    for (const FixedKey& key : kFixedKeys) addKey(key.code, key.keysym);
    // A keysym of 0 marks a spare as unassigned, so it gets no line.
    for (const Spare& spare : spares_) {
        if (spare.keysym != 0) addKey(spare.code, spare.keysym);
    }
    for (const ModifierKey& key : kModifierKeys) {
        // Each modifier key is tied to its real modifier, for example modifier_map Shift { <K42>
        // };.
        symbols += std::string("    modifier_map ") + key.modifier + " { <K" +
                   std::to_string(key.code) + "> };\n";
    }
    // Types and compat come from the complete sets, so only the keycodes and symbols are written
    // out here.
    return "xkb_keymap {\n"
           "  xkb_keycodes \"rinkabo\" {\n    minimum = 8;\n    maximum = 255;\n" +
           keycodes +
           "  };\n"
           "  xkb_types \"rinkabo\" { include \"complete\" };\n"
           "  xkb_compat \"rinkabo\" { include \"complete\" };\n"
           "  xkb_symbols \"rinkabo\" {\n" +
           symbols + "  };\n};\n";
}
