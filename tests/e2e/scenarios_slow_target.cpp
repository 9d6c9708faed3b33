// A target that takes the paste late (a busy program, a remote-desktop or virtual-machine
// window): the line pasted is the one current at the press, each line once, and the next line
// waits on the clipboard afterwards.
#include <optional>

#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "scenario.h"
#include "scenario_support.h"
#include "slow_target.h"
#include "windows_query.h"

namespace e2e {
namespace {

// Each key message reaches the target's text box this long after it was sent: well after the
// paste's 50 ms pause.
constexpr DWORD kTargetDelayMs = 300;

const std::vector<std::wstring> kLines = {L"一行目", L"二行目", L"三行目", L"四行目"};

// Reads the clipboard as a clipboard viewer or a clipboard history does: through a window of
// its own, in a process other than the paste's target.
std::optional<std::wstring> ReadClipboardAsViewer() {
    HWND viewer = CreateWindowExW(0, L"STATIC", L"viewer", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr);
    Require(viewer != nullptr, "cannot make the viewer's window");
    std::optional<std::wstring> text;
    if (OpenClipboard(viewer)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = std::wstring(chars);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    DestroyWindow(viewer);
    return text;
}

// Pastes the first three lines into the slow target, one press each. With `viewer_reads`,
// another program reads the clipboard after each press, before the target has taken the paste.
void PasteIntoSlowTarget(const ScenarioContext& context, const Settings& settings,
                         bool viewer_reads) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.WriteSettings(settings);
    app.Start();
    app.Import(Lines(kLines));
    WaitForClipboard(kLines[0], "after the import");

    SlowTarget target(kTargetDelayMs);
    target.Focus();
    std::wstring expected;
    for (size_t i = 0; i < 3; ++i) {
        const std::string what = "paste " + std::to_string(i + 1) + " into the slow target";
        Press(settings.paste);
        // The target has not taken the keys yet; the program waits for it and keeps answering.
        Require(Answers(app.tray_window(), 100), "the program did not answer after " + what);
        if (viewer_reads) {
            const std::optional<std::wstring> seen = ReadClipboardAsViewer();
            RequireText(seen.value_or(L"(no text)"), kLines[i], "the viewer's read during " + what);
        }
        expected += kLines[i];
        target.WaitForText(expected, "the target's text after " + what);
        WaitForClipboard(kLines[i + 1], "the clipboard after " + what, 2500);
        RequireSelection(app, static_cast<int>(i + 1), what);
    }
}

Settings PasteSettings(int paste_mode) {
    Settings settings;
    settings.paste = {paste_mode == 1 ? static_cast<int>(kShift) : 0, VK_F9};
    settings.paste_mode = paste_mode;
    return settings;
}

}  // namespace

void PasteIntoSlowTargetWithCtrlV(const ScenarioContext& context) {
    PasteIntoSlowTarget(context, PasteSettings(0), false);
}

void PasteIntoSlowTargetWithShiftInsert(const ScenarioContext& context) {
    PasteIntoSlowTarget(context, PasteSettings(1), false);
}

void PasteIntoSlowTargetWhileAViewerReadsTheClipboard(const ScenarioContext& context) {
    PasteIntoSlowTarget(context, PasteSettings(0), true);
}

}  // namespace e2e
