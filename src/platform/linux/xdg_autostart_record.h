#pragma once

#include <string>

#include "startup/login_start.h"

// The XDG autostart entry of the program, a desktop entry file in UTF-8 (see
// rinkabo::AutostartEntryPath); its folder is made on the first write.
class XdgAutostartRecord : public rinkabo::LoginStartRecord {
  public:
    XdgAutostartRecord();

    std::optional<std::u16string> Read() override;
    bool Write(const std::u16string& text) override;
    bool Remove() override;
    std::u16string Where() const override { return path_; }

  private:
    std::u16string path_;
};
