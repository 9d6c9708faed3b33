// One running copy per rinkabo.ini: a second start from the same folder brings the running
// copy's editor up and ends; copies in different folders run side by side.
#include <string>
#include <vector>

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

// The request of a second copy (a WM_COPYDATA): the settings path as both copies compare it
// (the long form of the folder, upper case), with no files.
constexpr ULONG_PTR kEditorRequestTag = 0x52424B45;

std::vector<BYTE> EditorRequestFor(const RinkaboApp& app) {
    std::wstring folder(MAX_PATH * 4, L'\0');
    folder.resize(
        GetLongPathNameW(app.folder().c_str(), folder.data(), static_cast<DWORD>(folder.size())));
    std::wstring path = (folder.empty() ? app.folder() : folder) + L"\\rinkabo.ini";
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    const auto* bytes = reinterpret_cast<const BYTE*>(path.data());
    return std::vector<BYTE>(bytes, bytes + path.size() * sizeof(wchar_t));
}

// Sends the request to the running copy's tray window with `sender` in wParam; its answer.
LRESULT SendEditorRequest(const RinkaboApp& app, HWND sender) {
    std::vector<BYTE> request = EditorRequestFor(app);
    COPYDATASTRUCT data{};
    data.dwData = kEditorRequestTag;
    data.cbData = static_cast<DWORD>(request.size());
    data.lpData = request.data();
    DWORD_PTR answer = FALSE;
    SendMessageTimeoutW(app.tray_window(), WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                        reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 3000, &answer);
    return static_cast<LRESULT>(answer);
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

// Any program on the desktop can send WM_COPYDATA: the running copy takes a request only when
// wParam names a window of another process of the same user and session, as a second copy's
// hand-over does (this driver is such a process).
void HandOverIsTakenOnlyFromAnotherProcessOfThisUser(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    struct Case {
        const char* sender;
        HWND window;
        LRESULT answer;
    };
    HWND ours = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    Require(ours != nullptr, "the driver could not make a window");
    const Case cases[] = {
        {"no window", nullptr, FALSE},
        {"a window that does not exist", reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFFF0)),
         FALSE},
        {"the running copy's own tray window", app.tray_window(), FALSE},
        {"a window of the driver", ours, TRUE},
    };
    for (const Case& c : cases) {
        const std::string what = std::string("sender: ") + c.sender;
        RequireInt(SendEditorRequest(app, c.window), c.answer, what + ": the answer");
        if (c.answer == FALSE) {
            Sleep(300);
            Require(!app.EditorVisible(), what + ": the editor came up");
        } else {
            RequireEditorUpInFront(app, what);
        }
    }
    DestroyWindow(ours);
    Require(app.process().Running(), "the running copy ended");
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
