/*
 * Builds shape sheets whose pixels are prepared for the renderer by the import option.
 * LoadEditorShape hands CreateEditorShape to the engine's loader as the builder, and that in turn
 * hands EditorShapePixels to the engine's sheet builder as the pixel filter.
 */
#include "document/editor_shapes.h"

#include <algorithm>

#include "engine/vemath.h"

namespace {

// The weights are single-precision constants widened to double, so that a
// value like 0.59 * 50 rounds as the stored float makes it (29, not 30).
constexpr double kRed = double(0.3f), kGreen = double(0.59f), kBlue = double(0.11f);

// Both callers pass 0 to 255, so the mask drops nothing.
uint8_t Rounded(double v) { return uint8_t(RoundHalfAway(v) & 0xFF); }

Pixmap EditorShapePixels(const Pixmap& original, const std::string& importoption) {
    if (importoption == "FULLCOLOUR") return PremultiplyShapeAlpha(original);
    if (importoption == "PASSTHROUGH") return original;
    return LuminanceToPremultipliedAlpha(original);
}

}  // namespace

TAnimImagePtr LoadEditorShape(const ShapeSource& source, float framewidth, float frameheight, int count,
                              int measure, const std::string& importoption) {
    return LoadShapeWith(source, framewidth, frameheight, count, measure, importoption, CreateEditorShape);
}

TAnimImagePtr CreateEditorShape(const ShapeSource& source, float framewidth, float frameheight, int firstframe,
                                int count, const std::string& importoption) {
    return BuildFilteredShapeSheet(source, framewidth, frameheight, firstframe, count, importoption,
                                   EditorShapePixels);
}

Pixmap LuminanceToPremultipliedAlpha(const Pixmap& pixmap) {
    return MapRGBAPixels(pixmap, [](uint8_t* p) {
        // Alpha caps the luminance: white with alpha 100 has luminance 255 and becomes 100 in all
        // four channels, while opaque (0, 50, 0) becomes 29.
        const double v = std::min(kRed * p[0] + kGreen * p[1] + kBlue * p[2], double(p[3]));
        p[0] = p[1] = p[2] = p[3] = Rounded(v);
    });
}

Pixmap PremultiplyShapeAlpha(const Pixmap& pixmap) {
    return MapRGBAPixels(pixmap, [](uint8_t* p) {
        const double a = p[3] / 255.0;
        // For example (200, 100, 0) with alpha 128 becomes (100, 50, 0).
        for (int c = 0; c < 3; ++c) p[c] = Rounded(p[c] * a);
    });
}
