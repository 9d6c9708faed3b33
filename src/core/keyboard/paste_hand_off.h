#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/clipboard.h"
#include "keyboard/key_io.h"
#include "keyboard/key_snapshot.h"
#include "keyboard/window_owner.h"
#include "settings/settings.h"

namespace rinkabo {

// After the paste keys, the text stays on offer until a requestor has read it, then this long
// passes before the clipboard changes (a target may ask for more than one format).
inline constexpr int kPasteReadGraceMs = 20;
// The longest the text stays on offer when nobody reads it (a target that does not paste).
// Targets measured read it 140-170 ms after the keys; a busy one may take far longer, and a
// target that reads after the change pastes the wrong line.
inline constexpr int kPasteHoldMs = 1000;

// Pasting through a clipboard that is served on request, as X11's is: the target reads the
// text some time after it receives the paste keys, so the clipboard must not change until it
// has. The Enter of PasteReturn waits for that read too: a target that inserts the text when
// the answer comes (xterm, say) would otherwise take the Enter first. The list steps at once;
// its writes to the clipboard are kept meanwhile and the newest
// one goes to the system clipboard when the paste is done. A paste pressed while another is
// still in flight is typed when that one is done, with its own line (the one current at the
// press) put on the clipboard first. Nothing here waits: the platform reports the reads and
// runs the timer.
//
// Each paste belongs to the window that had the focus at its press. Only a read by that
// window's program counts as the target's read: a clipboard history that reads every new line
// is served and changes nothing. The keys still to be typed for a paste (its waiting Enter, or
// the whole paste when it is queued) are dropped when the focus has moved away from its
// window: they would land in whatever the user turned to.
class PasteHandOff : public Clipboard {
  public:
    // Restarts the platform's one-shot timer to call OnTimer after `milliseconds`; a negative
    // value stops it.
    using ArmTimer = std::function<void(int milliseconds)>;
    // The window that has the keyboard focus now; all 0 when it cannot be told (then every
    // read counts and nothing is dropped).
    using FocusedWindow = std::function<WindowOwner()>;

    // `keyboard` is the live key state: the paste keys are chosen from it when they are typed.
    PasteHandOff(Clipboard& system, KeyInjector& injector, const Settings& settings,
                 const KeySnapshot& keyboard, ArmTimer armTimer,
                 FocusedWindow focusedWindow = nullptr);

    // A second selection that Shift+Insert pastes from in some programs (X11's PRIMARY, which
    // terminals such as xterm insert): a Shift+Insert paste puts its line there too, just
    // before its keys. Null, the default, for none.
    void SetInsertSelection(Clipboard* selection) { insertSelection_ = selection; }

    // The list's writes: straight through, or kept while a paste is in flight.
    void Clear() override;
    void SetText(const std::u16string& text) override;

    // The Paste combination fired: types the paste keys now, or once the pastes in flight are
    // done, and calls `stepForward` at once.
    void Paste(const std::function<void()>& stepForward);

    // The system clipboard handed its text to a window of `reader` (all 0: unknown, which
    // counts).
    void OnTextRead(const WindowOwner& reader);
    void OnTimer();

    bool InFlight() const { return inFlight_; }

  private:
    struct Press {
        // What the paste pastes, none when the clipboard keeps content of its own.
        std::optional<std::u16string> line;
        // The window that had the focus at the press.
        WindowOwner target;
    };

    WindowOwner Focus() const;
    void TypeKeys(const Press& press);
    void Finish();
    void TypePendingEnter();

    Clipboard& system_;
    Clipboard* insertSelection_ = nullptr;
    KeyInjector& injector_;
    const Settings& settings_;
    const KeySnapshot& keyboard_;
    ArmTimer armTimer_;
    FocusedWindow focusedWindow_;
    // The window of the paste in flight.
    WindowOwner target_;
    bool inFlight_ = false;
    bool read_ = false;
    // The paste's Enter is still to be typed once the text has been read (or the hold is over).
    bool enterPending_ = false;
    // A write of the list was kept back during the flight.
    bool writeKept_ = false;
    // What the list last asked for: the text the clipboard holds when no paste is in flight.
    std::optional<std::u16string> latest_;
    // Pastes pressed while one was in flight, each with the line current at its press.
    std::deque<Press> queued_;
};

}  // namespace rinkabo
