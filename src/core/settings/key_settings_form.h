#pragma once

#include <array>
#include <string>

#include "settings/settings.h"

namespace rinkabo {

inline constexpr char16_t kKeySettingsCaption[] = u"設定";
inline constexpr std::array<const char16_t*, kActionCount> kActionRowLabels = {
    u"前の行をコピー", u"現在行をコピー", u"次の行をコピー", u"貼り付け処理"};
inline constexpr std::array<const char16_t*, 3> kModifierColumnLabels = {u"Alt", u"Ctrl", u"Shift"};
inline constexpr char16_t kKeyColumnLabel[] = u"キー";
inline constexpr char16_t kPasteMethodLabel[] = u"貼り付け手法";
inline constexpr std::array<const char16_t*, 2> kPasteMethods = {u"Ctrl + V", u"Shift + Insert"};
inline constexpr char16_t kPasteReturnCaption[] = u"最後に改行";
inline constexpr char16_t kListLoopCaption[] = u"リスト順はループ";
inline constexpr char16_t kEscapeCaption[] = u"エスケープシーケンス処理";
inline constexpr char16_t kTypeTextCaption[] = u"文字として入力";
inline constexpr char16_t kKeepOutOfHistoryCaption[] = u"履歴に残さない";
inline constexpr char16_t kKeepListCaption[] = u"リストを保存";
inline constexpr char16_t kConsumeKeysCaption[] = u"キーを他のアプリに渡さない";
inline constexpr char16_t kLoginStartCaption[] = u"ログイン時に起動";
inline constexpr char16_t kOkCaption[] = u"OK";
inline constexpr char16_t kCancelCaption[] = u"キャンセル";

inline constexpr int kModifierColumns = 3;
inline constexpr int kModifierBoxes = kActionCount * kModifierColumns;

// The values of the key settings dialog's controls. chkSys(3 * action + column) is the
// check box of modifier weight 2^column in the row of `action`.
struct KeySettingsForm {
    std::array<int, kModifierBoxes> chkSys{};
    std::array<std::u16string, kActionCount> txtKey;
    int lstPaste = -1;  // selected paste method, -1 for none
    int chkReturn = 0;
    int chkLoop = 0;
    int chkEscape = 0;
    int chkTypeText = 0;
    int chkKeepOutOfHistory = 0;
    int chkKeepList = 0;
    int chkConsumeKeys = 0;
    // Not a setting: the system's own record of what starts at login, which the platform reads
    // into the box when the dialog opens and applies on OK (see LoginStart).
    int chkLoginStart = 0;
};

// The dialog's controls as loaded from the settings: bits 0..2 of each mask, the decimal key
// codes, the paste method selected only when it is 0 or 1, options checked only when > 0.
KeySettingsForm FillKeySettingsForm(const Settings& settings);

// OK: rebuilds every field from the controls (masks 0..7, key text to integer, PasteMode -1
// when no method is selected). The caller then saves.
void StoreKeySettingsForm(const KeySettingsForm& form, Settings& settings);

// A key pressed in a key box replaces its text with the key's code in decimal.
std::u16string RecordedKeyText(int virtualKey);

}  // namespace rinkabo
