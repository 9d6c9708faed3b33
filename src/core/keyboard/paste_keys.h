#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "keyboard/key_io.h"
#include "keyboard/key_snapshot.h"
#include "keyboard/modifier_keys.h"
#include "settings/settings.h"

namespace rinkabo {

inline constexpr int kPastePauseMs = 50;
// The PasteMode values of the two shortcuts.
inline constexpr std::int32_t kCtrlVMode = 0;
inline constexpr std::int32_t kShiftInsertMode = 1;

inline constexpr std::uint8_t kVkReturn = 13;

// Appends a press of `key` and its release.
void AppendKeyPress(std::vector<KeyEvent>& events, std::uint8_t key);

// Releases `keys`, or presses them again, in their order.
void AppendLift(std::vector<KeyEvent>& events, const std::vector<std::uint8_t>& keys);
void AppendRestore(std::vector<KeyEvent>& events, const std::vector<std::uint8_t>& keys);

// Enter alone, with the modifier keys held in `snapshot` lifted around it.
std::vector<KeyEvent> EnterKeySequence(const KeySnapshot& snapshot);

// The key events that type the paste shortcut (Ctrl+V for PasteMode 0, Shift+Insert for 1,
// nothing otherwise) and, when PasteReturn is not 0, Enter with the held modifiers lifted
// around it. The shortcut's own modifier, when the user holds it on either side, is left
// alone (pressing or releasing it would fight the user's key); the other held modifier keys are
// lifted around the shortcut, so that the target gets exactly Ctrl+V or Shift+Insert. Lifted
// keys are the very keys `snapshot` shows down, left or right, and only they are pressed again.
std::vector<KeyEvent> PasteKeySequence(const KeySnapshot& snapshot, std::int32_t pasteMode,
                                       std::int32_t pasteReturn);

// Sends PasteKeySequence and then pauses, also when there was nothing to send.
void SendPasteKeys(const KeySnapshot& snapshot, const Settings& settings, KeyInjector& injector);

}  // namespace rinkabo
