// Figures for the core's hot paths: the largest import, one poll decision and one step
// on a long list. Printed, never asserted.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/entry_list.h"
#include "engine/list_import.h"
#include "keyboard/trigger_detection.h"

namespace {

using namespace rinkabo;

// Stands in for the list control: appended texts stay in `items` and the selection is a plain
// field, so a step can be timed without a window; Clear also resets the selection to -1, the same
// value a new display starts with.
class NullDisplay : public ListDisplay {
public:
    std::vector<std::u16string> items;
    std::int16_t selected = -1;
    std::int16_t ItemCount() const override { return static_cast<std::int16_t>(items.size()); }
    std::int16_t SelectedIndex() const override { return selected; }
    void SetSelectedIndex(std::int16_t index) override { selected = index; }
    void Clear() override {
        items.clear();
        selected = -1;
    }
    void Append(const std::u16string& text) override { items.push_back(text); }
};

// Keeps only the text of the last SetText, so each benchmark can read what a step put on the
// clipboard.
class NullClipboard : public Clipboard {
public:
    std::u16string text;
    void Clear() override { text.clear(); }
    void SetText(const std::u16string& t) override { text = t; }
};

// 30,000 characters: short lines with runs of blank lines between them.
std::u16string LargestText() {
    std::u16string text;
    for (int line = 0; text.size() < 30000; ++line) {
        text += u"entry " + std::u16string(1, static_cast<char16_t>(u'a' + line % 26));
        text += line % 5 == 0 ? u"\r\n\r\n\r\n\r\n" : u"\r\n";
    }
    // Cuts the last line's overshoot, which can split a line or a CR LF pair, so the text is
    // exactly 30,000 characters long.
    text.resize(30000);
    return text;
}

// Each iteration imports the same text into the same list again, so every run after the first
// replaces a full list. The bytes figure is iterations × 30,000 × 2 bytes, since a char16_t is two
// bytes.
void BM_ImportLargestText(benchmark::State& state) {
    const std::u16string text = LargestText();
    Settings settings;
    NullDisplay display;
    NullClipboard clipboard;
    EntryList list(display, clipboard, settings);
    for (auto _ : state) {
        ImportList(text, list);
        benchmark::DoNotOptimize(display.items.data());
    }
    // Read after the loop, so the count is the number of entries left by the last import.
    state.counters["entries"] = static_cast<double>(display.items.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_ImportLargestText);

// The snapshots and settings never change, so each iteration times one DetectTriggers decision on
// identical input.
void BM_PollDecision(benchmark::State& state) {
    Settings settings;
    settings.Key = {33, 34, 116, 86};
    settings.Mod = {2, 2, 6, 3};
    KeySnapshot previous;
    KeySnapshot current;
    current.state[17] = -32768;
    current.state[116] = -32768;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DetectTriggers(current, previous, settings));
    }
}
BENCHMARK(BM_PollDecision);

// 10,000 identical entries, each holding a backslash-t escape, with EscapeSequence set, so each
// step and copy goes over a long list and an entry that has an escape in it.
void BM_StepAndCopyOnTenThousandEntries(benchmark::State& state) {
    std::vector<std::u16string> entries(10000, u"a line with a \\t tab escape");
    Settings settings;
    settings.ListLoop = 1;
    settings.EscapeSequence = 1;
    NullDisplay display;
    NullClipboard clipboard;
    EntryList list(display, clipboard, settings);
    list.Replace(entries.size(), entries);
    // Set directly on the display after Replace, so the first step starts from entry 0.
    display.selected = 0;
    for (auto _ : state) {
        list.StepAndCopy(Forward);
        // Keeps the clipboard text observable, so the copy is not optimized away.
        benchmark::DoNotOptimize(clipboard.text.data());
    }
}
BENCHMARK(BM_StepAndCopyOnTenThousandEntries);

}  // namespace

// Supplies main, which runs every benchmark registered above and prints their figures.
BENCHMARK_MAIN();
