/*
 * Serves the clipboard over the portal's Clipboard interface for one attached session. Attach
 * subscribes to SelectionTransfer for that session and re-offers any held text. SetText and Clear
 * keep the text in a shared, immutable buffer and announce it with SetSelection. Each transfer is
 * either refused at once with a failed SelectionWriteDone, or answered by asking SelectionWrite
 * for a descriptor, handing a duplicate of it to the pipe sender and reporting success when the
 * sender's callback runs. Every late answer first checks that the session it began under is still
 * the attached one.
 */
#include "portal_clipboard.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QStringList>

#include <unistd.h>

#include "offered_text.h"
#include "portal_names.h"
#include "portal_shortcut_list.h"
#include "portal_signal.h"

namespace {

// Every clipboard call goes to the one portal object and interface; only the method name differs.
QDBusMessage ClipboardCall(const QString& method) {
    return QDBusMessage::createMethodCall(PortalNames::service(), PortalNames::objectPath(),
                                          PortalNames::clipboard(), method);
}

}  // namespace

PortalClipboard::PortalClipboard(QDBusConnection bus, ReadHandler onRead, int timeoutMs)
    : bus_(std::move(bus)), onRead_(std::move(onRead)), timeoutMs_(timeoutMs) {}

PortalClipboard::~PortalClipboard() = default;

// The old subscription is dropped first, so a transfer for the previous session can no longer
// reach OnTransfer. An empty session leaves the clipboard detached with no subscription.
void PortalClipboard::Attach(const QString& session) {
    transfers_.reset();
    session_ = session;
    if (session_.isEmpty()) return;
    transfers_ = std::make_unique<PortalSignal>(
        bus_, PortalNames::objectPath(), PortalNames::clipboard(),
        QStringLiteral("SelectionTransfer"), [this](const QDBusMessage& message) {
            const QList<QVariant> arguments = message.arguments();
            // The signal carries the session handle, the requested MIME type and a serial. Fewer
            // arguments or another session's handle are ignored; the serial is what
            // SelectionWriteDone answers to.
            if (arguments.size() < 3 || ObjectPathText(arguments[0]) != session_) return;
            OnTransfer(arguments[1].toString(), arguments[2].toUInt());
        });
    // Text set while detached is offered now, so a SetText before Attach is not lost.
    if (text_) Offer();
}

void PortalClipboard::Clear() {
    // With no text, Offer sends SetSelection with an empty type list, withdrawing the offer; while
    // detached only the held text is dropped.
    text_.reset();
    if (Attached()) Offer();
}

void PortalClipboard::SetText(const std::u16string& text) {
    std::string bytes = offered_text::Bytes(text);
    // A null pointer means the text is never marked secret. The pointed-to flag is read only here,
    // so a change to it counts from the next SetText.
    const bool secret = keepOutOfHistory_ != nullptr && *keepOutOfHistory_ != 0;
    // The list copies twice on each step: the same offer stays on.
    if (text_ && *text_ == bytes && secret_ == secret) return;
    // A new buffer rather than an edit of the old one: transfers already in flight hold the
    // previous shared_ptr and keep sending the text they started with.
    text_ = std::make_shared<const std::string>(std::move(bytes));
    secret_ = secret;
    if (Attached()) Offer();
}

void PortalClipboard::Offer() {
    QStringList types;
    if (text_) {
        for (const std::string& type : offered_text::kTypes) types << QString::fromStdString(type);
        // The hint type is offered only for secret text; a transfer asking for it is sent
        // kHistoryHintData instead of the text.
        if (secret_) types << QString::fromStdString(offered_text::kHistoryHintType);
    }
    QVariantMap options;
    options.insert(QStringLiteral("mime_types"), types);
    QDBusMessage message = ClipboardCall(QStringLiteral("SetSelection"));
    message.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), options});
    // In order with the paste keys that follow on the same connection; nothing waits for it.
    bus_.send(message);
}

// Refused at once when there is no text, or when the type is neither a text type nor, for secret
// text, the hint type.
void PortalClipboard::OnTransfer(const QString& mimeType, std::uint32_t serial) {
    const std::string type = mimeType.toStdString();
    const bool hint = secret_ && type == offered_text::kHistoryHintType;
    if (!text_ || (!hint && !offered_text::IsTextType(type))) {
        WriteDone(serial, false);
        return;
    }
    // One buffer for the hint data, made on first use and shared by every transfer that asks for
    // the hint.
    static const auto kSecret = std::make_shared<const std::string>(offered_text::kHistoryHintData);
    const std::shared_ptr<const std::string> data = hint ? kSecret : text_;
    QDBusMessage message = ClipboardCall(QStringLiteral("SelectionWrite"));
    message.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), serial});
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs_));
    // The session is captured by value so it can be compared with session_ when the answer
    // arrives; the watcher has no parent and deletes itself with deleteLater once the call
    // finishes or times out after timeoutMs_.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, watcher, serial, data, hint, session = session_] {
                         watcher->deleteLater();
                         const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
                         if (session != session_) return;  // detached meanwhile
                         // An error reply or an invalid descriptor ends the transfer as failed.
                         if (reply.isError() || !reply.value().isValid()) {
                             WriteDone(serial, false);
                             return;
                         }
                         // The reply's descriptor closes with the reply: the sender takes a copy of
                         // its own.
                         const int fd = dup(reply.value().fileDescriptor());
                         if (fd < 0) {
                             WriteDone(serial, false);
                             return;
                         }
                         // The sender writes from the event loop; its callback checks the session
                         // again, so a clipboard reattached meanwhile never answers for an old
                         // serial.
                         sender_.Send(fd, data, [this, serial, hint, session] {
                             if (session != session_) return;
                             WriteDone(serial, true);
                             // A history manager asking for the hint has not read the text.
                             if (!hint && onRead_) onRead_();
                         });
                     });
}

// Sent without waiting for a reply and tagged with the current session_.
void PortalClipboard::WriteDone(std::uint32_t serial, bool success) {
    QDBusMessage message = ClipboardCall(QStringLiteral("SelectionWriteDone"));
    message.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), serial, success});
    bus_.send(message);
}
