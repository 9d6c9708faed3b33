#include "keyboard/paste_keys.h"

#include <array>

namespace rinkabo {

namespace {

constexpr std::uint8_t kVkReturn = 13;
constexpr std::uint8_t kVkInsert = 45;
constexpr std::uint8_t kVkV = 86;

// Lifted around Enter in this order, and pressed again in the same order.
constexpr std::array<std::uint8_t, 3> kModifiersAroundEnter = {kVkControl, kVkShift, kVkMenu};

void PressAndRelease(std::vector<KeyEvent>& events, std::uint8_t key) {
    events.push_back({key, false});
    events.push_back({key, true});
}

void TypeShortcut(std::vector<KeyEvent>& events, const KeySnapshot& snapshot, std::uint8_t modifier,
                  std::uint8_t key) {
    // A modifier the user already holds is left alone: pressing or releasing it would
    // fight the user's own key.
    const bool held = snapshot.IsDown(modifier);
    if (!held) events.push_back({modifier, false});
    PressAndRelease(events, key);
    if (!held) events.push_back({modifier, true});
}

}  // namespace

std::vector<KeyEvent> PasteKeySequence(const KeySnapshot& snapshot, std::int32_t pasteMode,
                                       std::int32_t pasteReturn) {
    std::vector<KeyEvent> events;
    if (pasteMode == kCtrlVMode) {
        TypeShortcut(events, snapshot, kVkControl, kVkV);
    } else if (pasteMode == kShiftInsertMode) {
        TypeShortcut(events, snapshot, kVkShift, kVkInsert);
    }

    if (pasteReturn != 0) {
        for (std::uint8_t modifier : kModifiersAroundEnter) {
            if (snapshot.IsDown(modifier)) events.push_back({modifier, true});
        }
        PressAndRelease(events, kVkReturn);
        for (std::uint8_t modifier : kModifiersAroundEnter) {
            if (snapshot.IsDown(modifier)) events.push_back({modifier, false});
        }
    }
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
