// Import figures: the time of the synchronous "<<取込" click with the editor visible, as a user
// imports, for lists of several lengths; then a second import over the longest and the exit.
#include <map>

#include "bench_parts.h"
#include "check.h"
#include "console.h"
#include "rinkabo_ids.h"
#include "wait.h"
#include "windows_query.h"

namespace bench {
namespace {

// Generous: the slowest import seen took seconds per thousand lines; this only ends a hang.
constexpr DWORD kClickTimeoutMs = 180000;
constexpr DWORD kExitTimeoutMs = 60000;
constexpr int kLongest = 5000;
constexpr int kLineWidth = 4;  // 5,000 lines of 4 characters and CR LF: the editor's 30,000

// One figure's runs: milliseconds, or nothing for a timeout.
using Runs = std::vector<std::optional<double>>;

void CheckList(const e2e::RinkaboApp& app, int count, const std::wstring& first,
               const std::string& what) {
    e2e::RequireInt(e2e::ListCount(app.list_box()), count, what + ": entries in the list");
    e2e::RequireInt(e2e::ListSelection(app.list_box()), 0, what + ": selected entry");
    e2e::RequireText(e2e::ListItem(app.list_box(), 0), first, what + ": first entry");
}

std::wstring FirstLine(int count, bool descending) {
    return NumberedLines(count, kLineWidth, descending).substr(0, kLineWidth);
}

// Imports `count` lines into a fresh program; for the longest list also imports again over it
// and exits. Records each figure under its label.
void OneRun(const Options& options, int count, std::map<std::string, Runs>& figures,
            const std::map<int, std::string>& labels) {
    e2e::RinkaboApp app(options.rinkabo_exe, L"bench-import");
    app.Start();
    app.OpenEditorFromTray();
    const std::string& label = labels.at(count);
    const std::optional<double> first =
        TimedImport(app, NumberedLines(count, kLineWidth), kClickTimeoutMs);
    figures[label].push_back(first);
    if (!first) return;  // the program is still busy: the app's end terminates it
    CheckList(app, count, FirstLine(count, false), label);
    if (count != kLongest) return;

    const std::optional<double> again =
        TimedImport(app, NumberedLines(count, kLineWidth, true), kClickTimeoutMs);
    figures["again"].push_back(again);
    if (!again) return;
    CheckList(app, count, FirstLine(count, true), "the second import");

    const double exit_started = NowMs();
    PostMessageW(app.tray_window(), WM_COMMAND, e2e::ids::kExitCommand, 0);
    const bool exited = app.process().WaitForExit(kExitTimeoutMs);
    figures["exit"].push_back(exited ? std::optional<double>(NowMs() - exit_started)
                                     : std::nullopt);
}

void PrintFigure(const std::string& label, const Runs& runs) {
    std::vector<double> done;
    std::string each;
    int timeouts = 0;
    for (const std::optional<double>& run : runs) {
        each += " " + (run ? Figure(*run) : std::string("timeout"));
        if (run) {
            done.push_back(*run);
        } else {
            ++timeouts;
        }
    }
    std::string line = "  " + label;
    line.resize(44, ' ');
    if (done.empty()) {
        line += "timeout";
    } else {
        std::string median = Figure(Percentile(done, 50));
        std::string max = timeouts > 0 ? std::string("timeout") : Figure(Percentile(done, 100));
        median.insert(0, median.size() < 7 ? 7 - median.size() : 0, ' ');
        max.insert(0, max.size() < 7 ? 7 - max.size() : 0, ' ');
        line += "median " + median + " ms   max " + max + " ms";
    }
    e2e::PrintLine(line + "   (runs:" + each + ")");
}

}  // namespace

void RunImportBench(const Options& options) {
    const std::map<int, std::string> labels = {
        {500, "500 lines"}, {2900, "2,900 lines"}, {kLongest, "5,000 lines (30,000 characters)"}};
    std::map<std::string, Runs> figures;
    e2e::PrintLine("import: \"<<取込\" clicked with the editor visible (BM_CLICK, answered), " +
                   std::to_string(options.repetitions) + " runs each");
    for (int run = 0; run < options.repetitions; ++run) {
        for (const auto& [count, label] : labels) {
            try {
                OneRun(options, count, figures, labels);
            } catch (const std::exception& error) {
                e2e::PrintLine("  error in \"" + label + "\": " + error.what());
            }
        }
    }
    for (const auto& [count, label] : labels) PrintFigure(label, figures[label]);
    PrintFigure("5,000 lines over a 5,000-entry list", figures["again"]);
    PrintFigure("exit after it, until the process is gone", figures["exit"]);
}

}  // namespace bench
