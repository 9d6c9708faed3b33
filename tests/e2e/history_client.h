// rinkabo_e2e_history_client.exe, beside the driver, as a clipboard history that runs while a
// scenario steps.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "process.h"

namespace e2e {

class HistoryClient {
  public:
    // Starts the client and waits until it listens.
    HistoryClient();
    // What it saw so far, in order (see history_client_window.h).
    std::vector<std::wstring> Lines() const;

  private:
    ChildProcess process_;
    HWND list_ = nullptr;
};

}  // namespace e2e
