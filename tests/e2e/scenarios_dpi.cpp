// The windows at the screen's DPI: run_e2e.sh runs the "dpi_" scenarios once in each of its
// prefixes' DPIs (LogPixels) and tells the driver which (--screen-dpi). Every control is sized
// in proportion to the DPI, no caption is wider than its control in the control's own font,
// and the key boxes still record keys. WM_DPICHANGED cannot come from a second monitor under
// Wine: the driver sends it itself, with a suggested rectangle, and checks that the layout and
// the fonts follow it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "caption_probe.h"
#include "check.h"
#include "input.h"
#include "rinkabo_app.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

constexpr double kDesignDpi = 96.0;
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED

// The system DPI, which the driver (per-monitor aware) reads unscaled.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Within a pixel of the design size at `dpi` (each size is rounded on its own).
bool InProportion(LONG actual, int design, int dpi) {
    return std::fabs(actual - design * dpi / kDesignDpi) <= 1.0;
}

// A control of the design: its id, its size in design pixels and whether its width may grow
// to hold its caption.
struct DesignControl {
    int id;
    const char* name;
    int width;
    int height;
    bool widens;
};

void RequireScaled(HWND window, const DesignControl& control, int dpi, const std::string& when) {
    HWND child = ControlOf(window, control.id);
    const Box box = PlaceOf(child);
    const bool width_ok = InProportion(box.width, control.width, dpi) ||
                          (control.widens && box.width > control.width * dpi / kDesignDpi);
    Require(width_ok && InProportion(box.height, control.height, dpi),
            when + ": " + control.name + " is " + Describe(box) + ", designed " +
                std::to_string(control.width) + "x" + std::to_string(control.height) + " at " +
                std::to_string(dpi) + " DPI");
}

const DesignControl kDialogControls[] = {
    {ids::ModifierBox(0, 0), "the first modifier box", 17, 17, false},
    {ids::ModifierBox(3, 2), "the last modifier box", 17, 17, false},
    {ids::KeyBox(0), "the first key box", 73, 18, false},
    {ids::KeyBox(3), "the last key box", 73, 18, false},
    {ids::kPasteMethodList, "the paste method list", 81, 52, true},
    {ids::kPasteReturnBox, "\"最後に改行\"", 129, 17, true},
    {ids::kListLoopBox, "the list loop box", 129, 17, true},
    {ids::kEscapeBox, "the escape box", 177, 17, true},
    {ids::kOkButton, "\"OK\"", 81, 25, true},
    {ids::kCancelButton, "\"キャンセル\"", 81, 25, true},
    {ids::kTypeTextBox, "\"文字として入力\"", 113, 17, true},
    {ids::kKeepListBox, "\"リストを保存\"", 97, 17, true},
    {2050, "the first row's label", 97, 25, true},
};

// The editor's buttons; the list and the text box take their heights from the window.
const DesignControl kEditorButtons[] = {
    {ids::kStepBack, "\"↑\"", 33, 25, true},    {ids::kStepAgain, "\"再\"", 33, 25, true},
    {ids::kStepForward, "\"↓\"", 33, 25, true}, {ids::kImport, "\"<<取込\"", 49, 25, true},
    {ids::kClear, "\"クリア\"", 41, 25, true},
};

// The list as wide as the design (or wider, with the buttons under it), the text box beside it
// and the buttons side by side: their borders overlap by the design's one pixel, scaled.
void RequireEditorRow(HWND editor, int dpi, const std::string& when) {
    const Box list = PlaceOf(ControlOf(editor, ids::kList));
    const Box text = PlaceOf(ControlOf(editor, ids::kText));
    const LONG border = static_cast<LONG>(std::ceil(dpi / kDesignDpi));
    const LONG shared = list.left + list.width - text.left;
    Require(list.width + 1 >= 241 * dpi / kDesignDpi && shared >= 1 && shared <= border,
            when + ": the list is " + Describe(list) + ", the text box " + Describe(text));
    std::vector<Box> buttons;
    for (const DesignControl& button : kEditorButtons) {
        buttons.push_back(PlaceOf(ControlOf(editor, button.id)));
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Require(buttons[i].left + buttons[i].width <= list.left + list.width,
                when + ": a button at " + Describe(buttons[i]) + " reaches past the list " +
                    Describe(list));
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const LONG overlap =
                std::min(buttons[i].left + buttons[i].width, buttons[j].left + buttons[j].width) -
                std::max(buttons[i].left, buttons[j].left);
            Require(overlap <= border, when + ": the buttons at " + Describe(buttons[i]) + " and " +
                                           Describe(buttons[j]) + " overlap");
        }
    }
}

// What a control draws beside its caption inside its client area, at `dpi`: a check box's box
// and the gap after it (scaled), a push button's 2-pixel edge on either side (which Wine draws
// the same at every DPI); a label draws nothing else.
int DecorationWidth(HWND control, int dpi) {
    if (ClassOf(control) != L"Button") return 0;
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
        return static_cast<int>(std::lround((13 + 3) * dpi / kDesignDpi));
    }
    return 2 + 2;
}

