#include "keyboard/key_poller.h"

#include <utility>

#include "keyboard/modifier_keys.h"
#include "keyboard/paste_keys.h"
#include "keyboard/sampled_keys.h"
#include "keyboard/trigger_detection.h"

namespace rinkabo {

KeyPoller::KeyPoller(const Settings& settings, KeySampler& sampler, KeyInjector& injector,
                     StepFunction stepAndCopy, PasteReadyFunction pasteReady,
                     PasteHandOver* handOver)
    : settings_(settings),
      sampler_(sampler),
      injector_(injector),
      stepAndCopy_(std::move(stepAndCopy)),
      pasteReady_(std::move(pasteReady)),
      handOver_(handOver) {
    known_.set();
}

void KeyPoller::Read(std::uint8_t code, KeySnapshot& into) {
    into.state[code] = sampler_.KeyState(code);
}

KeySnapshot KeyPoller::Sample() {
    const SampledKeys keys = KeysToSample(settings_);
    KeySnapshot snapshot{};
    for (std::uint8_t code : keys) Read(code, snapshot);
    // Which side of a held modifier is down, so that a paste or a typing lifts and presses again
    // exactly the user's key. Read only while the modifier is down: an idle poll reads no more
    // keys, and the held modifier's read has just refreshed a cached key state.
    for (std::uint8_t generic : kLiftedModifiers) {
        if (!snapshot.IsDown(generic)) continue;
        for (std::uint8_t side : SidesOf(generic)) {
            if (!keys.Contains(side)) Read(side, snapshot);
        }
    }
    return snapshot;
}

void KeyPoller::PollKeys() {
    const SampledKeys keys = KeysToSample(settings_);
    current_ = Sample();
    // A key read for the first time without an announced change of the settings has no
    // previous state: it counts as unchanged, so it cannot fire before it has been seen up.
    for (std::uint8_t code : keys) {
        if (!known_[code]) previous_.state[code] = current_.state[code];
    }

    const Fired fired = DetectTriggers(current_, previous_, settings_);
    // Remembered before anything is done, so that a poll arriving meanwhile compares with it.
    previous_ = current_;
    known_.reset();
    for (std::uint8_t code : keys) known_.set(code);

    for (bool action : fired) {
        if (action) {
            waiting_.push_back(fired);
            break;
        }
    }
    if (acting_ || holds_ > 0 || waiting_.empty()) return;
    // The first waiting actions act on this poll's keys.
    ActOnWaiting(current_);
}

void KeyPoller::Request(ActionCode action) {
    if (action < 0 || action >= kActionCount) return;
    Fired fired{};
    fired[static_cast<std::size_t>(action)] = true;
    waiting_.push_back(fired);
    if (acting_ || holds_ > 0) return;
    ActOnWaiting(Sample());
}

void KeyPoller::ActOnWaiting(KeySnapshot held) {
    acting_ = true;
    // Each later action reads the modifiers anew, as the user may have let go of them during
    // the earlier ones.
    for (bool first = true; !waiting_.empty(); first = false) {
        const Fired next = waiting_.front();
        waiting_.pop_front();
        if (!first) held = Sample();
        Act(next, held);
    }
    acting_ = false;
}

void KeyPoller::Act(const Fired& fired, const KeySnapshot& held) {
    for (ActionCode action : {Backward, Current, Forward}) {
        if (fired[static_cast<std::size_t>(action)]) stepAndCopy_(action);
    }
    // Without the current entry on the clipboard the paste would paste something else: the
    // press then does nothing at all, and the next one pastes the right line.
    if (fired[Paste] && settings_.TypeText != 0 && type_) {
        // The entry is typed, not pasted: the clipboard only takes its usual step.
        type_(held);
        stepAndCopy_(Forward);
    } else if (fired[Paste] && (!pasteReady_ || pasteReady_())) {
        // Only a paste shortcut reads the clipboard; Enter alone leaves nothing to wait for.
        const bool pastes = settings_.PasteMode == 0 || settings_.PasteMode == 1;
        const bool offered = pastes && handOver_ != nullptr && handOver_->Offer();
        SendPasteKeys(held, settings_, injector_);
        // The target may handle the keys long after the pause: the next entry goes onto the
        // clipboard only once it has read this one.
        if (offered) handOver_->WaitForTake();
        stepAndCopy_(Forward);
    }
}

void KeyPoller::SettingsChanged() {
    for (std::uint8_t code : KeysToSample(settings_)) {
        if (known_[code]) continue;
        Read(code, previous_);
        known_.set(code);
    }
}

}  // namespace rinkabo
