// Checks shared by the scenarios, on the editor's list and on the program's settings file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "rinkabo_app.h"

namespace e2e {

// Waits briefly for the list's selected index to settle on `expected` (a step made by the key
// poller lands a moment after the clipboard changed).
void RequireSelection(const RinkaboApp& app, int expected, const std::string& what);
void RequireListItems(const RinkaboApp& app, const std::vector<std::wstring>& expected,
                      const std::string& what);
// Gives the focus to `control` of the editor and presses Esc there.
void PressEscIn(const RinkaboApp& app, HWND control);
// The twelve keys of rinkabo.ini with exactly the values of `expected`.
void RequireSettingsFile(const RinkaboApp& app, const Settings& expected);
// Text of the entries joined with CR LF, as typed into the editor.
std::wstring Lines(const std::vector<std::wstring>& lines);
// Ctrl+Shift+F8 steps forward and Ctrl+F9 pastes with Ctrl+V: the keys of the scenarios that
// step and paste while another program holds things up.
Settings StepAndPasteSettings();
// Starts the program with `settings` and the list "one" to "four", "one" on the clipboard.
void StartWithFourLines(RinkaboApp& app, const Settings& settings);
// Presses and releases the combination of the settings file.
void Press(const KeyCombination& keys);

}  // namespace e2e
