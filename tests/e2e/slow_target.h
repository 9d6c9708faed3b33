// rinkabo_e2e_slow_target.exe, beside the driver, as a window that takes a paste late.
#pragma once

#include <windows.h>

#include <string>

#include "process.h"

namespace e2e {

class SlowTarget {
  public:
    // Starts the target, which handles each key message `delay_ms` after it was sent, and waits
    // for its window and its text box.
    explicit SlowTarget(DWORD delay_ms);

    DWORD pid() const { return process_.pid(); }
    HWND window() const { return window_; }
    HWND edit() const { return edit_; }
    // Gives the target the keyboard focus, in its text box; fails if it does not take it.
    void Focus();
    std::wstring Text() const;
    // Waits until the target's text is `expected`; fails with the text it holds instead.
    void WaitForText(const std::wstring& expected, const std::string& what) const;

  private:
    ChildProcess process_;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

}  // namespace e2e
