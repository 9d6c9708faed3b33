#include "key_settings_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "caption_meter.h"
#include "settings/key_settings_form.h"
#include "settings/key_settings_layout.h"
#include "ui_font.h"
#include "wide_text.h"
#include "window_dpi.h"
#include "window_text.h"

namespace {

using rinkabo::KeySettingsForm;

// Control ids; the end-to-end driver finds the controls by them.
constexpr int kFirstModifierBoxId = 2000;  // chkSys(i) = 2000 + i, i = 3 * row + column
constexpr int kFirstKeyBoxId = 2020;       // txtKey(row)
constexpr int kPasteMethodListId = 2030;
constexpr int kPasteReturnBoxId = 2031;
constexpr int kListLoopBoxId = 2032;
constexpr int kEscapeBoxId = 2033;
constexpr int kTypeTextBoxId = 2034;
constexpr int kKeepOutOfHistoryBoxId = 2035;
constexpr int kKeepListBoxId = 2036;
constexpr int kConsumeKeysBoxId = 2037;
constexpr int kLoginStartBoxId = 2038;
constexpr int kOkButtonId = 2040;
constexpr int kCancelButtonId = 2041;
constexpr int kFirstLabelId = 2050;  // Label1(i)

// A control as the window to create: its class, styles and id.
struct ControlClass {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
    int id;
};

struct DialogContext {
    rinkabo::Settings& settings;
    const std::function<void()>& saveSettings;
    rinkabo::LoginStart& loginStart;
    HINSTANCE instance;
    HFONT font;  // at dpi, the dialog's own
    int dpi;
};

bool IsKeyBox(int id) {
    return id >= kFirstKeyBoxId && id < kFirstKeyBoxId + rinkabo::kActionCount;
}

ControlClass ClassOf(const rinkabo::KeySettingsControl& control) {
    using Kind = rinkabo::KeySettingsControl::Kind;
    constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
    switch (control.kind) {
        case Kind::Label:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0, kFirstLabelId + control.index};
        case Kind::CentredLabel:
            return {L"STATIC", SS_CENTER | SS_NOPREFIX, 0, kFirstLabelId + control.index};
        case Kind::ModifierBox:
            return {L"BUTTON", kCheckBox, 0, kFirstModifierBoxId + control.index};
        case Kind::KeyBox:
            return {L"EDIT", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                    kFirstKeyBoxId + control.index};
        case Kind::PasteList:
            return {L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE, kPasteMethodListId};
        case Kind::ReturnBox:
            return {L"BUTTON", kCheckBox, 0, kPasteReturnBoxId};
        case Kind::LoopBox:
            return {L"BUTTON", kCheckBox, 0, kListLoopBoxId};
        case Kind::EscapeBox:
            return {L"BUTTON", kCheckBox, 0, kEscapeBoxId};
        case Kind::TypeTextBox:
            return {L"BUTTON", kCheckBox, 0, kTypeTextBoxId};
        case Kind::KeepOutOfHistoryBox:
            return {L"BUTTON", kCheckBox, 0, kKeepOutOfHistoryBoxId};
        case Kind::KeepListBox:
            return {L"BUTTON", kCheckBox, 0, kKeepListBoxId};
        case Kind::ConsumeKeysBox:
            return {L"BUTTON", kCheckBox, 0, kConsumeKeysBoxId};
        case Kind::LoginStartBox:
            return {L"BUTTON", kCheckBox, 0, kLoginStartBoxId};
        case Kind::Button:
            return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0,
                    control.index == 0 ? kOkButtonId : kCancelButtonId};
    }
    return {L"STATIC", 0, 0, 0};
}

