// Key-down to clipboard latency: the Forward combination pressed with SendInput, timed from the
// key going down to the clipboard's sequence number changing, for rinkabo.exe and the
// reference poller in alternating blocks of presses; then taps of 5 ms (press and release 5 ms
// apart), counted by whether the clipboard changed.
#include <algorithm>

#include "bench_parts.h"
#include "check.h"
#include "console.h"
#include "input.h"

namespace bench {
namespace {

// The presses are split over this many blocks per program, which alternate, so a slow period
// affects both programs.
constexpr int kBlocks = 5;
// The program gets a list of this many entries, imported before the presses, so each Forward press
// has an entry to step to and copy.
constexpr int kListLength = 50;
// Wine refreshes a thread's cached key state about every 50 ms: a key held 100 ms is seen.
constexpr double kHoldMs = 100;
// Much shorter than the 50 ms key-state refresh noted above, so these presses test whether a brief
// tap is still seen.
constexpr double kTapMs = 5;
// Taps per block and program, added after that block's timed presses.
constexpr int kTapsPerBlock = 10;
// A press counts as missed when the clipboard has not changed this long after the key-down.
constexpr double kGiveUpMs = 1000;
// Modifiers are held this long before the key goes down, longer than the 50 ms refresh, so they
// are already seen when the key arrives.
constexpr DWORD kModifierSettleMs = 60;
// Wait before each block's first press, after the program or poller has started.
constexpr DWORD kStartSettleMs = 1000;

// `ms` holds the latencies of presses that changed the clipboard, and `missed` counts those that
// did not; both add up across all blocks.
struct Latencies {
    std::vector<double> ms;
    int missed = 0;
};

// One press of Ctrl+Shift+`key`: milliseconds from the key-down to the first clipboard change,
// or nothing when the clipboard did not change within kGiveUpMs.
std::optional<double> PressAndTime(BYTE key, double holdMs) {
    // Read before any key goes down, so a change at any time during the press is counted.
    const DWORD before = GetClipboardSequenceNumber();
    e2e::KeyDown(VK_CONTROL);
    e2e::KeyDown(VK_SHIFT);
    Sleep(kModifierSettleMs);
    // The clock starts just before the key-down, after the modifier settle, so the settle is not
    // part of the latency.
    const double down = NowMs();
    e2e::KeyDown(key);
    std::optional<double> latency;
    bool released = false;
    // Polls about every 1 ms, given main's timeBeginPeriod(1). The key is released after `holdMs`
    // whether or not the clipboard changed yet, and the loop ends only once it is released and
    // either a change was seen or kGiveUpMs has passed. With a 5 ms tap, the release comes first
    // and the wait for a change goes on.
    for (;;) {
        const double now = NowMs();
        // Only the first change is timed; a later one in the same press does not replace it.
        if (!latency && GetClipboardSequenceNumber() != before) latency = now - down;
        if (!released && now - down >= holdMs) {
            e2e::KeyUp(key);
            released = true;
        }
        if (released && (latency || now - down >= kGiveUpMs)) break;
        Sleep(1);
    }
    // The modifiers stay down 100 ms after the key's release and the next press waits 150 ms more,
    // so every press takes at least 60 + holdMs + 250 ms.
    Sleep(100);
    e2e::KeyUp(VK_SHIFT);
    e2e::KeyUp(VK_CONTROL);
    Sleep(150);
    return latency;
}

// Adds to `latencies` without clearing it, so the blocks collect into one set per program.
void PressBlock(int presses, BYTE key, Latencies& latencies, double holdMs = kHoldMs) {
    Sleep(kStartSettleMs);
    for (int i = 0; i < presses; ++i) {
        const std::optional<double> latency = PressAndTime(key, holdMs);
        if (latency) {
            latencies.ms.push_back(*latency);
        } else {
            ++latencies.missed;
        }
    }
}

// A fresh program each block: settings with list_loop, a 50-line import through the visible
// editor, and presses only once the editor is hidden again. The import must finish within 60 s, or
// the block fails.
void RinkaboBlock(const Options& options, int presses, Latencies& latencies, Latencies& taps) {
    e2e::Settings settings = FourCombinations();
    settings.list_loop = 1;  // every press steps and copies
    e2e::RinkaboApp app(options.rinkabo_exe, L"bench-latency");
    app.WriteSettings(settings);
    app.Start();
    app.OpenEditorFromTray();
    e2e::Require(TimedImport(app, NumberedLines(kListLength, 4), 60000).has_value(),
                 "the import did not finish");
    HideEditor(app);
    PressBlock(presses, static_cast<BYTE>(settings.forward.key), latencies);
    PressBlock(kTapsPerBlock, static_cast<BYTE>(settings.forward.key), taps, kTapMs);
}

// The poller gets the same combinations and stays running through both the presses and the taps.
void ReferenceBlock(const Options& options, int presses, Latencies& latencies, Latencies& taps) {
    const e2e::Settings settings = FourCombinations();
    e2e::ChildProcess reference = StartReference(options, settings);
    PressBlock(presses, static_cast<BYTE>(settings.forward.key), latencies);
    PressBlock(kTapsPerBlock, static_cast<BYTE>(settings.forward.key), taps, kTapMs);
}

// A tap counts as fired when the clipboard changed within kGiveUpMs; `all` adds the missed ones
// back.
void PrintTaps(const char* name, const Latencies& taps) {
    std::string line = std::string("  ") + name;
    line.resize(16, ' ');
    const int all = static_cast<int>(taps.ms.size()) + taps.missed;
    e2e::PrintLine(line + std::to_string(taps.ms.size()) + " of " + std::to_string(all) +
                   " taps fired");
}

// Percentiles and mean cover only presses that changed the clipboard; missed presses appear only
// in the count at the end.
void PrintLatencies(const char* name, const Latencies& latencies) {
    std::string line = std::string("  ") + name;
    line.resize(16, ' ');
    e2e::PrintLine(line + "p50 " + Figure(Percentile(latencies.ms, 50), 1) + " ms   p99 " +
                   Figure(Percentile(latencies.ms, 99), 1) + " ms   mean " +
                   Figure(Mean(latencies.ms), 1) + " ms   max " +
                   Figure(Percentile(latencies.ms, 100), 1) + " ms   (" +
                   std::to_string(latencies.ms.size()) + " presses, " +
                   std::to_string(latencies.missed) + " without a clipboard change)");
}

}  // namespace

void RunKeyLatencyBench(const Options& options) {
    // For example, 100 presses give 20 per block, and fewer than 5 give 1, not 0, so the total may
    // differ from the option.
    const int per_block = std::max(1, options.latency_presses / kBlocks);
    e2e::PrintLine("key-down to clipboard change: Ctrl+Shift+F8 (Forward) by SendInput, key held " +
                   Figure(kHoldMs) + " ms, clipboard sequence number polled every 1 ms; " +
                   std::to_string(kBlocks) + " alternating blocks of " + std::to_string(per_block) +
                   " presses per program");
    Latencies rinkabo;
    Latencies reference;
    Latencies rinkaboTaps;
    Latencies referenceTaps;
    // An error ends the rest of its block, including the poller's half when the program's half
    // failed, and keeps what earlier blocks collected.
    for (int block = 0; block < kBlocks; ++block) {
        try {
            RinkaboBlock(options, per_block, rinkabo, rinkaboTaps);
            ReferenceBlock(options, per_block, reference, referenceTaps);
        } catch (const std::exception& error) {
            e2e::PrintLine("  block " + std::to_string(block + 1) + ": error: " + error.what());
        }
    }
    PrintLatencies("rinkabo.exe", rinkabo);
    PrintLatencies("reference", reference);
    e2e::PrintLine("short taps: Ctrl+Shift+F8 with F8 released " + Figure(kTapMs) +
                   " ms after its press, " + std::to_string(kTapsPerBlock) +
                   " per block (goal: every tap fires)");
    PrintTaps("rinkabo.exe", rinkaboTaps);
    PrintTaps("reference", referenceTaps);
}

}  // namespace bench
