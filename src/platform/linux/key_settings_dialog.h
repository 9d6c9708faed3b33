#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "settings/settings.h"
#include "startup/login_start.h"

class QWidget;

// Shows the modal key settings dialog "設定"; returns when it has closed. On OK the controls
// are stored into `settings` and `saveSettings` is called. `onOpen` gets the dialog while it is
// shown, so the tray can bring it forward. The box "ログイン時に起動" shows `loginStart` and is
// applied to it on OK; a change that fails is told. `desktopKeysNote`, on a desktop whose global
// shortcuts carry the actions, is shown under the controls in a label named by
// kDesktopKeysNoteName, which the caller may update while the dialog is open.
void ShowKeySettingsDialog(rinkabo::Settings& settings, const std::function<void()>& saveSettings,
                           const std::function<void(QWidget*)>& onOpen,
                           rinkabo::LoginStart& loginStart,
                           const std::optional<QString>& desktopKeysNote = std::nullopt);

inline constexpr char kDesktopKeysNoteName[] = "desktopKeysNote";
