#include "keyboard/paste_hand_off.h"

#include <utility>

#include "keyboard/paste_keys.h"

namespace rinkabo {

PasteHandOff::PasteHandOff(Clipboard& system, KeyInjector& injector, const Settings& settings,
                           const KeySnapshot& keyboard, ArmTimer armTimer,
                           FocusedWindow focusedWindow)
    : system_(system),
      injector_(injector),
      settings_(settings),
      keyboard_(keyboard),
      armTimer_(std::move(armTimer)),
      focusedWindow_(std::move(focusedWindow)) {}

WindowOwner PasteHandOff::Focus() const {
    return focusedWindow_ ? focusedWindow_() : WindowOwner{};
}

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
    Press press{latest_, Focus()};
    if (inFlight_) {
        queued_.push_back(std::move(press));
    } else {
        TypeKeys(press);
    }
    stepForward();
}

void PasteHandOff::TypeKeys(const Press& press) {
    inFlight_ = true;
    read_ = false;
    target_ = press.target;
    if (insertSelection_ != nullptr && press.line && settings_.PasteMode == kShiftInsertMode) {
        insertSelection_->SetText(*press.line);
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

void PasteHandOff::OnTextRead(const WindowOwner& reader) {
    if (!inFlight_ || read_) return;
    // Another program (a clipboard history, say) was served: the target has yet to read.
    if (target_.Known() && reader.Known() && !SameProgram(reader, target_)) return;
    read_ = true;
    armTimer_(kPasteReadGraceMs);
}

void PasteHandOff::TypePendingEnter() {
    if (!enterPending_) return;
    enterPending_ = false;
    if (FocusMovedAway(target_, Focus())) return;
    // The Enter alone, with the modifiers held now lifted around it.
    for (const KeyEvent& event : EnterKeySequence(keyboard_)) injector_.Send(event);
}

void PasteHandOff::OnTimer() {
    if (!inFlight_) return;
    TypePendingEnter();
    while (!queued_.empty()) {
        const Press press = std::move(queued_.front());
        queued_.pop_front();
        // Pressed for a window the user has turned away from: dropped, its Enter with it.
        if (FocusMovedAway(press.target, Focus())) continue;
        if (press.line) {
            system_.Clear();
            system_.SetText(*press.line);
            // The list's newest write is put back when the last paste is done.
            writeKept_ = true;
        }
        TypeKeys(press);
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
