/*
 * Converts colours between RGB, HSV and packed 32-bit form. Packing goes through ColourByte, and
 * HSV packs and unpacks by way of RGB, so limits and rounding are decided in one place.
 */
#include "editing/colour.h"

#include <algorithm>
#include <cmath>

namespace {
// NaN is the one value unequal to itself; clamp would let it through.
float Unit(float c) { return c == c ? std::clamp(c, 0.0f, 1.0f) : 0.0f; }

uint32_t Pack(float a, float r, float g, float b) {
    return uint32_t(ColourByte(a)) << 24 | uint32_t(ColourByte(r)) << 16 | uint32_t(ColourByte(g)) << 8 |
           uint32_t(ColourByte(b));
}

float Channel(uint32_t packed, int shift) { return float((packed >> shift) & 0xFFu) / 255.0f; }
}  // namespace

unsigned char ColourByte(float channel) {
    const float x = channel * 255.0f;
    // Written as a negation so that NaN also ends here, before the cast, which is undefined for
    // values a byte cannot hold.
    if (!(x > 0)) return 0;
    if (x >= 255) return 255;
    return static_cast<unsigned char>(x);
}

TColorHSV TColorRGB::toHSV() const {
    const float red = Unit(r), green = Unit(g), blue = Unit(b);
    const float max = std::max({red, green, blue});
    const float min = std::min({red, green, blue});
    const float d = max - min;
    TColorHSV hsv(0, 0, max, a);
    if (max == 0) return hsv;
    hsv.s = d / max;
    if (d == 0) return hsv;
    float h;
    // The largest channel picks the sector. For (1, 0, 0.5) h is -0.5, so -30 degrees, wrapped to
    // 330.
    if (red == max) h = (green - blue) / d;
    else if (green == max) h = (blue - red) / d + 2;
    else h = (red - green) / d + 4;
    h *= 60;
    if (h < 0) h += 360;
    if (h < 0 || h > 360) h = 0;
    hsv.h = h;
    return hsv;
}

TColorRGB TColorHSV::toRGB() const {
    const float hue = (h >= 360 || h < 0 || h != h) ? 0.0f : h;
    if (s == 0) return TColorRGB(v, v, v, a);
    const float hh = hue / 60;
    // Hue 330 with s and v of 1 gives i = 5 and f = 0.5, hence (1, 0, 0.5) again.
    const int i = int(std::floor(hh));
    const float f = hh - float(i);
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return TColorRGB(v, t, p, a);
        case 1: return TColorRGB(q, v, p, a);
        case 2: return TColorRGB(p, v, t, a);
        case 3: return TColorRGB(p, q, v, a);
        case 4: return TColorRGB(t, p, v, a);
        default: return TColorRGB(v, p, q, a);
    }
}

uint32_t TColorRGB::toARGB() const { return Pack(a, r, g, b); }

TColorRGB TColorRGB::fromARGB(uint32_t argb, int alpha) {
    return TColorRGB(Channel(argb, 16), Channel(argb, 8), Channel(argb, 0), alpha ? Channel(argb, 24) : 1.0f);
}

TColorRGB TColorRGB::fromBGR(uint32_t bgr) { return TColorRGB(Channel(bgr, 0), Channel(bgr, 8), Channel(bgr, 16)); }

uint32_t TColorHSV::toARGB() const { return toRGB().toARGB(); }

TColorHSV TColorHSV::fromARGB(uint32_t argb) { return TColorRGB::fromARGB(argb, 1).toHSV(); }
