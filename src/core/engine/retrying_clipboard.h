#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/clipboard.h"

namespace rinkabo {

// The system clipboard as the platform reaches it: one attempt per call, which fails while
// another program holds the clipboard open.
class ClipboardDevice {
  public:
    virtual ~ClipboardDevice() = default;
    virtual bool TryClear() = 0;
    // Replaces the content with `text`.
    virtual bool TryWrite(const std::u16string& text) = 0;
};

// A clipboard that never makes a step wait for another program. A write that finds the
// clipboard held is kept and retried later, a newer text replacing it, so the text that ends
// up on the clipboard is always the one the list shows. A clear that finds the clipboard held
// is dropped: a write always follows it.
class RetryingClipboard : public Clipboard {
  public:
    // `onPending` runs when a write has been put off, so that the platform schedules retries.
    explicit RetryingClipboard(ClipboardDevice& device, std::function<void()> onPending = nullptr);

    void Clear() override;
    void SetText(const std::u16string& text) override;

    bool Pending() const { return pending_.has_value(); }
    // The text of the last write, made or put off; nothing before the first.
    const std::optional<std::u16string>& LastText() const { return last_; }
    // One more attempt at the write put off; true when none is left.
    bool RetryPending();

  private:
    ClipboardDevice& device_;
    std::function<void()> onPending_;
    std::optional<std::u16string> pending_;
    std::optional<std::u16string> last_;
};

}  // namespace rinkabo
