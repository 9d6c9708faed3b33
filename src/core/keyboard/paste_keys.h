#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "keyboard/key_io.h"
#include "keyboard/key_snapshot.h"
#include "settings/settings.h"

namespace rinkabo {

inline constexpr int kPastePauseMs = 50;
// The PasteMode values of the two shortcuts.
inline constexpr std::int32_t kCtrlVMode = 0;
inline constexpr std::int32_t kShiftInsertMode = 1;

inline constexpr std::uint8_t kVkReturn = 13;

// The modifiers lifted around typed keys (the Enter of a paste, a typed entry), in this order,
// and pressed again in the same order.
inline constexpr std::array<std::uint8_t, 3> kLiftedModifiers = {kVkControl, kVkShift, kVkMenu};

// Appends a press of `key` and its release.
void AppendKeyPress(std::vector<KeyEvent>& events, std::uint8_t key);

// Enter alone, with the modifiers held in `snapshot` lifted around it.
std::vector<KeyEvent> EnterKeySequence(const KeySnapshot& snapshot);

// The key events that type the paste shortcut (Ctrl+V for PasteMode 0, Shift+Insert for 1,
// nothing otherwise) and, when PasteReturn is not 0, Enter with the held modifiers lifted
// around it. Modifiers held in `snapshot` are neither pressed nor released by the shortcut.
std::vector<KeyEvent> PasteKeySequence(const KeySnapshot& snapshot, std::int32_t pasteMode,
                                       std::int32_t pasteReturn);

// Sends PasteKeySequence and then pauses, also when there was nothing to send.
void SendPasteKeys(const KeySnapshot& snapshot, const Settings& settings, KeyInjector& injector);

}  // namespace rinkabo
