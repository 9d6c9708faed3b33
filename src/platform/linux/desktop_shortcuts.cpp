#include "desktop_shortcuts.h"

#include <cstdio>

#include "portal/portal_shortcuts.h"
#include "portal_registration.h"
#include "qt_text.h"

namespace {

// The keys the desktop gave, on stderr: where the user's keys went when they do not act.
void LogReported(const GlobalShortcutsPortal::Triggers& triggers) {
    QString line;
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
    portal_ = std::make_unique<GlobalShortcutsPortal>(
        bus, GlobalShortcutsPortal::Callbacks{
                 [this](rinkabo::ActionCode action) {
                     if (hooks_.activated) hooks_.activated(action);
                 },
                 [this](const GlobalShortcutsPortal::Triggers& triggers) {
                     for (std::size_t action = 0; action < triggers.size(); ++action) {
                         reported_[action] = U16(triggers[action]);
                     }
                     LogReported(triggers);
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

void DesktopShortcuts::SettingsChanged(const rinkabo::Settings& before,
                                       const rinkabo::Settings& after) {
    settings_ = after;
    if (portal_ == nullptr || !rinkabo::AsksForOtherKeys(before, after)) return;
    portal_->Rebind(after);
}

std::optional<QString> DesktopShortcuts::Note() const {
    if (!offered_) return std::nullopt;
    return Q(rinkabo::DesktopKeysNote(stage_, reported_));
}

void DesktopShortcuts::OnState(GlobalShortcutsPortal::State state, const QString& detail) {
    using State = GlobalShortcutsPortal::State;
    switch (state) {
        case State::Idle:
        case State::Probing:
            return;
        case State::Unavailable:
            Detected(false);
            return;
        case State::Binding:
            stage_ = rinkabo::DesktopKeysStage::Asking;
            Detected(true);
            break;
        case State::Bound:
            stage_ = rinkabo::DesktopKeysStage::Bound;
            std::fprintf(stderr, "rinkabo: the desktop's global shortcuts carry the actions\n");
            break;
        case State::Failed:
            stage_ = rinkabo::DesktopKeysStage::Refused;
            std::fprintf(stderr, "rinkabo: the desktop's global shortcuts: %s\n",
                         detail.toUtf8().constData());
            break;
    }
    if (hooks_.noteChanged) hooks_.noteChanged();
}

void DesktopShortcuts::Detected(bool offered) {
    offered_ = offered;
    if (detectedTold_) return;
    detectedTold_ = true;
    if (hooks_.detected) hooks_.detected(offered);
}
