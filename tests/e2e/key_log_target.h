// rinkabo_e2e_key_log_target.exe, beside the driver, as a window that writes down each key
// press with the modifiers down at it, and each release.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "process.h"

namespace e2e {

class KeyLogTarget {
  public:
    // Starts the target, writing its log to `log_path`, and waits for its window. `guarded`:
    // no other process can open the target's process (as one of higher integrity).
    explicit KeyLogTarget(const std::wstring& log_path, bool guarded = false);

    HWND window() const { return window_; }
    // Gives the target the keyboard focus, in its text box; fails if it does not take it.
    void Focus();
    std::wstring Text() const;
    // Waits until the target's text is `expected`; fails with the text it holds instead.
    void WaitForText(const std::wstring& expected, const std::string& what,
                     DWORD timeout_ms = 3000) const;
    // The presses so far, in order: "ctrl+86", "13", "shift+45", "231" (a typed character).
    std::vector<std::string> Presses() const;
    // The releases so far, in order, as virtual-key codes: "120".
    std::vector<std::string> Releases() const;

  private:
    std::vector<std::string> Lines() const;

    std::wstring log_path_;
    ChildProcess process_;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

}  // namespace e2e
