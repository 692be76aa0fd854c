#pragma once
// Colours as the colour band keeps them: RGB and HSV with channels 0 to 1
// (hue in degrees, 0 to 360), the conversions between them and 32-bit
// packing. The band works in HSV only to shift hues.
#include <cstdint>

class TColor {
public:
    virtual ~TColor() = default;
    // 0xAARRGGBB, each channel x 255 truncated and limited to 0..255.
    virtual uint32_t toARGB() const = 0;
};

class TColorHSV;

class TColorRGB : public TColor {
public:
    float r = 0, g = 0, b = 0, a = 1;

    TColorRGB() = default;
    TColorRGB(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

    // Channels are limited to 0..1 first; a grey or black has hue 0.
    TColorHSV toHSV() const;
    uint32_t toARGB() const override;
    // With alpha 0 the packed alpha is ignored and alpha is 1.
    static TColorRGB fromARGB(uint32_t argb, int alpha);
    // Red in the low byte, blue in the third; alpha 1.
    static TColorRGB fromBGR(uint32_t bgr);
};

class TColorHSV : public TColor {
public:
    float h = 0, s = 0, v = 0, a = 1;

    TColorHSV() = default;
    TColorHSV(float hue, float saturation, float value, float alpha = 1) : h(hue), s(saturation), v(value), a(alpha) {}

    // A hue of 360 or more, or below 0, counts as 0.
    TColorRGB toRGB() const;
    uint32_t toARGB() const override;
    static TColorHSV fromARGB(uint32_t argb);
};

// A channel 0..1 as a byte: x 255 truncated, limited to 0..255 (NaN gives 0).
unsigned char ColourByte(float channel);
