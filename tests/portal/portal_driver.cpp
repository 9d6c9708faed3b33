// Drives the portal clients from commands on stdin, one a line, and prints what they report on
// stdout, one event a line:
//   register                       -> "registered yes|no"
//   shortcuts K,M K,M K,M K,M      -> "shortcuts <state> [detail]", "triggers a|b|c|d",
//                                     "activated <action>"   (key code and modifier mask per
//                                     action)
//   rebind K,M K,M K,M K,M
//   remote                         -> "remote <state> [detail]"
//   key <vk> down|up               a virtual key through the remote-desktop portal
//   type <text>                    each character as typed, UTF-8  -> "untypable U+XXXX" once
//   quit
// Arguments: the restore token's file, and the timeout of each portal answer in ms.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <string>

#include "global_shortcuts_portal.h"
#include "portal_registration.h"
#include "remote_desktop_portal.h"

namespace {

// Each event goes out as one whole line and is flushed at once, so a test reading stdout through a
// pipe sees it without waiting for a buffer to fill.
void Say(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Maps a state to the word printed after "shortcuts"; a value outside the listed cases prints "?".
const char* ShortcutsStateName(GlobalShortcutsPortal::State state) {
    using State = GlobalShortcutsPortal::State;
    switch (state) {
        case State::Idle:
            return "idle";
        case State::Probing:
            return "probing";
        case State::Unavailable:
            return "unavailable";
        case State::Binding:
            return "binding";
        case State::Bound:
            return "bound";
        case State::Failed:
            return "failed";
    }
    return "?";
}

// Maps a state to the word printed after "remote"; a value outside the listed cases prints "?".
const char* RemoteStateName(RemoteDesktopPortal::State state) {
    using State = RemoteDesktopPortal::State;
    switch (state) {
        case State::Idle:
            return "idle";
        case State::Starting:
            return "starting";
        case State::Ready:
            return "ready";
        case State::Refused:
            return "refused";
        case State::Unavailable:
            return "unavailable";
        case State::Failed:
            return "failed";
        case State::Closed:
            return "closed";
    }
    return "?";
}

// "K,M" per action, in ActionCode order.
rinkabo::Settings SettingsFrom(const QStringList& words) {
    // words[0] is the command, so action i reads words[i + 1]; actions with no pair keep the
    // defaults of Settings, and a missing or non-numeric half becomes 0. For example, "shortcuts
    // 65,4" sets action 0 to key 65 and mask 4 and leaves the other actions as they are.
    rinkabo::Settings settings;
    for (int action = 0; action < rinkabo::kActionCount && action + 1 < words.size(); ++action) {
        const QStringList pair = words.at(action + 1).split(QLatin1Char(','));
        const auto index = static_cast<std::size_t>(action);
        settings.Key[index] = pair.value(0).toInt();
        settings.Mod[index] = pair.value(1).toInt();
    }
    return settings;
}

// Indexed directly by the ActionCode reported on activation, so the four names must stay in
// ActionCode order.
const char* kActionNames[] = {"back", "again", "next", "paste"};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The argument list includes the program's own name, so fewer than three entries means a
    // missing token file or timeout.
    if (args.size() < 3) {
        std::fputs("usage: rinkabo_portal_driver TOKEN_FILE TIMEOUT_MS\n", stderr);
        return 2;
    }
    const std::string tokenPath = args.at(1).toStdString();
    // A non-numeric timeout becomes 0 through toInt.
    const int timeoutMs = args.at(2).toInt();
    QDBusConnection bus = OwnPortalConnection();
    if (!bus.isConnected()) {
        Say(QStringLiteral("no-bus"));
        return 1;
    }

    // Serves as the receiver of the stdin connection and as the context handed to
    // RegisterWithPortal; it lives until main returns.
    QObject context;
    GlobalShortcutsPortal::Callbacks shortcutCallbacks;
    shortcutCallbacks.activated = [](rinkabo::ActionCode action) {
        Say(QStringLiteral("activated %1").arg(QLatin1String(kActionNames[action])));
    };
    shortcutCallbacks.triggersReported = [](const GlobalShortcutsPortal::Triggers& triggers) {
        QStringList texts;
        for (const QString& trigger : triggers) texts << trigger;
        Say(QStringLiteral("triggers ") + texts.join(QLatin1Char('|')));
    };
    shortcutCallbacks.stateChanged = [](GlobalShortcutsPortal::State state, const QString& detail) {
        // trimmed drops the trailing space left when detail is empty, so the line is "shortcuts
        // bound" rather than "shortcuts bound ".
        Say(QStringLiteral("shortcuts %1 %2")
                .arg(QLatin1String(ShortcutsStateName(state)), detail)
                .trimmed());
    };
    GlobalShortcutsPortal shortcuts(bus, shortcutCallbacks, timeoutMs);

    RemoteDesktopPortal::Callbacks remoteCallbacks;
    remoteCallbacks.stateChanged = [](RemoteDesktopPortal::State state, const QString& detail) {
        Say(QStringLiteral("remote %1 %2")
                .arg(QLatin1String(RemoteStateName(state)), detail)
                .trimmed());
    };
    remoteCallbacks.untypable = [](char32_t character) {
        // The code point is printed in uppercase hex padded to at least four digits: 0xE9 becomes
        // "U+00E9", and 0x1F600 stays "U+1F600".
        Say(QStringLiteral("untypable U+") + QString::number(static_cast<uint>(character), 16)
                                                 .toUpper()
                                                 .rightJustified(4, QLatin1Char('0')));
    };
    RemoteDesktopPortal remote(bus, tokenPath, remoteCallbacks, timeoutMs, timeoutMs);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Holds bytes read but not yet ended by a newline, so a command split across two reads is
    // handled once its newline arrives.
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, &context, [&]() {
        char buffer[4096];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a read error stops the event loop.
        if (got <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const QString line = QString::fromUtf8(pending.substr(0, end).c_str());
            pending.erase(0, end + 1);
            // Splits on single spaces, so two spaces in a row yield an empty word.
            const QStringList words = line.split(QLatin1Char(' '));
            const QString command = words.value(0);
            if (command == QLatin1String("register")) {
                RegisterWithPortal(
                    bus, &context,
                    [](bool taken) {
                        Say(QStringLiteral("registered %1")
                                .arg(taken ? QStringLiteral("yes") : QStringLiteral("no")));
                    },
                    timeoutMs);
            } else if (command == QLatin1String("shortcuts")) {
                shortcuts.Start(SettingsFrom(words));
            } else if (command == QLatin1String("rebind")) {
                shortcuts.Rebind(SettingsFrom(words));
            } else if (command == QLatin1String("remote")) {
                remote.Start();
            } else if (command == QLatin1String("key")) {
                // Only the exact word "up" marks a release; anything else is a press. The number
                // is cut to 8 bits.
                remote.Send({static_cast<std::uint8_t>(words.value(1).toInt()),
                             words.value(2) == QLatin1String("up")});
            } else if (command == QLatin1String("type")) {
                // Drops the first five characters ("type ") and keeps every later character,
                // spaces included.
                for (const char32_t character : line.mid(5).toStdU32String()) {
                    remote.Send(rinkabo::KeyEvent::Character(character));
                }
            } else if (command == QLatin1String("quit")) {
                app.quit();
            }
            // Every line is answered this way, unknown commands included. After quit, the lines
            // still buffered are also handled, because the loop only exits once this handler
            // returns.
            Say(QStringLiteral("done ") + command);
        }
    });
    return app.exec();
}
