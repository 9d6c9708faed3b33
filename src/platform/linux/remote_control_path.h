#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "keyboard/key_io.h"
#include "portal_clipboard.h"
#include "remote_desktop_portal.h"

// The paste keys and typing (and, where nothing else serves, the clipboard) through the
// desktop's remote-control portal, for a Wayland session with no virtual keyboard. The session
// is opened at once, asynchronously: the start never waits for the user's answer. Until it is
// granted, keys are dropped and the user is told so once; a refusal or a failure is told once
// with what to do.
class RemoteControlPath : public rinkabo::KeyInjector {
  public:
    using Tell = std::function<void(const QString& message)>;

    // Whether a portal answers on the session bus (a quick look at the bus's names).
    static bool Offered();

    // `settingsPath`: the settings file, beside which the restore token is kept.
    RemoteControlPath(const std::u16string& settingsPath, PortalClipboard::ReadHandler onRead,
                      Tell tell);
    ~RemoteControlPath() override;
    RemoteControlPath(const RemoteControlPath&) = delete;
    RemoteControlPath& operator=(const RemoteControlPath&) = delete;

    // Opens the session; `withClipboard`: the portal's clipboard is asked for too.
    void Start(bool withClipboard);
    // The portal's clipboard, offered once the session is granted it.
    PortalClipboard& Clipboard() { return *clipboard_; }

    void Send(const rinkabo::KeyEvent& event) override { portal_->Send(event); }
    void Pause(int milliseconds) override { portal_->Pause(milliseconds); }
    bool CanType(char32_t character) override { return portal_->CanType(character); }

  private:
    void OnState(RemoteDesktopPortal::State state, const QString& detail);

    Tell tell_;
    bool withClipboard_ = false;
    bool toldNotYet_ = false;
    bool toldEnd_ = false;
    std::unique_ptr<PortalClipboard> clipboard_;
    std::unique_ptr<RemoteDesktopPortal> portal_;
};
