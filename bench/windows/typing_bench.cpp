// Typing figures: a 30,000-character entry (the editor's whole length) typed into Wine's notepad
// with TypeText on; characters per second, and how long the program's message loop went without
// answering while it typed (the round trips of messages sent to its window meanwhile).
#include <algorithm>

#include "bench_parts.h"
#include "check.h"
#include "console.h"
#include "input.h"
#include "notepad.h"
#include "wait.h"

namespace bench {
namespace {

constexpr size_t kLength = 30000;
constexpr DWORD kTypingTimeoutMs = 600000;
constexpr DWORD kAnswerTimeoutMs = 5000;

std::wstring TypingText() {
    static const std::wstring cycle = L"日本語のテキスト、typing text 0123456789。";
    std::wstring text;
    while (text.size() < kLength) text += cycle[text.size() % cycle.size()];
    return text;
}

}  // namespace

void RunTypingBench(const Options& options) {
    e2e::Settings settings;
    settings.paste = {0, VK_F9};
    settings.type_text = 1;
    settings.escape_sequence = 0;
    e2e::RinkaboApp app(options.rinkabo_exe, L"bench-typing");
    app.WriteSettings(settings);
    app.Start();
    app.OpenEditorFromTray();
    const std::wstring text = TypingText();
    e2e::Require(TimedImport(app, text, 60000).has_value(), "the import did not end");
    HideEditor(app);
    e2e::Notepad notepad;
    notepad.Focus();

    const double started = NowMs();
    e2e::PressCombination(0, VK_F9);
    std::vector<double> answers;
    double last_look = 0;
    size_t arrived = 0;
    while (arrived < kLength && NowMs() - started < kTypingTimeoutMs) {
        const double sent = NowMs();
        DWORD_PTR result = 0;
        SendMessageTimeoutW(app.tray_window(), WM_NULL, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs,
                            &result);
        answers.push_back(NowMs() - sent);
        if (NowMs() - last_look >= 100) {
            arrived = notepad.Text().size();
            last_look = NowMs();
        }
        Sleep(2);
    }
    const double seconds = (NowMs() - started) / 1000.0;
    const bool whole = notepad.Text() == text;
    e2e::PrintLine("typing: " + std::to_string(kLength) + " characters into notepad in " +
                   Figure(seconds, 1) + " s, " + Figure(kLength / seconds) + " characters/s, " +
                   (whole ? "all in order" : "NOT all in order"));
    e2e::PrintLine("typing: the program's window answered a sent message within " +
                   Figure(Percentile(answers, 50), 1) + " ms (median), " +
                   Figure(Percentile(answers, 99), 1) + " ms (p99), " +
                   Figure(*std::max_element(answers.begin(), answers.end()), 1) +
                   " ms (longest pause), over " + std::to_string(answers.size()) + " messages");
}

}  // namespace bench
