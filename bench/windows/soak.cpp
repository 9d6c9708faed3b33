// The soak: many Paste presses (Ctrl+F9) at a fast user's pace into Wine's notepad, with a list
// of distinct lines imported; after each press what arrived in notepad and the list's selection
// say whether the right next line was pasted, nothing was (missed), a line was skipped (lost)
// or one came twice (doubled).
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "bench_parts.h"
#include "check.h"
#include "console.h"
#include "input.h"
#include "notepad.h"
#include "wait.h"
#include "windows_query.h"

namespace bench {
namespace {

// Classify compares entries modulo kLines, to match ListLoop on, and half of kLines is where a
// skip ahead ends and a repeat begins; four digits per entry hold any index below it.
constexpr int kLines = 1000;
constexpr DWORD kCtrlLeadMs = 40;    // Ctrl goes down this long before F9
constexpr double kHoldMs = 130;      // F9 held
constexpr double kCtrlTrailMs = 20;  // Ctrl goes up this long after F9
constexpr double kWaitMs = 400;      // longest wait for the paste after F9 went up
constexpr DWORD kGapMs = 50;         // before the next press
constexpr DWORD kWatchMs = 5;
// Emptying notepad keeps its text short; each press only looks at text past the length it saw
// before the keys went down, so emptying between presses loses nothing.
constexpr int kClearEvery = 100;  // notepad's text is emptied after so many presses
constexpr int kDetailsShown = 40;

// Entries are "[0000]" .. "[0999]": pasted one after another they stay apart.
std::wstring Entry(int index) {
    // Sixteen wide characters hold "[dddd]" and its terminator; index 7 gives "[0007]".
    wchar_t text[16];
    swprintf(text, 16, L"[%04d]", index);
    return text;
}

std::wstring AllEntries() {
    std::wstring text;
    // Each entry ends with CRLF so that it is imported as a line of its own, which RunSoak then
    // checks by counting kLines entries in the list.
    for (int i = 0; i < kLines; ++i) text += Entry(i) + L"\r\n";
    return text;
}

struct Arrived {
    std::vector<int> entries;
    size_t stray_chars = 0;  // anything not an entry, such as a "v" typed without Ctrl
};

// Scans left to right: a '[' with four digits and a ']' after it is one entry and skips six
// characters, and anything else counts one stray character. For example, "[0012][0013]v" gives
// entries 12 and 13 and one stray character. The i + 5 check keeps every index read within the
// text.
Arrived Parse(const std::wstring& text) {
    Arrived arrived;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == L'[' && i + 5 < text.size() && text[i + 5] == L']' &&
            std::iswdigit(text[i + 1]) && std::iswdigit(text[i + 2]) &&
            std::iswdigit(text[i + 3]) && std::iswdigit(text[i + 4])) {
            arrived.entries.push_back(std::stoi(text.substr(i + 1, 4)));
            i += 6;
        } else {
            ++arrived.stray_chars;
            ++i;
        }
    }
    return arrived;
}

// kOutcomeCount sizes the tallies and the name table, whose order must follow the enum.
enum Outcome { kPasted, kMissed, kLost, kDoubled, kOther, kOutcomeCount };
constexpr const char* kOutcomeNames[kOutcomeCount] = {
    "pasted the right next line", "missed (nothing pasted)", "lost (a line skipped)",
    "doubled (a line again)", "other (several lines at once or stray text)"};

struct Press {
    int number = 0;
    int expected = 0;   // the entry that should arrive
    std::wstring text;  // what arrived in notepad
    int selection_before = -1;
    int selection_after = -1;
    std::optional<double> clipboard_ms;  // key-down to the clipboard's next change
    std::optional<double> text_ms;       // key-down to notepad's text changing
    // The key state as this program sees it while the keys are down: when F9 was first seen
    // down, whether Ctrl was down then, and whether Ctrl was ever seen up while F9 was down.
    std::optional<double> f9_seen_ms;
    bool ctrl_at_f9 = false;
    bool ctrl_up_during_f9 = false;
};

struct Tally {
    int outcomes[kOutcomeCount] = {};
    int lines_skipped = 0;
    int missed_but_stepped = 0;
    int missed_without_copy = 0;
    std::vector<double> text_ms;
    // Counts every anomaly, not only the printed ones; RunSoak compares it with kDetailsShown.
    int details = 0;
};

// Classifies a press against `next`, the entry due, and moves `next` past what arrived.
Outcome Classify(const Press& press, int& next, Tally& tally) {
    const Arrived arrived = Parse(press.text);
    // Nothing recognised leaves `next` unchanged, so the same entry is due on the next press;
    // stray text alone is kOther, no text at all is kMissed.
    if (arrived.entries.empty()) return arrived.stray_chars > 0 ? kOther : kMissed;
    bool lost = false;
    bool doubled = false;
    for (const int entry : arrived.entries) {
        // The forward distance from the due entry, with wraparound. For example, with next 998 and
        // entry 2, (2 - 998 + 1000) % 1000 = 4 is below 500, so the press is lost and 4 lines
        // (998, 999, 0, 1) are skipped. Entry 997 gives 999, counted as doubled.
        const int ahead = (entry - next + kLines) % kLines;
        if (ahead > 0 && ahead < kLines / 2) {
            lost = true;
            tally.lines_skipped += ahead;
        } else if (ahead != 0) {
            doubled = true;
        }
        // `next` follows the last entry that arrived, whatever it was, so one slip is not counted
        // again on every later press.
        next = (entry + 1) % kLines;
    }
    if (lost) return kLost;
    if (doubled) return kDoubled;
    // Lost outranks doubled. Only one entry with no stray text counts as pasted; several entries
    // in order count as other.
    return arrived.entries.size() == 1 && arrived.stray_chars == 0 ? kPasted : kOther;
}

