#include "editor_form.h"

#include <shellapi.h>

#include "caption_meter.h"
#include "ui_font.h"
#include "wide_text.h"
#include "window_dpi.h"
#include "window_text.h"

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX;

HMENU ControlId(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

void Place(HWND control, const rinkabo::ControlRect& r) {
    MoveWindow(control, r.left, r.top, r.width, r.height, TRUE);
}

// The window's outer size for the design client area at `dpi`.
SIZE DesignWindowSize(int dpi) {
    RECT bounds{0, 0, rinkabo::ScaleToDpi(rinkabo::kEditorDesignWidth, dpi),
                rinkabo::ScaleToDpi(rinkabo::kEditorDesignHeight, dpi)};
    AdjustWindowRectForDpi(bounds, kWindowStyle, WS_EX_APPWINDOW, dpi);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

}  // namespace

EditorForm::~EditorForm() {
    Destroy();
    if (font_ != nullptr) DeleteObject(font_);
}

bool EditorForm::Create(HINSTANCE instance, HICON icon, rinkabo::EntryList& list,
                        Win32ListDisplay& display) {
    instance_ = instance;
    display_ = &display;
    logic_ = std::make_unique<rinkabo::EditorLogic>(*this, list);
    fileOpener_ = std::make_unique<rinkabo::ListFileOpener>(
        fileSource_, cp932_, *logic_, [this](const rinkabo::ListFileOpener::Notice& notice) {
            MessageBoxW(
                window_, Wide(notice.text).c_str(), kMessageCaption,
                static_cast<UINT>(MB_OK | (notice.warning ? MB_ICONWARNING : MB_ICONINFORMATION)));
        });

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = BoundWindowProc<EditorForm>;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);

    // Positions are design pixels at 96 DPI, scaled to the DPI of the window's monitor. Until
    // the window exists, that of the system is the best guess.
    const int systemDpi = SystemDpi();
    const SIZE guess = DesignWindowSize(systemDpi);
    window_ = CreateWindowExW(WS_EX_APPWINDOW, kClassName, Wide(rinkabo::kEditorCaption).c_str(),
                              kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, guess.cx, guess.cy,
                              nullptr, nullptr, instance, this);
    if (window_ == nullptr) return false;
    // At the DPI of the monitor it opened on, with room for captions wider than the design.
    SetClientSize(window_, SIZE{rinkabo::ScaleToDpi(rinkabo::kEditorDesignWidth, dpi_) + widened_,
                                rinkabo::ScaleToDpi(rinkabo::kEditorDesignHeight, dpi_)});
    DragAcceptFiles(window_, TRUE);
    display.Attach(list_);
    display.SetClickHandler([this] { logic_->OnListClick(); });
    return true;
}

void EditorForm::Destroy() {
    if (window_ == nullptr) return;
    HWND window = window_;
    window_ = nullptr;
    if (display_ != nullptr) {
        display_->Attach(nullptr);
        display_->SetClickHandler(nullptr);
    }
    DestroyWindow(window);
}

bool EditorForm::Visible() const {
    return window_ != nullptr && IsWindowVisible(window_);
}

