/*
 * Binds the program's actions as desktop-wide shortcuts through the desktop portal over D-Bus and
 * reports what the desktop made of them. Start asks the portal for the interface's version
 * property; an error ends in Unavailable, an answer opens a session. OpenSession subscribes to
 * Activated and ShortcutsChanged and creates a session carrying the shortcut list; Bind then binds
 * that list on the session. The state and each trigger text reach the owner through its callbacks.
 * Everything tied to one session is parented to sessionContext_, so dropping that object ends its
 * signals and pending requests together.
 */
#include "global_shortcuts_portal.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <algorithm>

#include "portal/portal_shortcuts.h"
#include "portal_names.h"
#include "portal_request.h"
#include "portal_shortcut_list.h"
#include "portal_signal.h"
#include "qt_text.h"

namespace {

// One entry per shortcut the settings call for, keyed by its id and described in the user's text.
PortalShortcutList ShortcutList(const rinkabo::Settings& settings) {
    PortalShortcutList list;
    for (const rinkabo::PortalShortcut& shortcut : rinkabo::ShortcutsForSettings(settings)) {
        PortalShortcutEntry entry;
        entry.id = QString::fromStdString(shortcut.id);
        entry.properties.insert(QStringLiteral("description"), Q(shortcut.description));
        // The preferred trigger is only a suggestion to the desktop, and is sent only when one is
        // set.
        if (!shortcut.preferredTrigger.empty()) {
            entry.properties.insert(QStringLiteral("preferred_trigger"),
                                    QString::fromStdString(shortcut.preferredTrigger));
        }
        list.append(entry);
    }
    return list;
}

}  // namespace

GlobalShortcutsPortal::GlobalShortcutsPortal(QDBusConnection bus, Callbacks callbacks,
                                             int timeoutMs)
    : bus_(std::move(bus)), callbacks_(std::move(callbacks)), timeoutMs_(timeoutMs) {
    // Registers the list type before any call can marshal or unmarshal one.
    RegisterPortalShortcutList();
}

GlobalShortcutsPortal::~GlobalShortcutsPortal() {
    // Closes the portal session so the desktop does not keep it after the program.
    CloseSession();
}

void GlobalShortcutsPortal::SetState(State state, const QString& detail) {
    state_ = state;
    // The state is stored before the callback runs, so a callback that calls Rebind sees the new
    // state.
    if (callbacks_.stateChanged) callbacks_.stateChanged(state, detail);
}

void GlobalShortcutsPortal::Start(const rinkabo::Settings& settings) {
    settings_ = settings;
    // A later Start replaces this object, and its destruction drops the earlier probe's watcher
    // along with its answer.
    context_ = std::make_unique<QObject>();
    SetState(State::Probing);
    // The interface's version property answers whether the portal offers it at all.
    QDBusMessage get =
        QDBusMessage::createMethodCall(PortalNames::service(), PortalNames::objectPath(),
                                       PortalNames::properties(), QStringLiteral("Get"));
    get.setArguments({PortalNames::globalShortcuts(), QStringLiteral("version")});
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get, timeoutMs_), context_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context_.get(),
                     [this](QDBusPendingCallWatcher* call) {
                         // Deleted later, not now: the watcher is still emitting this very signal.
                         call->deleteLater();
                         const QDBusPendingReply<QVariant> reply = *call;
                         if (reply.isError()) {
                             SetState(State::Unavailable, reply.error().message());
                             return;
                         }
                         OpenSession();
                     });
}

void GlobalShortcutsPortal::Rebind(const rinkabo::Settings& settings) {
    settings_ = settings;
    // Before the probe has answered the new settings are simply the ones it will bind.
    if (state_ != State::Binding && state_ != State::Bound && state_ != State::Failed) return;
    CloseSession();
    OpenSession();
}

void GlobalShortcutsPortal::CloseSession() {
    // Reset first, so the old session's signals and replies stop before its handle is cleared.
    sessionContext_.reset();
    if (session_.isEmpty()) return;
    bus_.send(QDBusMessage::createMethodCall(PortalNames::service(), session_,
                                             PortalNames::session(), QStringLiteral("Close")));
    session_.clear();
}