// Every child with a caption shows it whole: its text extent in its own font, with what the
// control draws beside it, fits the control's client width (and a label's height).
void RequireCaptionsFit(HWND window, int dpi, const std::string& when) {
    int measured = 0;
    for (HWND child : ChildWindows(window, nullptr)) {
        const std::wstring caption = TextOf(child);
        const std::wstring cls = ClassOf(child);
        if (caption.empty() || (cls != L"Button" && cls != L"Static")) continue;
        const CaptionExtent extent = MeasureCaption(child);
        RECT client{};
        GetClientRect(child, &client);
        const int needed = extent.width + DecorationWidth(child, dpi);
        Require(needed <= client.right, when + ": \"" + Utf8(caption) + "\" needs " +
                                            std::to_string(needed) + " pixels, its control is " +
                                            std::to_string(client.right) + " wide");
        Require(extent.height <= client.bottom,
                when + ": \"" + Utf8(caption) + "\" is " + std::to_string(extent.height) +
                    " pixels high, its control " + std::to_string(client.bottom));
        ++measured;
    }
    Require(measured >= 5, when + ": only " + std::to_string(measured) + " captions found");
}

// The system's message font at `dpi`, as the driver (itself per-monitor aware) reads it at the
// system DPI and scales it: the height each control's font should have.
int MessageFontHeight(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const int system_dpi = ScreenDpi();
    return static_cast<int>(
        std::lround(std::abs(metrics.lfMessageFont.lfHeight) * dpi / double(system_dpi)));
}

void RequireFontsAt(HWND window, int dpi, const std::string& when) {
    const int expected = MessageFontHeight(dpi);
    for (HWND child : ChildWindows(window, nullptr)) {
        const int height = std::abs(MeasureCaption(child).font_height);
        Require(std::abs(height - expected) <= 1,
                when + ": a control of class " + Utf8(ClassOf(child)) + " has a font " +
                    std::to_string(height) + " pixels high, expected " + std::to_string(expected) +
                    " at " + std::to_string(dpi) + " DPI");
    }
}

// Clicks into the first key box and presses F7 there; the box shows its code.
void RequireKeyBoxRecords(HWND dialog, const std::string& when) {
    HWND box = ControlOf(dialog, ids::KeyBox(0));
    LeftClickAt(CenterOf(box));
    Require(WaitUntil([&] { return FocusOfThreadOf(dialog) == box; }, 2000),
            when + ": a click into the first key box gave it no focus");
    SettleAfterFocusChange();
    TapKey(VK_F7);
    std::wstring shown;
    WaitUntil([&] { return (shown = TextOf(box)) == L"118"; }, 2000);
    RequireText(shown, L"118", when + ": the first key box after pressing F7 in it");
}

RECT WindowBox(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Sends WM_DPICHANGED as the system would when the window moves to a monitor of `dpi`: the
// suggested rectangle is the window's own at its top left moved by 8 pixels, scaled by the
// change. The rectangle is written into the program's memory, where the message's pointer
// points.
RECT SendDpiChanged(HWND window, int from_dpi, int to_dpi) {
    const RECT now = WindowBox(window);
    const double factor = to_dpi / double(from_dpi);
    const RECT suggested{now.left + 8, now.top + 8,
                         now.left + 8 + std::lround((now.right - now.left) * factor),
                         now.top + 8 + std::lround((now.bottom - now.top) * factor)};
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, ProcessOf(window));
    Require(process != nullptr, "cannot open the program's process");
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE);
    const bool written = remote != nullptr &&
                         WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
    DWORD_PTR ignored = 0;
    const bool answered =
        written && SendMessageTimeoutW(window, kDpiChanged, MAKEWPARAM(to_dpi, to_dpi),
                                       reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000,
                                       &ignored) != 0;
    if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    Require(written, "cannot write the suggested rectangle into the program's memory");
    Require(answered, "the window did not answer WM_DPICHANGED");
    return suggested;
}

std::string Named(const char* what, int dpi) {
    return std::string(what) + " at " + std::to_string(dpi) + " DPI";
}

// The DPI a WM_DPICHANGED sent in a run at `dpi` moves to: a larger one from 96, else 96.
int OtherDpi(int dpi) {
    return dpi == 96 ? 168 : 96;
}

}  // namespace

void DpiDialogScaledWithCaptionsWhole(const ScenarioContext& context) {
    const int dpi = context.screen_dpi;
    RequireInt(ScreenDpi(), dpi, "the screen's DPI in this prefix");
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    HWND dialog = app.OpenSettingsDialog();
    const std::string when = Named("the key settings", dpi);
    for (const DesignControl& control : kDialogControls) RequireScaled(dialog, control, dpi, when);
    RequireFontsAt(dialog, dpi, when);
    RequireCaptionsFit(dialog, dpi, when);
    RequireKeyBoxRecords(dialog, when);
    PostClickButton(ControlOf(dialog, ids::kCancelButton));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000), "\"キャンセル\" did not close");
}

