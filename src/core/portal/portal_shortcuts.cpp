/*
 * Translates key settings into the shortcuts portal's terms. A virtual key becomes a keysym
 * through KeysymForVirtualKey, KeysymName spells that keysym, and TriggerForCombination puts the
 * modifiers in front. ShortcutsForSettings pairs each trigger with the action's fixed id and row
 * label, and ActionForShortcutId maps a reported id back to its action.
 */
#include "portal/portal_shortcuts.h"

#include "settings/key_settings_form.h"

namespace rinkabo {
namespace {

// One entry of the name table, searched linearly by KeysymName.
struct NamedKeysym {
    Keysym keysym;
    const char* name;
};

// Every keysym that a virtual-key code of the settings can stand for, beyond letters, digits
// and the F keys, with the name the keyboard library gives it.
constexpr NamedKeysym kNames[] = {
    {0xff08, "BackSpace"},    {0xff09, "Tab"},         {0xff0d, "Return"},
    {0xff13, "Pause"},        {0xffe5, "Caps_Lock"},   {0xff1b, "Escape"},
    {0x0020, "space"},        {0xff55, "Prior"},       {0xff56, "Next"},
    {0xff57, "End"},          {0xff50, "Home"},        {0xff51, "Left"},
    {0xff52, "Up"},           {0xff53, "Right"},       {0xff54, "Down"},
    {0xff61, "Print"},        {0xff63, "Insert"},      {0xffff, "Delete"},
    {0xffeb, "Super_L"},      {0xffec, "Super_R"},     {0xff67, "Menu"},
    {0xffaa, "KP_Multiply"},  {0xffab, "KP_Add"},      {0xffac, "KP_Separator"},
    {0xffad, "KP_Subtract"},  {0xffae, "KP_Decimal"},  {0xffaf, "KP_Divide"},
    {0xff7f, "Num_Lock"},     {0xff14, "Scroll_Lock"}, {0xffe1, "Shift_L"},
    {0xffe2, "Shift_R"},      {0xffe3, "Control_L"},   {0xffe4, "Control_R"},
    {0xffe9, "Alt_L"},        {0xffea, "Alt_R"},       {0xfe03, "ISO_Level3_Shift"},
    {0x003b, "semicolon"},    {0x003d, "equal"},       {0x002c, "comma"},
    {0x002d, "minus"},        {0x002e, "period"},      {0x002f, "slash"},
    {0x0060, "grave"},        {0x005b, "bracketleft"}, {0x005c, "backslash"},
    {0x005d, "bracketright"}, {0x0027, "apostrophe"},  {0x003c, "less"},
    {0xff9d, "KP_Begin"},
};

}  // namespace

std::optional<ActionCode> ActionForShortcutId(std::string_view id) {
    for (int action = 0; action < kActionCount; ++action) {
        // The id must match byte for byte, and the index converts to the ActionCode in the
        // optional.
        if (kShortcutIds[static_cast<std::size_t>(action)] == id) return action;
    }
    return std::nullopt;
}

std::string KeysymName(Keysym keysym) {
    // Lowercase letters and digits have keysyms equal to their ASCII codes, so the name is that
    // character. Uppercase keysyms get no name unless the table has one.
    if ((keysym >= 'a' && keysym <= 'z') || (keysym >= '0' && keysym <= '9')) {
        return std::string(1, static_cast<char>(keysym));
    }
    // F keys run from F1 upward. For example, 0xffc6 - 0xffbe + 1 = 9 gives "F9", and 0xffd5 gives
    // "F24".
    if (keysym >= 0xffbe && keysym <= 0xffd5) return "F" + std::to_string(keysym - 0xffbe + 1);
    // Keypad digits: 0xffb5 gives "KP_5".
    if (keysym >= 0xffb0 && keysym <= 0xffb9) return "KP_" + std::to_string(keysym - 0xffb0);
    for (const NamedKeysym& named : kNames) {
        if (named.keysym == keysym) return named.name;
    }
    // An empty name makes TriggerForCombination give no trigger.
    return {};
}

std::string TriggerForCombination(std::int32_t virtualKey, ModifierMask modifiers) {
    // Key 0 means no key, and a mask outside 0..7 can never be held, so both give an empty
    // trigger.
    if (virtualKey <= 0 || virtualKey > 255 || modifiers < 0 || modifiers > 7) return {};
    const std::string key = KeysymName(KeysymForVirtualKey(static_cast<std::uint8_t>(virtualKey)));
    // A key without a name gives no trigger rather than a text of modifiers alone.
    if (key.empty()) return {};
    std::string trigger;
    // The order is fixed as CTRL, ALT, SHIFT whatever the weights are. A key named F9 with mask 3
    // (Alt 1 + Ctrl 2) gives "CTRL+ALT+F9".
    if (modifiers & kCtrlWeight) trigger += "CTRL+";
    if (modifiers & kAltWeight) trigger += "ALT+";
    if (modifiers & kShiftWeight) trigger += "SHIFT+";
    return trigger + key;
}

std::array<PortalShortcut, kActionCount> ShortcutsForSettings(const Settings& settings) {
    std::array<PortalShortcut, kActionCount> shortcuts;
    for (std::size_t action = 0; action < shortcuts.size(); ++action) {
        // The description is the same row label the key settings show for the action.
        shortcuts[action] = {std::string(kShortcutIds[action]), kActionRowLabels[action],
                             TriggerForCombination(settings.Key[action], settings.Mod[action])};
    }
    return shortcuts;
}

}  // namespace rinkabo
