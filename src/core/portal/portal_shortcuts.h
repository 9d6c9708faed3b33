#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "keyboard/keysym_map.h"
#include "settings/settings.h"

namespace rinkabo {

// One action as the desktop's global shortcuts know it: a stable id, the caption the user reads
// in the desktop's shortcut settings, and the combination the program would like.
struct PortalShortcut {
    std::string id;
    std::u16string description;
    // Empty when the settings give no usable combination: the desktop then picks one, or none.
    std::string preferredTrigger;
};

// The ids of the four actions, indexed by ActionCode. They stay the same across versions, since
// the desktop keeps the user's keys under them.
inline constexpr std::array<std::string_view, kActionCount> kShortcutIds = {"back", "again", "next",
                                                                            "paste"};

// The action of a shortcut id the desktop reports; none for an id the program never bound.
std::optional<ActionCode> ActionForShortcutId(std::string_view id);

// The name of a keysym as the keyboard library spells it ("F9", "Insert", "a", "bracketleft");
// empty for one without a name here.
std::string KeysymName(Keysym keysym);

// A combination of the key settings as a trigger text of the shortcuts portal: the held
// modifiers in the order CTRL, ALT, SHIFT, then the key's keysym name, joined by '+'
// ("CTRL+ALT+F9", "SHIFT+Insert"). Empty for a combination that can never fire: no key, a code
// outside 1..255 or one without a keysym, a mask outside 0..7.
std::string TriggerForCombination(std::int32_t virtualKey, ModifierMask modifiers);

// The four shortcuts to register for `settings`, in ActionCode order.
std::array<PortalShortcut, kActionCount> ShortcutsForSettings(const Settings& settings);

}  // namespace rinkabo
