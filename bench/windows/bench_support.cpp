/*
 * Shared helpers for the Windows benchmarks: a millisecond clock on the performance counter,
 * nearest-rank percentiles and means, text for figures, the four key combinations both programs
 * get, and a launcher for the reference poller that passes them on its command line. TimedImport
 * puts a text into the editor's text box, checks its length and then times a synchronous click on
 * the import button through TimedClick. The editor must be visible before TimedImport is called;
 * HideEditor posts WM_CLOSE and then waits until it is hidden.
 */
#include "bench_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

#include "check.h"
#include "input.h"
#include "rinkabo_ids.h"
#include "wait.h"
#include "windows_query.h"

namespace bench {

double NowMs() {
    // Initialized once, on the first call, because the counter frequency does not change while the
    // system runs.
    static const double ticks_per_ms = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticks_per_ms;
}

// Taken by value, so sorting leaves the caller's samples in their order.
double Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    // Nearest rank: for 10 values, 50 gives ceil(5) = 5 and index 4, 99 gives ceil(9.9) = 10 and
    // index 9, and 0 gives rank 0, which is raised to 1 and gives index 0; the min below keeps a
    // percent above 100 inside the vector.
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(values.size()));
    const size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
    return values[std::min(index, values.size() - 1)];
}

double Mean(const std::vector<double>& values) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

std::string Figure(double value, int decimals) {
    // Empty samples give NaN from Percentile and Mean, so they print as "-" instead of "nan".
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

e2e::Settings FourCombinations() {
    e2e::Settings settings;
    settings.backward = {e2e::kCtrl | e2e::kShift, VK_F6};
    settings.current = {e2e::kCtrl | e2e::kShift, VK_F7};
    settings.forward = {e2e::kCtrl | e2e::kShift, VK_F8};
    settings.paste = {e2e::kCtrl, VK_F9};
    return settings;
}

e2e::ChildProcess StartReference(const Options& options, const e2e::Settings& settings) {
    std::wstring arguments;
    for (const e2e::KeyCombination& combination :
         {settings.backward, settings.current, settings.forward, settings.paste}) {
        // Each combination is written as "modifiers:key", separated by spaces, in the order back,
        // current, forward, paste.
        if (!arguments.empty()) arguments += L" ";
        arguments +=
            std::to_wstring(combination.modifiers) + L":" + std::to_wstring(combination.key);
    }
    e2e::ChildProcess process = e2e::ChildProcess::Launch(options.reference_exe, arguments, L"");
    // Returns only after a top-level window of the poller's pid with this class exists, waiting up
    // to 5 s, which is why the caller may press keys at once.
    e2e::Require(e2e::WaitForTopLevel(process.pid(), L"RinkaboReferencePoller", nullptr, false,
                                      5000) != nullptr,
                 "the reference poller did not start");
    return process;
}

std::wstring NumberedLines(int count, int width, bool descending) {
    std::wstring text;
    // Room for each line and a CR LF; the last line has no CR LF, so this is two characters more
    // than needed.
    text.reserve(static_cast<size_t>(count) * static_cast<size_t>(width + 2));
    for (int i = 0; i < count; ++i) {
        wchar_t line[16];
        // Zero-padded to `width`: count 3, width 4, descending gives "0002\r\n0001\r\n0000".
        // Widths stay below the 16-character buffer.
        swprintf(line, 16, L"%0*d", width, descending ? count - 1 - i : i);
        if (i > 0) text += L"\r\n";
        text += line;
    }
    return text;
}

std::optional<double> TimedClick(HWND button, DWORD timeout_ms) {
    DWORD_PTR result = 0;
    const double started = NowMs();
    // A sent message returns only after the button's window procedure has handled it, so the time
    // includes the whole import handler. A zero return means a timeout or a failure, and either
    // one gives nothing.
    if (!SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, timeout_ms, &result)) {
        return std::nullopt;
    }
    return NowMs() - started;
}

std::optional<double> TimedImport(const e2e::RinkaboApp& app, const std::wstring& text,
                                  DWORD timeout_ms) {
    e2e::Require(app.EditorVisible(), "the editor is not visible for the import");
    e2e::SetTextOf(app.text_box(), text);
    // Checked before timing, so a text cut short by the text box is reported instead of timing a
    // shorter import.
    e2e::RequireInt(static_cast<long long>(e2e::TextOf(app.text_box()).size()),
                    static_cast<long long>(text.size()), "characters in the editor's text box");
    return TimedClick(app.EditorControl(e2e::ids::kImport), timeout_ms);
}

void HideEditor(const e2e::RinkaboApp& app) {
    // Posted, so this call returns at once; the wait below is what makes sure the editor is hidden
    // before the caller goes on.
    PostMessageW(app.editor(), WM_CLOSE, 0, 0);
    e2e::Require(e2e::WaitUntil([&] { return !app.EditorVisible(); }, 5000),
                 "the editor did not hide");
}

}  // namespace bench
