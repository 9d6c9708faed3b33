#pragma once

namespace rinkabo {

// Window layouts are designed in pixels at 96 DPI and scaled like the system font.
inline constexpr int kDesignDpi = 96;

// Pixels of the 96-DPI design at `dpi`, rounded to the nearest pixel (halves away from 0).
int ScaleToDpi(int pixels, int dpi);

// A size measured at `fromDpi` (a font height, a system metric) as it is at `toDpi`, rounded
// like ScaleToDpi. A DPI of 0 or less is taken as the design DPI.
int RescaleDpi(int pixels, int fromDpi, int toDpi);

}  // namespace rinkabo