// A key box records every key that goes down in it, Alt, F10, Enter and Esc included;
// only Tab is left to the dialog manager, so that Tab and Shift+Tab still move the focus.
LRESULT CALLBACK KeyBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                            UINT_PTR subclassId, DWORD_PTR) {
    switch (message) {
        case WM_GETDLGCODE: {
            const LRESULT code = DefSubclassProc(box, message, wParam, lParam);
            const auto* pending = reinterpret_cast<const MSG*>(lParam);
            if (pending != nullptr && pending->message == WM_KEYDOWN && pending->wParam == VK_TAB) {
                return code;
            }
            return code | DLGC_WANTALLKEYS;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            SetWindowTextW(box, Wide(rinkabo::RecordedKeyText(static_cast<int>(wParam))).c_str());
            break;  // the key goes on to the edit control as usual
        case WM_CHAR:
            // A single-line edit beeps at the characters of Enter and Esc, which arrive here
            // only because the box asks for all keys.
            if (wParam == '\r' || wParam == VK_ESCAPE) return 0;
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(box, KeyBoxProc, subclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

int CheckValue(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void SetCheck(HWND dialog, int id, int value) {
    CheckDlgButton(dialog, id, value != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void FillControls(HWND dialog, const KeySettingsForm& form) {
    for (std::size_t box = 0; box < form.chkSys.size(); ++box) {
        SetCheck(dialog, kFirstModifierBoxId + static_cast<int>(box), form.chkSys[box]);
    }
    for (std::size_t row = 0; row < form.txtKey.size(); ++row) {
        SetDlgItemTextW(dialog, kFirstKeyBoxId + static_cast<int>(row),
                        Wide(form.txtKey[row]).c_str());
    }
    HWND list = GetDlgItem(dialog, kPasteMethodListId);
    for (const char16_t* method : rinkabo::kPasteMethods) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(method).c_str()));
    }
    if (form.lstPaste >= 0) {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(form.lstPaste), 0);
    }
    SetCheck(dialog, kPasteReturnBoxId, form.chkReturn);
    SetCheck(dialog, kListLoopBoxId, form.chkLoop);
    SetCheck(dialog, kEscapeBoxId, form.chkEscape);
    SetCheck(dialog, kTypeTextBoxId, form.chkTypeText);
    SetCheck(dialog, kKeepOutOfHistoryBoxId, form.chkKeepOutOfHistory);
    SetCheck(dialog, kKeepListBoxId, form.chkKeepList);
    SetCheck(dialog, kConsumeKeysBoxId, form.chkConsumeKeys);
    SetCheck(dialog, kLoginStartBoxId, form.chkLoginStart);
}

KeySettingsForm ReadControls(HWND dialog) {
    KeySettingsForm form;
    for (std::size_t box = 0; box < form.chkSys.size(); ++box) {
        form.chkSys[box] = CheckValue(dialog, kFirstModifierBoxId + static_cast<int>(box));
    }
    for (std::size_t row = 0; row < form.txtKey.size(); ++row) {
        form.txtKey[row] = WindowText(GetDlgItem(dialog, kFirstKeyBoxId + static_cast<int>(row)));
    }
    // LB_ERR, -1, when no method is selected.
    form.lstPaste =
        static_cast<int>(SendDlgItemMessageW(dialog, kPasteMethodListId, LB_GETCURSEL, 0, 0));
    form.chkReturn = CheckValue(dialog, kPasteReturnBoxId);
    form.chkLoop = CheckValue(dialog, kListLoopBoxId);
    form.chkEscape = CheckValue(dialog, kEscapeBoxId);
    form.chkTypeText = CheckValue(dialog, kTypeTextBoxId);
    form.chkKeepOutOfHistory = CheckValue(dialog, kKeepOutOfHistoryBoxId);
    form.chkKeepList = CheckValue(dialog, kKeepListBoxId);
    form.chkConsumeKeys = CheckValue(dialog, kConsumeKeysBoxId);
    form.chkLoginStart = CheckValue(dialog, kLoginStartBoxId);
    return form;
}

// The width a control needs to show its caption, or the paste list its items, whole: the text
// and what the control draws beside it.
int NeededWidth(const CaptionMeter& meter, const rinkabo::KeySettingsControl& control) {
    using Shape = rinkabo::CaptionShape;
    switch (rinkabo::CaptionShapeOf(control.kind)) {
        case Shape::Text:
            return meter.TextWidth(control.caption);
        case Shape::PasteMethods: {
            // The items are drawn a pixel or two in from the sunken frame.
            int widest = 0;
            for (const char16_t* method : rinkabo::kPasteMethods) {
                widest = std::max(widest, meter.TextWidth(method));
            }
            return widest + 4 * meter.Edge();
        }
        case Shape::Button:
            return meter.ButtonWidth(control.caption);
        case Shape::Nothing:
            return 0;
        case Shape::CheckBox:
            return meter.CheckBoxWidth(control.caption);
    }
    return 0;
}

// The dialog laid out at the context's DPI for its font.
rinkabo::KeySettingsPlacement Placement(const DialogContext& context) {
    const CaptionMeter meter(context.font, context.dpi);
    return rinkabo::FittedKeySettingsLayout(context.dpi,
                                            [&meter](const rinkabo::KeySettingsControl& control) {
                                                return NeededWidth(meter, control);
                                            });
}

// The window size of the dialog for a client area of `client` at `dpi`.
SIZE FrameSize(HWND dialog, SIZE client, int dpi) {
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectForDpi(frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)), dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Created in tab order, which is also the Z order, and laid out for the font in use; returns the
// client size that holds them.
SIZE CreateControls(HWND dialog, const DialogContext& context) {
    const rinkabo::KeySettingsPlacement placement = Placement(context);
    for (const rinkabo::KeySettingsControl& control : placement.controls) {
        const ControlClass created = ClassOf(control);
        const rinkabo::ControlRect& r = control.rect;
        HWND window = CreateWindowExW(
            created.exStyle, created.windowClass, Wide(control.caption).c_str(),
            WS_CHILD | WS_VISIBLE | created.style, r.left, r.top, r.width, r.height, dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(created.id)), context.instance, nullptr);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(context.font), FALSE);
        if (IsKeyBox(created.id)) SetWindowSubclass(window, KeyBoxProc, 0, 0);
    }
    return SIZE{placement.width, placement.height};
}

// Gives the dialog its client size and centres it on the work area of the monitor under the
// pointer, where the tray menu that opens it was.
void PlaceDialog(HWND dialog, SIZE client, int dpi) {
    const SIZE frame = FrameSize(dialog, client, dpi);
    const int width = frame.cx;
    const int height = frame.cy;

    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const int left = work.left + (work.right - work.left - width) / 2;
    const int top = work.top + (work.bottom - work.top - height) / 2;
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

DialogContext& ContextOf(HWND dialog) {
    return *reinterpret_cast<DialogContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// The dialog moved to a monitor of another scale, or the scale changed: a font at the new DPI
// for every control, the layout at that DPI for that font, at the place the system suggests.
// The size is the one the layout needs, which the suggested size only approximates.
void OnDpiChanged(HWND dialog, int dpi, const RECT& suggested) {
    DialogContext& context = ContextOf(dialog);
    HFONT old = context.font;
    context.dpi = dpi;
    context.font = CreateUiFont(dpi);
    ApplyFontToChildren(dialog, context.font, true);
    DeleteObject(old);
    const rinkabo::KeySettingsPlacement placement = Placement(context);
    for (const rinkabo::KeySettingsControl& control : placement.controls) {
        const rinkabo::ControlRect& r = control.rect;
        MoveWindow(GetDlgItem(dialog, ClassOf(control).id), r.left, r.top, r.width, r.height, TRUE);
    }
    const SIZE frame = FrameSize(dialog, SIZE{placement.width, placement.height}, dpi);
    SetWindowPos(dialog, nullptr, suggested.left, suggested.top, frame.cx, frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize(dialog, SIZE{placement.width, placement.height});
}

// Nothing here pumps messages, so a poll (delivered to this thread) sees the record either
// before or after the whole change.
void Accept(HWND dialog) {
    DialogContext& context = ContextOf(dialog);
    const KeySettingsForm form = ReadControls(dialog);
    rinkabo::StoreKeySettingsForm(form, context.settings);
    context.saveSettings();
    if (!context.loginStart.Apply(form.chkLoginStart != 0)) {
        MessageBoxW(dialog,
                    Wide(rinkabo::LoginStartNotChangedMessage(context.loginStart.Where())).c_str(),
                    L"Rinkabo", MB_OK | MB_ICONWARNING);
    }
    EndDialog(dialog, kOkButtonId);
}

INT_PTR CALLBACK KeySettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            DialogContext& context = ContextOf(dialog);
            context.dpi = WindowDpi(dialog);
            context.font = CreateUiFont(context.dpi);
            const SIZE client = CreateControls(dialog, context);
            KeySettingsForm shown = rinkabo::FillKeySettingsForm(context.settings);
            shown.chkLoginStart = context.loginStart.IsOn() ? 1 : 0;
            FillControls(dialog, shown);
            PlaceDialog(dialog, client, context.dpi);
            SetFocus(GetDlgItem(dialog, kFirstModifierBoxId));
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            // IDOK and IDCANCEL, which the dialog manager sends for Enter and Esc, are ignored:
            // the dialog has no default and no cancel button.
            if (HIWORD(wParam) == BN_CLICKED) {
                if (LOWORD(wParam) == kOkButtonId) Accept(dialog);
                if (LOWORD(wParam) == kCancelButtonId) EndDialog(dialog, kCancelButtonId);
            }
            return TRUE;
        case WM_DPICHANGED:
            OnDpiChanged(dialog, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return TRUE;
        case WM_CLOSE:
            // Any close other than OK (Alt+F4, a close request from outside) discards.
            EndDialog(dialog, kCancelButtonId);
            return TRUE;
        case WM_CTLCOLORSTATIC:
            // The key boxes are read-only only so that nothing can be typed into them; they
            // keep the look of a text box that takes input.
            if (IsKeyBox(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)))) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// An in-memory template of the empty dialog: class #32770, caption, fixed dialog frame, no
// system menu (so no close, minimize or maximize button). The controls come in WM_INITDIALOG.
std::vector<WORD> DialogTemplate() {
    DLGTEMPLATE header{};
    header.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFOREGROUND;
    std::vector<WORD> words(sizeof header / sizeof(WORD));
    std::memcpy(words.data(), &header, sizeof header);
    words.push_back(0);  // no menu
    words.push_back(0);  // the predefined dialog class
    for (wchar_t unit : Wide(rinkabo::kKeySettingsCaption)) words.push_back(unit);
    words.push_back(0);
    return words;
}

}  // namespace

void ShowKeySettingsDialog(HINSTANCE instance, HWND owner, rinkabo::Settings& settings,
                           const std::function<void()>& saveSettings,
                           rinkabo::LoginStart& loginStart) {
    DialogContext context{settings, saveSettings, loginStart,
                          instance, nullptr,      rinkabo::kDesignDpi};
    const std::vector<WORD> dialogTemplate = DialogTemplate();
    DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                            owner, KeySettingsDialogProc, reinterpret_cast<LPARAM>(&context));
    if (context.font != nullptr) DeleteObject(context.font);
}
