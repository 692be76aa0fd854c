#pragma once
// The export's pixel functions over RGBA frames: colour modes, undoing the
// premultiplied colour, borders. The OpenGL ones (clear with alpha, grabs,
// the extension test) are in export/export_gl.h.
#include <cstdint>
#include <string_view>

#include "platform/pixmap.h"

// Colour modes of ConvertPixelColourMode, by the index of their option text.
inline constexpr int kColourGreyScale = 1, kColourOneColour = 2, kColourOneColourAlpha = 3,
                     kColourGreyscaleAlpha = 4;

using PixelFunction = void (*)(uint8_t* pixel, int mode);

// Calls function(pixel, mode) for every pixel of an RGBA pixmap, row by row.
void ForEachPixel(Pixmap& pixmap, PixelFunction function, int mode);

// One RGBA pixel (bytes R, G, B, A) in a colour mode; a pixel with alpha 0
// stays as it is. L = min(0.2126 R + 0.7172 G + 0.0722 B, A), halves rounded up:
// 1 grey L with its alpha, 2 white with its alpha, 3 white with alpha L,
// 4 grey L with alpha L.
void ConvertPixelColourMode(uint8_t* pixel, int mode);

// Straight alpha from premultiplied colour: every channel of a pixel with
// alpha a > 0 becomes min(255, c x 255 / a), truncated. Returns the pixmap.
Pixmap& RestorePixmapColour(Pixmap& pixmap);

// The border option's text: "Transparent Border" clears the outermost pixels,
// "Non-Seamless Border" repeats the pixels next to the edge onto it, and
// "Seamless Border" shrinks the frame by one pixel on each side and puts the
// opposite inner edge on each edge, so that tiled frames continue each other.
// Any other text does nothing. A frame narrower or shorter than 3 pixels has
// no inner pixels: it is only cleared for the transparent border.
void ApplyFrameBorder(Pixmap& pixmap, std::string_view option);

// The smaller of two numbers (b when b is not greater than a).
double MinDouble(double a, double b);
