// Idle CPU: rinkabo.exe with four key combinations set, nothing pressed, against the reference
// poller that reads all 256 keys every 10 ms. Both run in the same session, one at a time, in
// alternating rounds: the two shared cores make absolute figures swing between runs.
#include "bench_parts.h"
#include "check.h"
#include "console.h"
#include "linux_proc.h"
#include "wait.h"

namespace bench {
namespace {

// Rounds alternate the two programs, so a slow period of the shared cores affects both of them.
constexpr int kRounds = 3;
// Waited after the program starts and before the first reading, so start-up work is not counted as
// idle use.
constexpr DWORD kSettleMs = 2000;
// Printed next to the ratio for comparison; nothing checks it.
constexpr double kGoalRatio = 0.05;

// Wineserver time is kept apart from the process's own time, because work the process asks of the
// server shows up in the server's ticks.
struct CpuShare {
    double process_percent;
    double server_percent;
    double total() const { return process_percent + server_percent; }
};

// Percent of one core used by `linux_pid` and the prefix's wineserver over `seconds`.
CpuShare MeasureCpu(int linux_pid, int seconds) {
    // Looked up once per measurement, since the server's pid can change between rounds.
    const int server = FindWineserver();
    e2e::Require(server != 0, "the prefix's wineserver was not found in /proc");
    Sleep(kSettleMs);
    const double started = NowMs();
    const long long process_before = CpuTicks(linux_pid);
    const long long server_before = CpuTicks(server);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    const long long process_after = CpuTicks(linux_pid);
    const long long server_after = CpuTicks(server);
    // Elapsed time comes from the clock rather than from `seconds`, so a Sleep that overshoots
    // does not raise the percent.
    const double elapsed_s = (NowMs() - started) / 1000.0;
    e2e::Require(
        process_before >= 0 && process_after >= 0 && server_before >= 0 && server_after >= 0,
        "cannot read /proc/<pid>/stat");
    // Ticks divided by ticks per second are CPU seconds; these, divided by elapsed seconds and
    // multiplied by 100, give percent of one core: for example, 3 CPU seconds in 15 s is 20 %.
    const double to_percent = 100.0 / kClockTicksPerSecond / elapsed_s;
    return {static_cast<double>(process_after - process_before) * to_percent,
            static_cast<double>(server_after - server_before) * to_percent};
}

// Polls every 50 ms for up to 3 s, because the Linux process can appear in /proc a little after
// the Windows start returns; it fails with the name if none appears.
int WaitForLinuxProcess(const std::string& name) {
    int pid = 0;
    e2e::WaitUntil([&] { return (pid = FindLinuxProcess(name)) != 0; }, 3000, 50);
    e2e::Require(pid != 0, name + " was not found in /proc");
    return pid;
}

CpuShare MeasureRinkabo(const Options& options) {
    e2e::RinkaboApp app(options.rinkabo_exe, L"bench-idle");
    app.WriteSettings(FourCombinations());
    app.Start();
    // The measurement runs while `app` is still in scope, so the program is alive for the whole
    // interval.
    return MeasureCpu(WaitForLinuxProcess("rinkabo.exe"), options.idle_seconds);
}

CpuShare MeasureReference(const Options& options) {
    // `reference` lives until this function returns, so the poller runs through the whole
    // measurement.
    e2e::ChildProcess reference = StartReference(options, FourCombinations());
    return MeasureCpu(WaitForLinuxProcess("rinkabo_refpoll.exe"), options.idle_seconds);
}

std::string Describe(const char* name, const CpuShare& share) {
    return std::string(name) + " " + Figure(share.total(), 2) + " % (process " +
           Figure(share.process_percent, 2) + " + wineserver " + Figure(share.server_percent, 2) +
           ")";
}

}  // namespace

void RunIdleCpuBench(const Options& options) {
    e2e::PrintLine("idle CPU: % of one core over " + std::to_string(options.idle_seconds) +
                   " s after a 2 s settle; rinkabo.exe with Ctrl+Shift+F6/F7/F8 and Ctrl+F9, "
                   "reference poller (256 keys every 10 ms) with the same");
    std::vector<double> rinkabo;
    std::vector<double> reference;
    // A round that fails prints its error and adds nothing, so the means are taken over the rounds
    // that worked.
    for (int round = 1; round <= kRounds; ++round) {
        try {
            const CpuShare ours = MeasureRinkabo(options);
            // Measured after the program in every round, one at a time, so the two never run
            // during each other's measurement.
            const CpuShare theirs = MeasureReference(options);
            rinkabo.push_back(ours.total());
            reference.push_back(theirs.total());
            e2e::PrintLine("  round " + std::to_string(round) + ": " +
                           Describe("rinkabo.exe", ours) + ", " + Describe("reference", theirs));
        } catch (const std::exception& error) {
            e2e::PrintLine("  round " + std::to_string(round) + ": error: " + error.what());
        }
    }
    // When no round worked, both means are NaN, and the ratio and means all print as "-".
    const double ratio = Mean(rinkabo) / Mean(reference);
    e2e::PrintLine("  mean: rinkabo.exe " + Figure(Mean(rinkabo), 2) + " %, reference " +
                   Figure(Mean(reference), 2) + " %, ratio rinkabo/reference " + Figure(ratio, 2) +
                   " (goal: at most " + Figure(kGoalRatio, 2) + ")");
}

}  // namespace bench
