/*
 * Drives a RemoteDesktop portal session used to send keystrokes. Start reads the interface's
 * properties; CreateSession, SelectDevices, an optional RequestClipboard and Start then follow one
 * another, each called from the previous step's answer. Every request, watcher and subscription of
 * a run is parented to context_, so CloseSession silences all late answers by resetting it before
 * it closes the session on the portal. Each state change goes out through callbacks_.stateChanged,
 * and Send emits key events only in the Ready state. A restore token kept in a file is offered
 * back to the portal when its version allows.
 */
#include "remote_desktop_portal.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QObject>

#include "portal/portal_keys.h"
#include "portal_names.h"
#include "portal_request.h"
#include "portal_shortcut_list.h"
#include "portal_signal.h"
#include "restore_token_file.h"

namespace {

// A bit in the portal's device-type mask, tested with &: a mask of 3 includes it, a mask of 2 does
// not.
constexpr quint32 kKeyboardDevice = 1;
// Kept until the user revokes it, across the program's restarts.
constexpr quint32 kPersistUntilRevoked = 2;

}  // namespace

RemoteDesktopPortal::RemoteDesktopPortal(QDBusConnection bus, std::string tokenPath,
                                         Callbacks callbacks, int timeoutMs, int consentTimeoutMs)
    : bus_(std::move(bus)),
      tokenPath_(std::move(tokenPath)),
      callbacks_(std::move(callbacks)),
      timeoutMs_(timeoutMs),
      consentTimeoutMs_(consentTimeoutMs) {}

// Destroying the object closes the session on the portal and drops every pending answer.
RemoteDesktopPortal::~RemoteDesktopPortal() {
    CloseSession();
}

void RemoteDesktopPortal::SetState(State state, const QString& detail) {
    state_ = state;
    if (callbacks_.stateChanged) callbacks_.stateChanged(state, detail);
}

void RemoteDesktopPortal::Start() {
    // A restart first drops any earlier session and its pending answers; the new context_ owns
    // everything this run creates.
    CloseSession();
    context_ = std::make_unique<QObject>();
    SetState(State::Starting);
    QDBusMessage getAll =
        QDBusMessage::createMethodCall(PortalNames::service(), PortalNames::objectPath(),
                                       PortalNames::properties(), QStringLiteral("GetAll"));
    // GetAll on the RemoteDesktop interface gives its version and device types; an error, such as
    // the interface being absent, ends in Unavailable.
    getAll.setArguments({PortalNames::remoteDesktop()});
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(getAll, timeoutMs_), context_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context_.get(),
                     [this](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         const QDBusPendingReply<QVariantMap> reply = *call;
                         if (reply.isError()) {
                             SetState(State::Unavailable, reply.error().message());
                             return;
                         }
                         const QVariantMap properties = reply.value();
                         // version_ decides later whether SelectDevices asks for persistence; a
                         // missing property reads as 0.
                         version_ = properties.value(QStringLiteral("version")).toUInt();
                         const quint32 devices =
                             properties.value(QStringLiteral("AvailableDeviceTypes")).toUInt();
                         if (!(devices & kKeyboardDevice)) {
                             SetState(State::Unavailable,
                                      QStringLiteral("the portal offers no keyboard"));
                             return;
                         }
                         CreateSession();
                     });
}

void RemoteDesktopPortal::CreateSession() {
    QVariantMap options;
    // This token names the session object the portal creates, as handle_token does for a request.
    options.insert(QStringLiteral("session_handle_token"), PortalRequest::NewToken());
    PortalRequest::Call(
        bus_, PortalNames::remoteDesktop(), QStringLiteral("CreateSession"), {}, options,
        timeoutMs_, context_.get(), [this](const PortalResponse& response) {
            if (response.outcome != PortalResponse::Outcome::Success) {
                SetState(State::Failed,
                         QStringLiteral("CreateSession: %1").arg(response.Describe()));
                return;
            }
            // The handle arrives in the results as an object path or as text, and ObjectPathText
            // reads either.
            session_ = ObjectPathText(response.results.value(QStringLiteral("session_handle")));
            // Not stored, because it is parented to context_ and ends with the run. When the
            // desktop closes the session, session_ is cleared, so CloseSession sends no Close for
            // it.
            new PortalSignal(
                bus_, session_, PortalNames::session(), QStringLiteral("Closed"),
                [this](const QDBusMessage&) {
                    session_.clear();
                    clipboardEnabled_ = false;
                    SetState(State::Closed, QStringLiteral("the desktop ended the session"));
                },
                context_.get());
            SelectDevices();
        });
}

void RemoteDesktopPortal::SelectDevices() {
    QVariantMap options;
    options.insert(QStringLiteral("types"), kKeyboardDevice);
    // Restore tokens came with the portal's version 2.
    if (version_ >= 2) {
        // Persistence is asked for whenever the version allows, with or without a saved token, so
        // each Start can return a new token to keep.
        options.insert(QStringLiteral("persist_mode"), kPersistUntilRevoked);
        if (const auto token = RestoreTokenFile::Read(tokenPath_)) {
            options.insert(QStringLiteral("restore_token"), QString::fromStdString(*token));
        }
    }
    PortalRequest::Call(bus_, PortalNames::remoteDesktop(), QStringLiteral("SelectDevices"),
                        {QVariant::fromValue(QDBusObjectPath(session_))}, options, timeoutMs_,
                        context_.get(), [this](const PortalResponse& response) {
                            if (response.outcome != PortalResponse::Outcome::Success) {
                                SetState(
                                    State::Failed,
                                    QStringLiteral("SelectDevices: %1").arg(response.Describe()));
                                return;
                            }
                            // The clipboard step sits between device selection and Start; Start's
                            // clipboard_enabled result tells whether it was granted.
                            if (wantClipboard_) {
                                AskForClipboard();
                            } else {
                                StartSession();
                            }
                        });
}

