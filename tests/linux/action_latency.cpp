// Command line to clipboard latency of a running rinkabo: runs `rinkabo --action ACTION` and
// times, from the spawn of that process, the change of the CLIPBOARD selection's owner that
// the running copy's step causes, as XFixes reports it. Prints p50, p99 and max over the runs.
// Usage: rinkabo_action_latency RINKABO ACTION [RUNS]
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "clipboard_latency.h"

extern char** environ;

int main(int argc, char* argv[]) {
    if (argc < 3) return 2;
    const int count = argc > 3 ? std::atoi(argv[3]) : 200;
    ClipboardOwnerWatch watch;
    if (!watch.Open()) return 1;
    char actionOption[] = "--action";
    char* const arguments[] = {argv[1], actionOption, argv[2], nullptr};

    std::vector<double> clientTimes;
    int failed = 0;
    pid_t client = 0;
    LatencyRuns runs = TimeOwnerChanges(
        watch, count,
        [&] { return posix_spawn(&client, argv[1], nullptr, nullptr, arguments, environ) == 0; },
        [&](LatencyClock::time_point start) {
            int status = 0;
            waitpid(client, &status, 0);
            clientTimes.push_back(MillisecondsBetween(start, LatencyClock::now()));
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        });
    if (runs.causeFailed) return 1;
    if (runs.latencies.empty()) {
        std::printf("command line to clipboard: no change seen in %d runs\n", count);
        return 1;
    }
    const LatencySummary figures = Summarize(runs.latencies);
    std::printf(
        "rinkabo --action %s to clipboard over %zu runs: p50 %.2f ms, p99 %.2f ms, max %.2f ms, "
        "missed %d, failed %d; the client's own run p50 %.2f ms\n",
        argv[2], runs.latencies.size(), figures.p50, figures.p99, figures.max, runs.missed, failed,
        Percentile(clientTimes, 0.5));
    return 0;
}
