// A picture of the whole screen, taken when a check fails so that the windows are still there.
#pragma once

#include <string>

namespace e2e {

// Saves the screen as a 24-bit BMP file; false when it could not.
bool SaveScreenshot(const std::wstring& bmp_path);

}  // namespace e2e
