#pragma once

#include <bitset>
#include <cstdint>

#include "keyboard/key_io.h"
#include "keyboard/key_snapshot.h"

namespace rinkabo {

// One key event as a keyboard hook reports it: the virtual key, pressed or released, and
// whether the program itself sent it (its own mark on the event).
struct ReportedKey {
    std::uint8_t virtualKey;
    bool down;
    bool own;
};

// The keyboard as key events tell it, read as a KeyPoller reads the system's key state. A
// poller that reads this after every event that changes it decides from events exactly as it
// would from polls that each saw one change: the trigger key's change from up to down while
// exactly the ticked modifiers are held, however short the press, and nothing while no key
// moves.
//
// The program's own keys (a paste's, a typing's) change nothing: they are the user's keys
// neither when they go down nor when a lifted modifier is pressed again, so they never fire a
// combination. Keys that other programs inject count as the user's.
class KeyEventState : public KeySampler {
  public:
    // Every key as `system` reads it now: what is held before the first event (a combination
    // already held at start fires once at the first poll).
    void Seed(KeySampler& system);

    // Records one event. True when it changed a key's state, so that a poll may decide anew;
    // false for a repeat, a release of a key not down, and the program's own keys.
    bool OnKey(const ReportedKey& key);

    // Negative while down. A generic modifier (16, 17, 18) is down while either side is; a
    // generic code in an event stands for the left key, as the system takes it.
    std::int16_t KeyState(std::uint8_t code) override;

  private:
    std::bitset<kKeyCodeCount> held_;
};

}  // namespace rinkabo
