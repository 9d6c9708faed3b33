#include "wayland_clipboard.h"

#include <QString>

#include <unistd.h>
#include <string>
#include <vector>

#include "offered_text.h"
#include "wayland_connection.h"

namespace {

std::uint64_t newestOffer = 0;

}  // namespace

std::uint64_t WaylandClipboard::NewestOffer() {
    return newestOffer;
}

WaylandClipboard::WaylandClipboard(WaylandConnection& connection, ReadHandler onRead,
                                   Selection selection)
    : connection_(connection),
      onRead_(std::move(onRead)),
      selection_(selection),
      device_(connection.Bound().dataControlManager, connection.Bound().dataControl,
              connection.Bound().seat) {
    connection_.Flush();
}

void WaylandClipboard::SetText(const std::u16string& text) {
    if (!Usable()) return;
    auto data = std::make_shared<const std::string>(offered_text::Bytes(text));
    static const auto hint = std::make_shared<const std::string>(offered_text::kHistoryHintData);

    const bool secret = keepOutOfHistory_ != nullptr && *keepOutOfHistory_ != 0;
    // The same text again (the list copies twice on each step) keeps the offer on: a new one
    // would make a history reader read the first while it is being replaced, and get nothing.
    if (onOffer_ && onOffer_->text == *data && onOffer_->secret == secret) return;
    onOffer_ = std::make_shared<Offered>(Offered{*data, secret});

    std::vector<std::string> types = offered_text::kTypes;
    if (secret) types.push_back(offered_text::kHistoryHintType);

    DataControlDevice::SourceHandlers handlers;
    const std::uint64_t offer = ++newestOffer;
    handlers.send = [this, data, secret, offer](const std::string& mimeType, int fd) {
        if (secret && mimeType == offered_text::kHistoryHintType) {
            // A manager asking for the hint has not read the text.
            sender_.Send(fd, hint, nullptr);
            return;
        }
        if (!offered_text::IsTextType(mimeType)) {
            close(fd);
            return;
        }
        sender_.Send(fd, data, [this, offer] {
            if (onRead_) onRead_(offer);
        });
    };
    // Another program's selection took its place: the next SetText offers anew.
    handlers.cancelled = [this, offered = std::weak_ptr<Offered>(onOffer_)] {
        if (onOffer_ == offered.lock()) onOffer_.reset();
    };
    device_.Offer(selection_ == Selection::Primary ? DataControlDevice::Selection::Primary
                                                   : DataControlDevice::Selection::Clipboard,
                  types, std::move(handlers));
    connection_.Sync();
}
