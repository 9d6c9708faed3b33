/*
 * Shared scenario steps built on RinkaboApp: polling checks of the editor's list, a check of
 * rinkabo.ini against a Settings value, and a standard start. That start writes settings, starts
 * the program, imports four lines and waits until "one" is on the clipboard. Checks poll briefly,
 * then fail through the Require helpers with the last value seen.
 */
#include "scenario_support.h"

#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {

void RequireSelection(const RinkaboApp& app, int expected, const std::string& what) {
    int selection = -1;
    // selection stays -1 until the first read. After the 1 s timeout, RequireInt reports the last
    // selection read rather than a new one.
    WaitUntil([&] { return (selection = ListSelection(app.list_box())) == expected; }, 1000);
    RequireInt(selection, expected, what + ": selected list index");
}

void RequireListItems(const RinkaboApp& app, const std::vector<std::wstring>& expected,
                      const std::string& what) {
    const std::vector<std::wstring> items = ListItems(app.list_box());
    // The count is compared first, so the loop below never indexes expected past its end.
    RequireInt(static_cast<long long>(items.size()), static_cast<long long>(expected.size()),
               what + ": number of list items");
    for (size_t i = 0; i < items.size(); ++i) {
        RequireText(items[i], expected[i], what + ": list item " + std::to_string(i));
    }
}

void PressEscIn(const RinkaboApp& app, HWND control) {
    Require(FocusWindow(app.editor(), control), "the editor did not take the keyboard focus");
    TapKey(VK_ESCAPE);
}

void RequireSettingsFile(const RinkaboApp& app, const Settings& expected) {
    const auto file = ReadSettingsFile(app.settings_path());
    Require(file.has_value(), "rinkabo.ini was not written");
    const std::map<std::string, int> expected_values = ToKeyValues(expected);
    // Only keys in kSettingKeys are checked; other keys in the file are ignored. Each must hold
    // the exact decimal text, so for an expected 1 the value must be "1" and nothing else.
    for (const char* key : kSettingKeys) {
        const auto found = file->find(key);
        Require(found != file->end(), std::string("rinkabo.ini lacks the key ") + key);
        Require(found->second == std::to_string(expected_values.at(key)),
                std::string("rinkabo.ini: ") + key + " expected " +
                    std::to_string(expected_values.at(key)) + ", got " + found->second);
    }
}

std::wstring Lines(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // CRLF goes only between lines, so {"a", "b"} becomes "a\r\nb" with no trailing line
        // break. An empty vector gives an empty string.
        if (i > 0) text += L"\r\n";
        text += lines[i];
    }
    return text;
}

// Forward is Ctrl+Shift+F8, paste is Ctrl+F9 and paste_mode is 0; every other field keeps the
// Settings default.
Settings StepAndPasteSettings() {
    Settings settings;
    settings.forward = {kCtrl | kShift, VK_F8};
    settings.paste = {kCtrl, VK_F9};
    settings.paste_mode = 0;
    return settings;
}

void StartWithFourLines(RinkaboApp& app, const Settings& settings) {
    app.WriteSettings(settings);
    app.Start();
    app.Import(Lines({L"one", L"two", L"three", L"four"}));
    // Confirms the import finished before the caller goes on, using the clipboard as the signal.
    WaitForClipboard(L"one", "after the import");
}

void Press(const KeyCombination& keys) {
    // The modifier flags and the key code are narrowed to the types PressCombination takes.
    PressCombination(static_cast<unsigned>(keys.modifiers), static_cast<BYTE>(keys.key));
}

}  // namespace e2e
