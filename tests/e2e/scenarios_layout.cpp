// The editor's layout when the user resizes the window, and what it then shows.
#include "check.h"
#include "input.h"
#include "rinkabo_app.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "screen_pixels.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

SIZE ClientSize(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

// Sizes the window as a drag of its border would, for a client area of width x height (or as
// near as the window allows); returns the client size it got.
SIZE ResizeClient(HWND window, LONG width, LONG height) {
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SIZE size{};
    WaitUntil(
        [&] {
            size = ClientSize(window);
            return size.cx == width && size.cy == height;
        },
        1000);
    return size;
}

struct Expected {
    int id;
    const char* name;
    Box box;
};

void RequirePlaces(const RinkaboApp& app, const std::vector<Expected>& controls,
                   const std::string& what) {
    for (const Expected& control : controls) {
        const Box actual = PlaceOf(app.EditorControl(control.id));
        const Box& expected = control.box;
        Require(actual.left == expected.left && actual.top == expected.top &&
                    actual.width == expected.width && actual.height == expected.height,
                what + ": " + control.name + " is at " + Describe(actual) + ", expected " +
                    Describe(expected));
    }
}

// The controls for a client area of 600 x 400, and for one whose width and height are too
// small for the list and the buttons (the refused sizes keep their values).
std::vector<Expected> LaidOut(LONG text_width, LONG text_height, LONG list_height, LONG row_top) {
    return {{ids::kText, "the text box", {240, 0, text_width, text_height}},
            {ids::kList, "the list", {0, 0, 241, list_height}},
            {ids::kStepBack, "\"↑\"", {0, row_top, 33, 25}},
            {ids::kStepAgain, "\"再\"", {32, row_top, 33, 25}},
            {ids::kStepForward, "\"↓\"", {64, row_top, 33, 25}},
            {ids::kImport, "\"<<取込\"", {192, row_top, 49, 25}},
            {ids::kClear, "\"クリア\"", {152, row_top, 41, 25}}};
}

struct NamedButton {
    int id;
    const char* name;
};

constexpr NamedButton kEditorButtons[] = {{ids::kStepBack, "\"↑\""},
                                          {ids::kStepAgain, "\"再\""},
                                          {ids::kStepForward, "\"↓\""},
                                          {ids::kClear, "\"クリア\""},
                                          {ids::kImport, "\"<<取込\""}};

bool Dark(COLORREF color) {
    return GetRValue(color) < 0x60 && GetGValue(color) < 0x60 && GetBValue(color) < 0x60;
}

// The dark pixels of a button as it stands on the screen, its edges (a dark bottom and right
// line) and the focus frame left out: the strokes of its caption.
int CaptionPixels(HWND button) {
    RECT rect{};
    GetWindowRect(button, &rect);
    InflateRect(&rect, -4, -4);
    const ScreenPixels pixels(rect);
    int dark = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) dark += Dark(pixels.At(x, y)) ? 1 : 0;
    }
    return dark;
}

// The buttons with no caption on the screen, with their counts of dark pixels.
std::string ButtonsWithoutCaption(const RinkaboApp& app) {
    std::string missing;
    for (const NamedButton& button : kEditorButtons) {
        const int dark = CaptionPixels(app.EditorControl(button.id));
        if (dark < 3) missing += std::string(" ") + button.name + " (" + std::to_string(dark) + ")";
    }
    return missing;
}

void RequireCaptionsDrawn(const RinkaboApp& app, const std::string& when) {
    std::string missing;
    const bool drawn = WaitUntil(
        [&] {
            missing = ButtonsWithoutCaption(app);
            return missing.empty();
        },
        2000, 50);
    Require(drawn, when + ": no caption on the screen in" + missing);
}

// The point of the window's bottom right corner that sizes it.
POINT SizingCorner(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    for (LONG inset = 1; inset < 10; ++inset) {
        const POINT point{rect.right - inset, rect.bottom - inset};
        const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
        if (hit == HTBOTTOMRIGHT) return point;
    }
    Fail("the editor has no sizing corner at its bottom right");
}

// The width of `text` in the system's message font, the font of the program's windows.
int MessageFontTextWidth(const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return size.cx;
}

}  // namespace

void SettingsPasteMethodsFitTheirList(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    HWND dialog = app.OpenSettingsDialog();
    HWND list = ControlOf(dialog, ids::kPasteMethodList);
    const SIZE inside = ClientSize(list);
    // A list box draws its items a pixel in from the left of its client area.
    const struct {
        const wchar_t* text;
        const char* name;
    } methods[] = {{L"Ctrl + V", "Ctrl + V"}, {L"Shift + Insert", "Shift + Insert"}};
    for (const auto& method : methods) {
        const int width = MessageFontTextWidth(method.text);
        Require(width + 2 <= inside.cx, std::string("\"") + method.name + "\" needs " +
                                            std::to_string(width) + " pixels, the list shows " +
                                            std::to_string(inside.cx));
    }
    // The box beside the list moved aside, and the dialog still holds every control.
    const Box placed = PlaceOf(list);
    const Box beside = PlaceOf(ControlOf(dialog, ids::kPasteReturnBox));
    Require(beside.left >= placed.left + placed.width,
            "\"最後に改行\" at " + Describe(beside) + " overlaps the list at " + Describe(placed));
    const SIZE dialog_size = ClientSize(dialog);
    for (int id : {ids::kPasteReturnBox, ids::kOkButton, ids::kCancelButton, ids::kKeepListBox,
                   ids::kLoginStartBox, ids::KeyBox(0)}) {
        const Box control = PlaceOf(ControlOf(dialog, id));
        Require(control.left + control.width <= dialog_size.cx,
                "control " + std::to_string(id) + " at " + Describe(control) +
                    " reaches past the dialog's width " + std::to_string(dialog_size.cx));
    }
    PostClickButton(ControlOf(dialog, ids::kCancelButton));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000), "\"キャンセル\" did not close");
}

