#include "keyboard/paste_keys.h"

namespace rinkabo {

namespace {

constexpr std::uint8_t kVkInsert = 45;
constexpr std::uint8_t kVkV = 86;

void TypeShortcut(std::vector<KeyEvent>& events, const KeySnapshot& snapshot, std::uint8_t modifier,
                  std::uint8_t key) {
    // A modifier the user already holds is left alone: pressing or releasing it would
    // fight the user's own key.
    const bool held = snapshot.IsDown(modifier);
    if (!held) events.push_back({modifier, false});
    AppendKeyPress(events, key);
    if (!held) events.push_back({modifier, true});
}

void AppendEnter(std::vector<KeyEvent>& events, const KeySnapshot& snapshot) {
    for (std::uint8_t modifier : kLiftedModifiers) {
        if (snapshot.IsDown(modifier)) events.push_back({modifier, true});
    }
    AppendKeyPress(events, kVkReturn);
    for (std::uint8_t modifier : kLiftedModifiers) {
        if (snapshot.IsDown(modifier)) events.push_back({modifier, false});
    }
}

}  // namespace

void AppendKeyPress(std::vector<KeyEvent>& events, std::uint8_t key) {
    events.push_back({key, false});
    events.push_back({key, true});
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
