#pragma once

#include <array>
#include <bitset>
#include <deque>
#include <functional>
#include <utility>

#include "engine/action_code.h"
#include "engine/paste_hand_over.h"
#include "keyboard/key_io.h"
#include "keyboard/key_snapshot.h"
#include "settings/settings.h"

namespace rinkabo {

// One poll's work, without the timer that drives it: sample, detect, act, remember.
// The platform calls PollKeys every 10 ms, serialised with the user-interface thread.
//
// Only the keys that can change a decision are read (the configured trigger keys and the
// modifiers); every other entry of the snapshots stays "up". The firing is the same as with
// all 256 keys read, as long as a change of the settings is announced with SettingsChanged
// before the next poll.
class KeyPoller {
  public:
    using StepFunction = std::function<void(ActionCode)>;
    // True when the clipboard holds the current entry, so that a paste pastes it. May wait a
    // bounded time for a write that is still pending.
    using PasteReadyFunction = std::function<bool()>;

    // With `handOver`, a paste steps forward only once its target has taken the entry (or
    // the hand-over's bound has passed), however late the target handles the paste keys.
    KeyPoller(const Settings& settings, KeySampler& sampler, KeyInjector& injector,
              StepFunction stepAndCopy, PasteReadyFunction pasteReady = nullptr,
              PasteHandOver* handOver = nullptr);

    // Reads the keys and acts on the combinations that fired. A poll that arrives while another
    // one acts (the platform answers messages while a paste waits, a poll among them) or while
    // held only reads and notes what fired; that waits, in order, until the acting poll is done
    // or the hold is over, so that steps never run inside each other and no press is lost.
    void PollKeys();

    // An action asked for by other means than its keys (a later start's command line): done as
    // its combination would be, with the keys held now, or in its turn after the actions that
    // wait while a poll acts or the poller is held.
    void Request(ActionCode action);

    // While held (holds nest), polls act on nothing; the first poll after the last Release acts
    // on what fired meanwhile. For the platform's waits inside a step that is not a poll's own.
    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0) --holds_;
    }

    // With TypeText on, the Paste combination calls `type` with the poll's snapshot instead of
    // pasting, and steps forward at once.
    using TypeFunction = std::function<void(const KeySnapshot&)>;
    void SetTyping(TypeFunction type) { type_ = std::move(type); }

    // The settings have just changed: reads the keys that are sampled from now on and were
    // not before, so that the next poll compares them with their state at the change, as
    // it would had it been reading them all along. A key already held when it becomes a
    // trigger then does not fire.
    void SettingsChanged();

    const KeySnapshot& PreviousSnapshot() const { return previous_; }

    // Combinations fired that wait to be acted on (noted while held or while a poll acts). A
    // timer's next poll acts on them; a platform driven by key events must poll once more
    // when the work at hand is done.
    bool HasWaiting() const { return !waiting_.empty(); }

  private:
    using Fired = std::array<bool, kActionCount>;
    void Read(std::uint8_t code, KeySnapshot& into);
    // The keys that matter, as they are now, with the sides of the held modifiers.
    KeySnapshot Sample();
    // Acts on everything waiting, the first with `held` as the keys held.
    void ActOnWaiting(KeySnapshot held);
    // Runs the actions of one poll; `held` tells which modifiers the user holds.
    void Act(const Fired& fired, const KeySnapshot& held);

    const Settings& settings_;
    KeySampler& sampler_;
    KeyInjector& injector_;
    StepFunction stepAndCopy_;
    PasteReadyFunction pasteReady_;
    PasteHandOver* handOver_;
    TypeFunction type_;
    KeySnapshot previous_{};
    KeySnapshot current_{};
    // Keys whose entry in previous_ is their real state at the previous poll. All of them at
    // start: before the first poll every key counts as up.
    std::bitset<kKeyCodeCount> known_;
    // What fired and has not been acted on yet, oldest first.
    std::deque<Fired> waiting_;
    bool acting_ = false;
    int holds_ = 0;
};

}  // namespace rinkabo
