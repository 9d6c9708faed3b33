// The key settings dialog "設定": what it shows, what OK writes and puts in force, and Cancel.
#include <array>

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

std::array<KeyCombination, 4> Rows(const Settings& settings) {
    return {settings.backward, settings.current, settings.forward, settings.paste};
}

// The dialog shows a row's mask bit by bit and an option as checked when it is above 0.
void RequireDialogShows(HWND dialog, const Settings& settings) {
    const auto rows = Rows(settings);
    for (int row = 0; row < 4; ++row) {
        const KeyCombination& keys = rows[static_cast<size_t>(row)];
        for (int column = 0; column < 3; ++column) {
            const bool expected = (keys.modifiers & (1 << column)) != 0;
            Require(IsChecked(ControlOf(dialog, ids::ModifierBox(row, column))) == expected,
                    "modifier box of row " + std::to_string(row) + ", column " +
                        std::to_string(column) + " should be " +
                        (expected ? "checked" : "unchecked"));
        }
        RequireText(TextOf(ControlOf(dialog, ids::KeyBox(row))), std::to_wstring(keys.key),
                    "key box of row " + std::to_string(row));
    }
    HWND methods = ControlOf(dialog, ids::kPasteMethodList);
    const std::vector<std::wstring> items = ListItems(methods);
    Require(items == std::vector<std::wstring>{L"Ctrl + V", L"Shift + Insert"},
            "the paste methods are not \"Ctrl + V\", \"Shift + Insert\"");
    const int shown_method =
        settings.paste_mode == 0 || settings.paste_mode == 1 ? settings.paste_mode : -1;
    RequireInt(ListSelection(methods), shown_method, "selected paste method");
    const struct {
        int id;
        int value;
        const char* name;
    } options[] = {{ids::kPasteReturnBox, settings.paste_return, "最後に改行"},
                   {ids::kListLoopBox, settings.list_loop, "リスト順はループ"},
                   {ids::kEscapeBox, settings.escape_sequence, "エスケープシーケンス処理"}};
    for (const auto& option : options) {
        Require(IsChecked(ControlOf(dialog, option.id)) == (option.value > 0),
                std::string("\"") + option.name + "\" should be " +
                    (option.value > 0 ? "checked" : "unchecked"));
    }
    // The later options are on for any value but 0.
    const struct {
        int id;
        int value;
        const char* name;
        const wchar_t* caption;
    } later_options[] = {
        {ids::kTypeTextBox, settings.type_text, "文字として入力", L"文字として入力"},
        {ids::kKeepOutOfHistoryBox, settings.keep_out_of_history, "履歴に残さない",
         L"履歴に残さない"},
        {ids::kKeepListBox, settings.keep_list, "リストを保存", L"リストを保存"},
        {ids::kConsumeKeysBox, settings.consume_keys, "キーを他のアプリに渡さない",
         L"キーを他のアプリに渡さない"}};
    for (const auto& option : later_options) {
        HWND box = ControlOf(dialog, option.id);
        RequireText(TextOf(box), option.caption, "caption of a check box");
        Require(IsChecked(box) == (option.value != 0),
                std::string("\"") + option.name + "\" should be " +
                    (option.value != 0 ? "checked" : "unchecked"));
    }
}

// Clicks into a key box and presses `key` there, as a user sets a key.
void PressKeyInKeyBox(HWND dialog, int row, BYTE key) {
    HWND box = ControlOf(dialog, ids::KeyBox(row));
    LeftClickAt(CenterOf(box));
    Require(WaitUntil([&] { return FocusOfThreadOf(dialog) == box; }, 1000),
            "a click into the key box of row " + std::to_string(row) + " gave it no focus");
    SettleAfterFocusChange();
    TapKey(key);
    std::wstring shown;
    WaitUntil([&] { return (shown = TextOf(box)) == std::to_wstring(key); }, 1000);
    RequireText(shown, std::to_wstring(key), "key box after pressing a key in it");
}

void ClickListItem(HWND list, int index) {
    const auto height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    POINT point{10, static_cast<LONG>(height * index + height / 2)};
    ClientToScreen(list, &point);
    LeftClickAt(point);
    int selection = -1;
    WaitUntil([&] { return (selection = ListSelection(list)) == index; }, 1000);
    RequireInt(selection, index, "paste method after clicking it");
}

void CloseDialog(HWND dialog, int button_id, const std::string& what) {
    ClickButton(ControlOf(dialog, button_id));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000), what + " did not close the dialog");
}

