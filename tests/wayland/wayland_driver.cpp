// Drives the program's Wayland clipboard and virtual keyboard for the end-to-end tests. It
// reads one command a line from standard input and answers on standard output:
//   copy TEXT | primary TEXT   sets the clipboard / primary selection (\n \t \r \\ escapes)
//   secret 0|1                 the history hint off / on for the next copies
//   keys +162 +86 -86 -162     presses (+) and releases (-) Windows virtual-key codes
//   type TEXT                  types TEXT character by character (\n as Enter, \t as Tab)
//   quit
// Each command is answered "done <command>"; "read clipboard" / "read primary" whenever a
// reader has been handed the text. The first line tells what the session offers.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>

#include <unistd.h>
#include <cstdio>
#include <string>

#include "keyboard/key_io.h"
#include "wayland_clipboard.h"
#include "wayland_connection.h"
#include "wayland_keyboard.h"

namespace {

std::u16string Unescape(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            plain += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        } else {
            plain += text[i];
        }
    }
    return QString::fromUtf8(plain.data(), static_cast<qsizetype>(plain.size())).toStdU16String();
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

const char* Name(WaylandSessionOffers::DataControl protocol) {
    switch (protocol) {
        case WaylandSessionOffers::DataControl::Ext:
            return "ext";
        case WaylandSessionOffers::DataControl::Wlr:
            return "wlr";
        case WaylandSessionOffers::DataControl::None:
            break;
    }
    return "none";
}

// Enter and Tab as the core's typing sends them: as keys, not characters.
void Type(rinkabo::KeyInjector& keys, const std::u16string& text) {
    const QString string = QString::fromStdU16String(text);
    for (const char32_t c : string.toUcs4()) {
        if (c == U'\n' || c == U'\t') {
            const std::uint8_t key = c == U'\n' ? 13 : 9;
            keys.Send({key, false});
            keys.Send({key, true});
            continue;
        }
        const rinkabo::KeyEvent event = rinkabo::KeyEvent::Character(c);
        while (!keys.CanSendNow(event)) keys.Pause(5);
        keys.Send(event);
        keys.Pause(2);
    }
}

void Keys(rinkabo::KeyInjector& keys, const std::string& list) {
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find(' ', at);
        if (end == std::string::npos) end = list.size();
        const std::string item = list.substr(at, end - at);
        if (item.size() > 1) {
            const auto code = static_cast<std::uint8_t>(std::stoi(item.substr(1)));
            keys.Send({code, item[0] == '-'});
            keys.Pause(10);
        }
        at = end + 1;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<WaylandConnection> connection = WaylandConnection::Open();
    if (!connection) {
        Say("offers connected=0");
        return 1;
    }
    const WaylandSessionOffers offers = connection->Offers();
    Say(std::string("offers data-control=") + Name(offers.dataControl) +
        " primary=" + (offers.primarySelection ? "1" : "0") +
        " virtual-keyboard=" + (offers.virtualKeyboard ? "1" : "0"));

    WaylandClipboard clipboard(*connection, [](std::uint64_t) { Say("read clipboard"); });
    WaylandClipboard primary(
        *connection, [](std::uint64_t) { Say("read primary"); },
        WaylandClipboard::Selection::Primary);
    std::int32_t secret = 0;
    clipboard.SetKeepOutOfHistory(&secret);
    primary.SetKeepOutOfHistory(&secret);
    WaylandKeyboard keyboard(*connection);
    if (offers.virtualKeyboard && !keyboard.Start()) Say("keyboard failed");

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        // Commands that wait (typing) let the event loop run: no new input meanwhile.
        input.setEnabled(false);
        std::size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            const std::size_t space = line.find(' ');
            const std::string command = line.substr(0, space);
            const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
            if (command == "copy") {
                clipboard.SetText(Unescape(argument));
            } else if (command == "primary") {
                primary.SetText(Unescape(argument));
            } else if (command == "secret") {
                secret = argument == "1" ? 1 : 0;
            } else if (command == "keys") {
                Keys(keyboard, argument);
            } else if (command == "type") {
                Type(keyboard, Unescape(argument));
            } else if (command == "quit") {
                QCoreApplication::quit();
            } else {
                Say("unknown " + command);
                continue;
            }
            Say("done " + command);
        }
        input.setEnabled(true);
    });
    return QCoreApplication::exec();
}
