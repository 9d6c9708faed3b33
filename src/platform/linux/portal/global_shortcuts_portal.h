#pragma once

#include <QDBusConnection>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "engine/action_code.h"
#include "settings/settings.h"

class QObject;

// The four actions as the desktop's global shortcuts, through the GlobalShortcuts portal: a
// session is created with the shortcuts in its options (some desktops bind only those), then
// bound with the key settings' combinations as preferred triggers. The desktop decides the keys
// in the end; what it reports per action is handed on for the key settings to show. Nothing
// waits: every call is asynchronous with a timeout, so a missing or silent portal only ends in
// the Unavailable state.
class GlobalShortcutsPortal {
  public:
    enum class State { Idle, Probing, Unavailable, Binding, Bound, Failed };
    // What the desktop says each action's keys are, indexed by ActionCode; empty when unknown.
    using Triggers = std::array<QString, rinkabo::kActionCount>;

    struct Callbacks {
        std::function<void(rinkabo::ActionCode)> activated;
        std::function<void(const Triggers&)> triggersReported;
        // `detail` says why for Unavailable and Failed.
        std::function<void(State, const QString& detail)> stateChanged;
    };

    GlobalShortcutsPortal(QDBusConnection bus, Callbacks callbacks, int timeoutMs = 5000);
    ~GlobalShortcutsPortal();
    GlobalShortcutsPortal(const GlobalShortcutsPortal&) = delete;
    GlobalShortcutsPortal& operator=(const GlobalShortcutsPortal&) = delete;

    // Asks whether the portal offers global shortcuts and, if so, registers the four actions.
    void Start(const rinkabo::Settings& settings);
    // Registers the actions anew with changed settings: the old session is closed and a new
    // one bound.
    void Rebind(const rinkabo::Settings& settings);

    State state() const { return state_; }
    const Triggers& triggers() const { return triggers_; }

  private:
    void SetState(State state, const QString& detail = QString());
    void OpenSession();
    void CloseSession();
    void Bind();
    void TakeReported(const QVariant& shortcuts);

    QDBusConnection bus_;
    Callbacks callbacks_;
    int timeoutMs_;
    State state_ = State::Idle;
    rinkabo::Settings settings_;
    QString session_;
    Triggers triggers_;
    // Owns the running probe; requests and subscriptions of the current session live under
    // sessionContext_, so that closing the session silences their late answers.
    std::unique_ptr<QObject> context_;
    std::unique_ptr<QObject> sessionContext_;
};
