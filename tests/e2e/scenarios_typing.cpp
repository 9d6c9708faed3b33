// TypeText: the Paste combination types the entry as keystrokes instead of pasting it.
#include <algorithm>
#include <string>
#include <vector>

#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "notepad.h"
#include "scenario.h"
#include "scenario_support.h"
#include "slow_target.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

// Japanese, a character outside the BMP, escapes for a tab and a line break, ASCII with
// shifted punctuation.
const std::vector<std::wstring> kEntries = {L"一行目\\t𠮷野家", L"二行目\\n改行 Abc!\"#",
                                            L"三行目\\t\\tend"};
const std::vector<std::wstring> kTyped = {L"一行目\t𠮷野家", L"二行目\r\n改行 Abc!\"#",
                                          L"三行目\t\tend"};

Settings TypingSettings() {
    Settings settings;
    settings.paste = {kCtrl, VK_F9};  // Ctrl is lifted around the typing and held again
    settings.paste_mode = 0;
    settings.paste_return = 1;
    settings.escape_sequence = 1;
    settings.type_text = 1;
    return settings;
}

void RequireNoModifierStuck(const std::string& what) {
    // The combination's Ctrl was lifted for the typing and pressed again while still held: once
    // the user let go it must be up.
    Require(WaitUntil([] { return GetAsyncKeyState(VK_CONTROL) >= 0; }, 1000),
            "Ctrl stayed down " + what);
    Require(GetAsyncKeyState(VK_SHIFT) >= 0 && GetAsyncKeyState(VK_MENU) >= 0,
            "Shift or Alt stayed down " + what);
}

// Three presses into `target`; the clipboard holds something else at each press.
template <class Target>
void TypeThreeEntries(Target& target, RinkaboApp& app) {
    std::wstring expected;
    for (size_t i = 0; i < 3; ++i) {
        const std::string what = "typing " + std::to_string(i + 1);
        // Not the entry: what arrives is typed, not pasted.
        WriteClipboardText(L"not typed " + std::to_wstring(i));
        PressCombination(kCtrl, VK_F9);
        expected += kTyped[i] + L"\r\n";
        target.WaitForText(expected, "the target's text after " + what);
        RequireSelection(app, static_cast<int>(std::min<size_t>(i + 1, 2)), what);
        // The clipboard still takes its step: the next entry (the last one stays).
        WaitForClipboard(kTyped[std::min<size_t>(i + 1, 2)], "the clipboard after " + what);
        RequireNoModifierStuck("after " + what);
    }
}

}  // namespace

void TypeTextIntoNotepad(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.WriteSettings(TypingSettings());
    app.Start();
    app.Import(Lines(kEntries));
    WaitForClipboard(kTyped[0], "after the import");
    Notepad notepad;
    notepad.Focus();
    TypeThreeEntries(notepad, app);
}

void TypeTextIntoASlowTarget(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.WriteSettings(TypingSettings());
    app.Start();
    app.Import(Lines(kEntries));
    WaitForClipboard(kTyped[0], "after the import");
    // Every key message handled 300 ms after it was sent.
    SlowTarget target(300);
    target.Focus();
    TypeThreeEntries(target, app);
}

// A long entry arrives whole and in order while the program keeps answering, and a press
// during the typing is typed after it, not into it.
void TypeTextLongEntryWhileAnswering(const ScenarioContext& context) {
    std::wstring longEntry;
    for (int i = 0; longEntry.size() < 2500; ++i) {
        longEntry += L"第" + std::to_wstring(i) + L"行 text 𠮷\\t";
    }
    std::wstring longTyped;
    for (size_t i = 0; i < longEntry.size(); ++i) {
        if (longEntry[i] == L'\\' && i + 1 < longEntry.size() && longEntry[i + 1] == L't') {
            longTyped += L'\t';
            ++i;
        } else {
            longTyped += longEntry[i];
        }
    }
    Settings settings = TypingSettings();
    settings.paste = {0, VK_F9};
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.WriteSettings(settings);
    app.Start();
    app.Import(Lines({longEntry, L"次の行"}));
    WaitForClipboard(longTyped, "after the import", 3000);
    Notepad notepad;
    notepad.Focus();

    PressCombination(0, VK_F9);
    // The typing is still running: notepad under Wine takes about 100-200 characters a second.
    const size_t typedSoFar = notepad.Text().size();
    Require(typedSoFar < longTyped.size(), "the long entry was typed at once, in one piece");
    Require(Answers(app.tray_window(), 200), "the program did not answer during the typing");
    PressCombination(0, VK_F9);
    Require(Answers(app.tray_window(), 200), "the program did not answer during the typing");
    const std::wstring expected = longTyped + L"\r\n次の行\r\n";
    std::wstring text;
    if (!WaitUntil([&] { return (text = notepad.Text()) == expected; }, 120000)) {
        RequireText(text, expected, "notepad after the long typing and the press during it");
    }
    RequireSelection(app, 1, "after the two presses");
}

void TypeTextStopsWhenTheFocusMoves(const ScenarioContext& context) {
    const std::wstring longEntry(3000, L'x');
    Settings settings = TypingSettings();
    settings.paste = {0, VK_F9};
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.WriteSettings(settings);
    app.Start();
    app.Import(Lines({longEntry}));
    WaitForClipboard(longEntry, "after the import", 3000);
    SlowTarget other(0);
    Notepad notepad;
    notepad.Focus();

    PressCombination(0, VK_F9);
    Require(WaitUntil([&] { return notepad.Text().size() >= 100; }, 5000),
            "notepad did not start receiving the typed entry");
    // The user turns to another window in the middle of the typing.
    other.Focus();
    Sleep(2000);
    const size_t inNotepad = notepad.Text().size();
    const size_t inOther = other.Text().size();
    Require(inNotepad < longEntry.size(),
            "the whole entry went to notepad although the focus moved");
    // What was already on its way may still arrive; the rest of the entry must not follow.
    Require(inOther < 300, "the typing went on into the window the focus moved to (" +
                               std::to_string(inOther) + " characters)");
    Sleep(1000);
    Require(notepad.Text().size() == inNotepad && other.Text().size() == inOther,
            "characters still arrive after the focus moved");
}

}  // namespace e2e
