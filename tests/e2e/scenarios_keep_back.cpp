// With "キーを他のアプリに渡さない" ticked, the trigger key of a combination that fires reaches no
// other program (neither its press nor its release), while the combination acts as before;
// unticked, the other programs get it. A modifier key as the trigger is never kept back.
#include <string>
#include <vector>

#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "key_log_target.h"
#include "rinkabo_app.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

// The target's presses and releases of `key`, whatever the modifiers: "ctrl+120", "up 120".
std::vector<std::string> EventsOf(const KeyLogTarget& target, BYTE key) {
    const std::string code = std::to_string(key);
    std::vector<std::string> events;
    for (const std::string& press : target.Presses()) {
        const size_t plus = press.find_last_of('+');
        if ((plus == std::string::npos ? press : press.substr(plus + 1)) == code) {
            events.push_back(press);
        }
    }
    for (const std::string& release : target.Releases()) {
        if (release == code) events.push_back("up " + release);
    }
    return events;
}

void RequireEvents(const std::string& actual, const std::string& expected,
                   const std::string& what) {
    Require(actual == expected, what + ": \"" + actual + "\", expected \"" + expected + "\"");
}

std::string Joined(const std::vector<std::string>& events) {
    std::string joined;
    for (const std::string& event : events) joined += (joined.empty() ? "" : " ") + event;
    return joined;
}

// A key that is no combination's, pressed after the others: once its release is in the target's
// log, every key before it has arrived there or never will.
void TapMarkerAndWaitForIt(const KeyLogTarget& target, const std::string& what) {
    TapKey(VK_F7);
    Require(WaitUntil(
                [&] {
                    return !EventsOf(target, VK_F7).empty() &&
                           EventsOf(target, VK_F7).back() == "up 118";
                },
                3000),
            "the marker key did not reach the target " + what);
}

}  // namespace

void KeepBackTriggerKeysOnlyWhileTicked(const ScenarioContext& context) {
    for (int consume : {1, 0}) {
        const std::string mode = consume ? " (ticked)" : " (unticked)";
        RinkaboApp app(context.rinkabo_exe, context.name + (consume ? L"" : L"_unticked"));
        Settings settings = StepAndPasteSettings();  // Ctrl+Shift+F8 forward, Ctrl+F9 paste
        settings.consume_keys = consume;
        StartWithFourLines(app, settings);
        KeyLogTarget target(app.folder() + L"\\keys.log");
        target.Focus();
        SettleAfterFocusChange();

        Press(settings.forward);
        WaitForClipboard(L"two", "after the step" + mode);
        Press(settings.paste);
        target.WaitForText(L"two", "the target's text after the paste" + mode);
        WaitForClipboard(L"three", "after the paste" + mode);
        TapMarkerAndWaitForIt(target, mode);

        const std::string f8 = Joined(EventsOf(target, VK_F8));
        const std::string f9 = Joined(EventsOf(target, VK_F9));
        if (consume) {
            RequireEvents(f8, "", "the step's F8 as the target got it" + mode);
            RequireEvents(f9, "", "the paste's F9 as the target got it" + mode);
        } else {
            RequireEvents(f8, "ctrl+shift+119 up 119", "the step's F8 as the target got it" + mode);
            RequireEvents(f9, "ctrl+120 up 120", "the paste's F9 as the target got it" + mode);
        }
    }
}

// Ticked in the dialog, the keys are kept back from the OK on, with no new start.
void KeepBackTickedInTheDialogAppliesOnOk(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings = StepAndPasteSettings();
    settings.consume_keys = 0;
    StartWithFourLines(app, settings);
    HWND dialog = app.OpenSettingsDialog();
    ClickButton(ControlOf(dialog, ids::kConsumeKeysBox));
    ClickButton(ControlOf(dialog, ids::kOkButton));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000), "OK did not close the dialog");

    KeyLogTarget target(app.folder() + L"\\keys.log");
    target.Focus();
    SettleAfterFocusChange();
    Press(settings.forward);
    WaitForClipboard(L"two", "after the step");
    TapMarkerAndWaitForIt(target, "after the step");
    RequireEvents(Joined(EventsOf(target, VK_F8)), "", "the step's F8 as the target got it");
}

void KeepBackNeverAModifierKey(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings = StepAndPasteSettings();
    settings.forward = {kShift, VK_SHIFT};  // Shift alone steps
    settings.consume_keys = 1;
    StartWithFourLines(app, settings);
    KeyLogTarget target(app.folder() + L"\\keys.log");
    target.Focus();
    SettleAfterFocusChange();

    KeyDown(VK_LSHIFT);
    WaitForClipboard(L"two", "after Shift alone");
    TapKey('A');
    KeyUp(VK_LSHIFT);
    target.WaitForText(L"A", "the target's text after A typed under the step's Shift");
    RequireEvents(Joined(target.Presses()), "shift+65", "the target's presses");
}

}  // namespace e2e
