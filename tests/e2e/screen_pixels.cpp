/*
 * Copies a screen rectangle into a 32-bit top-down DIB section and keeps it as one COLORREF per
 * pixel, row by row. At indexes that vector and CountInRow counts matches along one row.
 * ScreenClientRect gives the screen-coordinate RECT the constructor takes. An empty area or a
 * failed copy fails the scenario through Require.
 */
#include "screen_pixels.h"

#include "check.h"

namespace e2e {

ScreenPixels::ScreenPixels(const RECT& area)
    : width_(area.right - area.left), height_(area.bottom - area.top) {
    Require(width_ > 0 && height_ > 0, "an empty screen area cannot be read");
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    // A negative height puts row 0 at the top, so index y * width + x matches At.
    info.bmiHeader.biHeight = -height_;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const bool read = bitmap != nullptr && SelectObject(memory, bitmap) != nullptr &&
                      BitBlt(memory, 0, 0, width_, height_, screen, area.left, area.top, SRCCOPY);
    if (read) {
        // Flushes pending GDI work so that the copied pixels are in `bits` before they are read.
        GdiFlush();
        const auto* quads = static_cast<const RGBQUAD*>(bits);
        pixels_.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        for (int i = 0; i < width_ * height_; ++i) {
            // RGBQUAD stores blue, green, red; RGB repacks them so the values compare equal to
            // RGB() colours.
            pixels_.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
        }
    }
    // The handles are released before the Require, so a failed read still frees them.
    DeleteDC(memory);
    if (bitmap != nullptr) DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    Require(read, "cannot read the screen");
}

COLORREF ScreenPixels::At(int x, int y) const {
    // The caller keeps 0 <= x < width and 0 <= y < height.
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

int ScreenPixels::CountInRow(int y, COLORREF color) const {
    int count = 0;
    for (int x = 0; x < width_; ++x) count += At(x, y) == color ? 1 : 0;
    return count;
}

RECT ScreenClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    // The RECT is mapped as two POINTs; since a client rect starts at 0,0, the result is the
    // client area's position on the screen.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace e2e
