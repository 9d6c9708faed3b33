#pragma once

#include <windows.h>

#include <string>

// Measures captions as the controls will show them: a screen DC with the controls' font
// selected, and the system's metrics at the controls' DPI.
class CaptionMeter {
  public:
    CaptionMeter(HFONT font, int dpi);
    ~CaptionMeter();
    CaptionMeter(const CaptionMeter&) = delete;
    CaptionMeter& operator=(const CaptionMeter&) = delete;

    int TextWidth(const std::u16string& text) const;
    // A push button's caption between the edges the button draws on either side of it.
    int ButtonWidth(const std::u16string& caption) const;
    // A check box's caption after its box and the gap before the text.
    int CheckBoxWidth(const std::u16string& caption) const;
    // The thickness of a control's edge.
    int Edge() const;

  private:
    HDC dc_;
    HGDIOBJ oldFont_;
    int dpi_;
};
