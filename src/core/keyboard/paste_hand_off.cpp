#include "keyboard/paste_hand_off.h"

#include <utility>

#include "keyboard/paste_keys.h"

namespace rinkabo {

PasteHandOff::PasteHandOff(Clipboard& system, KeyInjector& injector, const Settings& settings,
                           const KeySnapshot& keyboard, ArmTimer armTimer)
    : system_(system),
      injector_(injector),
      settings_(settings),
      keyboard_(keyboard),
      armTimer_(std::move(armTimer)) {}

void PasteHandOff::Clear() {
    // A write always follows; while a paste is in flight the offered text must stay.
    if (!inFlight_) system_.Clear();
}

void PasteHandOff::SetText(const std::u16string& text) {
    latest_ = text;
    if (inFlight_) {
        writeKept_ = true;
    } else {
        system_.SetText(text);
    }
}

void PasteHandOff::Paste(const std::function<void()>& stepForward) {
    if (inFlight_) {
        queued_.push_back(latest_);
    } else {
        TypeKeys(latest_);
    }
    stepForward();
}

void PasteHandOff::TypeKeys(const std::optional<std::u16string>& line) {
    inFlight_ = true;
    read_ = false;
    if (insertSelection_ != nullptr && line && settings_.PasteMode == kShiftInsertMode) {
        insertSelection_->SetText(*line);
    }
    // Without a shortcut there is nothing to read and the Enter goes at once.
    const bool shortcut =
        settings_.PasteMode == kCtrlVMode || settings_.PasteMode == kShiftInsertMode;
    enterPending_ = shortcut && settings_.PasteReturn != 0;
    for (const KeyEvent& event :
         PasteKeySequence(keyboard_, settings_.PasteMode, shortcut ? 0 : settings_.PasteReturn)) {
        injector_.Send(event);
    }
    armTimer_(kPasteHoldMs);
}

void PasteHandOff::OnTextRead() {
    if (!inFlight_ || read_) return;
    read_ = true;
    armTimer_(kPasteReadGraceMs);
}

void PasteHandOff::TypePendingEnter() {
    if (!enterPending_) return;
    enterPending_ = false;
    // The Enter alone, with the modifiers held now lifted around it.
    for (const KeyEvent& event : EnterKeySequence(keyboard_)) injector_.Send(event);
}

void PasteHandOff::OnTimer() {
    if (!inFlight_) return;
    TypePendingEnter();
    if (!queued_.empty()) {
        const std::optional<std::u16string> line = std::move(queued_.front());
        queued_.pop_front();
        if (line) {
            system_.Clear();
            system_.SetText(*line);
            // The list's newest write is put back when the last paste is done.
            writeKept_ = true;
        }
        TypeKeys(line);
        return;
    }
    Finish();
}

void PasteHandOff::Finish() {
    TypePendingEnter();
    inFlight_ = false;
    read_ = false;
    armTimer_(-1);
    // Without a write since the keys the clipboard already holds what it should (the user's
    // own copy, say, when the list was empty).
    if (writeKept_ && latest_) {
        writeKept_ = false;
        system_.Clear();
        system_.SetText(*latest_);
    }
}

}  // namespace rinkabo
