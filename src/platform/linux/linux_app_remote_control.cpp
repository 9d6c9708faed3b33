#include <QtGlobal>

#include "linux_app.h"
#include "qt_text.h"
#include "session/remote_control_messages.h"

void LinuxApp::ChooseRemoteControl() {
    if (!RemoteControlPath::Offered()) return;
    remote_ = std::make_unique<RemoteControlPath>(
        SettingsFile(),
        [this] {
            pastedRunTaken_ = true;
            if (handOff_.InFlight()) handOff_.OnTextRead({});
        },
        [this](const QString& message) { TellWhenTypingEnds(message); });
    keysInUse_.Use(remote_.get());
    // With XWayland the compositor bridges the X11 selection; with data-control that serves.
    clipboardThroughRemote_ =
        wayland_->Clipboard() == nullptr && qEnvironmentVariableIsEmpty("DISPLAY");
    if (clipboardThroughRemote_) {
        remote_->Clipboard().SetKeepOutOfHistory(&settings_.KeepOutOfHistory);
        clipboardInUse_.Use(remote_->Clipboard());
        // The portal has no primary selection: Shift+Insert pastes the clipboard.
        handOff_.SetInsertSelection(nullptr);
    }
    rinkabo::EntryTyper::RunPaster paster;
    paster.offer = [this](const std::u16string& text) {
        pastedRunTaken_ = false;
        lendingClipboard_.Lend(text);
        if (!pastedTold_) {
            pastedTold_ = true;
            TellWhenTypingEnds(Q(rinkabo::PastedInsteadOfTypedMessage()));
        }
    };
    paster.taken = [this] { return pastedRunTaken_; };
    // What the list wrote meanwhile (it steps at the press) goes back on the clipboard.
    paster.restore = [this] { lendingClipboard_.GiveBack(); };
    typer_.SetRunPaster(std::move(paster));
    remote_->Start(clipboardThroughRemote_);
}
