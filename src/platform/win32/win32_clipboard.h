#pragma once

#include <windows.h>

#include "engine/clipboard.h"

// The system clipboard as Unicode text. Another program may hold the clipboard open for a
// moment; opening is retried for a short, bounded time rather than losing the entry.
class Win32Clipboard : public rinkabo::Clipboard {
  public:
    explicit Win32Clipboard(HWND owner = nullptr) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    void Clear() override;
    void SetText(const std::u16string& text) override;

  private:
    bool Open();

    HWND owner_;
};
