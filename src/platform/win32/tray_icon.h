#pragma once

#include <windows.h>

#include <shellapi.h>

#include "tray/tray_shell.h"

// The program's one notification-area icon, (window, id 0), through Shell_NotifyIconW.
class TrayIcon : public rinkabo::TrayShell {
  public:
    static constexpr UINT kCallbackMessage = WM_MOUSEMOVE;

    void Attach(HWND window, HICON icon) {
        window_ = window;
        icon_ = icon;
    }

    void Add(const rinkabo::TipField& tip) override;
    void Modify(const rinkabo::TipField& tip) override;
    void Delete() override;

  private:
    NOTIFYICONDATAW Record(const rinkabo::TipField& tip) const;

    HWND window_ = nullptr;
    HICON icon_ = nullptr;
};
