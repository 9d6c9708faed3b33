#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "engine/action_code.h"
#include "global_shortcuts_portal.h"
#include "portal/desktop_keys_note.h"
#include "settings/settings.h"

// The four actions as the desktop's global shortcuts in a Wayland session: the program's
// application id is told to the portal, then the shortcuts portal is probed and, where offered,
// bound with the key settings' combinations. Nothing waits at start: `detected` runs once, from
// the event loop, when it is known whether the desktop carries the actions.
class DesktopShortcuts {
  public:
    struct Hooks {
        std::function<void(rinkabo::ActionCode)> activated;
        std::function<void(bool offered)> detected;
        // The note for the key settings changed (the desktop answered or reported new keys).
        std::function<void()> noteChanged;
    };

    explicit DesktopShortcuts(Hooks hooks);
    ~DesktopShortcuts();
    DesktopShortcuts(const DesktopShortcuts&) = delete;
    DesktopShortcuts& operator=(const DesktopShortcuts&) = delete;

    void Start(const rinkabo::Settings& settings);
    // The key settings changed: bound again when the asked keys differ from the last ones given.
    void SettingsChanged(const rinkabo::Settings& settings);

    // What the key settings show under the key rows; none while the portal is not known to be
    // there.
    std::optional<QString> Note() const;

  private:
    void OnState(GlobalShortcutsPortal::State state, const QString& detail);
    void Detected(bool offered);

    Hooks hooks_;
    QObject context_;
    std::unique_ptr<GlobalShortcutsPortal> portal_;
    // The settings last given: the keys asked of the desktop.
    rinkabo::Settings settings_;
    bool offered_ = false;
    bool detectedTold_ = false;
};