void SettingsBandCheckBoxesHoldTheirCaptions(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    HWND dialog = app.OpenSettingsDialog();
    const SIZE dialog_size = ClientSize(dialog);
    const struct {
        int id;
        const wchar_t* caption;
        const char* name;
    } boxes[] = {
        {ids::kTypeTextBox, L"文字として入力", "文字として入力"},
        {ids::kKeepOutOfHistoryBox, L"履歴に残さない", "履歴に残さない"},
        {ids::kKeepListBox, L"リストを保存", "リストを保存"},
        {ids::kConsumeKeysBox, L"キーを他のアプリに渡さない", "キーを他のアプリに渡さない"},
        {ids::kLoginStartBox, L"ログイン時に起動", "ログイン時に起動"}};
    for (const auto& box : boxes) {
        HWND control = ControlOf(dialog, box.id);
        RequireText(TextOf(control), box.caption, "caption of a check box");
        // The box, the gap the button draws and the caption.
        const int needed = GetSystemMetrics(SM_CXMENUCHECK) + MessageFontTextWidth(box.caption);
        const Box placed = PlaceOf(control);
        Require(needed <= placed.width, std::string("\"") + box.name + "\" needs " +
                                            std::to_string(needed) + " pixels, its box is " +
                                            Describe(placed));
        Require(placed.left + placed.width <= dialog_size.cx &&
                    placed.top + placed.height <= dialog_size.cy,
                std::string("\"") + box.name + "\" at " + Describe(placed) +
                    " lies outside the dialog");
    }
    PostClickButton(ControlOf(dialog, ids::kCancelButton));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000), "\"キャンセル\" did not close");
}

void EditorButtonsDrawnAfterResize(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.OpenEditorFromTray();
    HWND editor = app.editor();
    // In the clear, away from the tray and the parked pointer.
    SetWindowPos(editor, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ParkPointer();
    RequireCaptionsDrawn(app, "at the design size");

    RequireInt(ResizeClient(editor, 600, 400).cx, 600, "client width after the program's resize");
    RequireCaptionsDrawn(app, "after the program resized the editor to 600 x 400");

    const SIZE before = ClientSize(editor);
    const POINT corner = SizingCorner(editor);
    DragPointer(corner, POINT{corner.x - 50, corner.y - 40});
    ParkPointer();
    SIZE after{};
    Require(WaitUntil(
                [&] {
                    after = ClientSize(editor);
                    return after.cx < before.cx && after.cy < before.cy;
                },
                2000),
            "the drag of the corner did not size the editor (client " + std::to_string(after.cx) +
                " x " + std::to_string(after.cy) + ")");
    RequireCaptionsDrawn(app, "after a drag of the corner to " + std::to_string(after.cx) + " x " +
                                  std::to_string(after.cy));
}

void EditorLayoutFollowsUserResize(const ScenarioContext& context) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RequireInt(dpi, 96, "screen DPI (the expected places are those of 96 DPI)");

    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.OpenEditorFromTray();
    HWND editor = app.editor();

    const SIZE size = ResizeClient(editor, 600, 400);
    RequireInt(size.cx, 600, "client width after the resize");
    RequireInt(size.cy, 400, "client height after the resize");
    const std::vector<Expected> at600x400 = LaidOut(359, 400, 375, 375);
    RequirePlaces(app, at600x400, "client area 600 x 400");

    // Minimized, nothing moves; restored, the layout is the same.
    ShowWindowAsync(editor, SW_MINIMIZE);
    Require(WaitUntil([&] { return IsIconic(editor) != FALSE; }, 1000),
            "the editor did not minimize");
    RequirePlaces(app, at600x400, "minimized");
    ShowWindowAsync(editor, SW_RESTORE);
    Require(WaitUntil([&] { return !IsIconic(editor); }, 1000), "the editor was not restored");
    RequirePlaces(app, at600x400, "restored");

    // Narrower than the list and lower than the buttons, as far as the window lets itself be
    // made small: the text box keeps its width, the list its height, the buttons go up.
    const SIZE small = ResizeClient(editor, 200, 10);
    Require(small.cx < 241 && small.cy < 25, "the editor cannot be made smaller than " +
                                                 std::to_string(small.cx) + " x " +
                                                 std::to_string(small.cy));
    RequirePlaces(app, LaidOut(359, small.cy, 375, small.cy - 25), "a very small client area");
}

}  // namespace e2e
