#include "keyboard/entry_typing.h"

#include <algorithm>
#include <utility>

#include "engine/text_utils.h"
#include "keyboard/typed_runs.h"
#include "text/utf.h"

namespace rinkabo {

namespace {

constexpr std::uint8_t kVkTab = 9;

}  // namespace

std::vector<KeyEvent> TypedKeys(const std::u16string& text) {
    std::vector<KeyEvent> events;
    events.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pairFollows = i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            AppendKeyPress(events, kVkReturn);
        } else if (c == u'\n') {
            AppendKeyPress(events, kVkReturn);
        } else if (c == u'\t') {
            AppendKeyPress(events, kVkTab);
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        } else if (IsHighSurrogate(c) && pairFollows) {
            const char32_t high = c - 0xD800u;
            const char32_t low = text[i + 1] - 0xDC00u;
            events.push_back(KeyEvent::Character(0x10000 + (high << 10) + low));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            events.push_back(KeyEvent::Character(kReplacementCharacter));
        } else {
            events.push_back(KeyEvent::Character(c));
        }
    }
    return events;
}

std::u16string TextToType(const EntryList& list, const Settings& settings) {
    const std::int16_t cursor = list.Cursor();
    if (cursor < 0 || cursor >= list.Count()) return {};
    const std::u16string& raw = list.Text(cursor);
    return settings.EscapeSequence > 0 ? ExpandEscapes(raw) : raw;
}

EntryTyper::EntryTyper(KeyInjector& injector, const Settings& settings, ArmTimer armTimer,
                       UserHolds userHolds, FocusedWindow focusedWindow)
    : injector_(injector),
      settings_(settings),
      armTimer_(std::move(armTimer)),
      userHolds_(std::move(userHolds)),
      focusedWindow_(std::move(focusedWindow)) {}

void EntryTyper::Type(const std::u16string& text, const KeySnapshot& held) {
    Job job;
    job.keys = paster_.offer ? KeysWithPastedRuns(text, job) : TypedKeys(text);
    if (settings_.PasteReturn != 0) AppendKeyPress(job.keys, kVkReturn);
    job.held = held;
    queue_.push_back(std::move(job));
    if (!busy_) StartNext();
}

std::vector<KeyEvent> EntryTyper::KeysWithPastedRuns(const std::u16string& text, Job& job) {
    std::vector<KeyEvent> keys;
    const auto canType = [this](char32_t character) { return injector_.CanType(character); };
    // The held modifiers are lifted already: the shortcut alone.
    const std::vector<KeyEvent> paste = PasteKeySequence(KeySnapshot{}, settings_.PasteMode, 0);
    for (const TypedRun& run : SplitTypedRuns(TypedKeys(text), canType)) {
        if (!run.pasted) {
            keys.insert(keys.end(), run.keys.begin(), run.keys.end());
            continue;
        }
        if (paste.empty()) continue;  // no shortcut to paste with: left out
        job.pastes.push_back({keys.size(), run.text});
        keys.insert(keys.end(), paste.begin(), paste.end());
    }
    return keys;
}

bool EntryTyper::PastedRunAt(std::size_t position, std::u16string& text) const {
    for (const PastedRun& run : current_.pastes) {
        if (run.position == position) {
            text = run.text;
            return true;
        }
    }
    return false;
}

bool EntryTyper::WaitingForRead() {
    if (!awaitingRead_) return false;
    if ((paster_.taken && paster_.taken()) || awaitedMs_ >= kPastedRunReadWaitMs) {
        awaitingRead_ = false;
        return false;
    }
    awaitedMs_ += kTypingChunkIntervalMs;
    return true;
}

void EntryTyper::StartNext() {
    current_ = std::move(queue_.front());
    queue_.pop_front();
    position_ = 0;
    busy_ = true;
    pausing_ = false;
    focusAtStart_ = focusedWindow_ ? focusedWindow_() : 0;
    // What the user holds now: a key let go of since the press is up already, one pressed since
    // (to queue the next entry) would reach the text.
    lifted_ = userHolds_ ? HeldModifierKeys(userHolds_) : HeldModifierKeys(current_.held);
    for (std::uint8_t key : lifted_) injector_.Send({key, true});
    TypePiece();
}

