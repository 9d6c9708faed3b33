// The editor window: hiding keeps its contents, and the clear button asks first.
#include "check.h"
#include "clipboard.h"
#include "focus_steps.h"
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

bool EditorEnabled(const RinkaboApp& app) {
    return IsWindowEnabled(app.editor()) != FALSE;
}

// Opens "設定" from the tray menu over the open clear question.
HWND OpenSettingsOverQuestion(const RinkaboApp& app) {
    HWND dialog = app.OpenSettingsDialog();
    Require(!EditorEnabled(app), "the editor takes input under the question and \"設定\"");
    return dialog;
}

void CancelSettings(HWND dialog) {
    ClickButton(ControlOf(dialog, ids::kCancelButton));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000), "\"キャンセル\" did not close");
}

// True when the editor becomes usable within a moment (the old fault enabled it at once).
bool EditorEnabledSoon(const RinkaboApp& app) {
    return WaitUntil([&] { return EditorEnabled(app); }, 300);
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

// The question closes and the focus is where it was, on "クリア", not on the window itself.
void ClearQuestionGivesFocusBack(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    PrepareEditor(app);
    const NamedControl clear{app.EditorControl(ids::kClear), "\"クリア\""};
    const std::vector<NamedControl> known = {
        {app.text_box(), "the text box"}, {app.list_box(), "the list"}, clear};
    Require(FocusWindow(app.editor(), clear.control), "\"クリア\" did not take the focus");
    for (int answer : {IDNO, IDYES}) {
        const char* what = answer == IDNO ? "いいえ" : "はい";
        TypeKey(0, VK_SPACE);  // the focused button pressed from the keyboard
        Answer(WaitForClearQuestion(app), answer, what);
        RequireFocus(app.editor(), clear, known, std::string("after answering ") + what);
    }
    RequireText(TextOf(app.text_box()), L"", "text box after answering Yes");
}

// "キー設定" over the open clear question, the question answered first: the editor takes no
// input until "設定" has closed too.
void SettingsOverClearQuestionAnsweredFirst(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    PrepareEditor(app);
    PostClickButton(app.EditorControl(ids::kClear));
    const HWND box = WaitForClearQuestion(app);
    const HWND dialog = OpenSettingsOverQuestion(app);

    // The box goes from the screen at once; it is destroyed when the dialog's loop has ended.
    PostClickButton(ControlOf(box, IDNO));
    Require(WaitUntil([&] { return !IsWindowVisible(box); }, 2000),
            "いいえ did not close the question");
    Require(!EditorEnabledSoon(app),
            "answering the question while \"設定\" is open enabled the editor");

    CancelSettings(dialog);
    Require(WaitUntil([&] { return EditorEnabled(app); }, 1000),
            "the editor stayed disabled after the question and \"設定\" had closed");
    Require(WaitUntil([&] { return !IsWindow(box); }, 1000), "the question was not destroyed");
    RequireText(TextOf(app.text_box()), kText, "text box after answering No");
}

// The same with "設定" closed first: the editor takes no input until the question is answered.
void SettingsOverClearQuestionClosedFirst(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    PrepareEditor(app);
    PostClickButton(app.EditorControl(ids::kClear));
    const HWND box = WaitForClearQuestion(app);
    CancelSettings(OpenSettingsOverQuestion(app));
    Require(!EditorEnabledSoon(app), "closing \"設定\" enabled the editor under the open question");
    Require(IsWindowVisible(box) != FALSE, "closing \"設定\" closed the question");

    Answer(box, IDYES, "はい");
    Require(WaitUntil([&] { return EditorEnabled(app); }, 1000),
            "the editor stayed disabled after the question and \"設定\" had closed");
    std::wstring text;
    WaitUntil([&] { return (text = TextOf(app.text_box())).empty(); }, 1000);
    RequireText(text, L"", "text box after answering Yes");
}

}  // namespace e2e
