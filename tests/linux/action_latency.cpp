// Command line to clipboard latency of a running rinkabo: runs `rinkabo --action ACTION` and
// times, from the spawn of that process, the change of the CLIPBOARD selection's owner that
// the running copy's step causes, as XFixes reports it. Prints p50, p99 and max over the runs.
// Usage: rinkabo_action_latency RINKABO ACTION [RUNS]
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to `timeoutMs` for a selection notification; true when one came.
bool WaitForOwnerChange(Display* display, int fixesEvent, int timeoutMs) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == fixesEvent + XFixesSelectionNotify) return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}

void Drain(Display* display, int fixesEvent) {
    while (WaitForOwnerChange(display, fixesEvent, 30)) {
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return 2;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 200;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    int fixesEvent = 0;
    int fixesError = 0;
    if (!XFixesQueryExtension(display, &fixesEvent, &fixesError)) return 1;
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), clipboard,
                               XFixesSetSelectionOwnerNotifyMask);
    char actionOption[] = "--action";
    char* const arguments[] = {argv[1], actionOption, argv[2], nullptr};

    std::vector<double> latencies;
    std::vector<double> clientTimes;
    int missed = 0;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        Drain(display, fixesEvent);
        const Clock::time_point start = Clock::now();
        pid_t client = 0;
        if (posix_spawn(&client, argv[1], nullptr, nullptr, arguments, environ) != 0) return 1;
        const bool changed = WaitForOwnerChange(display, fixesEvent, 1000);
        const Clock::time_point end = Clock::now();
        int status = 0;
        waitpid(client, &status, 0);
        clientTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        if (changed) {
            latencies.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        } else {
            ++missed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (latencies.empty()) {
        std::printf("command line to clipboard: no change seen in %d runs\n", runs);
        return 1;
    }
    const auto at = [](std::vector<double>& values, double q) {
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(values.size())))];
    };
    const double p50 = at(latencies, 0.5);
    const double p99 = at(latencies, 0.99);
    std::printf(
        "rinkabo --action %s to clipboard over %zu runs: p50 %.2f ms, p99 %.2f ms, max %.2f ms, "
        "missed %d, failed %d; the client's own run p50 %.2f ms\n",
        argv[2], latencies.size(), p50, p99, latencies.back(), missed, failed,
        at(clientTimes, 0.5));
    XCloseDisplay(display);
    return 0;
}
