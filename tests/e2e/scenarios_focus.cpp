// The keyboard focus: Tab order of the editor and of "設定", and the editor's focused control
// kept across deactivation.
#include "check.h"
#include "focus_steps.h"
#include "input.h"
#include "notepad.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

std::vector<NamedControl> EditorTabOrder(const RinkaboApp& app) {
    return {{app.text_box(), "the text box"},
            {app.list_box(), "the list"},
            {app.EditorControl(ids::kStepBack), "\"↑\""},
            {app.EditorControl(ids::kStepAgain), "\"再\""},
            {app.EditorControl(ids::kStepForward), "\"↓\""},
            {app.EditorControl(ids::kImport), "\"<<取込\""},
            {app.EditorControl(ids::kClear), "\"クリア\""}};
}

}  // namespace

// Tab and Shift+Tab reach every control of the editor from every control, the text box
// included, and type nothing; Ctrl+Tab types a tab into the text box.
void EditorTabOrderWrapsBothWays(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    const std::wstring text = Lines({L"one", L"two"});
    app.Import(text);
    Require(FocusWindow(app.editor(), app.text_box()), "the text box did not take the focus");
    RequireTabCycle(app.editor(), EditorTabOrder(app));
    RequireText(TextOf(app.text_box()), text, "the text box after Tab and Shift+Tab");

    const auto end = static_cast<WPARAM>(text.size());
    SendMessageW(app.text_box(), EM_SETSEL, end, static_cast<LPARAM>(end));
    TypeKey(kCtrl, VK_TAB);
    std::wstring typed;
    WaitUntil([&] { return (typed = TextOf(app.text_box())) == text + L"\t"; }, 1000);
    RequireText(typed, text + L"\t", "the text box after Ctrl+Tab at its end");
    RequireFocus(app.editor(), EditorTabOrder(app)[0], EditorTabOrder(app), "after Ctrl+Tab");
}

// Another window takes the activation and gives it back: the control that had the focus has
// it again, not the editor's frame.
void EditorKeepsFocusedControlAcrossDeactivation(const ScenarioContext& context) {
    // Notepad first, so that its own activation at startup is over before the editor's turn.
    Notepad notepad;
    notepad.Focus();
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.Import(Lines({L"one", L"two"}));
    const std::vector<NamedControl> controls = EditorTabOrder(app);
    for (size_t index : {size_t{1}, size_t{4}, size_t{0}}) {
        const NamedControl& control = controls[index];
        Require(FocusWindow(app.editor(), control.control), control.name + " took no focus");
        notepad.Focus();
        Require(FocusWindow(app.editor(), nullptr), "the editor could not be activated again");
        RequireFocus(app.editor(), control, controls,
                     "activating the editor again after focusing " + control.name);
    }
}

// "設定" starts on the first modifier box, and Tab and Shift+Tab go through all its controls.
void SettingsDialogTabOrderWrapsBothWays(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    HWND dialog = app.OpenSettingsDialog();
    SettleAfterFocusChange();
    std::vector<NamedControl> order;
    const char* const modifiers[] = {"Alt", "Ctrl", "Shift"};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            order.push_back(
                {ControlOf(dialog, ids::ModifierBox(row, column)),
                 std::string("the ") + modifiers[column] + " box of row " + std::to_string(row)});
        }
    }
    for (int row = 0; row < 4; ++row) {
        order.push_back({ControlOf(dialog, ids::KeyBox(row)), "key box " + std::to_string(row)});
    }
    order.push_back({ControlOf(dialog, ids::kPasteMethodList), "the paste method list"});
    order.push_back({ControlOf(dialog, ids::kPasteReturnBox), "\"最後に改行\""});
    order.push_back({ControlOf(dialog, ids::kListLoopBox), "\"リスト順はループ\""});
    order.push_back({ControlOf(dialog, ids::kOkButton), "\"OK\""});
    order.push_back({ControlOf(dialog, ids::kCancelButton), "\"キャンセル\""});
    order.push_back({ControlOf(dialog, ids::kEscapeBox), "\"エスケープシーケンス処理\""});
    order.push_back({ControlOf(dialog, ids::kTypeTextBox), "\"文字として入力\""});
    order.push_back({ControlOf(dialog, ids::kKeepOutOfHistoryBox), "\"履歴に残さない\""});
    order.push_back({ControlOf(dialog, ids::kKeepListBox), "\"リストを保存\""});
    order.push_back({ControlOf(dialog, ids::kConsumeKeysBox), "\"キーを他のアプリに渡さない\""});
    order.push_back({ControlOf(dialog, ids::kLoginStartBox), "\"ログイン時に起動\""});
    RequireFocus(dialog, order[0], order, "on opening \"設定\"");
    RequireTabCycle(dialog, order);
    ClickButton(ControlOf(dialog, ids::kCancelButton));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000), "\"キャンセル\" did not close");
}

}  // namespace e2e
