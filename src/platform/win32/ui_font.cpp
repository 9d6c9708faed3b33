/*
 * Creates the system message font for a DPI, falling back to the stock GUI font, and gives one
 * font to every child window through a single enumeration callback.
 */
#include "ui_font.h"

#include "window_dpi.h"

HFONT CreateUiFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    if (NonClientMetricsForDpi(metrics, dpi)) return CreateFontIndirectW(&metrics.lfMessageFont);
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

namespace {

struct FontChange {
    HFONT font;
    bool redraw;
};

// The LPARAM points at the caller's FontChange, and returning TRUE keeps the enumeration going.
BOOL CALLBACK SetChildFont(HWND child, LPARAM change) {
    const auto* font = reinterpret_cast<const FontChange*>(change);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font->font), font->redraw);
    return TRUE;
}

}  // namespace

void ApplyFontToChildren(HWND parent, HFONT font, bool redraw) {
    FontChange change{font, redraw};
    EnumChildWindows(parent, SetChildFont, reinterpret_cast<LPARAM>(&change));
}
