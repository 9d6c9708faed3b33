#include "remote_control_path.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

#include <cstdio>

#include "portal/restore_token.h"
#include "portal_names.h"
#include "qt_text.h"
#include "session/remote_control_messages.h"
#include "text/utf.h"

namespace {

// The bus itself answers these at once; the bound keeps a stuck bus from holding up the start.
constexpr int kBusAnswerMs = 1000;

QVariant AskTheBus(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    message.setArguments(arguments);
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(message, QDBus::Block, kBusAnswerMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
               ? reply.arguments().constFirst()
               : QVariant();
}

}  // namespace

bool RemoteControlPath::Offered() {
    if (!QDBusConnection::sessionBus().isConnected()) return false;
    // The portal runs, or the bus starts it on the first call, as desktops usually have it.
    if (AskTheBus(QStringLiteral("NameHasOwner"), {PortalNames::service()}).toBool()) return true;
    return AskTheBus(QStringLiteral("ListActivatableNames"), {})
        .toStringList()
        .contains(PortalNames::service());
}

RemoteControlPath::RemoteControlPath(const std::u16string& settingsPath,
                                     PortalClipboard::ReadHandler onRead, Tell tell)
    : tell_(std::move(tell)),
      clipboard_(
          std::make_unique<PortalClipboard>(QDBusConnection::sessionBus(), std::move(onRead))) {
    RemoteDesktopPortal::Callbacks callbacks;
    callbacks.stateChanged = [this](RemoteDesktopPortal::State state, const QString& detail) {
        OnState(state, detail);
    };
    callbacks.dropped = [this] {
        // A refusal or a failure has been told already, with what to do.
        if (toldNotYet_ || toldEnd_) return;
        toldNotYet_ = true;
        tell_(Q(rinkabo::RemoteControlNotYetMessage()));
    };
    // Without a settings file no token is kept (not in whatever folder the program runs in).
    const std::u16string tokenPath =
        settingsPath.empty() ? std::u16string() : rinkabo::RestoreTokenPath(settingsPath);
    portal_ = std::make_unique<RemoteDesktopPortal>(QDBusConnection::sessionBus(),
                                                    rinkabo::ToUtf8(tokenPath), callbacks);
}

// The session closes before the clipboard that speaks on it.
RemoteControlPath::~RemoteControlPath() {
    portal_.reset();
    clipboard_.reset();
}

void RemoteControlPath::Start(bool withClipboard) {
    withClipboard_ = withClipboard;
    if (withClipboard) portal_->RequestClipboard();
    portal_->Start();
}

void RemoteControlPath::OnState(RemoteDesktopPortal::State state, const QString& detail) {
    using State = RemoteDesktopPortal::State;
    if (state == State::Ready) {
        std::fprintf(stderr, "rinkabo: remote control granted%s\n",
                     portal_->ClipboardEnabled() ? ", with the clipboard" : "");
        if (withClipboard_) {
            clipboard_->Attach(portal_->ClipboardEnabled() ? portal_->Session() : QString());
        }
        return;
    }
    if (state == State::Starting || state == State::Idle) return;
    clipboard_->Attach(QString());
    if (toldEnd_) return;
    toldEnd_ = true;
    if (state == State::Refused) {
        tell_(Q(rinkabo::RemoteControlRefusedMessage(withClipboard_)));
    } else {
        tell_(Q(rinkabo::RemoteControlFailedMessage(U16(detail))));
    }
}
