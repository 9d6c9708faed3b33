// The global key combinations: stepping from anywhere, and pasting into another program.
#include <algorithm>

#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "notepad.h"
#include "scenario.h"
#include "scenario_support.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

// Three entries pasted in order; each press adds the next one after the text already in notepad,
// since notepad is never cleared between presses.
const std::vector<std::wstring> kPastedLines = {L"一行目", L"二行目", L"三行目"};

// Imports `lines`, then presses the paste combination once per entry of `notepad_after_each`
// and checks notepad's text after each press.
void RunPaste(const ScenarioContext& context, const Settings& settings,
              const std::vector<std::wstring>& lines,
              const std::vector<std::wstring>& notepad_after_each,
              const std::wstring& copied_by_import) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.WriteSettings(settings);
    app.Start();
    // Marked before the import so that the wait below needs a copy made after this point, not text
    // left on the clipboard earlier.
    MarkClipboard();
    app.Import(Lines(lines));
    WaitForClipboard(copied_by_import, "after the import");
    RequireListItems(app, lines, "after the import");
    RequireSelection(app, 0, "after the import");

    // Notepad takes the focus only after the import, so each press of the paste combination
    // reaches the program while another window is in front.
    Notepad notepad;
    notepad.Focus();
    for (size_t i = 0; i < notepad_after_each.size(); ++i) {
        const std::string what = "notepad after paste " + std::to_string(i + 1);
        Press(settings.paste);
        notepad.WaitForText(notepad_after_each[i], what);
        // The paste steps on; at the last entry the cursor stays there (no ListLoop).
        const int next = static_cast<int>(std::min(i + 1, lines.size() - 1));
        // For three lines, presses 1, 2 and 3 expect selections 1, 2 and 2, since min(3, 2) keeps
        // the last press on index 2.
        RequireSelection(app, next, what);
    }
}

}  // namespace

void KeyCombinationsStepWhileEditorHidden(const ScenarioContext& context) {
    const KeyCombination backward{kCtrl | kShift, VK_F6};
    const KeyCombination current{kCtrl | kShift, VK_F7};
    const KeyCombination forward{kCtrl | kShift, VK_F8};
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings;
    settings.backward = backward;
    settings.current = current;
    settings.forward = forward;
    app.WriteSettings(settings);
    app.Start();
    app.Import(Lines({L"one", L"two", L"three"}));
    // Esc in the text box hides the editor, so every step below comes from the global key
    // combinations alone.
    PressEscIn(app, app.text_box());
    Require(WaitUntil([&] { return !app.EditorVisible(); }, 1000), "Esc did not hide the editor");
    SettleAfterFocusChange();

    // The stepping works without list looping: the third forward and the last backward repeat the
    // end entry and copy it again.
    const struct {
        KeyCombination keys;
        int selection;
        const wchar_t* copied;
        const char* what;
    } steps[] = {{forward, 1, L"two", "forward"},
                 {forward, 2, L"three", "forward again"},
                 {forward, 2, L"three", "forward at the end"},
                 {backward, 1, L"two", "backward"},
                 {current, 1, L"two", "current"},
                 {backward, 0, L"one", "backward again"},
                 {backward, 0, L"one", "backward at the start"}};
    for (const auto& step : steps) {
        // A fresh mark before each press lets a repeated copy of the same text, as at either end,
        // be told apart from no copy at all.
        MarkClipboard();
        Press(step.keys);
        WaitForClipboard(step.copied, step.what);
        RequireSelection(app, step.selection, step.what);
    }

    // The modifiers must match exactly: one missing or one extra fires nothing.
    const struct {
        // The modifiers are pressed with F8, the forward key; the last step left the cursor on
        // entry 0, so a step that fired would move it to 1.
        unsigned modifiers;
        const char* what;
    } near_misses[] = {{kCtrl, "Ctrl+F8 without Shift stepped"},
                       {kCtrl | kShift | kAlt, "Ctrl+Alt+Shift+F8 stepped"},
                       {0, "F8 alone stepped"}};
    for (const auto& miss : near_misses) {
        MarkClipboard();
        PressCombination(miss.modifiers, VK_F8);
        Sleep(250);  // several polls after the key went up
        // Both checks are needed: a press that fired leaves no mark on the clipboard and moves the
        // selection off 0.
        Require(ClipboardStillMarked() && ListSelection(app.list_box()) == 0, miss.what);
    }
    Require(!app.EditorVisible(), "the editor showed up while stepping with the keys");
}

void PasteWithCtrlV(const ScenarioContext& context) {
    Settings settings;
    settings.paste = {0, VK_F9};  // no modifier: the paste presses Ctrl itself
    // Paste mode 0 is checked against notepad receiving Ctrl+V, while the combination itself holds
    // no modifier.
    settings.paste_mode = 0;
    // The import copies the first line, so the clipboard already holds it before the first press.
    RunPaste(context, settings, kPastedLines, {L"一行目", L"一行目二行目", L"一行目二行目三行目"},
             L"一行目");
}

void PasteWithShiftInsert(const ScenarioContext& context) {
    Settings settings;
    settings.paste = {kShift, VK_F9};  // Shift already held for Shift+Insert
    // Paste mode 1 goes with Shift+Insert; the same three texts are expected as with mode 0.
    settings.paste_mode = 1;
    RunPaste(context, settings, kPastedLines, {L"一行目", L"一行目二行目", L"一行目二行目三行目"},
             L"一行目");
}

void PasteWithEnter(const ScenarioContext& context) {
    Settings settings;
    settings.paste = {kCtrl, VK_F9};  // Ctrl is lifted around the Enter and held again
    settings.paste_mode = 0;
    // With paste_return set, each pasted line is followed by CRLF, so notepad's text grows by one
    // line and its line break per press.
    settings.paste_return = 1;
    RunPaste(context, settings, kPastedLines,
             {L"一行目\r\n", L"一行目\r\n二行目\r\n", L"一行目\r\n二行目\r\n三行目\r\n"},
             L"一行目");
}

void EscapeSequencesExpanded(const ScenarioContext& context) {
    Settings settings;
    settings.escape_sequence = 1;
    settings.paste = {0, VK_F9};
    // Expanded, the backslash-t in "a\\tb" becomes a tab and the backslash-n in "x\\ny" becomes
    // CRLF, both on the clipboard and in notepad.
    RunPaste(context, settings, {L"a\\tb", L"x\\ny"}, {L"a\tb", L"a\tbx\r\ny"}, L"a\tb");
}

void EscapeSequencesRaw(const ScenarioContext& context) {
    Settings settings;
    settings.escape_sequence = 0;
    settings.paste = {0, VK_F9};
    // Raw, the backslashes reach notepad as typed, and the import copies the first line unchanged.
    RunPaste(context, settings, {L"a\\tb", L"x\\ny"}, {L"a\\tb", L"a\\tbx\\ny"}, L"a\\tb");
}

}  // namespace e2e