void EditorForm::Show() {
    if (window_ == nullptr) return;
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

void EditorForm::FocusText() {
    if (text_ != nullptr) SetFocus(text_);
}

void EditorForm::OpenFiles(const std::vector<std::u16string>& paths) {
    if (window_ != nullptr) fileOpener_->Open(paths);
}

bool EditorForm::PreTranslate(MSG& message) {
    if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
        return false;
    }
    if (message.message == WM_KEYDOWN) {
        logic_->OnKeyDown(static_cast<int>(message.wParam));
        // Tab moves the focus, so a tab character is typed with Ctrl+Tab, as in a dialog.
        if (message.wParam == VK_TAB && message.hwnd == text_ && GetKeyState(VK_CONTROL) < 0) {
            SendMessageW(text_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
            return true;
        }
    }
    return IsDialogMessageW(window_, &message) != FALSE;
}

std::u16string EditorForm::Text() {
    return text_ != nullptr ? WindowText(text_) : std::u16string();
}

void EditorForm::SetText(const std::u16string& text) {
    if (text_ != nullptr) SetWindowTextW(text_, Wide(text).c_str());
}

void EditorForm::Hide() {
    if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
}

int EditorForm::AskYesNo(const std::u16string& question) {
    return MessageBoxW(window_, Wide(question).c_str(), kMessageCaption, MB_YESNO | MB_DEFBUTTON1);
}

LRESULT EditorForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            LayOut(WindowDpi(window_));
            CreateControls();
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SIZE:
            rinkabo::ResizeEditor(layout_, LOWORD(lParam), HIWORD(lParam),
                                  wParam == SIZE_MINIMIZED);
            ApplyLayout();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_ACTIVATE:
            // Not passed on: the default puts the focus on the window itself.
            if (LOWORD(wParam) == WA_INACTIVE) {
                RememberFocus();
            } else if (HIWORD(wParam) == 0) {  // not minimized
                RestoreFocus();
            }
            return 0;
        case WM_SETFOCUS:
            RestoreFocus();
            return 0;
        case WM_ENABLE:
            // The clear question's message box enables the editor when it closes, also while
            // the key settings dialog is still open over it.
            if (wParam) modalHold_.OnEnabled();
            return 0;
        case WM_NEXTDLGCTL:
            // The multi-line text box asks for the next control on Tab, as in a dialog.
            MoveFocus(wParam, lParam);
            return 0;
        case WM_DROPFILES: {
            const std::vector<std::u16string> files = DroppedFiles(reinterpret_cast<HDROP>(wParam));
            // A disabled window takes no drop from the shell; nor does it from anyone else.
            if (IsWindowEnabled(window_)) OpenFiles(files);
            return 0;
        }
        case WM_CLOSE:
            // The user's close (button, system menu, Alt+F4) only hides the window.
            logic_->OnQueryUnload(rinkabo::kUnloadByUser);
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void EditorForm::CreateControls() {
    const auto child = [this](const wchar_t* cls, const std::u16string& caption, DWORD style,
                              DWORD exStyle, const rinkabo::ControlRect& r, int id) {
        return CreateWindowExW(exStyle, cls, Wide(caption).c_str(),
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r.left, r.top, r.width,
                               r.height, window_, ControlId(id), instance_, nullptr);
    };
    // Created in tab order.
    text_ = child(
        L"EDIT", u"",
        ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | WS_HSCROLL | WS_VSCROLL,
        WS_EX_CLIENTEDGE, layout_.text, kText);
    SendMessageW(text_, EM_SETLIMITTEXT, rinkabo::kEditorTextLimit, 0);
    list_ = child(L"LISTBOX", u"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE,
                  layout_.list, kList);
    for (std::size_t i = 0; i < step_.size(); ++i) {
        step_[i] = child(L"BUTTON", rinkabo::kStepButtonCaptions[i], BS_PUSHBUTTON, 0,
                         layout_.step[i], kStepFirst + static_cast<int>(i));
    }
    import_ = child(L"BUTTON", rinkabo::kImportCaption, BS_PUSHBUTTON, 0, layout_.import, kImport);
    clear_ = child(L"BUTTON", rinkabo::kClearCaption, BS_PUSHBUTTON, 0, layout_.clear, kClear);

    ApplyFontToChildren(window_, font_);
}

void EditorForm::LayOut(int dpi) {
    dpi_ = dpi;
    HFONT old = font_;
    font_ = CreateUiFont(dpi);
    layout_ = rinkabo::ScaledEditorLayout(dpi);
    const CaptionMeter meter(font_, dpi);
    const rinkabo::EditorButtonNeeds needs{meter.ButtonWidth(rinkabo::kStepButtonCaptions[0]),
                                           meter.ButtonWidth(rinkabo::kStepButtonCaptions[1]),
                                           meter.ButtonWidth(rinkabo::kStepButtonCaptions[2]),
                                           meter.ButtonWidth(rinkabo::kClearCaption),
                                           meter.ButtonWidth(rinkabo::kImportCaption)};
    widened_ = rinkabo::FitEditorButtons(layout_, needs);
    // Controls made already take the new font here; CreateControls gives it to new ones.
    if (window_ != nullptr) ApplyFontToChildren(window_, font_, true);
    if (old != nullptr) DeleteObject(old);
}

// The window moved to a monitor of another scale, or the scale changed: the layout and the
// font at the new DPI, in the rectangle the system suggests (the same place on the screen).
void EditorForm::OnDpiChanged(int dpi, const RECT& suggested) {
    LayOut(dpi);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Also when the size stayed and no WM_SIZE came.
    RECT client{};
    GetClientRect(window_, &client);
    rinkabo::ResizeEditor(layout_, client.right, client.bottom, IsIconic(window_) != FALSE);
    ApplyLayout();
}

void EditorForm::OnCommand(int id, int notification) {
    if (id >= kStepFirst && id < kStepFirst + 3 && notification == BN_CLICKED) {
        logic_->OnStepButton(id - kStepFirst);
    } else if (id == kImport && notification == BN_CLICKED) {
        logic_->OnImport();
    } else if (id == kClear && notification == BN_CLICKED) {
        logic_->OnClear();
    } else if (id == kList && notification == LBN_SELCHANGE && display_ != nullptr) {
        display_->OnUserSelectionChange();
    }
}

void EditorForm::ApplyLayout() {
    if (text_ == nullptr) return;
    Place(text_, layout_.text);
    Place(list_, layout_.list);
    for (std::size_t i = 0; i < step_.size(); ++i) Place(step_[i], layout_.step[i]);
    Place(import_, layout_.import);
    Place(clear_, layout_.clear);
    // Without this, the moved buttons stayed blank (their outlines only) until the window was
    // hidden and shown again: everything is painted anew, the children too.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void EditorForm::RememberFocus() {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus)) lastFocus_ = focus;
}

void EditorForm::RestoreFocus() {
    HWND target = lastFocus_ != nullptr ? lastFocus_ : text_;
    if (target != nullptr) SetFocus(target);
}

void EditorForm::MoveFocus(WPARAM wParam, LPARAM lParam) {
    // LOWORD(lParam) set: wParam is the control; otherwise wParam set means backwards.
    HWND next = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                    : GetNextDlgTabItem(window_, GetFocus(), wParam != 0);
    if (next != nullptr && IsChild(window_, next)) SetFocus(next);
}

bool EditorForm::Enabled() const {
    return window_ != nullptr && IsWindowEnabled(window_);
}

void EditorForm::SetEnabled(bool enabled) {
    if (window_ != nullptr) EnableWindow(window_, enabled ? TRUE : FALSE);
}