bool EntryTyper::ModifierPressedMeanwhile() {
    if (!userHolds_) return false;
    // A lifted key the user has let go of is up and stays so; pressed anew, it is a new press.
    lifted_.erase(std::remove_if(lifted_.begin(), lifted_.end(),
                                 [this](std::uint8_t key) { return !userHolds_(key); }),
                  lifted_.end());
    for (std::uint8_t key : HeldModifierKeys(userHolds_)) {
        if (std::find(lifted_.begin(), lifted_.end(), key) == lifted_.end()) return true;
    }
    return false;
}

bool EntryTyper::FocusMoved() const {
    if (!focusedWindow_ || focusAtStart_ == 0) return false;
    const std::uint64_t now = focusedWindow_();
    return now != 0 && now != focusAtStart_;
}

std::size_t EntryTyper::PairLength(std::size_t from) const {
    // From a press to the event that leaves no key of it down: a character alone is one event.
    std::vector<std::uint8_t> down;
    std::size_t i = from;
    do {
        const KeyEvent& event = current_.keys[i++];
        if (event.character != 0) continue;
        const auto found = std::find(down.begin(), down.end(), event.key);
        if (!event.release && found == down.end()) down.push_back(event.key);
        if (event.release && found != down.end()) down.erase(found);
    } while (!down.empty() && i < current_.keys.size());
    return i - from;
}

void EntryTyper::TypePiece() {
    std::size_t sent = 0;
    while (position_ < current_.keys.size()) {
        // A press and its release never go out in different pieces: between two pieces a
        // focus change, an exit or a change of the settings may end the typing, and no key of
        // it may be left down then.
        const std::size_t length = PairLength(position_);
        if (sent > 0 && sent + length > kTypingChunkEvents) break;
        if (!injector_.CanSendNow(current_.keys[position_])) break;
        std::u16string pasted;
        const bool paste = PastedRunAt(position_, pasted);
        if (paste) {
            // The keys before the run go out before the clipboard changes.
            injector_.Flush();
            paster_.offer(pasted);
        }
        for (std::size_t i = 0; i < length; ++i) injector_.Send(current_.keys[position_++]);
        sent += length;
        if (paste) {
            // The next run may not take the clipboard before the target has read this one.
            awaitingRead_ = true;
            awaitedMs_ = 0;
            break;
        }
    }
    // A pasted run at the end is read before the typing ends and the clipboard is put back.
    if (position_ < current_.keys.size() || awaitingRead_) {
        injector_.Flush();
        armTimer_(kTypingChunkIntervalMs);
        return;
    }
    FinishJob();
}

void EntryTyper::FinishJob() {
    awaitingRead_ = false;
    if (!current_.pastes.empty() && paster_.restore) paster_.restore();
    // A modifier the user let go of meanwhile stays up: pressing it would leave it stuck.
    for (std::uint8_t key : lifted_) {
        if (!userHolds_ || userHolds_(key)) injector_.Send({key, false});
    }
    injector_.Flush();
    lifted_.clear();
    pausing_ = true;
    armTimer_(kPastePauseMs);
}

void EntryTyper::OnTimer() {
    if (!busy_) return;
    if (!pausing_) {
        // The first piece went out at the press; each later one looks where the focus is.
        if (FocusMoved()) {
            queue_.clear();
            position_ = current_.keys.size();
            FinishJob();
        } else if (WaitingForRead()) {
            armTimer_(kTypingChunkIntervalMs);
        } else if (ModifierPressedMeanwhile()) {
            // Not lifted: the press is most likely the combination again, to queue the next
            // entry, and lifting its modifier would hide it from the combination (on X11 the
            // lift reads as the user's release). No key goes out until it is let go.
            armTimer_(kTypingChunkIntervalMs);
        } else {
            TypePiece();
        }
    } else if (!queue_.empty()) {
        StartNext();
    } else {
        busy_ = false;
        pausing_ = false;
    }
}

void EntryTyper::Stop() {
    queue_.clear();
    current_ = Job{};
    position_ = 0;
    lifted_.clear();
    busy_ = false;
    pausing_ = false;
    awaitingRead_ = false;
    armTimer_(-1);
}

}  // namespace rinkabo
