// Colours: RGB to HSV and back, hue shifts and 32-bit packing.
#include "editing/colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Runs tables of plain float colours through the RGB and HSV conversions, then checks packing
// against exact 32-bit numbers. Channels, saturation and value run from 0 to 1 and hue is in
// degrees. Float results are compared within a small tolerance. The round trip shows only that the
// two conversions undo each other, so the tables are what pin the actual values.
struct Rgb {
    float r, g, b;
};
struct Hsv {
    float h, s, v;
};

// Alpha is not compared here; callers check it themselves. The tolerance is far below one byte
// step, 1/255 or about 0.004.
void ExpectRgb(const TColorRGB& c, Rgb want, const char* name) {
    EXPECT_NEAR(c.r, want.r, 1e-5f) << name;
    EXPECT_NEAR(c.g, want.g, 1e-5f) << name;
    EXPECT_NEAR(c.b, want.b, 1e-5f) << name;
}

TEST(ColourTest, RgbToHsv) {
    struct Case {
        const char* name;
        Rgb rgb;
        Hsv hsv;
    };
    // The wrapping row: red is the maximum and the spread is 1, so the hue is 60 * (0 - 0.5) =
    // -30, and adding 360 gives 330. In the last row, unlimited channels would give a value of 2.
    const Case cases[] = {
        {"red", {1, 0, 0}, {0, 1, 1}},
        {"cyan", {0, 1, 1}, {180, 1, 1}},
        {"magenta: blue is the maximum", {1, 0, 1}, {300, 1, 1}},
        {"a negative hue wraps", {1, 0, 0.5f}, {330, 1, 1}},
        {"dark orange", {0.5f, 0.25f, 0}, {30, 1, 0.5f}},
        {"grey has no hue", {0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {"black", {0, 0, 0}, {0, 0, 0}},
        {"channels limited to 0..1 first", {2, -1, 0}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        // An alpha other than 1 shows that it is carried over, not reset to opaque.
        const TColorHSV hsv = TColorRGB(c.rgb.r, c.rgb.g, c.rgb.b, 0.25f).toHSV();
        EXPECT_NEAR(hsv.h, c.hsv.h, 1e-4f) << c.name;
        EXPECT_NEAR(hsv.s, c.hsv.s, 1e-6f) << c.name;
        EXPECT_NEAR(hsv.v, c.hsv.v, 1e-6f) << c.name;
        EXPECT_EQ(hsv.a, 0.25f) << c.name;
    }
}

TEST(ColourTest, HsvToRgb) {
    struct Case {
        const char* name;
        Hsv hsv;
        Rgb rgb;
    };
    // A sector spans 60 degrees. Hue 30 lies halfway through sector 0, so with saturation 0.5
    // green is 1 - 0.5 * 0.5 = 0.75 and blue is 1 - 0.5 = 0.5. The cyan row covers sector 3.
    const Case cases[] = {
        {"red shifted by 180 is cyan", {180, 1, 1}, {0, 1, 1}},
        {"hue 360 counts as 0", {360, 1, 1}, {1, 0, 0}},
        {"a negative hue counts as 0", {-10, 1, 1}, {1, 0, 0}},
        {"sector 0 between two sextants", {30, 0.5f, 1}, {1, 0.75f, 0.5f}},
        {"sector 1", {90, 1, 1}, {0.5f, 1, 0}},
        {"sector 2", {150, 1, 1}, {0, 1, 0.5f}},
        {"sector 4", {270, 1, 1}, {0.5f, 0, 1}},
        {"sector 5", {330, 1, 0.5f}, {0.5f, 0, 0.25f}},
        {"no saturation is grey whatever the hue", {200, 0, 0.4f}, {0.4f, 0.4f, 0.4f}},
        {"black", {120, 1, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const TColorRGB rgb = TColorHSV(c.hsv.h, c.hsv.s, c.hsv.v, 0.5f).toRGB();
        ExpectRgb(rgb, c.rgb, c.name);
        EXPECT_EQ(rgb.a, 0.5f) << c.name;
    }
}

TEST(ColourTest, EveryColourSurvivesTheRoundTrip) {
    // Steps of 51 divide 255 exactly, so both ends are reached and the greys, which have no hue,
    // are included.
    for (int r = 0; r <= 255; r += 51) {
        for (int g = 0; g <= 255; g += 51) {
            for (int b = 0; b <= 255; b += 51) {
                const TColorRGB c(float(r) / 255, float(g) / 255, float(b) / 255);
                ExpectRgb(c.toHSV().toRGB(), {c.r, c.g, c.b}, "round trip");
            }
        }
    }
}

TEST(ColourTest, Packing) {
    // Channels x 255 truncated and limited to a byte.
    EXPECT_EQ(TColorRGB(1, 0.5f, 0.25f, 1).toARGB(), 0xFFFF7F3Fu);
    // Alpha 0.5 gives 127.5, cut to 0x7F.
    EXPECT_EQ(TColorRGB(1.5f, -0.2f, 0, 0.5f).toARGB(), 0x7FFF0000u);
    // C++ leaves converting NaN to an integer undefined, so the expected 0 needs explicit
    // handling.
    EXPECT_EQ(TColorRGB(std::numeric_limits<float>::quiet_NaN(), 0, 1, 0).toARGB(), 0x000000FFu);
    EXPECT_EQ(TColorHSV(120, 1, 1, 1).toARGB(), 0xFF00FF00u);

    const TColorRGB withalpha = TColorRGB::fromARGB(0x80FF3300u, 1);
    ExpectRgb(withalpha, {1, 0.2f, 0}, "fromARGB");
    EXPECT_NEAR(withalpha.a, 128.0f / 255, 1e-6f);
    EXPECT_EQ(TColorRGB::fromARGB(0x80FF3300u, 0).a, 1.0f) << "without the flag alpha stays 1";

    // Red in the low byte: the same number is blue as ARGB.
    const TColorRGB bgr = TColorRGB::fromBGR(0x000000FFu);
    ExpectRgb(bgr, {1, 0, 0}, "fromBGR");
    EXPECT_EQ(bgr.a, 1.0f);
    ExpectRgb(TColorRGB::fromARGB(0x000000FFu, 0), {0, 0, 1}, "the same number as ARGB");
    ExpectRgb(TColorRGB::fromBGR(0x00336699u), {0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f}, "fromBGR order");

    EXPECT_NEAR(TColorHSV::fromARGB(0x4000FFFFu).a, 64.0f / 255, 1e-6f) << "fromARGB keeps the packed alpha";
    const TColorHSV hsv = TColorHSV::fromARGB(0xFF00FFFFu);
    EXPECT_NEAR(hsv.h, 180, 1e-4f);
    // Truncation makes this strict: a channel slightly below 1 would pack as 0xFE.
    EXPECT_EQ(hsv.toARGB(), 0xFF00FFFFu);
}

}  // namespace
