#pragma once

#include <windows.h>

#include <vector>

// Security attributes for a file that only the user running the program may open: a protected
// DACL (nothing inherited from the folder) with one entry, full access for the process token's
// user. Kept alive as long as the attributes are used.
class PrivateFileSecurity {
  public:
    PrivateFileSecurity();
    PrivateFileSecurity(const PrivateFileSecurity&) = delete;
    PrivateFileSecurity& operator=(const PrivateFileSecurity&) = delete;
    // Null when the token's user could not be read; no file is then to be created.
    SECURITY_ATTRIBUTES* Attributes() { return ready_ ? &attributes_ : nullptr; }

  private:
    bool ready_ = false;
    std::vector<BYTE> userSid_;
    std::vector<BYTE> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};
