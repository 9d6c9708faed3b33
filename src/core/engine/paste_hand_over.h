#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/retrying_clipboard.h"

namespace rinkabo {

// A process as the system numbers it; 0 when unknown.
using ProcessId = std::uint32_t;

// How long a paste waits at most for its target to take the entry, from the offer on.
inline constexpr std::int64_t kPasteTakeBoundMs = 1000;

// What the hand-over of a paste needs of the system.
class ClipboardOfferPort {
  public:
    virtual ~ClipboardOfferPort() = default;
    // Replaces this program's own content of the clipboard by plain text whose data is only
    // promised: the system asks this program for it (PasteHandOver::Request) when a reader first
    // wants it. False, with nothing changed, while another program holds the clipboard open or
    // once another program has put something of its own on it.
    virtual bool TryOffer() = 0;
    // The process of the window that has the keyboard focus, and this program's own.
    virtual ProcessId FocusedProcess() = 0;
    virtual ProcessId OwnProcess() = 0;
    // Milliseconds on a steady clock.
    virtual std::int64_t NowMs() = 0;
    // Waits at most `milliseconds`, answering the messages sent to this thread (a reader's
    // request among them); returns early once one has been answered.
    virtual void WaitForSentMessages(int milliseconds) = 0;
};

// Hands the entry of a paste over to the target and learns when the target has taken it, so
// that the step to the next entry never comes before a slow target has read the clipboard.
//
// Before the paste keys the entry on the clipboard is offered again with its data only
// promised; the target's read of it then arrives as a request. A request from another known
// process (a clipboard viewer, the system's clipboard history or bridge) is answered but is not
// the target's take: after it the data is on the clipboard, so the target's own read can no
// longer be seen and the wait runs to its bound. A reader that cannot be told counts as the
// target.
class PasteHandOver {
  public:
    enum class Outcome { NotOffered, Taken, Withdrawn, TimedOut };

    PasteHandOver(ClipboardOfferPort& port, const RetryingClipboard& clipboard);

    // Before the paste keys. False when there is nothing to offer or no way to see the take:
    // nothing of this program's on the clipboard, a write still put off, the clipboard held,
    // or the focus in this program (which cannot take a paste while the poll waits).
    bool Offer();
    // After the paste keys and their pause: returns once the target has taken the offer, the
    // offer has left the clipboard, or kPasteTakeBoundMs have passed since it was made.
    Outcome WaitForTake();

    // A reader asks for the offered data; `reader` is its process, 0 when unknown. The text to
    // give, or null when no offer stands.
    const std::u16string* Request(ProcessId reader);
    // The clipboard was emptied: the offer, if any, has left it.
    void Withdrawn();
    // This program's window goes away: the text to leave on the clipboard for good when the
    // offer stands and was never given. The offer ends here.
    std::optional<std::u16string> EndForExit();

  private:
    ClipboardOfferPort& port_;
    const RetryingClipboard& clipboard_;
    std::optional<std::u16string> offered_;  // while the offer stands on the clipboard
    bool given_ = false;
    bool taken_ = false;
    bool waiting_ = false;  // from Offer to the end of WaitForTake
    ProcessId target_ = 0;
    std::int64_t offeredAt_ = 0;
};

}  // namespace rinkabo
