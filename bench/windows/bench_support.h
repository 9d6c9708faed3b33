// What the Windows benchmarks share: the clock, the figures, the key combinations both programs
// are given, the reference poller, the texts they import and a click that may take long.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "rinkabo_app.h"
#include "settings_file.h"

namespace bench {

struct Options {
    std::wstring rinkabo_exe;
    std::wstring reference_exe;
    int repetitions = 3;
    int idle_seconds = 15;
    int latency_presses = 100;
    int soak_presses = 1000;
};

// Milliseconds on the performance counter.
double NowMs();

// Nearest-rank percentile (0..100) of `values`; they need not be sorted. NaN when empty.
double Percentile(std::vector<double> values, double percent);
double Mean(const std::vector<double>& values);
// "1234.5"-style text of a figure, or "-" for NaN.
std::string Figure(double value, int decimals = 0);

// Ctrl+Shift+F6 / F7 / F8 step back, copy again, step forward; Ctrl+F9 pastes.
e2e::Settings FourCombinations();

// The reference poller, watching the same combinations; ready to see keys on return.
e2e::ChildProcess StartReference(const Options& options, const e2e::Settings& settings);

// `count` lines of `width` digits: "0000", "0001", ... joined with CR LF; `descending` counts
// down from count - 1 instead.
std::wstring NumberedLines(int count, int width, bool descending = false);

// BM_CLICK sent to `button` and answered (its handler has run): the milliseconds it took, or
// nothing when it did not return within `timeout_ms`.
std::optional<double> TimedClick(HWND button, DWORD timeout_ms);

// Puts `text` into the visible editor and presses "<<取込": the click's milliseconds, or nothing
// on a timeout.
std::optional<double> TimedImport(const e2e::RinkaboApp& app, const std::wstring& text,
                                  DWORD timeout_ms);

// Asks the editor to close (it only hides) and waits until it is hidden.
void HideEditor(const e2e::RinkaboApp& app);

}  // namespace bench
