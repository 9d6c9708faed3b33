#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/entry_list.h"
#include "keyboard/key_io.h"
#include "keyboard/key_snapshot.h"
#include "keyboard/paste_keys.h"
#include "settings/settings.h"

namespace rinkabo {

// Key events typed per timer tick, and the ticks' spacing: short enough for the program to
// keep answering between them, long enough for a target to take the keys in order.
inline constexpr std::size_t kTypingChunkEvents = 100;
inline constexpr int kTypingChunkIntervalMs = 10;
// The longest wait for the target to read a pasted run before the typing goes on.
inline constexpr int kPastedRunReadWaitMs = 1000;

// The key events that type `text` as it reads: a line break (CR LF, or a lone CR or LF) is
// one Enter, a tab is Tab, every other character is typed as itself. Other control characters
// (C0 and DEL) are not typed: a backspace or an escape would act on the target instead of
// arriving as text. An unpaired surrogate is typed as U+FFFD.
std::vector<KeyEvent> TypedKeys(const std::u16string& text);

// The text a typing of the current entry types: the entry as it is put on the clipboard
// (escapes expanded when EscapeSequence is on); empty when the list has no current entry.
std::u16string TextToType(const EntryList& list, const Settings& settings);

// Types entries as keystrokes in place of the paste shortcut, a piece at each tick of a
// platform timer, so that the program keeps answering while a long entry is typed. A typing
// lifts the modifier keys held at its press (Ctrl, Shift, Alt, each on the side the user holds
// it), types the text and, when PasteReturn is not 0, Enter, presses again those lifted keys
// that the user still holds, and pauses as a paste does. A modifier the user presses while a
// typing runs (the combination pressed again to queue the next entry) holds the typing: no
// piece goes out until it is let go, so it reaches none of the typed keys. A press while a typing
// runs is queued with its own text and typed after it, never interleaved. When the focus moves to
// another window during a typing, the rest of it and the typings queued behind it are dropped: they
// were meant for the window that had the focus at the press, not for whatever the user turned to.
//
// A piece ends only between whole key presses (a key's press and its release go out in the
// same piece), so that between two ticks no key of the typing is down, and a typing that ends
// early (focus moved, Stop) leaves no key down in the window the user turns to. Each piece is
// flushed at its end (KeyInjector::Flush), so an injector may hand the system a piece at once.
//
// Characters the injector cannot type (KeyInjector::CanType) are pasted where a RunPaster is
// set: each run of them goes onto the clipboard and the paste shortcut of the settings follows;
// the typing goes on once the target has read it (at most kPastedRunReadWaitMs later), and
// when the typing ends the clipboard gets the list's entry back. Without one they are sent as
// they are, and the injector deals with them.
class EntryTyper {
  public:
    struct RunPaster {
        // Puts `text` on the clipboard, for the paste keys that follow.
        std::function<void(const std::u16string& text)> offer;
        // Whether the target has read what `offer` put on the clipboard.
        std::function<bool()> taken;
        // Puts back what the clipboard held before the typing's first pasted run.
        std::function<void()> restore;
    };

    // Restarts the platform's one-shot timer to call OnTimer after `milliseconds`; a negative
    // value stops it.
    using ArmTimer = std::function<void(int milliseconds)>;
    // Whether the user holds the modifier key `virtualKey` now (by side, 160-165, or generic,
    // 16-18), not counting the program's own key events.
    using UserHolds = std::function<bool(std::uint8_t virtualKey)>;
    // The window that has the keyboard focus, as a number that changes with it; 0 when it
    // cannot be told (nothing is then dropped).
    using FocusedWindow = std::function<std::uint64_t()>;

    EntryTyper(KeyInjector& injector, const Settings& settings, ArmTimer armTimer,
               UserHolds userHolds, FocusedWindow focusedWindow = nullptr);

    // Types `text` with the held modifiers lifted around it: the first piece at once, or after
    // the typings before it. `held` is the keyboard at the press; it tells the held modifiers
    // only when there is no UserHolds.
    void Type(const std::u16string& text, const KeySnapshot& held);
    void SetRunPaster(RunPaster paster) { paster_ = std::move(paster); }
    void OnTimer();
    // Ends at once (the program exits, the settings changed): what is queued is dropped, and
    // lifted modifiers stay up. No key of the typing is down between two ticks.
    void Stop();

    // A typing runs or its pause has not ended.
    bool Busy() const { return busy_; }
    std::size_t Queued() const { return queue_.size(); }

  private:
    struct PastedRun {
        std::size_t position;  // of the paste keys' first event in `keys`
        std::u16string text;
    };
    struct Job {
        std::vector<KeyEvent> keys;
        std::vector<PastedRun> pastes;
        KeySnapshot held;
    };
    std::vector<KeyEvent> KeysWithPastedRuns(const std::u16string& text, Job& job);
    bool PastedRunAt(std::size_t position, std::u16string& text) const;
    bool WaitingForRead();
    void StartNext();
    bool ModifierPressedMeanwhile();
    void TypePiece();
    std::size_t PairLength(std::size_t from) const;
    void FinishJob();
    bool FocusMoved() const;

    KeyInjector& injector_;
    const Settings& settings_;
    ArmTimer armTimer_;
    UserHolds userHolds_;
    FocusedWindow focusedWindow_;
    std::uint64_t focusAtStart_ = 0;
    std::deque<Job> queue_;
    Job current_;
    std::size_t position_ = 0;
    // Modifier keys the typing released while the user held them, in the order released.
    std::vector<std::uint8_t> lifted_;
    bool busy_ = false;
    bool pausing_ = false;
    RunPaster paster_;
    // A pasted run went out and the target has yet to read it.
    bool awaitingRead_ = false;
    int awaitedMs_ = 0;
};

}  // namespace rinkabo
