/*
 * Measures how long a caused action takes to change the CLIPBOARD selection's owner. The XFixes
 * notifications come through a connection that listens on the root window. TimeOwnerChanges
 * repeats four steps: drain earlier events, take the start time, call the cause and wait up to 1 s
 * for an owner change. Percentile and Summarize sort the times and take the p50, p99 and max
 * figures from them.
 */
#include "clipboard_latency.h"

#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <algorithm>
#include <thread>

double MillisecondsBetween(LatencyClock::time_point start, LatencyClock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Percentile(std::vector<double>& values, double q) {
    std::sort(values.begin(), values.end());
    // The index is min(n - 1, floor(q * n)): with 200 values, q 0.5 picks index 100 and q 0.99
    // picks index 198. The vector must not be empty.
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(values.size())))];
}

LatencySummary Summarize(std::vector<double>& values) {
    LatencySummary summary;
    summary.p50 = Percentile(values, 0.5);
    summary.p99 = Percentile(values, 0.99);
    // back() is the maximum only because Percentile has just sorted the values.
    summary.max = values.back();
    return summary;
}

ClipboardOwnerWatch::~ClipboardOwnerWatch() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

bool ClipboardOwnerWatch::Open() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return false;
    int fixesError = 0;
    // fixesEvent_ is the extension's event base; an owner-change event arrives as that base plus
    // XFixesSelectionNotify.
    if (!XFixesQueryExtension(display_, &fixesEvent_, &fixesError)) return false;
    const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
    XFixesSelectSelectionInput(display_, DefaultRootWindow(display_), clipboard,
                               XFixesSetSelectionOwnerNotifyMask);
    return true;
}

bool ClipboardOwnerWatch::WaitForChange(int timeoutMs) {
    const LatencyClock::time_point end = LatencyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // Returns at the first owner change; other events queued before it are discarded.
            if (event.type == fixesEvent_ + XFixesSelectionNotify) return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - LatencyClock::now())
                .count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        // Poll sleeps until the connection has data or the time runs out; the loop then computes
        // the remaining time again.
        poll(&fd, 1, static_cast<int>(left));
    }
}

void ClipboardOwnerWatch::Drain() {
    // Ends only after 30 ms pass with no change.
    while (WaitForChange(30)) {
    }
}

LatencyRuns TimeOwnerChanges(ClipboardOwnerWatch& watch, int runs,
                             const std::function<bool()>& cause,
                             const std::function<void(LatencyClock::time_point)>& finish) {
    LatencyRuns result;
    for (int i = 0; i < runs; ++i) {
        watch.Drain();
        // The start is taken before the cause, so the spawn or key press counts in the time.
        const LatencyClock::time_point start = LatencyClock::now();
        if (!cause()) {
            result.causeFailed = true;
            break;
        }
        const bool changed = watch.WaitForChange(1000);
        // The end is taken before `finish`, so time spent in finish, such as waiting for a child,
        // is not counted.
        const LatencyClock::time_point end = LatencyClock::now();
        finish(start);
        if (changed) {
            result.latencies.push_back(MillisecondsBetween(start, end));
        } else {
            ++result.missed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return result;
}
