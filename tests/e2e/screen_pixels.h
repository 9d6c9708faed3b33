// Pixels as they stand on the screen, to check what a window really painted.
#pragma once

#include <windows.h>

#include <vector>

namespace e2e {

// The colours of the screen rectangle `area`, row by row from its top left.
class ScreenPixels {
  public:
    explicit ScreenPixels(const RECT& area);

    int width() const { return width_; }
    int height() const { return height_; }
    // Relative to the top left of the area.
    COLORREF At(int x, int y) const;
    // How many pixels of the row `y` have the colour `color`.
    int CountInRow(int y, COLORREF color) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;
};

// The client area of `window` in screen coordinates.
RECT ScreenClientRect(HWND window);

}  // namespace e2e
