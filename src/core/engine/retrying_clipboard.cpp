/*
 * Wraps a ClipboardDevice so that a failed write is kept in pending_ and repeated by RetryPending,
 * while last_ holds the newest text asked for.
 */
#include "engine/retrying_clipboard.h"

#include <utility>

namespace rinkabo {

RetryingClipboard::RetryingClipboard(ClipboardDevice& device, std::function<void()> onPending)
    : device_(device), onPending_(std::move(onPending)) {}

void RetryingClipboard::Clear() {
    device_.TryClear();
}

void RetryingClipboard::SetText(const std::u16string& text) {
    last_ = text;
    if (device_.TryWrite(text)) {
        pending_.reset();
        return;
    }
    // Each failed write replaces the older pending text and runs onPending again.
    pending_ = text;
    if (onPending_) onPending_();
}

bool RetryingClipboard::RetryPending() {
    if (pending_ && device_.TryWrite(*pending_)) pending_.reset();
    return !pending_;
}

}  // namespace rinkabo
