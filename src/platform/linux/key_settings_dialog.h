#pragma once

#include <functional>

#include "settings/settings.h"
#include "startup/login_start.h"

class QWidget;

// Shows the modal key settings dialog "設定"; returns when it has closed. On OK the controls
// are stored into `settings` and `saveSettings` is called. `onOpen` gets the dialog while it is
// shown, so the tray can bring it forward. The box "ログイン時に起動" shows `loginStart` and is
// applied to it on OK; a change that fails is told.
void ShowKeySettingsDialog(rinkabo::Settings& settings, const std::function<void()>& saveSettings,
                           const std::function<void(QWidget*)>& onOpen,
                           rinkabo::LoginStart& loginStart);
