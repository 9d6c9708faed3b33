#include "exit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace {

constexpr std::array<int, 3> kExitSignals = {SIGTERM, SIGHUP, SIGINT};

// The write end, for the handler; -1 while no handler is set.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;

void OnSignal(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<char>(signal);
    // A full pipe already holds a request to end: the byte may be lost.
    if (writeEnd >= 0) (void)!write(writeEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

ExitSignals::ExitSignals(std::function<void()> exit) : exit_(std::move(exit)) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        std::array<char, 16> bytes{};
        while (read(readEnd, bytes.data(), bytes.size()) > 0) {
        }
        if (exit_) exit_();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kExitSignals) {
        // A signal ignored at the start stays ignored: SIGHUP under nohup, SIGINT in a
        // background job.
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
        caught_.push_back(signal);
    }
}

ExitSignals::~ExitSignals() {
    if (!notifier_) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : caught_) sigaction(signal, &action, nullptr);
    notifier_.reset();
    const int write = writeEnd;
    writeEnd = -1;
    close(write);
    close(readEnd);
    readEnd = -1;
}
