#pragma once

// What the latency figures share: a watch on the CLIPBOARD selection's owner through XFixes, the
// timed loop of runs that each cause one step, and the percentiles of the times.
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <vector>

using LatencyClock = std::chrono::steady_clock;

double MillisecondsBetween(LatencyClock::time_point start, LatencyClock::time_point end);

// The value below which the share `q` of `values` lies; sorts `values`.
double Percentile(std::vector<double>& values, double q);

struct LatencySummary {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

// The figures printed of a non-empty list of times; sorts `values`.
LatencySummary Summarize(std::vector<double>& values);

class ClipboardOwnerWatch {
  public:
    ClipboardOwnerWatch() = default;
    ClipboardOwnerWatch(const ClipboardOwnerWatch&) = delete;
    ClipboardOwnerWatch& operator=(const ClipboardOwnerWatch&) = delete;
    ~ClipboardOwnerWatch();

    // False when there is no display or it lacks XFixes.
    bool Open();
    Display* display() const { return display_; }
    // Waits up to `timeoutMs` for a change of owner; true when one came.
    bool WaitForChange(int timeoutMs);
    // Lets the changes of an earlier run settle, so that the next wait sees only its own.
    void Drain();

  private:
    Display* display_ = nullptr;
    int fixesEvent_ = 0;
};

struct LatencyRuns {
    std::vector<double> latencies;  // ms from the cause to the change of owner, of the runs seen
    int missed = 0;                 // runs with no change within a second
    bool causeFailed = false;       // a cause could not be started; the runs stopped there
};

// `runs` times: waits for quiet, calls `cause` (false stops the runs) and times the change of
// owner that follows; then `finish` gets the run's start, to end what the cause began.
LatencyRuns TimeOwnerChanges(ClipboardOwnerWatch& watch, int runs,
                             const std::function<bool()>& cause,
                             const std::function<void(LatencyClock::time_point)>& finish);
