#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/paste_hand_over.h"

// The system side of a paste's hand-over: the clipboard with its text only promised (delayed
// rendering), the answers to the clipboard owner's messages, the focus, the clock and the wait.
// Runs on the user-interface thread, whose window owns the clipboard.
class Win32PasteOffer : public rinkabo::ClipboardOfferPort {
  public:
    void SetOwner(HWND owner) { owner_ = owner; }
    // As Win32Clipboard::SetKeepOutOfHistory, for the offer.
    void SetKeepOutOfHistory(const std::int32_t* keepOutOfHistory) {
        keepOutOfHistory_ = keepOutOfHistory;
    }

    bool TryOffer() override;
    rinkabo::ProcessId FocusedProcess() override;
    rinkabo::ProcessId OwnProcess() override;
    std::int64_t NowMs() override;
    void WaitForSentMessages(int milliseconds) override;

    // WM_RENDERFORMAT: the process of the reader that has the clipboard open, 0 when unknown.
    static rinkabo::ProcessId ReaderProcess();
    // WM_RENDERFORMAT: gives `text` as the promised plain text (the reader holds the clipboard
    // open meanwhile); nothing when null.
    static void Render(const std::u16string* text);
    // WM_RENDERALLFORMATS: leaves `text` on the clipboard for good, if the clipboard still holds
    // this program's promise.
    void RenderForExit(const std::optional<std::u16string>& text);

  private:
    HWND owner_ = nullptr;
    const std::int32_t* keepOutOfHistory_ = nullptr;
};
