/*
 * Runs one request-style portal call. Call creates a PortalRequest owned by context, subscribes to
 * Response on the predicted request path, sends the method with a handle_token added to its
 * options and starts a timer. Whichever comes first, a refused method call, a Response or the
 * timeout, ends the request through Finish, which runs done once and schedules the object's
 * deletion. The watcher, the subscription and the timer are children of the request, so they die
 * with it or with context.
 */
#include "portal_request.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>
#include <QTimer>

#include "portal_names.h"
#include "portal_signal.h"

namespace {

// The method itself answers at once; only its Response may wait for the user.
constexpr int kMethodReplyTimeoutMs = 10000;

}  // namespace

// Failed has no fixed text and falls through to the stored D-Bus error message.
QString PortalResponse::Describe() const {
    switch (outcome) {
        case Outcome::Success:
            return QStringLiteral("success");
        case Outcome::Cancelled:
            return QStringLiteral("cancelled by the user");
        case Outcome::Ended:
            return QStringLiteral("ended by the desktop");
        case Outcome::TimedOut:
            return QStringLiteral("no answer in time");
        case Outcome::Failed:
            break;
    }
    return error;
}

PortalRequest::PortalRequest(QDBusConnection bus, QObject* context,
                             std::function<void(const PortalResponse&)> done)
    : QObject(context), bus_(std::move(bus)), done_(std::move(done)) {}

// Example: a unique name ":1.42" loses its colon and its dot becomes an underscore, giving
// /org/freedesktop/portal/desktop/request/1_42/ followed by the token.
QString PortalRequest::RequestPath(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService();
    if (sender.startsWith(QLatin1Char(':'))) sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// The counter keeps this process's tokens distinct; the random part is padded to eight hex digits,
// so the third token is "rinkabo3_" followed by eight hex digits.
QString PortalRequest::NewToken() {
    static quint32 counter = 0;
    return QStringLiteral("rinkabo%1_%2")
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

void PortalRequest::Call(QDBusConnection bus, const QString& interface, const QString& method,
                         const QVariantList& arguments, QVariantMap options, int timeoutMs,
                         QObject* context, std::function<void(const PortalResponse&)> done) {
    auto* request = new PortalRequest(bus, context, std::move(done));
    const QString token = NewToken();
    // Subscribed before the call is sent, so a Response that arrives ahead of the method's reply
    // is still caught.
    request->Subscribe(RequestPath(bus, token));

    // The portal builds the request path from this token, which is why RequestPath can predict it;
    // options is taken by value, so the caller's map is untouched.
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage message = QDBusMessage::createMethodCall(
        PortalNames::service(), PortalNames::objectPath(), interface, method);
    message.setArguments(QVariantList(arguments) << options);
    // The method's own reply is bounded by kMethodReplyTimeoutMs; timeoutMs bounds only the wait
    // for the Response.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(message, kMethodReplyTimeoutMs), request);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request,
                     [request](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         const QDBusPendingReply<QDBusObjectPath> reply = *call;
                         // A refusal keeps the default outcome Failed and carries the error text.
                         if (reply.isError()) {
                             PortalResponse refused;
                             refused.error = reply.error().message();
                             request->Finish(refused);
                             return;
                         }
                         // A portal older than the handle token names a path of its own.
                         const QString path = reply.value().path();
                         // Resubscribing replaces the earlier subscription; this is the only place
                         // path_ changes after Call.
                         if (path != request->path_) request->Subscribe(path);
                     });
    // On expiry the request is closed on the portal without waiting for a reply and reported as
    // TimedOut; Finish ignores this if an answer already came.
    QTimer::singleShot(timeoutMs, request, [request]() {
        PortalResponse timedOut;
        timedOut.outcome = PortalResponse::Outcome::TimedOut;
        request->bus_.send(QDBusMessage::createMethodCall(PortalNames::service(), request->path_,
                                                          PortalNames::request(),
                                                          QStringLiteral("Close")));
        request->Finish(timedOut);
    });
}

// The old subscription is deleted first, so at most one path is listened to at a time; the new one
// is a child of this request.
void PortalRequest::Subscribe(const QString& path) {
    delete subscription_;
    path_ = path;
    subscription_ = new PortalSignal(
        bus_, path, PortalNames::request(), QStringLiteral("Response"),
        [this](const QDBusMessage& message) {
            const QVariantList args = message.arguments();
            PortalResponse response;
            // Ended is the default: it covers codes other than 0 and 1, and a signal with fewer
            // than two arguments, whose results then stay empty.
            response.outcome = PortalResponse::Outcome::Ended;
            if (args.size() >= 2) {
                switch (args.at(0).toUInt()) {
                    case 0:
                        response.outcome = PortalResponse::Outcome::Success;
                        break;
                    case 1:
                        response.outcome = PortalResponse::Outcome::Cancelled;
                        break;
                    default:
                        break;
                }
                // qdbus_cast unpacks the a{sv} results whether they arrive as a map or as a
                // QDBusArgument.
                response.results = qdbus_cast<QVariantMap>(args.at(1));
            }
            Finish(response);
        },
        this);
}

// finished_ makes done_ run only once, even when a Response and the timeout both arrive.
// deleteLater defers the deletion, so done_ and the slot now running still work on a live object.
void PortalRequest::Finish(const PortalResponse& response) {
    if (finished_) return;
    finished_ = true;
    deleteLater();
    done_(response);
}
