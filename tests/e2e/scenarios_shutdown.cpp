// Every way out of the program runs the whole shutdown: the editor goes, the program deletes its
// tray icon and stops the poller, and the process ends. Wine removes the icon of a destroyed
// window by itself, which Windows does not do, so the check is that the icon went while the
// program's tray window still existed: only the program's own delete does that.
#include "check.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "tray.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

constexpr DWORD kExitTimeoutMs = 1000;

void RequireWholeShutdown(const RinkaboApp& app, const std::string& way) {
    const ULONGLONG started = GetTickCount64();
    bool icon_deleted_by_program = false;
    bool exited = false;
    while (GetTickCount64() - started < kExitTimeoutMs) {
        // The icon first: gone then, with the window still there after, means gone before it.
        const bool icon = TrayIconPresent(app.tray_icon());
        const bool window = IsWindow(app.tray_window()) != FALSE;
        if (!icon && window) icon_deleted_by_program = true;
        if (!app.process().Running()) {
            exited = true;
            break;
        }
        Sleep(1);
    }
    Require(exited, way + ": the process was still running 1 s later");
    Require(WaitUntil([&] { return !TrayIconPresent(app.tray_icon()); }, 1000),
            way + ": the tray icon stayed behind");
    Require(icon_deleted_by_program,
            way + ": the program did not delete its tray icon (it went only with the window)");
    Require(!IsWindow(app.editor()), way + ": the editor window is still there");
}

void PostToTray(const RinkaboApp& app, UINT message, WPARAM wParam) {
    Require(PostMessageW(app.tray_window(), message, wParam, 0) != FALSE,
            "cannot post to the RinkaboTray window");
}

HWND OpenClearQuestion(RinkaboApp& app) {
    app.Import(Lines({L"a", L"b"}));
    PostClickButton(app.EditorControl(ids::kClear));
    HWND box = WaitForTopLevel(app.pid(), ids::kDialogClass, ids::kMessageBoxCaption, true, 2000);
    Require(box != nullptr, "\"クリア\" asked nothing");
    return box;
}

}  // namespace

void CloseMessageRunsShutdown(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.Import(Lines({L"shown editor"}));
    PostToTray(app, WM_CLOSE, 0);
    RequireWholeShutdown(app, "WM_CLOSE to the tray window");
}

void CloseMessageWithSettingsDialogOpen(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    HWND dialog = app.OpenSettingsDialog();
    PostToTray(app, WM_CLOSE, 0);
    RequireWholeShutdown(app, "WM_CLOSE with \"設定\" open");
    Require(!IsWindow(dialog), "the \"設定\" dialog outlived the program");
    Require(!FileExists(app.settings_path()), "closing with \"設定\" open wrote rinkabo.ini");
}

void CloseMessageWithClearQuestionOpen(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    HWND box = OpenClearQuestion(app);
    PostToTray(app, WM_CLOSE, 0);
    RequireWholeShutdown(app, "WM_CLOSE with the clear question open");
    Require(!IsWindow(box), "the clear question outlived the program");
}

void EndSessionWithSettingsDialogOpen(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.OpenSettingsDialog();
    PostToTray(app, WM_ENDSESSION, TRUE);
    RequireWholeShutdown(app, "WM_ENDSESSION with \"設定\" open");
}

void MenuExitWithClearQuestionOpen(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    OpenClearQuestion(app);
    // The menu is unreachable behind the question; its command arrives all the same.
    PostToTray(app, WM_COMMAND, ids::kExitCommand);
    RequireWholeShutdown(app, "\"終了\" with the clear question open");
}

}  // namespace e2e
