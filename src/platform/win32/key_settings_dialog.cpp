#include "key_settings_dialog.h"

#include <commctrl.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "layout/dpi_scale.h"
#include "settings/key_settings_form.h"
#include "ui_font.h"
#include "wide_text.h"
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
constexpr int kOkButtonId = 2040;
constexpr int kCancelButtonId = 2041;
constexpr int kFirstLabelId = 2050;  // Label1(i)

// The layout is in pixels at 96 DPI and scaled to the system DPI, like the font.
constexpr int kClientWidth = 353;
constexpr int kClientHeight = 291;

struct ControlSpec {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
    int id;
    std::wstring text;
    int left, top, width, height;
};

struct DialogContext {
    rinkabo::Settings& settings;
    const std::function<void()>& saveSettings;
    HINSTANCE instance;
    HFONT font;
    int dpi;
};

int RowTop(std::size_t row) {
    return 32 + 32 * static_cast<int>(row);
}

bool IsKeyBox(int id) {
    return id >= kFirstKeyBoxId && id < kFirstKeyBoxId + rinkabo::kActionCount;
}

// Every control in tab order, which is also the order of creation and so the Z order.
std::vector<ControlSpec> DialogLayout() {
    constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
    constexpr DWORD kCentredLabel = SS_CENTER | SS_NOPREFIX;
    constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD kKeyBox = ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP;
    constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
    const std::size_t actions = rinkabo::kActionCount;
    const std::size_t columns = rinkabo::kModifierColumns;

    std::vector<ControlSpec> controls;
    for (std::size_t row = 0; row < actions; ++row) {
        controls.push_back({L"STATIC", kLabel, 0, kFirstLabelId + static_cast<int>(row),
                            Wide(rinkabo::kActionRowLabels[row]), 8, RowTop(row), 97, 25});
    }
    for (std::size_t column = 0; column < columns; ++column) {
        const int offset = 40 * static_cast<int>(column);
        controls.push_back({L"STATIC", kCentredLabel, 0,
                            kFirstLabelId + static_cast<int>(actions + column),
                            Wide(rinkabo::kModifierColumnLabels[column]), 120 + offset, 8, 33, 17});
    }
    for (std::size_t box = 0; box < actions * columns; ++box) {
        const int offset = 40 * static_cast<int>(box % columns);
        controls.push_back({L"BUTTON", kCheckBox, 0, kFirstModifierBoxId + static_cast<int>(box),
                            L"", 128 + offset, RowTop(box / columns), 17, 17});
    }
    controls.push_back({L"STATIC", kCentredLabel, 0, kFirstLabelId + 7,
                        Wide(rinkabo::kKeyColumnLabel), 248, 8, 73, 17});
    for (std::size_t row = 0; row < actions; ++row) {
        controls.push_back({L"EDIT", kKeyBox, WS_EX_CLIENTEDGE,
                            kFirstKeyBoxId + static_cast<int>(row), L"", 248, RowTop(row), 73, 18});
    }
    controls.push_back({L"STATIC", kLabel, 0, kFirstLabelId + 8, Wide(rinkabo::kPasteMethodLabel),
                        8, 168, 97, 25});
    controls.push_back(
        {L"LISTBOX", kList, WS_EX_CLIENTEDGE, kPasteMethodListId, L"", 120, 168, 81, 52});
    controls.push_back({L"BUTTON", kCheckBox, 0, kPasteReturnBoxId,
                        Wide(rinkabo::kPasteReturnCaption), 216, 168, 129, 17});
    controls.push_back({L"BUTTON", kCheckBox, 0, kListLoopBoxId, Wide(rinkabo::kListLoopCaption), 8,
                        232, 129, 17});
    controls.push_back(
        {L"BUTTON", kButton, 0, kOkButtonId, Wide(rinkabo::kOkCaption), 264, 232, 81, 25});
    controls.push_back(
        {L"BUTTON", kButton, 0, kCancelButtonId, Wide(rinkabo::kCancelCaption), 264, 256, 81, 25});
    controls.push_back(
        {L"BUTTON", kCheckBox, 0, kEscapeBoxId, Wide(rinkabo::kEscapeCaption), 8, 256, 177, 17});
    return controls;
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
    return form;
}

void CreateControls(HWND dialog, const DialogContext& context) {
    const auto scale = [&context](int pixels) { return rinkabo::ScaleToDpi(pixels, context.dpi); };
    for (const ControlSpec& item : DialogLayout()) {
        HWND control = CreateWindowExW(
            item.exStyle, item.windowClass, item.text.c_str(), WS_CHILD | WS_VISIBLE | item.style,
            scale(item.left), scale(item.top), scale(item.width), scale(item.height), dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), context.instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(context.font), FALSE);
        if (IsKeyBox(item.id)) SetWindowSubclass(control, KeyBoxProc, 0, 0);
    }
}

// Gives the dialog its client size and centres it on the work area of the monitor under the
// pointer, where the tray menu that opens it was.
void PlaceDialog(HWND dialog, int dpi) {
    RECT frame{0, 0, rinkabo::ScaleToDpi(kClientWidth, dpi),
               rinkabo::ScaleToDpi(kClientHeight, dpi)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;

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

// Nothing here pumps messages, so a poll (delivered to this thread) sees the record either
// before or after the whole change.
void Accept(HWND dialog) {
    DialogContext& context = ContextOf(dialog);
    rinkabo::StoreKeySettingsForm(ReadControls(dialog), context.settings);
    context.saveSettings();
    EndDialog(dialog, kOkButtonId);
}

INT_PTR CALLBACK KeySettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            const DialogContext& context = ContextOf(dialog);
            CreateControls(dialog, context);
            FillControls(dialog, rinkabo::FillKeySettingsForm(context.settings));
            PlaceDialog(dialog, context.dpi);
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
                           const std::function<void()>& saveSettings) {
    DialogContext context{settings, saveSettings, instance, CreateUiFont(), ScreenDpi()};
    const std::vector<WORD> dialogTemplate = DialogTemplate();
    DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                            owner, KeySettingsDialogProc, reinterpret_cast<LPARAM>(&context));
    DeleteObject(context.font);
}
