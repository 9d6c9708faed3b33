#pragma once

#include <windows.h>

#include <shellapi.h>

#include "tray/tray_shell.h"

// The program's one notification-area icon, (window, id 0), through Shell_NotifyIconW.
class TrayIcon : public rinkabo::TrayShell {
  public:
    static constexpr UINT kCallbackMessage = WM_MOUSEMOVE;

    TrayIcon() = default;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon() override;

    // The window that gets the icon's messages, and the icon resource it shows.
    void Attach(HWND window, HINSTANCE instance, int iconId) {
        window_ = window;
        instance_ = instance;
        iconId_ = iconId;
    }
    // Draws the icon anew at the size the notification area shows at `dpi` (the small icon's
    // size there); the shell gets it with the next Add or Modify.
    void LoadForDpi(int dpi);

    void Add(const rinkabo::TipField& tip) override;
    void Modify(const rinkabo::TipField& tip) override;
    void Delete() override;

  private:
    NOTIFYICONDATAW Record(const rinkabo::TipField& tip) const;

    HWND window_ = nullptr;
    HINSTANCE instance_ = nullptr;
    int iconId_ = 0;
    HICON icon_ = nullptr;  // owned
};
