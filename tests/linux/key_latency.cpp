// Key-down to clipboard latency of a running rinkabo: presses the key given (through XTest)
// and times the change of the CLIPBOARD selection's owner that the step causes, as XFixes
// reports it. Prints p50, p99 and max over the presses.
// Usage: rinkabo_key_latency KEYSYM [PRESSES]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>

#include "clipboard_latency.h"

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    const int presses = argc > 2 ? std::atoi(argv[2]) : 200;
    ClipboardOwnerWatch watch;
    if (!watch.Open()) return 1;
    Display* display = watch.display();
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
    if (key == 0) return 2;

    LatencyRuns runs = TimeOwnerChanges(
        watch, presses,
        [&] {
            XTestFakeKeyEvent(display, key, True, CurrentTime);
            XFlush(display);
            return true;
        },
        [&](LatencyClock::time_point) {
            XTestFakeKeyEvent(display, key, False, CurrentTime);
            XFlush(display);
        });
    if (runs.latencies.empty()) {
        std::printf("key to clipboard: no change seen in %d presses\n", presses);
        return 1;
    }
    const LatencySummary figures = Summarize(runs.latencies);
    std::printf(
        "key to clipboard over %zu presses: p50 %.2f ms, p99 %.2f ms, max %.2f ms, missed %d\n",
        runs.latencies.size(), figures.p50, figures.p99, figures.max, runs.missed);
    return 0;
}
