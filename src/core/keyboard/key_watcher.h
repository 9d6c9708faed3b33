#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/action_code.h"
#include "keyboard/key_io.h"
#include "keyboard/key_snapshot.h"
#include "settings/settings.h"

namespace rinkabo {

// The key poller's decision driven by key events instead of a timer: the platform reports
// every press and release of a physical key, and the decision runs at each change of the
// snapshot, so a combination fires on the key going down while exactly its modifiers are held,
// a short tap is never missed, and nothing runs while no key moves.
//
// It fires exactly as a KeyPoller that polled after every event would.
class KeyWatcher {
  public:
    using StepFunction = std::function<void(ActionCode)>;
    // The Paste combination fired, with the keyboard as `snapshot` shows it: the callee types
    // the paste keys and then steps forward, as the poller does.
    using PasteFunction = std::function<void(const KeySnapshot&)>;

    KeyWatcher(const Settings& settings, StepFunction stepAndCopy, PasteFunction paste);

    // Physical key `key` (an X keycode, 0..255), whose virtual-key code is `virtualKey`
    // (0 when it has none), went down or up. `synthetic` tells an event that the program's own
    // key injection may have caused: one that matches the next expected echo only updates the
    // snapshot, as injected keys never fire on the poller either (they are pressed and released
    // within one poll).
    void OnKey(std::uint8_t key, std::uint8_t virtualKey, bool down, bool synthetic = false);

    // An action asked for by other means than its keys (a later start's command line): done as
    // its combination would be, with the keys held now.
    void Act(ActionCode action);

    // Every key is up (the keyboard was lost or reset); fires nothing.
    void ReleaseAll();

    // A key event the program is about to inject; its echo is expected back.
    void ExpectEcho(const KeyEvent& event) { echoes_.push_back(event); }
    // A physical key the program is about to press or release to type a character: its
    // synthetic echo changes nothing at all, whichever code the key has at that moment (the
    // keymap may be changed for the typing).
    void ExpectTypedEcho(std::uint8_t key, bool down) { typedEchoes_.push_back({key, down}); }

    const KeySnapshot& Snapshot() const { return snapshot_; }

  private:
    bool ConsumeEcho(std::uint8_t virtualKey, bool down);
    void Recompute(std::uint8_t virtualKey);

    const Settings& settings_;
    StepFunction stepAndCopy_;
    PasteFunction paste_;
    // The virtual key each held physical key was pressed as (0: up), so a release counts for
    // the code it went down with even if the keymap changed in between.
    std::array<std::uint8_t, kKeyCodeCount> heldAs_{};
    KeySnapshot snapshot_{};
    std::deque<KeyEvent> echoes_;
    struct TypedEcho {
        std::uint8_t key;
        bool down;
    };
    std::deque<TypedEcho> typedEchoes_;
};

}  // namespace rinkabo
