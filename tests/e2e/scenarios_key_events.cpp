// The combinations read from key events: a tap shorter than any poll fires, a combination held
// when the program starts fires once, the program's own paste keys fire nothing, and where the
// keyboard hook cannot be installed the keys are polled and the combinations still fire.
#include <string>
#include <vector>

#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "key_log_target.h"
#include "notepad.h"
#include "rinkabo_app.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "wait.h"

namespace e2e {
namespace {

// Makes the program's keyboard hook fail to install for the programs started while it lives.
class HookRefused {
  public:
    explicit HookRefused(bool refused) {
        if (refused) SetEnvironmentVariableW(L"RINKABO_NO_KEYBOARD_HOOK", L"1");
    }
    ~HookRefused() { SetEnvironmentVariableW(L"RINKABO_NO_KEYBOARD_HOOK", nullptr); }
    HookRefused(const HookRefused&) = delete;
    HookRefused& operator=(const HookRefused&) = delete;
};

// The mark rinkabo.exe puts on every key it sends (dwExtraInfo), so that its hook ignores them.
constexpr ULONG_PTR kProgramsOwnMark = 0x52696E6B;

// Ctrl+F8 held 150 ms, sent as if by rinkabo.exe itself: its hook leaves these keys out, while a
// poll of the key state sees them like any other. Which of the two reads the keys shows.
void PressCtrlF8AsTheProgram() {
    const auto send = [](BYTE key, bool release) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
        input.ki.dwExtraInfo = kProgramsOwnMark;
        SendInput(1, &input, sizeof(input));
    };
    send(VK_CONTROL, false);
    Sleep(60);
    send(VK_F8, false);
    Sleep(150);
    send(VK_F8, true);
    Sleep(60);
    send(VK_CONTROL, true);
    Sleep(300);
}

// Wine reports no change of the window in front; the program looks for one at each key event. A
// key that is no combination's tells it before the keys that matter come.
void ShowTheNewForegroundToTheProgram() {
    TapKey(VK_F13);
    Sleep(300);
}

std::vector<std::wstring> Numbered(int count) {
    std::vector<std::wstring> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(L"line " + std::to_wstring(i));
    return lines;
}

int SelectionOf(const RinkaboApp& app) {
    return static_cast<int>(SendMessageW(app.list_box(), LB_GETCURSEL, 0, 0));
}

// Starts the program with Ctrl+F8 stepping forward, imports 20 numbered lines and hides the
// editor with Esc. Returns the lines.
std::vector<std::wstring> StartWithTwentyLinesHidden(RinkaboApp& app) {
    Settings settings;
    settings.forward = {kCtrl, VK_F8};
    app.WriteSettings(settings);
    app.Start();
    std::vector<std::wstring> lines = Numbered(20);
    app.Import(Lines(lines));
    WaitForClipboard(lines[0], "after the import");
    PressEscIn(app, app.text_box());
    Require(WaitUntil([&] { return !app.EditorVisible(); }, 1000), "Esc did not hide the editor");
    return lines;
}

// Taps F8 `taps` times, each held 5 ms, while Ctrl is held.
void TapCtrlF8(int taps) {
    KeyDown(VK_CONTROL);
    Sleep(60);
    for (int i = 0; i < taps; ++i) {
        KeyDown(VK_F8);
        Sleep(5);
        KeyUp(VK_F8);
        Sleep(60);
    }
    KeyUp(VK_CONTROL);
}

// Imports numbered lines with "リストを保存" ticked, leaves through "終了", holds `keys` and
// starts the program again: the held combination steps once from the kept entry, however long
// it stays down and however often the key repeats, and a press after it steps again.
void HeldAtStartFiresOnce(const ScenarioContext& context, bool hookRefused) {
    const HookRefused refuse(hookRefused);
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings;
    settings.forward = {kCtrl | kShift, VK_F8};
    settings.keep_list = 1;
    app.WriteSettings(settings);
    app.Start();
    const std::vector<std::wstring> lines = Numbered(4);
    app.Import(Lines(lines));
    WaitForClipboard(lines[0], "after the import");
    app.ChooseTrayMenuItem(ids::kMenuExit);
    Require(app.process().WaitForExit(3000), "the process was still running 3 s after \"終了\"");

    KeyDown(VK_CONTROL);
    KeyDown(VK_SHIFT);
    KeyDown(VK_F8);
    Sleep(150);
    app.Start();
    WaitForClipboard(lines[1], "with Ctrl+Shift+F8 held at the start");
    // Held on, repeating as a held key does: no further step.
    for (int repeat = 0; repeat < 10; ++repeat) {
        KeyDown(VK_F8);
        Sleep(40);
    }
    Sleep(300);
    const int held = SelectionOf(app);
    KeyUp(VK_F8);
    KeyUp(VK_SHIFT);
    KeyUp(VK_CONTROL);
    Require(held == 1, "the held combination stepped to entry " + std::to_string(held) +
                           " instead of once, to entry 1");
    Require(ClipboardHolds(lines[1]), "the clipboard changed while the combination was held");

    Sleep(150);
    MarkClipboard();
    Press(settings.forward);
    WaitForClipboard(lines[2], "after a press once the held keys were let go");
    RequireSelection(app, 2, "after a press once the held keys were let go");
}

}  // namespace

