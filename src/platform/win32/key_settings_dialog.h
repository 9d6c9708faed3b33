#pragma once

#include <windows.h>

#include <functional>

#include "settings/settings.h"
#include "startup/login_start.h"

// Shows the modal key settings dialog owned by `owner`; returns when it has closed. On OK
// the controls are stored into `settings` and `saveSettings` is called. The box
// "ログイン時に起動" shows `loginStart` and is applied to it on OK; a change that fails is told.
void ShowKeySettingsDialog(HINSTANCE instance, HWND owner, rinkabo::Settings& settings,
                           const std::function<void()>& saveSettings,
                           rinkabo::LoginStart& loginStart);