void RemoteDesktopPortal::AskForClipboard() {
    // A plain method, no request: its reply says only whether the portal knows it. Refused, the
    // session starts without a clipboard.
    QDBusMessage message = QDBusMessage::createMethodCall(
        PortalNames::service(), PortalNames::objectPath(), PortalNames::clipboard(),
        QStringLiteral("RequestClipboard"));
    // The session handle and empty options are the only arguments.
    message.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap()});
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs_), context_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context_.get(),
                     [this](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         StartSession();
                     });
}

// Start is bounded by consentTimeoutMs_ instead of timeoutMs_, because its answer can wait for the
// user; the empty string is the parent window identifier.
void RemoteDesktopPortal::StartSession() {
    // Here the desktop asks the user, unless the restore token stands for an earlier consent.
    PortalRequest::Call(
        bus_, PortalNames::remoteDesktop(), QStringLiteral("Start"),
        {QVariant::fromValue(QDBusObjectPath(session_)), QString()}, {}, consentTimeoutMs_,
        context_.get(), [this](const PortalResponse& response) {
            // Cancelled means the user declined and is reported as Refused, not Failed; every
            // other non-success outcome is a failure.
            if (response.outcome == PortalResponse::Outcome::Cancelled) {
                SetState(State::Refused, response.Describe());
                return;
            }
            if (response.outcome != PortalResponse::Outcome::Success) {
                SetState(State::Failed, QStringLiteral("Start: %1").arg(response.Describe()));
                return;
            }
            const quint32 devices = response.results.value(QStringLiteral("devices")).toUInt();
            // Consent without the keyboard counts as Refused too, for example a devices mask of 2.
            if (!(devices & kKeyboardDevice)) {
                SetState(State::Refused, QStringLiteral("no keyboard was granted"));
                return;
            }
            // Each start gives a new token and the old one is spent: keep the new one.
            const QString token =
                response.results.value(QStringLiteral("restore_token")).toString();
            // A missing token leaves the saved file as it was.
            if (!token.isEmpty()) RestoreTokenFile::Write(tokenPath_, token.toStdString());
            // True only when the clipboard was asked for and the desktop reports it enabled.
            clipboardEnabled_ =
                wantClipboard_ &&
                response.results.value(QStringLiteral("clipboard_enabled")).toBool();
            SetState(State::Ready);
        });
}

// context_ goes first, deleting every watcher, request and signal of the run so that none answers
// after the close; Close is then sent without waiting.
void RemoteDesktopPortal::CloseSession() {
    context_.reset();
    clipboardEnabled_ = false;
    if (session_.isEmpty()) return;
    bus_.send(QDBusMessage::createMethodCall(PortalNames::service(), session_,
                                             PortalNames::session(), QStringLiteral("Close")));
    session_.clear();
}

// Both overloads ask only the key mapping whether strokes exist; neither depends on the session's
// state.
bool RemoteDesktopPortal::CanType(const rinkabo::KeyEvent& event) {
    return !rinkabo::PortalStrokesForKey(event).empty();
}

bool RemoteDesktopPortal::CanType(char32_t character) {
    return rinkabo::PortalCanTypeCharacter(character);
}

void RemoteDesktopPortal::Send(const rinkabo::KeyEvent& event) {
    // Outside Ready the event is reported through dropped and discarded, never queued.
    if (state_ != State::Ready) {
        if (callbacks_.dropped) callbacks_.dropped();
        return;
    }
    const std::vector<rinkabo::PortalKeyStroke> strokes = rinkabo::PortalStrokesForKey(event);
    // Reported only while toldUntypable_ is unset, so a run of untypable characters reaches the
    // callback once; an event with no character and no strokes is not reported.
    if (strokes.empty() && event.character != 0 && !toldUntypable_) {
        toldUntypable_ = true;
        if (callbacks_.untypable) callbacks_.untypable(event.character);
    }
    for (const rinkabo::PortalKeyStroke& stroke : strokes) {
        // Each stroke is one press or release, sent either as an input code or as a keysym; the
        // code goes out as int32 and the state as 1 for a press, 0 for a release.
        const bool byCode = stroke.by == rinkabo::PortalKeyStroke::By::InputCode;
        QDBusMessage message = QDBusMessage::createMethodCall(
            PortalNames::service(), PortalNames::objectPath(), PortalNames::remoteDesktop(),
            byCode ? QStringLiteral("NotifyKeyboardKeycode")
                   : QStringLiteral("NotifyKeyboardKeysym"));
        message.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap(),
                              static_cast<qint32>(stroke.code),
                              static_cast<quint32>(stroke.pressed ? 1 : 0)});
        // Sent in order on the one connection; a reply would tell nothing the user could act on.
        message.setAutoStartService(false);
        // Each stroke is sent without waiting for a reply.
        bus_.send(message);
    }
}

// Spins the event loop until the deadline so that replies and timers still run; each processEvents
// call waits at most the time left, so a 30 ms pause ends once 30 ms have passed, not after a
// fixed number of passes.
void RemoteDesktopPortal::Pause(int milliseconds) {
    // Not a sleep: the program keeps answering meanwhile.
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        static_cast<int>(deadline.remainingTime()));
    }
}