std::string Milliseconds(const std::optional<double>& ms) {
    return ms ? Figure(*ms) + " ms" : std::string("never");
}

void PrintDetail(const Press& press, Outcome outcome) {
    e2e::PrintLine("  press " + std::to_string(press.number) + ": " + kOutcomeNames[outcome] +
                   "; due " + e2e::Utf8(Entry(press.expected)) + ", arrived \"" +
                   e2e::Printable(press.text) + "\"; selection " +
                   std::to_string(press.selection_before) + " -> " +
                   std::to_string(press.selection_after) + "; clipboard changed after " +
                   Milliseconds(press.clipboard_ms) + ", text after " +
                   Milliseconds(press.text_ms) + "; F9 seen down after " +
                   Milliseconds(press.f9_seen_ms) + (press.ctrl_at_f9 ? " with" : " without") +
                   " Ctrl" + (press.ctrl_up_during_f9 ? ", Ctrl seen up while F9 down" : ""));
}

class Soak {
  public:
    Soak(const e2e::RinkaboApp& app, const e2e::Notepad& notepad)
        : notepad_(notepad), list_(app.list_box()) {}

    // Ctrl down, F9 held, F9 up, Ctrl up; then waits for the paste and the step's copy.
    Press PressPaste(int number, int expected) {
        Press press;
        press.number = number;
        press.expected = expected;
        press.selection_before = e2e::ListSelection(list_);
        // Notepad's full text gives the starting length; the watch then asks only
        // WM_GETTEXTLENGTH, which spares it reading the whole text at each sample.
        const size_t length_before = notepad_.Text().size();
        const DWORD sequence_before = GetClipboardSequenceNumber();
        // Each figure is measured from F9's key-down `down` and recorded only at its first
        // sighting, since the optionals are checked before they are set.
        const auto watch = [&](double down) {
            const double now = NowMs();
            if (!press.clipboard_ms && GetClipboardSequenceNumber() != sequence_before) {
                press.clipboard_ms = now - down;
            }
            if (!press.text_ms && TextLength() != length_before) press.text_ms = now - down;
            const bool f9 = (GetAsyncKeyState(VK_F9) & 0x8000) != 0;
            const bool ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
            if (f9 && !press.f9_seen_ms) {
                press.f9_seen_ms = now - down;
                press.ctrl_at_f9 = ctrl;
            }
            // One sample with F9 down and Ctrl up during the whole press is enough to set this.
            if (f9 && !ctrl) press.ctrl_up_during_f9 = true;
        };

        e2e::KeyDown(VK_CONTROL);
        Sleep(kCtrlLeadMs);
        const double down = NowMs();
        e2e::KeyDown(VK_F9);
        // Samples about every millisecond while F9 is held, then for kCtrlTrailMs after it goes
        // up.
        WatchUntil(down + kHoldMs, watch, down);
        e2e::KeyUp(VK_F9);
        const double up = NowMs();
        WatchUntil(up + kCtrlTrailMs, watch, down);
        e2e::KeyUp(VK_CONTROL);
        // The wait ends kWaitMs after F9 went up, or earlier once both the clipboard and the text
        // have changed.
        while (NowMs() - up < kWaitMs && !(press.text_ms && press.clipboard_ms)) {
            watch(down);
            Sleep(kWatchMs);
        }
        // A paste that lands during the gap still counts for this press, since the text is read
        // after the gap and not during the next press.
        Sleep(kGapMs);
        const std::wstring text = notepad_.Text();
        // std::min keeps substr from throwing if the text is now shorter than before.
        press.text = text.substr(std::min(length_before, text.size()));
        press.selection_after = e2e::ListSelection(list_);
        return press;
    }

  private:
    size_t TextLength() const {
        return static_cast<size_t>(SendMessageW(notepad_.edit(), WM_GETTEXTLENGTH, 0, 0));
    }

    template <typename Watch>
    static void WatchUntil(double end, const Watch& watch, double down) {
        while (NowMs() < end) {
            watch(down);
            Sleep(1);
        }
    }

    const e2e::Notepad& notepad_;
    // The list's handle is taken once, when the Soak is built.
    HWND list_;
};