// Sets Ctrl+Shift+F8 for "次の行をコピー" and presses OK, which cannot write rinkabo.ini: the
// program says so, naming the file, over the dialog; the dialog closes once that is answered.
void RequireOkReportsNotSaved(const RinkaboApp& app) {
    HWND dialog = app.OpenSettingsDialog();
    ClickButton(ControlOf(dialog, ids::ModifierBox(2, 1)));
    ClickButton(ControlOf(dialog, ids::ModifierBox(2, 2)));
    PressKeyInKeyBox(dialog, 2, VK_F8);
    PostClickButton(ControlOf(dialog, ids::kOkButton));  // returns only after the message

    HWND box = WaitForTopLevel(app.pid(), ids::kDialogClass, ids::kMessageBoxCaption, true, 2000);
    Require(box != nullptr, "OK reported nothing although rinkabo.ini could not be written");
    RequireText(TextOf(ControlOf(box, 0xFFFF)),
                std::wstring(ids::kNotSavedFirstLine) + L"\n\n" + app.settings_path() + L"\n\n" +
                    ids::kNotSavedLastLine,
                "the message after a failed save");
    Require(GetWindow(box, GW_OWNER) == dialog, "the message is not owned by the \"設定\" dialog");
    ClickButton(ControlOf(box, IDOK));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000),
            "the dialog stayed open after the message was answered");
}

// The settings of RequireOkReportsNotSaved are in force although they were not saved.
void RequireForwardOnCtrlShiftF8(const RinkaboApp& app) {
    MarkClipboard();
    PressCombination(kCtrl | kShift, VK_F8);
    WaitForClipboard(L"b", "Ctrl+Shift+F8 after OK");
    RequireSelection(app, 1, "Ctrl+Shift+F8 after OK");
}

}  // namespace

void SettingsDialogShowsDefaults(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    HWND dialog = app.OpenSettingsDialog();
    Require(GetWindow(dialog, GW_OWNER) == app.tray_window(),
            "the dialog is not owned by the RinkaboTray window");
    RequireText(TextOf(ControlOf(dialog, ids::kOkButton)), L"OK", "OK button");
    RequireText(TextOf(ControlOf(dialog, ids::kCancelButton)), L"キャンセル", "Cancel button");
    RequireDialogShows(dialog, Settings{});
    CloseDialog(dialog, ids::kCancelButton, "キャンセル");
}

void SettingsDialogShowsFileValues(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings in_file;
    in_file.backward = {-1, 0};  // all bits: all three boxes
    in_file.current = {0, 65};
    in_file.forward = {kCtrl | kShift, VK_F8};
    in_file.paste = {9, 0};  // bit 3 is not shown and not saved
    in_file.paste_mode = 2;  // no such method: none selected
    in_file.list_loop = -1;  // wraps, but shows unchecked
    in_file.paste_return = 1;
    in_file.escape_sequence = 0;
    in_file.type_text = 1;
    in_file.keep_out_of_history = 0;
    in_file.keep_list = -1;  // shows checked, saved as 1
    in_file.consume_keys = 0;
    app.WriteSettings(in_file);
    app.Start();
    HWND dialog = app.OpenSettingsDialog();
    RequireDialogShows(dialog, in_file);
    CloseDialog(dialog, ids::kOkButton, "OK");

    Settings saved = in_file;
    saved.backward.modifiers = kAlt | kCtrl | kShift;
    saved.paste.modifiers = kAlt;
    saved.paste_mode = -1;
    saved.list_loop = 0;
    saved.keep_list = 1;
    RequireSettingsFile(app, saved);
}

void SettingsOkWritesAllKeysAndAppliesAtOnce(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.Import(Lines({L"a", L"b", L"c"}));
    HWND dialog = app.OpenSettingsDialog();

    ClickButton(ControlOf(dialog, ids::ModifierBox(2, 1)));  // forward: Ctrl
    ClickButton(ControlOf(dialog, ids::ModifierBox(2, 2)));  // forward: Shift
    PressKeyInKeyBox(dialog, 2, VK_F8);
    ClickListItem(ControlOf(dialog, ids::kPasteMethodList), 1);  // "Shift + Insert"
    ClickButton(ControlOf(dialog, ids::kPasteReturnBox));
    ClickButton(ControlOf(dialog, ids::kListLoopBox));
    ClickButton(ControlOf(dialog, ids::kEscapeBox));            // checked by default: now off
    ClickButton(ControlOf(dialog, ids::kKeepOutOfHistoryBox));  // checked by default: now off
    ClickButton(ControlOf(dialog, ids::kKeepListBox));
    CloseDialog(dialog, ids::kOkButton, "OK");

    Settings expected;
    expected.forward = {kCtrl | kShift, VK_F8};
    expected.paste_mode = 1;
    expected.paste_return = 1;
    expected.list_loop = 1;
    expected.escape_sequence = 0;
    expected.keep_out_of_history = 0;
    expected.keep_list = 1;
    RequireSettingsFile(app, expected);

    // The new combination and the new ListLoop work at once: forward twice, then wrap.
    const struct {
        int selection;
        const wchar_t* copied;
    } steps[] = {{1, L"b"}, {2, L"c"}, {0, L"a"}};
    for (const auto& step : steps) {
        MarkClipboard();
        PressCombination(kCtrl | kShift, VK_F8);
        WaitForClipboard(step.copied, "Ctrl+Shift+F8 after OK");
        RequireSelection(app, step.selection, "Ctrl+Shift+F8 after OK");
    }
}