void KeyEventsShortTapsFire(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    const std::vector<std::wstring> lines = StartWithTwentyLinesHidden(app);
    SettleAfterFocusChange();

    // Press and release 5 ms apart, far shorter than a poll sees for sure: with no window of
    // another program in front, then with one of the same rights (whose keys the hook sees).
    constexpr int kTaps = 8;
    const auto tap = [&](int before, const std::string& where) {
        TapCtrlF8(kTaps);
        const int expected = before + kTaps;
        WaitUntil([&] { return SelectionOf(app) == expected; }, 3000);
        Sleep(100);
        const int reached = SelectionOf(app);
        Require(reached == expected, std::to_string(kTaps) + " taps of 5 ms " + where +
                                         " stepped from entry " + std::to_string(before) + " to " +
                                         std::to_string(reached));
        WaitForClipboard(lines[static_cast<std::size_t>(expected)], "after the taps " + where);
    };
    tap(0, "with the editor hidden");
    Notepad notepad;
    notepad.Focus();
    tap(kTaps, "into notepad");
}

// A window whose process this program cannot open (as one of higher integrity) comes to the
// front: the keys are polled while it is there, and read from the hook again once another one
// is in front.
void KeyEventsPolledWhileAGuardedWindowIsInFront(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    StartWithTwentyLinesHidden(app);

    // The open window is made last, so that it is the one in front from its start: a key event
    // the program handles late then finds no guarded window in front.
    KeyLogTarget guarded(app.folder() + L"\\guarded.log", true);
    KeyLogTarget open(app.folder() + L"\\open.log");
    open.Focus();
    ShowTheNewForegroundToTheProgram();
    PressCtrlF8AsTheProgram();
    RequireSelection(app, 0, "after the program's own keys with an open window in front");

    guarded.Focus();
    ShowTheNewForegroundToTheProgram();
    PressCtrlF8AsTheProgram();
    WaitUntil([&] { return SelectionOf(app) == 1; }, 2000);
    RequireSelection(app, 1, "after a press with the guarded window in front (keys polled)");

    open.Focus();
    ShowTheNewForegroundToTheProgram();
    PressCtrlF8AsTheProgram();
    RequireSelection(app, 1, "after the program's own keys with the open window back in front");
    // The hook again: taps of 5 ms all fire.
    TapCtrlF8(4);
    WaitUntil([&] { return SelectionOf(app) == 5; }, 3000);
    RequireSelection(app, 5, "after 4 taps of 5 ms with the open window back in front");
}

void KeyEventsCombinationHeldAtStartFiresOnce(const ScenarioContext& context) {
    HeldAtStartFiresOnce(context, false);
}

void KeyEventsWithoutHookCombinationHeldAtStartFiresOnce(const ScenarioContext& context) {
    HeldAtStartFiresOnce(context, true);
}

// The paste's own Ctrl+V would be the forward combination if the program's keys counted as the
// user's: each paste must step exactly once.
void KeyEventsOwnPasteKeysFireNothing(const ScenarioContext& context) {
    for (bool hookRefused : {false, true}) {
        const HookRefused refuse(hookRefused);
        const std::string mode = hookRefused ? " (keys polled)" : " (keys from the hook)";
        RinkaboApp app(context.rinkabo_exe, context.name + (hookRefused ? L"_polled" : L""));
        Settings settings;
        settings.forward = {kCtrl, 'V'};
        settings.paste = {kCtrl, VK_F9};
        settings.paste_mode = 0;
        app.WriteSettings(settings);
        app.Start();
        const std::vector<std::wstring> lines = Numbered(4);
        app.Import(Lines(lines));
        WaitForClipboard(lines[0], "after the import" + mode);

        Notepad notepad;
        notepad.Focus();
        Press(settings.paste);
        notepad.WaitForText(lines[0], "notepad after the paste" + mode);
        Press(settings.paste);
        notepad.WaitForText(lines[0] + lines[1], "notepad after the second paste" + mode);
        Sleep(300);
        RequireSelection(app, 2, "after two pastes" + mode);
    }
}

}  // namespace e2e
