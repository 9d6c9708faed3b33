// What the driver knows of rinkabo.exe's windows: classes, captions and control ids.
#pragma once

namespace e2e::ids {

constexpr wchar_t kTrayClass[] = L"RinkaboTray";
constexpr wchar_t kEditorClass[] = L"RinkaboEditor";
constexpr wchar_t kEditorCaption[] = L"内容編集";
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kSettingsCaption[] = L"設定";
constexpr wchar_t kMessageBoxCaption[] = L"Rinkabo";
constexpr wchar_t kClearQuestion[] = L"削除してもいいですか？";
constexpr wchar_t kEmptyListTip[] = L"リストが生成されていません";
// The message box after OK when rinkabo.ini could not be written: the first line, the full path
// of the file between blank lines, then the last line.
constexpr wchar_t kNotSavedFirstLine[] = L"設定を保存できませんでした。";
constexpr wchar_t kNotSavedLastLine[] = L"新しい設定は、Rinkabo を終了するまで有効です。";

// Editor controls.
constexpr int kText = 1001;
constexpr int kList = 1002;
constexpr int kStepBack = 1010;     // "↑"
constexpr int kStepAgain = 1011;    // "再"
constexpr int kStepForward = 1012;  // "↓"
constexpr int kImport = 1020;       // "<<取込"
constexpr int kClear = 1030;        // "クリア"

// Tray menu items, top to bottom.
constexpr int kMenuEdit = 0;      // "編集"
constexpr int kMenuSettings = 1;  // "キー設定"
constexpr int kMenuExit = 2;      // "終了"
constexpr int kExitCommand = 3002;
constexpr const wchar_t* kMenuCaptions[] = {L"編集", L"キー設定", L"終了"};

// Key settings dialog controls. Row = action (0 back, 1 again, 2 forward, 3 paste),
// column = modifier (0 Alt, 1 Ctrl, 2 Shift).
constexpr int ModifierBox(int row, int column) {
    return 2000 + 3 * row + column;
}
constexpr int KeyBox(int row) {
    return 2020 + row;
}
constexpr int kPasteMethodList = 2030;
constexpr int kPasteReturnBox = 2031;
constexpr int kListLoopBox = 2032;
constexpr int kEscapeBox = 2033;
constexpr int kTypeTextBox = 2034;
constexpr int kKeepOutOfHistoryBox = 2035;
constexpr int kKeepListBox = 2036;
constexpr int kConsumeKeysBox = 2037;
constexpr int kLoginStartBox = 2038;
constexpr int kOkButton = 2040;
constexpr int kCancelButton = 2041;

}  // namespace e2e::ids
