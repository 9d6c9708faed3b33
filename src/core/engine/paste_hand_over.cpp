/*
 * Offer puts the clipboard's last text back as promised data and records the target process and
 * the time. WaitForTake then answers sent messages until one of three things happens: Request
 * marks the take, Withdrawn drops the offer, or the bound passes. Those calls only end the wait
 * early when they arrive during it.
 */
#include "engine/paste_hand_over.h"

namespace rinkabo {

PasteHandOver::PasteHandOver(ClipboardOfferPort& port, const RetryingClipboard& clipboard)
    : port_(port), clipboard_(clipboard) {}

bool PasteHandOver::Offer() {
    // Cleared first, so every early return below leaves WaitForTake answering NotOffered.
    waiting_ = false;
    if (clipboard_.Pending() || !clipboard_.LastText()) return false;
    const ProcessId target = port_.FocusedProcess();
    // An unknown focus (0) still gets the offer; only this program's own focus is refused.
    if (target != 0 && target == port_.OwnProcess()) return false;
    // Offering empties the clipboard, which withdraws any earlier offer first.
    if (!port_.TryOffer()) return false;
    offered_ = *clipboard_.LastText();
    given_ = false;
    taken_ = false;
    waiting_ = true;
    target_ = target;
    offeredAt_ = port_.NowMs();
    return true;
}

PasteHandOver::Outcome PasteHandOver::WaitForTake() {
    if (!waiting_) return Outcome::NotOffered;
    Outcome outcome;
    for (;;) {
        if (taken_) {
            outcome = Outcome::Taken;
            break;
        }
        if (!offered_) {
            outcome = Outcome::Withdrawn;
            break;
        }
        const std::int64_t elapsed = port_.NowMs() - offeredAt_;
        if (elapsed >= kPasteTakeBoundMs) {
            outcome = Outcome::TimedOut;
            break;
        }
        // Waits only the time left. Offered at 1000 ms and now at 1300 ms, it waits at most 700
        // ms, and the flags set inside are checked on the next pass.
        port_.WaitForSentMessages(static_cast<int>(kPasteTakeBoundMs - elapsed));
    }
    waiting_ = false;
    return outcome;
}

const std::u16string* PasteHandOver::Request(ProcessId reader) {
    if (!offered_) return nullptr;
    // Only the first request after an offer can count as the take, because given_ stays set for
    // every later one.
    if (waiting_ && !given_ && (reader == 0 || target_ == 0 || reader == target_)) taken_ = true;
    given_ = true;
    return &*offered_;
}

void PasteHandOver::Withdrawn() {
    offered_.reset();
}

std::optional<std::u16string> PasteHandOver::EndForExit() {
    std::optional<std::u16string> text;
    // A text already given sits on the clipboard as data, so nothing is returned for it.
    if (offered_ && !given_) text = offered_;
    offered_.reset();
    return text;
}

}  // namespace rinkabo
