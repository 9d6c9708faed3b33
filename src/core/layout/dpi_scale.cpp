/*
 * Scales pixel sizes between DPIs in 64-bit arithmetic, rounding halves away from zero.
 */
#include "layout/dpi_scale.h"

namespace rinkabo {
namespace {

int DpiOrDesign(int dpi) {
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int RescaleDpi(int pixels, int fromDpi, int toDpi) {
    const long long from = DpiOrDesign(fromDpi);
    const long long scaled = static_cast<long long>(pixels) * DpiOrDesign(toDpi);
    const long long half = from / 2;
    // For example, 5 px from 96 to 144 DPI gives (720 + 48) / 96 = 8, and -5 px gives -8.
    return static_cast<int>(scaled >= 0 ? (scaled + half) / from : -((-scaled + half) / from));
}

int ScaleToDpi(int pixels, int dpi) {
    return RescaleDpi(pixels, kDesignDpi, dpi);
}

}  // namespace rinkabo
