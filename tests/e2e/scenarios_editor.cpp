// The editor window: hiding keeps its contents, and the clear button asks first.
#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

const std::vector<std::wstring> kEntries = {L"one", L"二", L"three"};
const std::wstring kText = L"one\r\n二\r\n\r\nthree";

// Imports kText and steps to the second entry: what the editor must keep while hidden.
void PrepareEditor(RinkaboApp& app) {
    app.Import(kText);
    app.ClickEditorButton(ids::kStepForward);
    RequireSelection(app, 1, "after one step");
}

void RequireEditorKept(RinkaboApp& app, const std::string& what) {
    app.OpenEditorFromTray();
    RequireText(TextOf(app.text_box()), kText, what + ": text box");
    RequireListItems(app, kEntries, what);
    RequireSelection(app, 1, what);
}

// The close button of a caption that Wine draws itself (no window manager on Xvfb).
POINT CloseButtonOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    for (LONG y = rect.top; y < rect.top + 40; y += 2) {
        for (LONG x = rect.right - 1; x > rect.right - 80; x -= 2) {
            const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
            if (hit == HTCLOSE) return POINT{x, y};
        }
    }
    Fail("the editor has no close button in its caption");
}

HWND WaitForClearQuestion(const RinkaboApp& app) {
    HWND box = WaitForTopLevel(app.pid(), ids::kDialogClass, ids::kMessageBoxCaption, true, 2000);
    Require(box != nullptr, "\"クリア\" showed no message box captioned \"Rinkabo\"");
    RequireText(TextOf(ControlOf(box, 0xFFFF)), ids::kClearQuestion, "the clear question");
    return box;
}

void Answer(HWND box, int button_id, const char* what) {
    PostClickButton(ControlOf(box, button_id));
    Require(WaitUntil([&] { return !IsWindow(box); }, 2000),
            std::string(what) + " did not close the message box");
}

}  // namespace

void EscHidesEditorKeepingContents(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    PrepareEditor(app);
    const struct {
        int id;
        const char* name;
    } controls[] = {
        {ids::kText, "text box"}, {ids::kList, "list"}, {ids::kStepForward, "\"↓\" button"}};
    for (const auto& control : controls) {
        const std::string what = std::string("Esc in the ") + control.name;
        PressEscIn(app, app.EditorControl(control.id));
        Require(WaitUntil([&] { return !app.EditorVisible(); }, 1000),
                what + " did not hide the editor");
        Require(IsWindow(app.editor()) != FALSE, what + " destroyed the editor");
        RequireEditorKept(app, what);
    }
}

void CloseButtonHidesEditorKeepingContents(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    PrepareEditor(app);
    LeftClickAt(CloseButtonOf(app.editor()));
    Require(WaitUntil([&] { return !app.EditorVisible(); }, 1000),
            "the close button did not hide the editor");
    Require(IsWindow(app.editor()) != FALSE, "the close button destroyed the editor");
    RequireEditorKept(app, "after the close button");
}

void ClearButtonAsksBeforeEmptyingText(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    PrepareEditor(app);
    MarkClipboard();

    PostClickButton(app.EditorControl(ids::kClear));
    Answer(WaitForClearQuestion(app), IDNO, "いいえ");
    RequireText(TextOf(app.text_box()), kText, "text box after answering No");

    PostClickButton(app.EditorControl(ids::kClear));
    Answer(WaitForClearQuestion(app), IDYES, "はい");
    std::wstring text;
    WaitUntil([&] { return (text = TextOf(app.text_box())).empty(); }, 1000);
    RequireText(text, L"", "text box after answering Yes");
    RequireListItems(app, kEntries, "list after clearing the text");
    RequireSelection(app, 1, "list after clearing the text");
    Require(ClipboardStillMarked(), "clearing the text changed the clipboard");
}

// Polls run in step with the user-interface thread, also while its modal message box is open.
void KeysStepWhileClearQuestionIsOpen(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings;
    settings.forward = {kCtrl | kShift, VK_F8};
    app.WriteSettings(settings);
    app.Start();
    PrepareEditor(app);

    PostClickButton(app.EditorControl(ids::kClear));
    const HWND box = WaitForClearQuestion(app);
    SettleAfterFocusChange();
    MarkClipboard();
    PressCombination(kCtrl | kShift, VK_F8);
    WaitForClipboard(L"three", "the combination while the question is open");
    RequireSelection(app, 2, "the combination while the question is open");
    Require(IsWindow(box) != FALSE, "the combination closed the question");

    Answer(box, IDNO, "いいえ");
    RequireText(TextOf(app.text_box()), kText, "text box after answering No");
}

}  // namespace e2e
