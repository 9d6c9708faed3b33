#pragma once

#include <QSystemTrayIcon>

#include "tray/tray_shell.h"

// The tip field as UTF-16 code units (little-endian), so that the 30 code units of a tip and
// its terminating 0 fit the 64-byte field whole; QtTrayIcon reads it back.
class Utf16TipEncoder : public rinkabo::AnsiEncoder {
  public:
    std::string Encode(const std::u16string& text) const override;
};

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
