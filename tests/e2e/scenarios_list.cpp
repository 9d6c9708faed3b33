// The import and the editor's stepping: what lands in the list and on the clipboard.
#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "windows_query.h"

namespace e2e {
namespace {

const std::vector<std::wstring> kThreeEntries = {L"alpha", L"ベータ", L"gamma"};

// One click of an editor button with the selection and clipboard text expected after it.
struct Step {
    int button;  // editor control id of "↑", "再" or "↓"
    int selection;
    const wchar_t* copied;
};

// The settings are written before Start so the program runs with the chosen list_loop value from
// its first step.
void RunButtonSteps(const ScenarioContext& context, int list_loop, const std::vector<Step>& steps) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings;
    settings.list_loop = list_loop;
    app.WriteSettings(settings);
    app.Start();
    app.Import(Lines(kThreeEntries));
    RequireSelection(app, 0, "after the import");

    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string what = "step " + std::to_string(i + 1);
        // Marking before each click makes a click that copies the same text as before still count
        // as a new copy.
        MarkClipboard();
        app.ClickEditorButton(steps[i].button);
        WaitForClipboard(steps[i].copied, what);
        RequireSelection(app, steps[i].selection, what);
    }
}

}  // namespace

void ImportSelectsAndCopiesFirstEntry(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    MarkClipboard();
    // Blank lines in between and at the end make no entries.
    const std::wstring text = L"最初の行\r\n\r\n\r\nsecond line\r\n  \r\nthird\r\n";
    app.Import(text);
    WaitForClipboard(L"最初の行", "after the import");
    // A line of two spaces is kept as an entry; only empty lines are dropped.
    RequireListItems(app, {L"最初の行", L"second line", L"  ", L"third"}, "after the import");
    RequireSelection(app, 0, "after the import");
    // The text box keeps the imported text as typed, blank lines included; only the list leaves
    // them out.
    RequireText(TextOf(app.text_box()), text, "the text box after the import");
}

void StepButtonsWrapWithListLoop(const ScenarioContext& context) {
    // With list_loop 1, "↑" on entry 0 wraps to entry 2 and "↓" on entry 2 wraps to entry 0.
    RunButtonSteps(context, 1,
                   {{ids::kStepBack, 2, L"gamma"},
                    {ids::kStepForward, 0, L"alpha"},
                    {ids::kStepForward, 1, L"ベータ"},
                    {ids::kStepAgain, 1, L"ベータ"},
                    {ids::kStepForward, 2, L"gamma"},
                    {ids::kStepForward, 0, L"alpha"}});
}

void StepButtonsClampWithoutListLoop(const ScenarioContext& context) {
    // With list_loop 0, "↑" on entry 0 stays there and copies "alpha" again; "↓" on entry 2 stays
    // on "gamma".
    RunButtonSteps(context, 0,
                   {{ids::kStepBack, 0, L"alpha"},
                    {ids::kStepForward, 1, L"ベータ"},
                    {ids::kStepForward, 2, L"gamma"},
                    {ids::kStepForward, 2, L"gamma"},
                    {ids::kStepAgain, 2, L"gamma"},
                    {ids::kStepBack, 1, L"ベータ"}});
}

void ListArrowKeysCopySelection(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.Import(Lines(kThreeEntries));
    // The arrow keys go to the window with the focus, so the list must hold it before the first
    // tap.
    Require(FocusWindow(app.editor(), app.list_box()), "the list did not take the focus");
    const struct {
        BYTE key;
        int selection;
        const wchar_t* copied;
    } moves[] = {{VK_DOWN, 1, L"ベータ"}, {VK_DOWN, 2, L"gamma"}, {VK_UP, 1, L"ベータ"}};
    for (const auto& move : moves) {
        const std::string what = move.key == VK_DOWN ? "arrow down in the list" : "arrow up";
        MarkClipboard();
        TapKey(move.key);
        WaitForClipboard(move.copied, what);
        RequireSelection(app, move.selection, what);
    }
}

// A step that moves the cursor copies twice (the list's click copies once more), one that does
// not move it copies once: the clipboard changes exactly twice as often for "↓" as for "再".
void MovingStepCopiesTwiceAsOftenAsStaying(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.Import(Lines(kThreeEntries));
    app.ClickEditorButton(ids::kStepForward);
    RequireSelection(app, 1, "after one step");
    // Counts clipboard changes from the sequence number; the unsigned DWORD subtraction still
    // gives the right count if the number wraps.
    const auto changes = [&](int button) {
        const DWORD before = GetClipboardSequenceNumber();
        app.ClickEditorButton(button);
        return static_cast<long long>(GetClipboardSequenceNumber() - before);
    };
    const long long moving = changes(ids::kStepForward);
    RequireSelection(app, 2, "\"↓\" from the second entry");
    const long long staying = changes(ids::kStepAgain);
    RequireSelection(app, 2, "\"再\" on the third entry");
    // Without this, a "再" and a "↓" that both copied nothing would pass as 0 == 2 * 0.
    Require(staying > 0, "\"再\" did not change the clipboard");
    Require(moving == 2 * staying, "\"↓\" changed the clipboard " + std::to_string(moving) +
                                       " times, \"再\" " + std::to_string(staying) +
                                       " times; a move must copy exactly twice as often");
    WaitForClipboard(L"gamma", "after the steps");
}

}  // namespace e2e