void PrintCounts(const Tally& tally, int presses, double elapsed_ms) {
    e2e::PrintLine("  after " + std::to_string(presses) + " presses (" +
                   Figure(elapsed_ms / 1000.0) + " s): pasted " +
                   std::to_string(tally.outcomes[kPasted]) + ", missed " +
                   std::to_string(tally.outcomes[kMissed]) + ", lost " +
                   std::to_string(tally.outcomes[kLost]) + ", doubled " +
                   std::to_string(tally.outcomes[kDoubled]) + ", other " +
                   std::to_string(tally.outcomes[kOther]));
}

void KeepNotepadFocused(const e2e::Notepad& notepad) {
    // Nothing is printed or done when notepad is both the foreground window and its edit holds its
    // thread's focus.
    if (GetForegroundWindow() == notepad.window() &&
        e2e::FocusOfThreadOf(notepad.window()) == notepad.edit()) {
        return;
    }
    e2e::PrintLine("  notepad had lost the focus; focusing it again");
    e2e::Require(e2e::FocusWindow(notepad.window(), notepad.edit()),
                 "notepad did not take the focus back");
}

}  // namespace

int RunSoak(const Options& options) {
    e2e::Settings settings;
    // Ctrl+F9 pastes, and list_loop 1 lets the selection wrap after the last line, which the
    // modulo arithmetic in Classify assumes.
    settings.paste = {e2e::kCtrl, VK_F9};
    settings.paste_mode = 0;
    settings.paste_return = 0;
    settings.list_loop = 1;
    e2e::RinkaboApp app(options.rinkabo_exe, L"bench-soak");
    app.WriteSettings(settings);
    app.Start();
    app.OpenEditorFromTray();
    // The import of 1000 lines may take up to 180000 ms.
    e2e::Require(TimedImport(app, AllEntries(), 180000).has_value(), "the import did not finish");
    e2e::RequireInt(e2e::ListCount(app.list_box()), kLines, "entries after the import");
    HideEditor(app);
    e2e::Notepad notepad;
    notepad.Focus();

    e2e::PrintLine("soak: " + std::to_string(options.soak_presses) +
                   " presses of Ctrl+F9 (F9 held " + Figure(kHoldMs) + " ms, Ctrl " +
                   std::to_string(kCtrlLeadMs) + " ms before and " + Figure(kCtrlTrailMs) +
                   " ms after) into notepad, " + std::to_string(kLines) +
                   " lines imported, ListLoop on; wait for the paste up to " + Figure(kWaitMs) +
                   " ms, then " + std::to_string(kGapMs) + " ms; first " +
                   std::to_string(kDetailsShown) + " anomalies in detail");
    Soak soak(app, notepad);
    Tally tally;
    // The first press is due entry [0000]; Classify moves `next` after each press.
    int next = 0;
    const double started = NowMs();
    for (int number = 1; number <= options.soak_presses; ++number) {
        const Press press = soak.PressPaste(number, next);
        const Outcome outcome = Classify(press, next, tally);
        ++tally.outcomes[outcome];
        // Latency is kept only for presses where something arrived.
        if (press.text_ms && outcome != kMissed) tally.text_ms.push_back(*press.text_ms);
        if (outcome == kMissed) {
            // A missed press whose list selection still moved, or whose clipboard never changed,
            // is counted apart, so the two kinds of miss can be told apart.
            if (press.selection_after != press.selection_before) ++tally.missed_but_stepped;
            if (!press.clipboard_ms) ++tally.missed_without_copy;
        }
        // The post-increment prints the first kDetailsShown anomalies and then only counts them.
        if (outcome != kPasted && tally.details++ < kDetailsShown) PrintDetail(press, outcome);
        // Every kClearEvery presses the counts so far are printed, notepad is emptied and its
        // focus is checked, in that order.
        if (number % kClearEvery == 0) {
            PrintCounts(tally, number, NowMs() - started);
            e2e::SetTextOf(notepad.edit(), L"");
            KeepNotepadFocused(notepad);
        }
    }
    const double elapsed = NowMs() - started;
    e2e::PrintLine("soak result: " + std::to_string(options.soak_presses) + " presses in " +
                   Figure(elapsed / 1000.0, 1) + " s (" +
                   Figure(elapsed / std::max(1, options.soak_presses)) + " ms per press)");
    for (int outcome = 0; outcome < kOutcomeCount; ++outcome) {
        std::string line = std::string("  ") + kOutcomeNames[outcome];
        // Padding the names to 48 columns lines up the counts.
        line.resize(48, ' ');
        e2e::PrintLine(line + std::to_string(tally.outcomes[outcome]));
    }
    e2e::PrintLine("  of the missed: the list stepped anyway " +
                   std::to_string(tally.missed_but_stepped) + ", the clipboard did not change " +
                   std::to_string(tally.missed_without_copy) + "; lines skipped in all " +
                   std::to_string(tally.lines_skipped));
    // The 100th percentile is the largest latency seen.
    e2e::PrintLine("  key-down to the text in notepad: p50 " +
                   Figure(Percentile(tally.text_ms, 50)) + " ms, p99 " +
                   Figure(Percentile(tally.text_ms, 99)) + " ms, max " +
                   Figure(Percentile(tally.text_ms, 100)) + " ms");
    return 0;
}

}  // namespace bench