void SettingsKeyBoxRecordsEnterAndEsc(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    HWND dialog = app.OpenSettingsDialog();
    // The dialog has no default and no cancel button: Enter and Esc are keys like any other.
    PressKeyInKeyBox(dialog, 0, VK_RETURN);
    Require(IsWindowVisible(dialog) != FALSE, "Enter in a key box closed the dialog");
    TapKey(VK_ESCAPE);
    std::wstring shown;
    WaitUntil([&] { return (shown = TextOf(ControlOf(dialog, ids::KeyBox(0)))) == L"27"; }, 1000);
    RequireText(shown, L"27", "key box after Esc");
    Require(IsWindowVisible(dialog) != FALSE, "Esc in a key box closed the dialog");

    // Tab and Shift+Tab still move the focus from key box to key box; Tab itself is not recorded.
    TapKey(VK_TAB);
    Require(WaitUntil([&] { return FocusOfThreadOf(dialog) == ControlOf(dialog, ids::KeyBox(1)); },
                      1000),
            "Tab in the first key box did not move the focus to the second");
    PressCombination(kShift, VK_TAB);
    Require(WaitUntil([&] { return FocusOfThreadOf(dialog) == ControlOf(dialog, ids::KeyBox(0)); },
                      1000),
            "Shift+Tab in the second key box did not move the focus back");
    RequireText(TextOf(ControlOf(dialog, ids::KeyBox(0))), L"27", "first key box after Tab");
    // Shift went down while the second box had the focus: it records Shift alone.
    RequireText(TextOf(ControlOf(dialog, ids::KeyBox(1))), L"16", "second key box after Shift+Tab");
    CloseDialog(dialog, ids::kCancelButton, "キャンセル");
}

void SettingsCancelWritesNothing(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.Import(Lines({L"a", L"b"}));
    HWND dialog = app.OpenSettingsDialog();
    ClickButton(ControlOf(dialog, ids::ModifierBox(2, 1)));
    ClickButton(ControlOf(dialog, ids::ModifierBox(2, 2)));
    PressKeyInKeyBox(dialog, 2, VK_F8);
    ClickButton(ControlOf(dialog, ids::kListLoopBox));
    CloseDialog(dialog, ids::kCancelButton, "キャンセル");
    Require(!FileExists(app.settings_path()), "キャンセル created rinkabo.ini");

    // Nothing changed was put in force, and the dialog shows the old values again.
    MarkClipboard();
    PressCombination(kCtrl | kShift, VK_F8);
    Sleep(250);  // several polls after the key went up
    Require(ClipboardStillMarked(), "the combination set before キャンセル works");
    dialog = app.OpenSettingsDialog();
    RequireDialogShows(dialog, Settings{});
    CloseDialog(dialog, ids::kCancelButton, "キャンセル");
    Require(!FileExists(app.settings_path()), "キャンセル created rinkabo.ini");
}

void SettingsOkReportsFileHeldOpen(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings in_file;
    in_file.list_loop = 1;
    app.WriteSettings(in_file);
    app.Start();
    app.Import(Lines({L"a", L"b", L"c"}));
    // Another program holds the file without sharing it, so no write gets through; the user
    // running the tests may write anywhere, which rules out plain permissions.
    HANDLE held = CreateFileW(app.settings_path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Require(held != INVALID_HANDLE_VALUE, "cannot hold rinkabo.ini open");
    try {
        RequireOkReportsNotSaved(app);
    } catch (...) {
        CloseHandle(held);
        throw;
    }
    CloseHandle(held);
    RequireSettingsFile(app, in_file);
    RequireForwardOnCtrlShiftF8(app);
}

void SettingsOkReportsFolderInPlaceOfFile(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Require(CreateDirectoryW(app.settings_path().c_str(), nullptr) != FALSE,
            "cannot make a folder named rinkabo.ini");
    app.Start();
    app.Import(Lines({L"a", L"b", L"c"}));
    RequireOkReportsNotSaved(app);
    const DWORD attributes = GetFileAttributesW(app.settings_path().c_str());
    Require(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
            "the folder named rinkabo.ini is gone");
    RequireForwardOnCtrlShiftF8(app);
}

}  // namespace e2e
