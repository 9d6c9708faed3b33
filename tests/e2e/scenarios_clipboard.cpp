// Another program holding the clipboard open: the program keeps answering and stepping, and
// the entry that ends up on the clipboard, and in the target, is the one the list shows.
#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "notepad.h"
#include "scenario.h"
#include "scenario_support.h"
#include "windows_query.h"

namespace e2e {

void StepsWhileAnotherProgramHoldsTheClipboard(const ScenarioContext& context) {
    const Settings settings = StepAndPasteSettings();
    const KeyCombination& forward = settings.forward;
    const KeyCombination& paste = settings.paste;
    RinkaboApp app(context.rinkabo_exe, context.name);
    StartWithFourLines(app, settings);

    Notepad notepad;
    notepad.Focus();
    const auto requireAnswering = [&app](const std::string& when) {
        Require(Answers(app.tray_window(), 100), "the program did not answer " + when);
    };
    {
        ClipboardHold hold;
        Press(forward);
        requireAnswering("after a step while the clipboard was held");
        RequireSelection(app, 1, "the first step while the clipboard was held");
        Press(forward);
        requireAnswering("after a second step while the clipboard was held");
        RequireSelection(app, 2, "the second step while the clipboard was held");

        // A paste cannot paste the current entry yet: it does nothing at all.
        Press(paste);
        Sleep(300);
        requireAnswering("after a paste while the clipboard was held");
        RequireSelection(app, 2, "a paste while the clipboard was held stepped on");
        RequireText(notepad.Text(), L"", "notepad after a paste while the clipboard was held");
    }
    WaitForClipboard(L"three", "once the clipboard was let go", 500);

    Press(paste);
    notepad.WaitForText(L"three", "the paste after the clipboard was let go");
    RequireSelection(app, 3, "the paste after the clipboard was let go");
    WaitForClipboard(L"four", "after the paste");
}

}  // namespace e2e
