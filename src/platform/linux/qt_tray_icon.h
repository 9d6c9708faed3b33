#pragma once

#include <QSystemTrayIcon>

#include "tray/tray_shell.h"

// The program's one tray icon through QSystemTrayIcon (the XEmbed or StatusNotifier tray).
// A tooltip can be read only inside the program, so for tests each tip set is also appended as
// a UTF-8 line to the file that RINKABO_TIP_LOG names, when it is set.
class QtTrayIcon : public rinkabo::TrayShell {
  public:
    explicit QtTrayIcon(QSystemTrayIcon& icon);

    void Add(const rinkabo::TipField& tip) override;
    void Modify(const rinkabo::TipField& tip) override;
    void Delete() override;

  private:
    void SetTip(const rinkabo::TipField& tip);

    QSystemTrayIcon& icon_;
    QString tipLog_;
};
