#pragma once

#include "engine/clipboard.h"
#include "keyboard/key_io.h"

// The clipboard the program uses, chosen at start by what the session offers (the X11
// selection, or the Wayland one through data-control). The paste hand-off and the list hold
// this one, so the choice is made after they exist.
class ChosenClipboard : public rinkabo::Clipboard {
  public:
    explicit ChosenClipboard(rinkabo::Clipboard& initial) : chosen_(&initial) {}
    void Use(rinkabo::Clipboard& clipboard) { chosen_ = &clipboard; }

    void Clear() override { chosen_->Clear(); }
    void SetText(const std::u16string& text) override { chosen_->SetText(text); }

  private:
    rinkabo::Clipboard* chosen_;
};

// Where the paste keys and typed text go, chosen at start: XTest on X11, the compositor's
// virtual keyboard on Wayland, else the desktop's remote-control portal, or none where the session
// offers no way (the keys are then dropped and the user has been told to paste by hand).
class ChosenInjector : public rinkabo::KeyInjector {
  public:
    explicit ChosenInjector(rinkabo::KeyInjector* initial) : chosen_(initial) {}
    void Use(rinkabo::KeyInjector* injector) { chosen_ = injector; }
    bool Any() const { return chosen_ != nullptr; }

    void Send(const rinkabo::KeyEvent& event) override {
        if (chosen_ != nullptr) chosen_->Send(event);
    }
    void Pause(int milliseconds) override {
        if (chosen_ != nullptr) chosen_->Pause(milliseconds);
    }
    bool CanSendNow(const rinkabo::KeyEvent& event) override {
        return chosen_ == nullptr || chosen_->CanSendNow(event);
    }
    bool CanType(char32_t character) override {
        return chosen_ == nullptr || chosen_->CanType(character);
    }

  private:
    rinkabo::KeyInjector* chosen_;
};
