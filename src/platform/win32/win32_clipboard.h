#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/retrying_clipboard.h"

// The system clipboard as Unicode text, one attempt per call: while another program holds
// the clipboard open the call fails at once, and the caller retries later.
class Win32Clipboard : public rinkabo::ClipboardDevice {
  public:
    explicit Win32Clipboard(HWND owner = nullptr) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }
    // While `*keepOutOfHistory` is not 0, each write carries the formats that ask clipboard
    // histories to skip it.
    void SetKeepOutOfHistory(const std::int32_t* keepOutOfHistory) {
        keepOutOfHistory_ = keepOutOfHistory;
    }

    bool TryClear() override;
    bool TryWrite(const std::u16string& text) override;

  private:
    HWND owner_;
    const std::int32_t* keepOutOfHistory_ = nullptr;
};
