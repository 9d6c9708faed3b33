// Key-down to clipboard latency of a running rinkabo: presses the key given (through XTest)
// and times the change of the CLIPBOARD selection's owner that the step causes, as XFixes
// reports it. Prints p50, p99 and max over the presses.
// Usage: rinkabo_key_latency KEYSYM [PRESSES]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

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
    if (argc < 2) return 2;
    const int presses = argc > 2 ? std::atoi(argv[2]) : 200;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    int fixesEvent = 0;
    int fixesError = 0;
    if (!XFixesQueryExtension(display, &fixesEvent, &fixesError)) return 1;
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), clipboard,
                               XFixesSetSelectionOwnerNotifyMask);
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
    if (key == 0) return 2;

    std::vector<double> latencies;
    int missed = 0;
    for (int i = 0; i < presses; ++i) {
        Drain(display, fixesEvent);
        const Clock::time_point start = Clock::now();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        const bool changed = WaitForOwnerChange(display, fixesEvent, 1000);
        const Clock::time_point end = Clock::now();
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        if (changed) {
            latencies.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        } else {
            ++missed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (latencies.empty()) {
        std::printf("key to clipboard: no change seen in %d presses\n", presses);
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&latencies](double q) {
        return latencies[std::min(
            latencies.size() - 1,
            static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
    };
    std::printf(
        "key to clipboard over %zu presses: p50 %.2f ms, p99 %.2f ms, max %.2f ms, missed %d\n",
        latencies.size(), at(0.5), at(0.99), latencies.back(), missed);
    XCloseDisplay(display);
    return 0;
}
