#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "keyboard/key_io.h"

class QObject;

// Keys typed through the RemoteDesktop portal, for desktops that give a background program no
// virtual keyboard. The desktop asks the user once; the restore token it then gives is kept in a
// file (mode 0600) and offered at the next start, so that later starts need no new consent.
// Keys go out as NotifyKeyboardKeycode / NotifyKeyboardKeysym calls in the order sent; a
// character the portal cannot type is not sent, and the first one is reported so the app pastes
// such entries instead and tells the user once. Nothing waits for the portal: every call is
// asynchronous with a timeout.
class RemoteDesktopPortal : public rinkabo::KeyInjector {
  public:
    enum class State { Idle, Starting, Ready, Refused, Unavailable, Failed, Closed };

    struct Callbacks {
        // `detail` says why for Refused, Unavailable, Failed and Closed.
        std::function<void(State, const QString& detail)> stateChanged;
        // The first character that had to be left out since the start.
        std::function<void(char32_t)> untypable;
        // A key event was dropped because the session is not (or no longer) Ready.
        std::function<void()> dropped;
    };

    // `tokenPath`: the restore token's file (UTF-8 path). `timeoutMs` bounds each answer but the
    // user's; `consentTimeoutMs` bounds the wait for the user's consent.
    RemoteDesktopPortal(QDBusConnection bus, std::string tokenPath, Callbacks callbacks,
                        int timeoutMs = 5000, int consentTimeoutMs = 5 * 60 * 1000);
    ~RemoteDesktopPortal() override;
    RemoteDesktopPortal(const RemoteDesktopPortal&) = delete;
    RemoteDesktopPortal& operator=(const RemoteDesktopPortal&) = delete;

    // Asks whether the portal offers a keyboard and, if so, opens a session with it, offering
    // the kept restore token.
    void Start();
    State state() const { return state_; }

    // Asks for the portal's clipboard with the session (before Start): RequestClipboard goes
    // out between SelectDevices and the session's start, under the same consent.
    void RequestClipboard() { wantClipboard_ = true; }
    // Whether the desktop granted the clipboard with the session (known once Ready).
    bool ClipboardEnabled() const { return clipboardEnabled_; }
    // The session's object path once created; empty before and after.
    const QString& Session() const { return session_; }

    // Whether the portal types `event` (PortalStrokesForKey gives it strokes).
    static bool CanType(const rinkabo::KeyEvent& event);

    // Dropped unless the session is Ready.
    void Send(const rinkabo::KeyEvent& event) override;
    void Pause(int milliseconds) override;
    bool CanType(char32_t character) override;

  private:
    void SetState(State state, const QString& detail = QString());
    void CreateSession();
    void SelectDevices();
    void AskForClipboard();
    void StartSession();
    void CloseSession();

    QDBusConnection bus_;
    std::string tokenPath_;
    Callbacks callbacks_;
    int timeoutMs_;
    int consentTimeoutMs_;
    State state_ = State::Idle;
    unsigned version_ = 0;
    QString session_;
    bool toldUntypable_ = false;
    bool wantClipboard_ = false;
    bool clipboardEnabled_ = false;
    std::unique_ptr<QObject> context_;
};
