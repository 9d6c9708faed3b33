/*
 * Measures captions in pixels through a screen DC with the given font selected, adding edge and
 * check-box metrics at the given DPI. The font must stay alive for the meter's lifetime, because
 * it stays selected until the destructor puts the old one back.
 */
#include "caption_meter.h"

#include "wide_text.h"
#include "window_dpi.h"

CaptionMeter::CaptionMeter(HFONT font, int dpi)
    : dc_(GetDC(nullptr)), oldFont_(SelectObject(dc_, font)), dpi_(dpi) {}

CaptionMeter::~CaptionMeter() {
    // The old font goes back before the DC is released, so the screen DC is returned as it was
    // taken.
    SelectObject(dc_, oldFont_);
    ReleaseDC(nullptr, dc_);
}

int CaptionMeter::TextWidth(const std::u16string& text) const {
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

int CaptionMeter::Edge() const {
    return SystemMetricForDpi(SM_CXEDGE, dpi_);
}

int CaptionMeter::ButtonWidth(const std::u16string& caption) const {
    return TextWidth(caption) + 2 * Edge();
}

int CaptionMeter::CheckBoxWidth(const std::u16string& caption) const {
    // The check box's width, two edges and the text, all at the meter's DPI.
    return SystemMetricForDpi(SM_CXMENUCHECK, dpi_) + 2 * Edge() + TextWidth(caption);
}
