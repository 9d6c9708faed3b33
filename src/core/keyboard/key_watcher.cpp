#include "keyboard/key_watcher.h"

#include <utility>

#include "keyboard/keysym_map.h"
#include "keyboard/trigger_detection.h"

namespace rinkabo {
namespace {

constexpr std::int32_t kDown = -32768;  // the value GetAsyncKeyState gives for a held key

}  // namespace

KeyWatcher::KeyWatcher(const Settings& settings, StepFunction stepAndCopy, PasteFunction paste)
    : settings_(settings), stepAndCopy_(std::move(stepAndCopy)), paste_(std::move(paste)) {}

bool KeyWatcher::ConsumeEcho(std::uint8_t virtualKey, bool down) {
    if (echoes_.empty()) return false;
    const KeyEvent expected = echoes_.front();
    if (expected.release == down ||
        (expected.key != virtualKey && expected.key != GenericVirtualKey(virtualKey))) {
        // Not ours after all: what was expected is not coming any more.
        echoes_.clear();
        return false;
    }
    echoes_.pop_front();
    return true;
}

void KeyWatcher::Recompute(std::uint8_t virtualKey) {
    if (virtualKey == 0) return;
    const std::uint8_t generic = GenericVirtualKey(virtualKey);
    bool specificDown = false;
    bool genericDown = false;
    for (std::uint8_t held : heldAs_) {
        if (held == 0) continue;
        specificDown = specificDown || held == virtualKey;
        genericDown = genericDown || GenericVirtualKey(held) == generic;
    }
    snapshot_.state[virtualKey] = specificDown ? kDown : 0;
    snapshot_.state[generic] = genericDown ? kDown : 0;
}

void KeyWatcher::OnKey(std::uint8_t key, std::uint8_t virtualKey, bool down, bool synthetic) {
    // Another program's synthetic keys may come in between; they are not skipped.
    if (synthetic && !typedEchoes_.empty() && typedEchoes_.front().key == key &&
        typedEchoes_.front().down == down) {
        typedEchoes_.pop_front();
        return;
    }
    const std::uint8_t before = heldAs_[key];
    // A release counts for the code its key went down with.
    const std::uint8_t code = down || before == 0 ? virtualKey : before;
    // Matched first, also when it changes nothing (an injected V while the user holds V).
    const bool echo = synthetic && code != 0 && ConsumeEcho(code, down);
    if (down == (before != 0)) return;  // a repeat, or the release of a key never seen down
    heldAs_[key] = down ? virtualKey : 0;
    if (code == 0) return;

    const KeySnapshot previous = snapshot_;
    Recompute(code);
    if (echo) return;

    const std::array<bool, kActionCount> fired = DetectTriggers(snapshot_, previous, settings_);
    for (ActionCode action : {Backward, Current, Forward}) {
        if (fired[static_cast<std::size_t>(action)]) stepAndCopy_(action);
    }
    if (fired[Paste]) paste_(snapshot_);
}

void KeyWatcher::Act(ActionCode action) {
    if (action == Paste) {
        paste_(snapshot_);
    } else if (action >= 0 && action < kActionCount) {
        stepAndCopy_(action);
    }
}

void KeyWatcher::ReleaseAll() {
    heldAs_.fill(0);
    snapshot_ = KeySnapshot{};
    echoes_.clear();
    typedEchoes_.clear();
}

}  // namespace rinkabo
