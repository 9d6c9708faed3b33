#include "keyboard/paste_keys.h"

#include <algorithm>

namespace rinkabo {

namespace {

constexpr std::uint8_t kVkInsert = 45;
constexpr std::uint8_t kVkV = 86;

// The shortcut's modifier key and key for a PasteMode; none for a mode without a shortcut.
struct Shortcut {
    std::uint8_t modifier = 0;
    std::uint8_t key = 0;
};

Shortcut ShortcutOf(std::int32_t pasteMode) {
    if (pasteMode == kCtrlVMode) return {kVkControl, kVkV};
    if (pasteMode == kShiftInsertMode) return {kVkShift, kVkInsert};
    return {};
}

void AppendEnter(std::vector<KeyEvent>& events, const KeySnapshot& snapshot) {
    const std::vector<std::uint8_t> held = HeldModifierKeys(snapshot);
    AppendLift(events, held);
    AppendKeyPress(events, kVkReturn);
    AppendRestore(events, held);
}

}  // namespace

void AppendKeyPress(std::vector<KeyEvent>& events, std::uint8_t key) {
    events.push_back({key, false});
    events.push_back({key, true});
}

void AppendLift(std::vector<KeyEvent>& events, const std::vector<std::uint8_t>& keys) {
    for (std::uint8_t key : keys) events.push_back({key, true});
}

void AppendRestore(std::vector<KeyEvent>& events, const std::vector<std::uint8_t>& keys) {
    for (std::uint8_t key : keys) events.push_back({key, false});
}

std::vector<KeyEvent> EnterKeySequence(const KeySnapshot& snapshot) {
    std::vector<KeyEvent> events;
    AppendEnter(events, snapshot);
    return events;
}

std::vector<KeyEvent> PasteKeySequence(const KeySnapshot& snapshot, std::int32_t pasteMode,
                                       std::int32_t pasteReturn) {
    const Shortcut shortcut = ShortcutOf(pasteMode);
    std::vector<KeyEvent> events;
    if (shortcut.key == 0 && pasteReturn == 0) return events;
    // Ctrl+V with a Shift held would reach the target as Ctrl+Shift+V, another command: the
    // other held modifiers are lifted for the shortcut and the Enter, and pressed again once
    // at the end (a modifier pressed and released again with nothing between would be a tap,
    // which on Windows opens the target's menu for Alt).
    const std::vector<std::uint8_t> others = HeldModifierKeys(snapshot, shortcut.modifier);
    AppendLift(events, others);
    if (shortcut.key != 0) {
        const bool held = snapshot.IsDown(shortcut.modifier);
        if (!held) events.push_back({shortcut.modifier, false});
        AppendKeyPress(events, shortcut.key);
        if (!held) events.push_back({shortcut.modifier, true});
    }
    if (pasteReturn != 0) {
        // Held keys of the shortcut's own modifier, which the shortcut used as they were.
        std::vector<std::uint8_t> own;
        for (std::uint8_t key : HeldModifierKeys(snapshot)) {
            if (std::find(others.begin(), others.end(), key) == others.end()) own.push_back(key);
        }
        AppendLift(events, own);
        AppendKeyPress(events, kVkReturn);
        AppendRestore(events, own);
    }
    AppendRestore(events, others);
    return events;
}

void SendPasteKeys(const KeySnapshot& snapshot, const Settings& settings, KeyInjector& injector) {
    for (const KeyEvent& event :
         PasteKeySequence(snapshot, settings.PasteMode, settings.PasteReturn)) {
        injector.Send(event);
    }
    injector.Pause(kPastePauseMs);
}

}  // namespace rinkabo
