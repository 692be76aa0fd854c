/*
 * Edits RGBA8 pixmaps in place, four bytes to a pixel. ForEachPixel hands each pixel to a plain
 * function such as ConvertPixelColourMode or the one inside RestorePixmapColour, while
 * ApplyFrameBorder copies whole columns and rows and then sets the corners. Null pixmaps and other
 * formats are left as they are.
 */
#include "export/export_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void ForEachPixel(Pixmap& pixmap, PixelFunction function, int mode) {
    if (pixmap.IsNull() || pixmap.Format() != PixelFormat::RGBA8 || !function) return;
    for (int y = 0; y < pixmap.Height(); ++y) {
        uint8_t* p = pixmap.PixelPtr(0, y);
        for (int x = 0; x < pixmap.Width(); ++x, p += 4) function(p, mode);
    }
}

void ConvertPixelColourMode(uint8_t* p, int mode) {
    if (p[3] == 0) return;
    // The cap keeps grey within alpha, as premultiplied colour requires: (200, 200, 200, 100)
    // gives 100, not 200. Without the cap at work, (100, 50, 0, 200) gives 57.02, so grey 57.
    const double lum = MinDouble(0.2126 * p[0] + 0.7172 * p[1] + 0.0722 * p[2], double(p[3]));
    const auto nearest = [](double x) { return uint8_t(std::clamp(std::floor(x + 0.5), 0.0, 255.0)); };
    switch (mode) {
        case kColourGreyScale: p[0] = p[1] = p[2] = nearest(255.0 * lum / 255.0); break;
        case kColourOneColour: p[0] = p[1] = p[2] = 255; break;
        case kColourOneColourAlpha:
            p[3] = nearest(lum);
            p[0] = p[1] = p[2] = 255;
            break;
        case kColourGreyscaleAlpha:
            p[3] = nearest(lum);
            p[0] = p[1] = p[2] = p[3];
            break;
        default: break;
    }
}

Pixmap& RestorePixmapColour(Pixmap& pixmap) {
    ForEachPixel(
        pixmap,
        [](uint8_t* p, int) {
            const unsigned a = p[3];
            // Also keeps the division below from dividing by zero. With alpha 128 a channel of 64
            // becomes 127, and with alpha 100 a channel of 200 is held at 255.
            if (a == 0) return;
            // c / (a / 255) in whole numbers: exact, so a channel equal to its alpha gives 255.
            for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::min(255u, unsigned(p[i]) * 255u / a));
        },
        0);
    return pixmap;
}

namespace {

void CopyColumn(Pixmap& p, int from, int to) {
    for (int y = 0; y < p.Height(); ++y) std::memcpy(p.PixelPtr(to, y), p.PixelPtr(from, y), 4);
}

void CopyRow(Pixmap& p, int from, int to) {
    std::memcpy(p.PixelPtr(0, to), p.PixelPtr(0, from), size_t(p.Width()) * 4);
}

void CopyPixel(Pixmap& p, int fx, int fy, int tx, int ty) { std::memcpy(p.PixelPtr(tx, ty), p.PixelPtr(fx, fy), 4); }

// Each corner takes its inner diagonal neighbour.
void Corners(Pixmap& p) {
    const int w = p.Width(), h = p.Height();
    CopyPixel(p, 1, 1, 0, 0);
    CopyPixel(p, w - 2, 1, w - 1, 0);
    CopyPixel(p, 1, h - 2, 0, h - 1);
    CopyPixel(p, w - 2, h - 2, w - 1, h - 1);
}

}  // namespace

void ApplyFrameBorder(Pixmap& p, std::string_view option) {
    if (p.IsNull() || p.Format() != PixelFormat::RGBA8) return;
    const int w = p.Width(), h = p.Height();
    if (option == "Transparent Border") {
        for (int x = 0; x < w; ++x) {
            p.WritePixel(x, 0, 0);
            p.WritePixel(x, h - 1, 0);
        }
        for (int y = 0; y < h; ++y) {
            p.WritePixel(0, y, 0);
            p.WritePixel(w - 1, y, 0);
        }
        return;
    }
    const bool seamless = option == "Seamless Border";
    if (!seamless && option != "Non-Seamless Border") return;
    // Below 3 the index w - 2 or h - 2 would fall on an edge or outside the frame.
    if (w < 3 || h < 3) return;
    if (seamless) {
        // At w = 8 the picture shrinks into columns 1 to 6; column 7 then repeats column 1, and
        // column 0 repeats column 6.
        p.Paste(p.Copy().Resize(w - 2, h - 2), 1, 1);
        CopyColumn(p, 1, w - 1);
        CopyColumn(p, w - 2, 0);
        CopyRow(p, 1, h - 1);
        CopyRow(p, h - 2, 0);
    } else {
        CopyColumn(p, 1, 0);
        CopyColumn(p, w - 2, w - 1);
        CopyRow(p, 1, 0);
        CopyRow(p, h - 2, h - 1);
    }
    // Runs last because the row copies also write the corner pixels.
    Corners(p);
}

// When either number is NaN the comparison is false and b is returned.
double MinDouble(double a, double b) { return b > a ? a : b; }
