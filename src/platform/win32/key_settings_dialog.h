#pragma once

#include <windows.h>

#include <functional>

#include "settings/settings.h"

// Shows the modal key settings dialog owned by `owner`; returns when it has closed. On OK
// the controls are stored into `settings` and `saveSettings` is called.
void ShowKeySettingsDialog(HINSTANCE instance, HWND owner, rinkabo::Settings& settings,
                           const std::function<void()>& saveSettings);
