#include "layout/dpi_scale.h"

#include <gtest/gtest.h>

namespace rinkabo {
namespace {

struct Rescale {
    int pixels;
    int fromDpi;
    int toDpi;
    int expected;
};

TEST(RescaleDpi, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
    const Rescale cases[] = {
        // The design at the four common scales.
        {25, 96, 96, 25},
        {25, 96, 120, 31},  // 31.25
        {25, 96, 144, 38},  // 37.5 rounds up
        {25, 96, 192, 50},
        {33, 96, 120, 41},  // 41.25
        {33, 96, 144, 50},  // 49.5 rounds up
        {17, 96, 120, 21},  // 21.25
        {17, 96, 192, 34},
        // Font heights are negative (character height): halves go away from zero too.
        {-12, 96, 120, -15},
        {-11, 96, 144, -17},  // -16.5
        {-15, 96, 144, -23},  // -22.5
        // From a scale other than the design: the system's font at 144 DPI on a 96-DPI screen.
        {-18, 144, 96, -12},
        {-15, 120, 192, -24},
        {31, 120, 96, 25},   // 24.8
        {50, 192, 120, 31},  // 31.25
        {0, 144, 96, 0},
        // A DPI the system could not tell counts as the design DPI.
        {40, 0, 144, 60},
        {40, 144, -1, 27},  // 26.67
    };
    for (const Rescale& c : cases) {
        EXPECT_EQ(RescaleDpi(c.pixels, c.fromDpi, c.toDpi), c.expected)
            << c.pixels << " from " << c.fromDpi << " to " << c.toDpi;
    }
}

// A window moved to a larger scale and back gets its design sizes again, not sizes that drift.
TEST(RescaleDpi, ScaledUpAndBackGivesTheDesignSizes) {
    for (int dpi : {120, 144, 168, 192, 288}) {
        for (int pixels = -40; pixels <= 400; ++pixels) {
            const int back = RescaleDpi(ScaleToDpi(pixels, dpi), dpi, kDesignDpi);
            EXPECT_EQ(back, pixels) << "at " << dpi;
        }
    }
}

}  // namespace
}  // namespace rinkabo
