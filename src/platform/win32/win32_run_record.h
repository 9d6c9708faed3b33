#pragma once

#include <string>

#include "startup/login_start.h"

// The value "Rinkabo" under HKCU\Software\Microsoft\Windows\CurrentVersion\Run: the command the
// system runs at the user's login.
class Win32RunRecord : public rinkabo::LoginStartRecord {
  public:
    std::optional<std::u16string> Read() override;
    bool Write(const std::u16string& text) override;
    bool Remove() override;
    std::u16string Where() const override;
};
