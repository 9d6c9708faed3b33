// Wine's notepad as the window that receives pasted lines.
#pragma once

#include <windows.h>

#include <string>

#include "process.h"

namespace e2e {

class Notepad {
  public:
    // Starts notepad and waits for its window and its text box.
    Notepad();

    HWND window() const { return window_; }
    HWND edit() const { return edit_; }
    // Gives notepad the keyboard focus, in its text box; fails if it does not take it.
    void Focus();
    std::wstring Text() const;
    // Waits until notepad's text is `expected`; fails with the text it holds instead.
    void WaitForText(const std::wstring& expected, const std::string& what) const;
    // Leaves notepad open when this object goes away.
    void Detach() { process_.Detach(); }

  private:
    ChildProcess process_;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

}  // namespace e2e
