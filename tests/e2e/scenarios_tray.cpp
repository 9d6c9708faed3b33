// The tray icon: its tip, its left click and its menu.
#include "check.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "tray.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {

// Right after the start the tip already shows the empty-list text, and no window of the process is
// visible, the editor included.
void StartupShowsNoWindowAndEmptyTip(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    // The tip is waited for rather than read once, since the icon and its tip may only settle
    // after Start returns.
    WaitForTrayTip(app.tray_icon(), ids::kEmptyListTip, "tip at the start");
    Require(TopLevelWindows(app.pid(), nullptr, nullptr, true).empty(),
            "a window of the program is visible after the start");
    Require(!app.EditorVisible(), "the editor is visible after the start");
}

// The tip reads "P/N - text", with the entry's position and the count, and it follows each step
// forward.
void TipFollowsCurrentEntry(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    // 30 double-byte characters: the tip keeps the first 30 code units of "P/N - text".
    const std::wstring long_entry = L"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
    // The third entry keeps its backslash and t as two characters, and the tip shows them that
    // way, unexpanded.
    app.Import(Lines({L"first", long_entry, L"a\\tb"}));
    WaitForTrayTip(app.tray_icon(), L"1/3 - first", "tip after the import");
    app.ClickEditorButton(ids::kStepForward);
    // "2/3 - " takes 6 code units, so a cap of 30 leaves 24 for the entry: 6 + 24 = 30.
    WaitForTrayTip(app.tray_icon(), L"2/3 - " + long_entry.substr(0, 24), "tip on a long entry");
    app.ClickEditorButton(ids::kStepForward);
    WaitForTrayTip(app.tray_icon(), L"3/3 - a\\tb", "tip on an entry with an escape");
}

void WesternCodePageTipReadsRight(const ScenarioContext& context) {
    // The scenario is only meaningful away from code page 932, so it fails outright there instead
    // of passing for the wrong reason.
    Require(GetACP() != 932,
            "needs a non-Japanese ANSI code page (run_e2e.sh runs it under LANG=C.UTF-8)");
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    WaitForTrayTip(app.tray_icon(), ids::kEmptyListTip,
                   "tip at the start, code page " + std::to_string(GetACP()));
    // "2/2 - " and 23 characters make 29 code units: the character in two code units that
    // follows would straddle the cut at 30, so the tip ends before it.
    const std::wstring first_23 = L"あいうえおかきくけこさしすせそたちつてとなにぬ";
    // The second entry puts a character outside the BMP, held as a surrogate pair, right where the
    // cut falls.
    app.Import(Lines({L"日本語の行", first_23 + L"\U0001F600" + L"ね"}));
    WaitForTrayTip(app.tray_icon(), L"1/2 - 日本語の行", "tip of a Japanese entry");
    app.ClickEditorButton(ids::kStepForward);
    // The expected tip is 29 units long, one short of the cap, because half a pair is never shown.
    WaitForTrayTip(app.tray_icon(), L"2/2 - " + first_23, "tip cut before a two-unit character");
}

void TrayLeftClickOpensEditor(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.OpenEditorFromTray();
    // The caption lookup must land on the very window the app reports as its editor.
    HWND caption_owner = FindTopLevel(app.pid(), ids::kEditorClass, ids::kEditorCaption, true);
    Require(caption_owner == app.editor(), "the visible editor is not captioned \"内容編集\"");
    // The focus is polled for up to 1000 ms, since it can settle after the window shows.
    Require(WaitUntil([&] { return FocusOfThreadOf(app.editor()) == app.text_box(); }, 1000),
            "the editor opened without the focus in its text box");

    // A second click on the open editor changes nothing.
    ClickTrayIcon(app.tray_icon(), false);
    // There is nothing to wait for when the expected outcome is no change, so a fixed pause gives
    // the click time to act.
    Sleep(200);
    Require(app.EditorVisible(), "a second left click hid the editor");
    Require(TopLevelWindows(app.pid(), ids::kEditorClass, nullptr, false).size() == 1,
            "a second left click made another editor");
}

// The menu is a second way to open the editor, besides the left click.
void TrayMenuEditOpensEditor(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.ChooseTrayMenuItem(ids::kMenuEdit);
    Require(WaitUntil([&] { return app.EditorVisible(); }, 2000),
            "the menu item \"編集\" did not show the editor");
}

void TrayMenuExitEndsProgram(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.Import(Lines({L"lost at exit"}));
    // Import shows the editor, so the exit has to close an open window as well as the process.
    Require(app.EditorVisible(), "the editor is not shown before the exit");
    app.ChooseTrayMenuItem(ids::kMenuExit);
    const ULONGLONG chosen_at = GetTickCount64();
    Require(app.process().WaitForExit(1000), "the process was still running 1 s after \"終了\"");
    Require(WaitUntil([&] { return !TrayIconPresent(app.tray_icon()); }, 1000),
            "the tray icon stayed after \"終了\"");
    Require(GetTickCount64() - chosen_at <= 1000, "ending took longer than 1 s after \"終了\"");
}

}  // namespace e2e
