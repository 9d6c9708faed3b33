#pragma once

#include <functional>

#include "settings/settings.h"

class QWidget;

// Shows the modal key settings dialog "設定"; returns when it has closed. On OK the controls
// are stored into `settings` and `saveSettings` is called. `onOpen` gets the dialog while it is
// shown, so the tray can bring it forward.
void ShowKeySettingsDialog(rinkabo::Settings& settings, const std::function<void()>& saveSettings,
                           const std::function<void(QWidget*)>& onOpen);
