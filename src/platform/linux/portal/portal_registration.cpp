/*
 * Opens the portal clients' own session-bus connection and sends the Registry's Register call with
 * the application id and empty options, reporting only whether the portal answered without error.
 */
#include "portal_registration.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QVariantMap>

#include "portal_names.h"

// connectToBus returns the existing connection when one with this name is already open, so every
// caller shares the one bus.
QDBusConnection OwnPortalConnection() {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                         QStringLiteral("rinkabo_portal"));
}

void RegisterWithPortal(QDBusConnection bus, QObject* context, std::function<void(bool)> done,
                        int timeoutMs) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(PortalNames::service(), PortalNames::objectPath(),
                                       PortalNames::registry(), QStringLiteral("Register"));
    message.setArguments({PortalNames::applicationId(), QVariantMap()});
    // Parented to context, and context is also the receiver, so destroying context deletes the
    // watcher and the callback never runs.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         const QDBusPendingReply<> reply = *call;
                         // Any error, including the timeout or a portal without a Registry,
                         // reports false.
                         done(!reply.isError());
                     });
}
