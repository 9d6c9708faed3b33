/*
 * Binds the four actions to the desktop's global-shortcuts portal. Start builds the portal object
 * with three callbacks that route activations, reported keys and state changes back here, then
 * registers the application id and starts the portal once that call answers. OnState turns the
 * portal states into a single `detected` call and into `noteChanged` calls. Note builds the text
 * for the key settings from the portal's current state and keys. offered_ and detectedTold_ carry
 * the detection state between these calls.
 */
#include "desktop_shortcuts.h"

#include <cstdio>

#include "portal/portal_shortcuts.h"
#include "portal_registration.h"
#include "qt_text.h"

namespace {

// The keys the desktop gave, on stderr: where the user's keys went when they do not act.
void LogReported(const GlobalShortcutsPortal::Triggers& triggers) {
    QString line;
    // Triggers are indexed by action in the same order as kShortcutIds. Each adds " id=keys", with
    // "none" for an action the desktop left without keys.
    for (std::size_t action = 0; action < triggers.size(); ++action) {
        const QString& trigger = triggers[action];
        line += QStringLiteral(" %1=%2").arg(
            QString::fromUtf8(rinkabo::kShortcutIds[action].data(),
                              static_cast<qsizetype>(rinkabo::kShortcutIds[action].size())),
            trigger.isEmpty() ? QStringLiteral("none") : trigger);
    }
    std::fprintf(stderr, "rinkabo: the desktop's keys:%s\n", line.toUtf8().constData());
}

}  // namespace

DesktopShortcuts::DesktopShortcuts(Hooks hooks) : hooks_(std::move(hooks)) {}

DesktopShortcuts::~DesktopShortcuts() = default;

void DesktopShortcuts::Start(const rinkabo::Settings& settings) {
    settings_ = settings;
    const QDBusConnection bus = OwnPortalConnection();
    // Made before the bus is checked, so portal_ exists after any Start and SettingsChanged can
    // reach it.
    portal_ = std::make_unique<GlobalShortcutsPortal>(
        bus, GlobalShortcutsPortal::Callbacks{
                 [this](rinkabo::ActionCode action) {
                     if (hooks_.activated) hooks_.activated(action);
                 },
                 [this](const GlobalShortcutsPortal::Triggers& triggers) {
                     LogReported(triggers);
                     // Keys reported before the portal is known to be offered change nothing the
                     // user sees, so no note update is asked for.
                     if (offered_ && hooks_.noteChanged) hooks_.noteChanged();
                 },
                 [this](GlobalShortcutsPortal::State state, const QString& detail) {
                     OnState(state, detail);
                 }});
    if (!bus.isConnected()) {
        // No session bus: no portal either, known at once.
        Detected(false);
        return;
    }
    // The id first, whatever the portal answers: an older portal has no such call.
    RegisterWithPortal(bus, &context_, [this](bool) { portal_->Start(settings_); });
}

void DesktopShortcuts::SettingsChanged(const rinkabo::Settings& settings) {
    // Compared before settings_ is replaced, since the old keys are needed for the comparison.
    const bool otherKeys = rinkabo::AsksForOtherKeys(settings_, settings);
    settings_ = settings;
    // Before Start, portal_ is null and only the settings are kept; Start then uses them.
    if (portal_ != nullptr && otherKeys) portal_->Rebind(settings);
}

std::optional<QString> DesktopShortcuts::Note() const {
    if (!offered_) return std::nullopt;
    // Once offered, the portal is binding, bound or refused.
    using State = GlobalShortcutsPortal::State;
    // offered_ only becomes true through OnState, which the portal calls, so portal_ is set here.
    // Bound maps to Bound, Failed maps to Refused, and any other state maps to Asking.
    const State state = portal_->state();
    const rinkabo::DesktopKeysStage stage = state == State::Bound ? rinkabo::DesktopKeysStage::Bound
                                            : state == State::Failed
                                                ? rinkabo::DesktopKeysStage::Refused
                                                : rinkabo::DesktopKeysStage::Asking;
    rinkabo::ReportedTriggers reported;
    for (std::size_t action = 0; action < reported.size(); ++action) {
        reported[action] = U16(portal_->triggers()[action]);
    }
    return Q(rinkabo::DesktopKeysNote(stage, reported));
}

void DesktopShortcuts::OnState(GlobalShortcutsPortal::State state, const QString& detail) {
    using State = GlobalShortcutsPortal::State;
    switch (state) {
        // Still finding out: there is nothing to report yet.
        case State::Idle:
        case State::Probing:
            return;
        case State::Unavailable:
            // Not offered: `detected` carries the news, so the note is not asked to change.
            Detected(false);
            return;
        case State::Binding:
            // Binding marks the portal as offered and still falls through to the note update
            // below.
            Detected(true);
            break;
        case State::Bound:
            std::fprintf(stderr, "rinkabo: the desktop's global shortcuts carry the actions\n");
            break;
        case State::Failed:
            std::fprintf(stderr, "rinkabo: the desktop's global shortcuts: %s\n",
                         detail.toUtf8().constData());
            break;
    }
    if (hooks_.noteChanged) hooks_.noteChanged();
}

void DesktopShortcuts::Detected(bool offered) {
    offered_ = offered;
    // offered_ follows every call, but the hook runs only on the first. An Unavailable followed by
    // a Binding sets offered_ to true without telling `detected` again.
    if (detectedTold_) return;
    detectedTold_ = true;
    if (hooks_.detected) hooks_.detected(offered);
}
