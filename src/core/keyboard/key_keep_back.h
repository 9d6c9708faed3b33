#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <vector>

#include "keyboard/consumed_keys.h"
#include "keyboard/key_event_state.h"
#include "keyboard/key_io.h"

namespace rinkabo {

// Decides, event by event, which key events the other programs never get: the press of a
// combination's trigger key while exactly its modifiers are held, the press's repeats and its
// release. It runs where the events arrive (a keyboard hook that must answer at once), so it
// keeps the modifiers' state from the events it is fed and never waits for another thread.
//
// Publish may be called from any thread at any time; Seed and KeepsBack only from the one
// thread that feeds the events.
class KeyKeepBack {
  public:
    // From now on the trigger keys of `combinations` are kept back; none keeps nothing back.
    void Publish(const std::vector<ConsumedCombination>& combinations);

    // The modifiers `system` shows held now, for events fed after a time unseen; the other keys
    // pressed before are forgotten (their releases went by unseen).
    void Seed(KeySampler& system);

    // True when `key` must not reach the other programs. The program's own keys are never kept
    // back and change nothing, as in KeyEventState; a modifier key is never kept back.
    bool KeepsBack(const ReportedKey& key);

    // True while Alt is held without Ctrl. A key kept back then leaves Alt pressed and released
    // alone as the focused window sees it, which opens its menu and takes the keys that follow
    // (a paste's): the platform gives it a harmless key to see in its place.
    bool AltHeldAlone();

  private:
    ModifierMask HeldMask();

    // For each trigger key, bit m set: kept back while exactly the modifiers of mask m are held.
    std::array<std::atomic<std::uint8_t>, kKeyCodeCount> keptMasks_{};
    // The modifiers, from the events fed (KeyState is not const: it answers as a KeySampler).
    KeyEventState modifiers_;
    std::bitset<kKeyCodeCount> keptDown_;    // pressed and kept back: the release is kept too
    std::bitset<kKeyCodeCount> passedDown_;  // pressed and let through
};

}  // namespace rinkabo
