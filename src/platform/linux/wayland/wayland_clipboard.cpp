#include "wayland_clipboard.h"

#include <QString>

#include <unistd.h>
#include <string>
#include <vector>

#include "qt_text.h"
#include "wayland_connection.h"

namespace {

// The names text goes by: the MIME type, then the X11 targets that XWayland clients ask for.
const std::vector<std::string> kTextTypes = {"text/plain;charset=utf-8", "UTF8_STRING",
                                             "text/plain", "TEXT", "STRING"};
// What password managers put beside a secret; clipboard managers then keep no copy of it.
const std::string kHistoryHintType = "x-kde-passwordManagerHint";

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
    QString plain = Q(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray utf8 = plain.toUtf8();
    auto data = std::make_shared<const std::string>(utf8.constData(),
                                                    static_cast<std::size_t>(utf8.size()));
    static const auto hint = std::make_shared<const std::string>("secret");

    const bool secret = keepOutOfHistory_ != nullptr && *keepOutOfHistory_ != 0;
    // The same text again (the list copies twice on each step) keeps the offer on: a new one
    // would make a history reader read the first while it is being replaced, and get nothing.
    if (onOffer_ && onOffer_->text == *data && onOffer_->secret == secret) return;
    onOffer_ = std::make_shared<Offered>(Offered{*data, secret});

    std::vector<std::string> types = kTextTypes;
    if (secret) types.push_back(kHistoryHintType);

    DataControlDevice::SourceHandlers handlers;
    const std::uint64_t offer = ++newestOffer;
    handlers.send = [this, data, secret, offer](const std::string& mimeType, int fd) {
        if (secret && mimeType == kHistoryHintType) {
            // A manager asking for the hint has not read the text.
            sender_.Send(fd, hint, nullptr);
            return;
        }
        bool known = false;
        for (const std::string& type : kTextTypes) known = known || type == mimeType;
        if (!known) {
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
