// Actions handed to the running copy from the command line (`rinkabo.exe --action next`), as a
// shortcut, a script or a macro pad runs them: the running copy acts, the client ends at once
// with its status, and no window appears.
#include <string>
#include <vector>

#include "check.h"
#include "clipboard.h"
#include "process.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "tray.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

// Far longer than the client takes; a client that waited for a window would not end in it.
constexpr DWORD kClientTimeoutMs = 5000;

// Runs rinkabo.exe with `arguments` from `folder` (the settings file there) until it ends and
// returns its exit code.
DWORD RunClient(const std::wstring& folder, const std::wstring& arguments) {
    ChildProcess client = ChildProcess::Launch(folder + L"\\rinkabo.exe", arguments, folder);
    const bool ended = client.WaitForExit(kClientTimeoutMs);
    Require(ended, "rinkabo.exe " + Utf8(arguments) + " was still running after 5 s");
    return client.ExitCode();
}

size_t TrayWindowCount() {
    return TopLevelWindows(0, ids::kTrayClass, nullptr, false).size();
}

}  // namespace

void ActionNextBackAndAgainStepAndCopy(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.Import(Lines({L"one", L"二", L"three"}));
    WaitForClipboard(L"one", "first entry after the import");
    PressEscIn(app, app.text_box());
    Require(WaitUntil([&] { return !app.EditorVisible(); }, 2000), "the editor stayed up");
    const std::vector<HWND> icons = TrayIcons();

    const struct {
        const wchar_t* action;
        const wchar_t* expected;
    } kRows[] = {{L"next", L"二"}, {L"next", L"three"}, {L"next", L"three"},
                 {L"back", L"二"}, {L"again", L"二"},   {L"back", L"one"}};
    for (const auto& row : kRows) {
        const std::string what = "--action " + Utf8(row.action);
        // Something else first, so that each action must put its entry there.
        WriteClipboardText(L"other");
        RequireInt(RunClient(app.folder(), std::wstring(L"--action ") + row.action), 0,
                   what + ": exit code");
        WaitForClipboard(row.expected, what);
    }
    Require(!app.EditorVisible(), "an action brought the editor up");
    RequireInt(static_cast<long long>(TrayWindowCount()), 1, "RinkaboTray windows");
    RequireInt(static_cast<long long>(TrayIcons().size()), static_cast<long long>(icons.size()),
               "tray icons after the actions");
    Require(app.process().Running(), "the running copy ended");
}

void ActionWithoutARunningCopyFailsAndShowsNothing(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);  // the folder only: nothing runs there
    const std::vector<HWND> icons = TrayIcons();
    const struct {
        const wchar_t* arguments;
        DWORD status;
    } kRows[] = {
        {L"--action next", 1},       {L"--action paste", 1}, {L"--help", 0},
        {L"--version", 0},           {L"--action", 2},       {L"--action forward", 2},
        {L"--action next extra", 2}, {L"--bogus", 2},
    };
    for (const auto& row : kRows) {
        RequireInt(RunClient(app.folder(), row.arguments), row.status,
                   "exit code of rinkabo.exe " + Utf8(row.arguments));
    }
    RequireInt(static_cast<long long>(TrayWindowCount()), 0, "RinkaboTray windows");
    RequireInt(static_cast<long long>(TrayIcons().size()), static_cast<long long>(icons.size()),
               "tray icons");
    Require(FindTopLevel(0, ids::kEditorClass, nullptr, false) == nullptr,
            "an editor window was made");
}

}  // namespace e2e
