// One running copy per rinkabo.ini: a second start from the same folder brings the running
// copy's editor up and ends; copies in different folders run side by side.
#include "check.h"
#include "input.h"
#include "process.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "tray.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

constexpr DWORD kSecondCopyTimeoutMs = 5000;

size_t TrayWindowCount() {
    return TopLevelWindows(0, ids::kTrayClass, nullptr, false).size();
}

void RequireEditorUpInFront(const RinkaboApp& app, const std::string& what) {
    Require(WaitUntil([&] { return app.EditorVisible(); }, 2000), what + ": the editor is hidden");
    Require(WaitUntil([&] { return GetForegroundWindow() == app.editor(); }, 2000),
            what + ": the editor is not in front");
    Require(WaitUntil([&] { return FocusOfThreadOf(app.editor()) == app.text_box(); }, 2000),
            what + ": the focus is not in the editor's text box");
}

// Starts rinkabo.exe from the app's folder again and waits for that copy to end.
void StartAgainAndRequireItEnds(const RinkaboApp& app, const std::string& what) {
    ChildProcess second = ChildProcess::Launch(app.exe_path(), L"", app.folder());
    Require(second.WaitForExit(kSecondCopyTimeoutMs),
            what + ": the second copy was still running after 5 s");
}

}  // namespace

void SecondStartBringsUpTheRunningEditor(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    const size_t icons = TrayIcons().size();
    Require(!app.EditorVisible(), "the editor is visible after the start");

    StartAgainAndRequireItEnds(app, "start with the editor hidden");
    Require(app.process().Running(), "the first copy ended when the second started");
    RequireEditorUpInFront(app, "second start");
    RequireInt(static_cast<long long>(TrayWindowCount()), 1, "RinkaboTray windows");
    RequireInt(static_cast<long long>(TrayIcons().size()), static_cast<long long>(icons),
               "tray icons after the second start");

    // Shown already, with the focus moved to the list (Tab from the text box, as a user
    // would): the next start puts it back in the text.
    TapKey(VK_TAB);
    Require(WaitUntil([&] { return FocusOfThreadOf(app.editor()) == app.list_box(); }, 1000),
            "Tab did not move the focus to the list");
    StartAgainAndRequireItEnds(app, "start with the editor shown");
    RequireEditorUpInFront(app, "third start");
    RequireInt(static_cast<long long>(TrayWindowCount()), 1, "RinkaboTray windows");
}

void TwoStartsAtOnceLeaveOneCopy(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);  // the folder; its copies are started here
    const std::vector<HWND> icons_before = TrayIcons();
    ChildProcess first = ChildProcess::Launch(app.exe_path(), L"", app.folder());
    ChildProcess second = ChildProcess::Launch(app.exe_path(), L"", app.folder());

    Require(WaitUntil([&] { return !first.Running() || !second.Running(); }, kSecondCopyTimeoutMs),
            "both copies were still running after 5 s");
    ChildProcess& survivor = first.Running() ? first : second;
    Require(survivor.Running(), "neither copy kept running");
    HWND tray = WaitForTopLevel(survivor.pid(), ids::kTrayClass, nullptr, false, 2000);
    Require(tray != nullptr, "the remaining copy has no RinkaboTray window");
    Require(WaitForNewTrayIcon(icons_before, 2000) != nullptr, "the remaining copy has no icon");
    HWND editor = WaitForTopLevel(survivor.pid(), ids::kEditorClass, nullptr, true, 2000);
    Require(editor != nullptr, "the remaining copy's editor did not come up for the other start");
    Sleep(300);
    RequireInt(static_cast<long long>(TrayIcons().size()),
               static_cast<long long>(icons_before.size() + 1), "tray icons of the two starts");
    RequireInt(static_cast<long long>(TrayWindowCount()), 1, "RinkaboTray windows");

    PostMessageW(tray, WM_CLOSE, 0, 0);
    Require(survivor.WaitForExit(2000), "the remaining copy did not end on WM_CLOSE");
}

void CopiesInOtherFoldersAreIndependent(const ScenarioContext& context) {
    RinkaboApp first(context.rinkabo_exe, context.name + L"-1");
    RinkaboApp second(context.rinkabo_exe, context.name + L"-2");
    first.Start();
    second.Start();  // waits for its own new icon
    Sleep(500);
    Require(first.process().Running() && second.process().Running(),
            "a copy in another folder ended the first or itself");
    Require(first.tray_icon() != second.tray_icon(), "the two copies share one icon");
    Require(TrayIconPresent(first.tray_icon()) && TrayIconPresent(second.tray_icon()),
            "one of the two icons is missing");
    Require(!first.EditorVisible() && !second.EditorVisible(),
            "a start in another folder brought an editor up");
    RequireInt(static_cast<long long>(TrayWindowCount()), 2, "RinkaboTray windows");
}

}  // namespace e2e
