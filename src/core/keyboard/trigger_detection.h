#pragma once

#include <array>

#include "keyboard/key_snapshot.h"
#include "settings/settings.h"

namespace rinkabo {

// The modifiers held in a snapshot: Alt 1, Ctrl 2, Shift 4.
ModifierMask HeldModifiers(const KeySnapshot& snapshot);

// Which actions fire at this poll, indexed by ActionCode: the action's key went down since
// the previous snapshot while exactly its modifiers are held. Key codes outside 0..255 and
// masks outside 0..7 never fire.
std::array<bool, kActionCount> DetectTriggers(const KeySnapshot& current,
                                              const KeySnapshot& previous,
                                              const Settings& settings);

}  // namespace rinkabo