void GlobalShortcutsPortal::OpenSession() {
    SetState(State::Binding);
    sessionContext_ = std::make_unique<QObject>();
    QObject* context = sessionContext_.get();

    new PortalSignal(
        bus_, PortalNames::objectPath(), PortalNames::globalShortcuts(),
        QStringLiteral("Activated"),
        [this](const QDBusMessage& message) {
            const QVariantList args = message.arguments();
            // Signals for other sessions are ignored; until CreateSession answers, session_ is
            // empty and matches no session handle.
            if (args.size() < 2 || ObjectPathText(args.at(0)) != session_) return;
            const auto action = rinkabo::ActionForShortcutId(args.at(1).toString().toStdString());
            // Ids that map to no action are dropped.
            if (action && callbacks_.activated) callbacks_.activated(*action);
        },
        context);
    new PortalSignal(
        bus_, PortalNames::objectPath(), PortalNames::globalShortcuts(),
        QStringLiteral("ShortcutsChanged"),
        [this](const QDBusMessage& message) {
            const QVariantList args = message.arguments();
            if (args.size() < 2 || ObjectPathText(args.at(0)) != session_) return;
            TakeReported(args.at(1));
        },
        context);

    QVariantMap options;
    // The same token at every start: a desktop that cannot tell the program's application id
    // (KDE Plasma) files the shortcuts under the session's token, and a fresh one would leave
    // the user's keys behind at each start.
    options.insert(QStringLiteral("session_handle_token"), QStringLiteral("rinkabo_shortcuts"));
    // Shortcuts sent here already; Bind sends the same list again for the session.
    options.insert(QStringLiteral("shortcuts"), QVariant::fromValue(ShortcutList(settings_)));
    PortalRequest::Call(
        bus_, PortalNames::globalShortcuts(), QStringLiteral("CreateSession"), {}, options,
        timeoutMs_, context, [this](const PortalResponse& response) {
            if (response.outcome != PortalResponse::Outcome::Success) {
                SetState(State::Failed,
                         QStringLiteral("CreateSession: %1").arg(response.Describe()));
                return;
            }
            // Set before Bind, which names this handle, and before any Activated signal can match
            // it.
            session_ = ObjectPathText(response.results.value(QStringLiteral("session_handle")));
            Bind();
        });
}

void GlobalShortcutsPortal::Bind() {
    // The desktop may ask the user first: the answer may take as long as the user does.
    constexpr int kUserTimeoutMs = 5 * 60 * 1000;
    const QVariantList arguments = {QVariant::fromValue(QDBusObjectPath(session_)),
                                    QVariant::fromValue(ShortcutList(settings_)), QString()};
    PortalRequest::Call(bus_, PortalNames::globalShortcuts(), QStringLiteral("BindShortcuts"),
                        arguments, {}, std::max(timeoutMs_, kUserTimeoutMs), sessionContext_.get(),
                        [this](const PortalResponse& response) {
                            if (response.outcome != PortalResponse::Outcome::Success) {
                                SetState(
                                    State::Failed,
                                    QStringLiteral("BindShortcuts: %1").arg(response.Describe()));
                                return;
                            }
                            // The triggers are taken before the state turns Bound, so a Bound
                            // callback already finds them in triggers_.
                            TakeReported(response.results.value(QStringLiteral("shortcuts")));
                            SetState(State::Bound);
                        });
}

void GlobalShortcutsPortal::TakeReported(const QVariant& shortcuts) {
    const PortalShortcutList list = PortalShortcutListFrom(shortcuts);
    // A reply without a usable list leaves the earlier triggers and calls no callback.
    if (list.isEmpty()) return;
    for (const PortalShortcutEntry& entry : list) {
        const auto action = rinkabo::ActionForShortcutId(entry.id.toStdString());
        if (!action) continue;
        // Indexed by action code: a later report for the same action overwrites its text, and
        // actions not named keep theirs.
        triggers_[static_cast<std::size_t>(*action)] =
            entry.properties.value(QStringLiteral("trigger_description")).toString();
    }
    if (callbacks_.triggersReported) callbacks_.triggersReported(triggers_);
}
