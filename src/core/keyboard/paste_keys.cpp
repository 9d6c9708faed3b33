#include "keyboard/paste_keys.h"

namespace rinkabo {

namespace {

constexpr std::uint8_t kVkInsert = 45;
constexpr std::uint8_t kVkV = 86;

void TypeShortcut(std::vector<KeyEvent>& events, const KeySnapshot& snapshot, std::uint8_t modifier,
                  std::uint8_t key) {
    // Ctrl+V with a Shift held would reach the target as Ctrl+Shift+V, another command.
    const std::vector<std::uint8_t> others = HeldModifierKeys(snapshot, modifier);
    AppendLift(events, others);
    const bool held = snapshot.IsDown(modifier);
    if (!held) events.push_back({modifier, false});
    AppendKeyPress(events, key);
    if (!held) events.push_back({modifier, true});
    AppendRestore(events, others);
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
    std::vector<KeyEvent> events;
    if (pasteMode == kCtrlVMode) {
        TypeShortcut(events, snapshot, kVkControl, kVkV);
    } else if (pasteMode == kShiftInsertMode) {
        TypeShortcut(events, snapshot, kVkShift, kVkInsert);
    }

    if (pasteReturn != 0) AppendEnter(events, snapshot);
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
