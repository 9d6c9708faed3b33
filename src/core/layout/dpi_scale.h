#pragma once

namespace rinkabo {

// Window layouts are designed in pixels at 96 DPI and scaled like the system font.
inline constexpr int kDesignDpi = 96;

// Pixels of the 96-DPI design at `dpi`, rounded to the nearest pixel (halves away from 0).
int ScaleToDpi(int pixels, int dpi);

}  // namespace rinkabo