void DpiEditorScaledWithCaptionsWhole(const ScenarioContext& context) {
    const int dpi = context.screen_dpi;
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.OpenEditorFromTray();
    HWND editor = app.editor();
    const std::string when = Named("the editor", dpi);
    RECT client{};
    GetClientRect(editor, &client);
    Require((InProportion(client.right, 540, dpi) || client.right > 540 * dpi / kDesignDpi) &&
                InProportion(client.bottom, 266, dpi),
            when + ": the client area is " + std::to_string(client.right) + "x" +
                std::to_string(client.bottom) + ", designed 540x266");
    for (const DesignControl& button : kEditorButtons) RequireScaled(editor, button, dpi, when);
    RequireEditorRow(editor, dpi, when);
    RequireFontsAt(editor, dpi, when);
    RequireCaptionsFit(editor, dpi, when);
}

void DpiChangedMessageRescalesTheDialog(const ScenarioContext& context) {
    const int dpi = context.screen_dpi;
    const int other = OtherDpi(dpi);
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    HWND dialog = app.OpenSettingsDialog();
    const RECT suggested = SendDpiChanged(dialog, dpi, other);
    const std::string when = "the key settings after WM_DPICHANGED from " + std::to_string(dpi) +
                             " to " + std::to_string(other) + " DPI";
    const RECT now = WindowBox(dialog);
    Require(now.left == suggested.left && now.top == suggested.top,
            when + ": the dialog is at " + std::to_string(now.left) + "," +
                std::to_string(now.top) + ", suggested " + std::to_string(suggested.left) + "," +
                std::to_string(suggested.top));
    for (const DesignControl& control : kDialogControls) {
        RequireScaled(dialog, control, other, when);
    }
    RequireFontsAt(dialog, other, when);
    RequireCaptionsFit(dialog, other, when);
    // Every control still inside the dialog.
    RECT client{};
    GetClientRect(dialog, &client);
    for (HWND child : ChildWindows(dialog, nullptr)) {
        const Box box = PlaceOf(child);
        Require(box.left + box.width <= client.right && box.top + box.height <= client.bottom,
                when + ": a control at " + Describe(box) + " reaches out of the dialog's " +
                    std::to_string(client.right) + "x" + std::to_string(client.bottom));
    }
    RequireKeyBoxRecords(dialog, when);

    SendDpiChanged(dialog, other, dpi);
    const std::string back = when + " and back";
    for (const DesignControl& control : kDialogControls) RequireScaled(dialog, control, dpi, back);
    RequireFontsAt(dialog, dpi, back);
    PostClickButton(ControlOf(dialog, ids::kCancelButton));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000), "\"キャンセル\" did not close");
}

void DpiChangedMessageRescalesTheEditor(const ScenarioContext& context) {
    const int dpi = context.screen_dpi;
    const int other = OtherDpi(dpi);
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.OpenEditorFromTray();
    HWND editor = app.editor();
    const RECT suggested = SendDpiChanged(editor, dpi, other);
    const std::string when = "the editor after WM_DPICHANGED from " + std::to_string(dpi) + " to " +
                             std::to_string(other) + " DPI";
    const RECT now = WindowBox(editor);
    Require(EqualRect(&now, &suggested) != FALSE,
            when + ": the window is " + std::to_string(now.right - now.left) + "x" +
                std::to_string(now.bottom - now.top) + " at " + std::to_string(now.left) + "," +
                std::to_string(now.top) + ", not in the suggested rectangle");
    // The buttons at the new DPI on the bottom edge, the list above them, the text box taking
    // the rest of the window.
    RECT client{};
    GetClientRect(editor, &client);
    for (const DesignControl& button : kEditorButtons) {
        RequireScaled(editor, button, other, when);
        const Box box = PlaceOf(ControlOf(editor, button.id));
        Require(box.top + box.height == client.bottom,
                when + ": " + button.name + " at " + Describe(box) + " is not on the bottom of " +
                    std::to_string(client.right) + "x" + std::to_string(client.bottom));
    }
    RequireEditorRow(editor, other, when);
    const Box list = PlaceOf(ControlOf(editor, ids::kList));
    const Box text = PlaceOf(ControlOf(editor, ids::kText));
    const Box back = PlaceOf(ControlOf(editor, ids::kStepBack));
    Require(list.height == back.top && text.height == client.bottom &&
                text.left + text.width >= client.right - 1 - std::ceil(other / kDesignDpi),
            when + ": the list is " + Describe(list) + ", the text box " + Describe(text) +
                " in a client area of " + std::to_string(client.right) + "x" +
                std::to_string(client.bottom));
    RequireFontsAt(editor, other, when);
    RequireCaptionsFit(editor, other, when);
}

}  // namespace e2e
