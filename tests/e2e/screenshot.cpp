/*
 * Captures the whole primary screen into a compatible bitmap and reads it back with GetDIBits as a
 * 24-bit bottom-up DIB. It then writes a BMP file: the file header, the info header, and the pixel
 * rows. Every failure, from the screen metrics through each write, returns false instead of
 * failing a check.
 */
#include "screenshot.h"

#include <windows.h>

#include <vector>

namespace e2e {

bool SaveScreenshot(const std::wstring& bmp_path) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) return false;

    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;  // bottom-up rows, as BMP files store them
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Each BMP row is padded to a multiple of 4 bytes; for example, width 1366 gives 4098 bytes,
    // rounded up to 4100.
    const DWORD row_bytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    header.biSizeImage = row_bytes * static_cast<DWORD>(height);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // The bitmap is deselected first because GetDIBits requires that it not be selected into a DC.
    SelectObject(memory, previous);
    std::vector<BYTE> pixels(header.biSizeImage);
    // The same header serves as the requested format, and the returned row count must equal the
    // height.
    const int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (rows != height) return false;

    BITMAPFILEHEADER file_header{};
    file_header.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly, because a 24-bit image has no colour table.
    file_header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file_header.bfSize = file_header.bfOffBits + header.biSizeImage;

    // CREATE_ALWAYS replaces any earlier picture at the same path.
    HANDLE file = CreateFileW(bmp_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Once one write fails, the later ones are skipped and false is returned.
    bool ok = WriteFile(file, &file_header, sizeof(file_header), &written, nullptr) != FALSE;
    ok = ok && WriteFile(file, &header, sizeof(header), &written, nullptr) != FALSE;
    ok = ok && WriteFile(file, pixels.data(), header.biSizeImage, &written, nullptr) != FALSE;
    CloseHandle(file);
    return ok;
}

}  // namespace e2e
