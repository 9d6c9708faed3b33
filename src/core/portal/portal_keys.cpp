#include "portal/portal_keys.h"

namespace rinkabo {
namespace {

struct KeyPosition {
    std::uint8_t virtualKey;
    std::uint32_t code;
};

// Keys sent by their position (Linux input event codes), so that a layout which moves letters
// around still gets the right modifier, Enter or Insert. Generic modifiers are the left ones.
constexpr KeyPosition kInputCodes[] = {
    {8, 14},     // Backspace
    {9, 15},     // Tab
    {13, 28},    // Enter
    {27, 1},     // Esc
    {32, 57},    // Space
    {33, 104},   // Page Up
    {34, 109},   // Page Down
    {35, 107},   // End
    {36, 102},   // Home
    {37, 105},   // Left
    {38, 103},   // Up
    {39, 106},   // Right
    {40, 108},   // Down
    {45, 110},   // Insert
    {46, 111},   // Delete
    {16, 42},    // Shift: the left one
    {17, 29},    // Ctrl
    {18, 56},    // Alt
    {160, 42},   // left Shift
    {161, 54},   // right Shift
    {162, 29},   // left Ctrl
    {163, 97},   // right Ctrl
    {164, 56},   // left Alt
    {165, 100},  // right Alt
};

}  // namespace

bool PortalCanTypeCharacter(char32_t character) {
    return character >= 0x20 && character <= 0x7e;
}

std::vector<PortalKeyStroke> PortalStrokesForKey(const KeyEvent& event) {
    using By = PortalKeyStroke::By;
    if (event.character != 0) {
        if (!PortalCanTypeCharacter(event.character)) return {};
        const Keysym keysym = KeysymForCharacter(event.character);
        return {{By::KeysymCode, keysym, true}, {By::KeysymCode, keysym, false}};
    }
    for (const KeyPosition& input : kInputCodes) {
        if (input.virtualKey == event.key) return {{By::InputCode, input.code, !event.release}};
    }
    const Keysym keysym = KeysymForVirtualKey(event.key);
    if (keysym == 0) return {};
    return {{By::KeysymCode, keysym, !event.release}};
}

}  // namespace rinkabo
