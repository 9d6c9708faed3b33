// A list as big as the editor's text allows, imported with the editor on screen.
#include <cstdio>
#include <map>

#include "check.h"
#include "clipboard.h"
#include "console.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "screen_pixels.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

constexpr int kBigCount = 5000;

// "0000" to "4999", one a line: 29,998 characters, just under the text box's 30,000.
std::wstring BigText() {
    std::wstring text;
    for (int i = 0; i < kBigCount; ++i) {
        wchar_t line[8] = {};
        swprintf(line, 8, L"%04d", i);
        if (i > 0) text += L"\r\n";
        text += line;
    }
    return text;
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Puts `text` into the text box and presses "<<取込"; prints how long the button took (for
// information only: the time depends on the machine).
void TimedImport(RinkaboApp& app, const std::wstring& text, const std::string& what) {
    SetTextOf(app.text_box(), text);
    LARGE_INTEGER started{};
    LARGE_INTEGER ended{};
    QueryPerformanceCounter(&started);
    app.ClickEditorButton(ids::kImport);
    QueryPerformanceCounter(&ended);
    char figure[32] = {};
    snprintf(figure, sizeof figure, "%.1f", Milliseconds(started, ended));
    PrintError("    " + what + ": the import took " + figure + " ms");
}

// The list's rows as painted on the screen: the selected first row in the highlight colour
// from edge to edge, the second row not.
bool RowsPainted(HWND list) {
    const RECT client = ScreenClientRect(list);
    const auto row_height = static_cast<LONG>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    if (row_height <= 0) return false;
    ScreenPixels rows(RECT{client.left, client.top, client.right, client.top + 2 * row_height});
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const int middle = row_height / 2;
    const int right = rows.width() - 2;
    return rows.CountInRow(middle, highlight) > rows.width() / 2 &&
           rows.At(right, middle) == highlight && rows.At(right, row_height + middle) != highlight;
}

// The middle column of the list's vertical scroll bar between its arrows, as painted.
struct ScrollBarPaint {
    int track = 0;        // pixels of the commonest colour, the track
    int thumb = 0;        // the others
    int thumb_start = 0;  // offset of the first of them from the top arrow
};

ScrollBarPaint PaintedScrollBar(HWND list) {
    RECT frame{};
    GetWindowRect(list, &frame);
    const RECT client = ScreenClientRect(list);
    const LONG x = (client.right + frame.right) / 2;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    ScreenPixels column(RECT{x, client.top + arrow, x + 1, client.bottom - arrow});
    std::map<COLORREF, int> counts;
    for (int y = 0; y < column.height(); ++y) ++counts[column.At(0, y)];
    COLORREF track = 0;
    int most = 0;
    for (const auto& [color, count] : counts) {
        if (count > most) {
            track = color;
            most = count;
        }
    }
    ScrollBarPaint paint;
    paint.track = most;
    paint.thumb = column.height() - most;
    while (paint.thumb_start < column.height() && column.At(0, paint.thumb_start) == track) {
        ++paint.thumb_start;
    }
    return paint;
}

bool HasScrollBar(HWND list) {
    return (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0;
}

// Count, selection, top row and clipboard after an import of `count` entries, then the rows
// and the scroll bar as they appear on the screen once the list has repainted.
void RequireImported(RinkaboApp& app, int count, const std::wstring& first, bool scrolls,
                     const std::string& what) {
    HWND list = app.list_box();
    RequireInt(ListCount(list), count, what + ": number of entries");
    RequireInt(ListSelection(list), 0, what + ": selected entry");
    RequireInt(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0, what + ": top row");
    RequireText(ListItem(list, 0), first, what + ": first entry");
    WaitForClipboard(first, what);
    Require(HasScrollBar(list) == scrolls,
            what + (scrolls ? ": the list has no scroll bar" : ": the list kept its scroll bar"));
    Require(WaitUntil([&] { return RowsPainted(list); }, 1000),
            what + ": the first row is not painted selected across the list, or the second is");
    if (!scrolls) return;
    ScrollBarPaint paint;
    const bool painted = WaitUntil(
        [&] {
            paint = PaintedScrollBar(list);
            return paint.thumb > 0 && paint.thumb < paint.track / 4 && paint.thumb_start < 3;
        },
        1000);
    Require(painted, what + ": the scroll bar shows no small thumb at its top (track " +
                         std::to_string(paint.track) + " px, thumb " + std::to_string(paint.thumb) +
                         " px from " + std::to_string(paint.thumb_start) + ")");
}

}  // namespace

// Thousands of entries fill the visible list in one go, and the list, its scroll bar and the
// selection are painted right afterwards; a short list replaces a big one just as well.
void BigImportWithEditorShown(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.OpenEditorFromTray();
    const std::wstring big = BigText();

    TimedImport(app, big, "5,000 entries into an empty list");
    RequireImported(app, kBigCount, L"0000", true, "the big import");
    RequireText(ListItem(app.list_box(), kBigCount - 1), L"4999", "the big import: last entry");

    app.ClickEditorButton(ids::kStepForward);
    RequireSelection(app, 1, "a step in the big list");
    TimedImport(app, big, "5,000 entries over 5,000");
    RequireImported(app, kBigCount, L"0000", true, "the big import again");

    TimedImport(app, Lines({L"short", L"list"}), "2 entries over 5,000");
    RequireImported(app, 2, L"short", false, "the short import over the big list");

    TimedImport(app, big, "5,000 entries over 2");
    RequireImported(app, kBigCount, L"0000", true, "the big import over the short list");
    app.ChooseTrayMenuItem(ids::kMenuExit);
    LARGE_INTEGER chosen{};
    LARGE_INTEGER ended{};
    QueryPerformanceCounter(&chosen);
    Require(app.process().WaitForExit(5000), "the program did not end after \"終了\"");
    QueryPerformanceCounter(&ended);
    char figure[32] = {};
    snprintf(figure, sizeof figure, "%.1f", Milliseconds(chosen, ended));
    PrintError(std::string("    the exit with 5,000 entries took ") + figure + " ms");
}

}  // namespace e2e
