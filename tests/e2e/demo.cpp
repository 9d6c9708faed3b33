/*
 * Runs the demo. It binds paste to Ctrl+F9 with Enter afterwards, starts rinkabo.exe, opens
 * notepad, sets both windows side by side, imports three lines, focuses notepad and presses
 * Ctrl+F9 once per line, printing what each press added. KeepOpen detaches from both programs on
 * every exit path, and any exception becomes exit code 1.
 */
#include "demo.h"

#include <windows.h>

#include <vector>

#include "check.h"
#include "console.h"
#include "input.h"
#include "notepad.h"
#include "rinkabo_app.h"
#include "scenario_support.h"
#include "wait.h"

namespace e2e {
namespace {

// Mixes ASCII and Japanese lines, so the paste is shown with both kinds of text.
const std::vector<std::wstring> kLines = {L"Rinkabo demo: line 1", L"デモ: 二行目",
                                          L"Rinkabo demo: line 3"};

// Leaves both programs open whatever happens, for the screenshot taken after the demo.
class KeepOpen {
  public:
    KeepOpen(RinkaboApp& app, Notepad& notepad) : app_(app), notepad_(notepad) {}
    KeepOpen(const KeepOpen&) = delete;
    KeepOpen& operator=(const KeepOpen&) = delete;
    ~KeepOpen() {
        app_.Detach();
        notepad_.Detach();
    }

  private:
    RinkaboApp& app_;
    Notepad& notepad_;
};

void PrintLines(const std::wstring& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        PrintLine("    " + Utf8(text.substr(start, end - start)));
        // Skips the "\r\n". Text ending in "\r\n" stops exactly at its end, so no empty line is
        // printed; for the last piece without one, start passes the size and the loop ends.
        start = end + 2;
    }
}

// Presses Ctrl+F9 once per line; returns true when notepad holds every line, in order.
bool PasteLines(const Notepad& notepad) {
    std::wstring expected;
    for (const std::wstring& line : kLines) {
        // The length before the press lets only the newly pasted part be printed; std::min guards
        // against text that shrank.
        const size_t before = notepad.Text().size();
        PressCombination(kCtrl, VK_F9);
        // Each press is expected to add its line and a CRLF, the Enter that paste_return asks for.
        expected += line + L"\r\n";
        // A timeout is not a failure here; the final comparison decides the result.
        WaitUntil([&] { return notepad.Text() == expected; }, 2000);
        const std::wstring text = notepad.Text();
        PrintLine("[demo] Ctrl+F9 pasted: " +
                  Printable(text.substr(std::min(before, text.size()))));
    }
    const std::wstring text = notepad.Text();
    PrintLine("[demo] notepad now holds:");
    PrintLines(text);
    return text == expected;
}

}  // namespace

int RunDemo(const std::wstring& rinkabo_exe) {
    try {
        RinkaboApp app(rinkabo_exe, L"demo");
        Settings settings;
        settings.paste = {kCtrl, VK_F9};
        // Mode 0 is what the printed line below calls typing Ctrl+V.
        settings.paste_mode = 0;
        settings.paste_return = 1;
        app.WriteSettings(settings);
        PrintLine("[demo] rinkabo.ini: Paste = Ctrl+F9, typed as Ctrl+V, then Enter");
        app.Start();
        Notepad notepad;
        // Made after notepad, so it is destroyed first and detaches before either program's own
        // destructor runs.
        KeepOpen keep_open(app, notepad);

        // Places notepad at x 600 and the editor at x 20, so both windows fit side by side in the
        // screenshot.
        SetWindowPos(notepad.window(), nullptr, 600, 60, 560, 360, SWP_NOZORDER);
        app.Import(Lines(kLines));
        SetWindowPos(app.editor(), nullptr, 20, 60, 556, 305, SWP_NOZORDER);
        PrintLine("[demo] imported " + std::to_string(kLines.size()) + " lines in the editor");
        notepad.Focus();
        if (PasteLines(notepad)) {
            PrintLine("[demo] all three lines arrived in order");
            return 0;
        }
        PrintLine("[demo] the lines did not arrive as imported");
        return 1;
    } catch (const std::exception& error) {
        PrintLine(std::string("[demo] failed: ") + error.what());
        return 1;
    }
}

}  // namespace e2e
