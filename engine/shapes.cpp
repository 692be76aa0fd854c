/*
 * Turns an image source into a sheet cut into animation frames, and draws single frames from it. A
 * load settles the frame size, decodes the pixels, filters them on some routes, makes the renderer
 * image, cuts the frames and only then sets the pixel size and measures the radius. A step that
 * fails ends the load with a null shape, so callers get a complete shape or none. Cutting fills
 * parallel per-frame arrays, which measuring and drawing later index by frame number.
 */
#include "engine/shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/vemath.h"

// The bytes move into a shared, read-only buffer, so copying the source copies a pointer and not
// the file data.
ShapeSource ShapeSource::Stream(std::vector<uint8_t> bytes, bool png_only) {
    ShapeSource s;
    s.kind_ = Kind::Stream;
    s.bytes_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    s.png_only_ = png_only;
    return s;
}

// Nothing is cached: each call on a path or stream decodes again. An empty path or a missing
// buffer gives a default Pixmap, and callers test the result with IsNull.
Pixmap ShapeSource::Decode() const {
    switch (kind_) {
        case Kind::Path: return path_.empty() ? Pixmap() : Pixmap::Load(path_);
        case Kind::Pixmap: return pixmap_;
        case Kind::Stream:
            if (!bytes_) return {};
            return png_only_ ? Pixmap::LoadPNGMemory(bytes_->data(), bytes_->size())
                             : Pixmap::LoadMemory(bytes_->data(), bytes_->size());
    }
    return {};
}

namespace {

// Frame sizes and counts come from files. A frame under one pixel has no size
// once truncated, and would let a tiny sheet pass the area test for any count.
bool SaneFrames(float framewidth, float frameheight, int count) {
    // NaN already fails the >= 1 comparisons; isfinite is there for infinity, which could not be
    // converted to an int size later.
    return count >= 1 && framewidth >= 1 && frameheight >= 1 && std::isfinite(framewidth) &&
           std::isfinite(frameheight);
}

// Cuts the sheet into frames row by row. The area test is done before the
// per-frame arrays are made, in double so that no product overflows.
bool CutFrames(TAnimImage& shape, float fw, float fh, int firstframe, int count) {
    const int W = shape.Image->Width(), H = shape.Image->Height();
    // This compares areas, not grid cells. A 100x100 sheet with 11 frames of 30x30 passes (9900
    // against 10000), yet only 3 columns fit, so frame 9 starts at y = 90 and runs past the
    // bottom. Measuring and drawing clip such frames.
    if (double(fw) * double(fh) * double(count) > double(W) * double(H)) return false;
    const int columns = int(float(W) / fw);
    // A frame wider than the sheet can pass the area test, such as 200x10 on 100x100; zero columns
    // would then divide by zero below.
    if (columns == 0) return false;
    const size_t n = size_t(count);
    shape.u0.assign(n, 0.0f);
    shape.v0.assign(n, 0.0f);
    shape.u1.assign(n, 0.0f);
    shape.v1.assign(n, 0.0f);
    shape.sx.assign(n, 0.0f);
    shape.sy.assign(n, 0.0f);
    shape.frames = count;
    // Frames before firstframe keep their zeroed entries, and a negative firstframe counts as 0.
    for (int c = std::max(firstframe, 0); c < count; ++c) {
        // With 64x64 frames on a 256x128 sheet there are 4 columns, so frame 5 lies in column 1,
        // row 1: x = 64, y = 64, u from 0.25 to 0.5, v from 0.5 to 1.
        const float x = fw * float(c % columns), y = fh * float(c / columns);
        const size_t i = size_t(c);
        shape.u0[i] = x / float(W);
        shape.v0[i] = y / float(H);
        shape.u1[i] = (x + fw) / float(W);
        shape.v1[i] = (y + fh) / float(H);
        shape.sx[i] = x;
        shape.sy[i] = y;
    }
    return true;
}

// Frame width 0 means one frame of the whole image. The image is decoded once
// here and handed on as a pixmap, so a stream is never read twice.
bool ResolveFrameSize(const ShapeSource& source, float& framewidth, float& frameheight, int count,
                      ShapeSource& resolved) {
    if (count < 1) return false;
    // The passed height is ignored here. A count above 1 gets through, but CutFrames then refuses
    // it, since two whole images exceed the sheet's area.
    if (framewidth == 0) {
        Pixmap pix = source.Decode();
        if (pix.IsNull()) return false;
        framewidth = float(pix.Width());
        frameheight = float(pix.Height());
        resolved = ShapeSource(pix);
        return true;
    }
    if (!SaneFrames(framewidth, frameheight, count)) return false;
    resolved = source;
    return true;
}

// Takes the caller's source, not the resolved one, which may have become a pixmap and lost its
// path. Width and height must be set before FindImageMax, which reads them. They are truncated,
// while the cut positions still step by the fractional size.
void FinishLoaded(TAnimImage& shape, const ShapeSource& source, float framewidth, float frameheight,
                  int measure) {
    shape.width = int(framewidth);
    shape.height = int(frameheight);
    if (source.kind() == ShapeSource::Kind::Path && !source.path().empty()) shape.url = source.path();
    if (measure) shape.FindImageMax();
}

}  // namespace

TAnimImagePtr TAnimImage::Load(const ShapeSource& source, float framewidth, float frameheight, int firstframe,
                               int count, int flags) {
    if (!SaneFrames(framewidth, frameheight, count)) return nullptr;
    RendererImagePtr image = RendererImage::FromPixmap(source.Decode(), flags);
    if (!image) return nullptr;
    auto shape = std::make_shared<TAnimImage>();
    shape->Image = image;
    if (!CutFrames(*shape, framewidth, frameheight, firstframe, count)) return nullptr;
    return shape;
}

// Finds the distance from the frame's centre to the farthest visible pixel over all frames. In a
// 64x64 frame the centre is (32, 32), so a visible pixel at (0, 32) gives 32. Max_Radius only
// grows: measuring again never lowers it.
float TAnimImage::FindImageMax() {
    if (!Image || Image->Frames() < 1) return Max_Radius;
    const Pixmap& sheet = Image->FramePixmap(0);
    const int cx = width / 2, cy = height / 2;
    const size_t n = std::min({size_t(std::max(frames, 0)), sx.size(), sy.size()});
    for (size_t i = 0; i < n; ++i) {
        // Frames that run past the sheet are measured on the part inside it.
        Pixmap frame = sheet.Window(int(sx[i]), int(sy[i]), width, height);
        if (frame.IsNull()) continue;
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                // The top byte is the alpha; even a faint pixel counts as visible.
                if ((frame.ReadPixel(x, y) >> 24) == 0) continue;
                const float d = GetDistance(float(cx), float(cy), float(x), float(y));
                if (d > Max_Radius) Max_Radius = d;
            }
        }
    }
    return Max_Radius;
}

float TAnimImage::Pow2Size(int n) { return float(NextPowerOfTwo(n)); }

// Only the image is dropped. The frame data stays, and Draw and FindImageMax return early without
// an image.
void TAnimImage::Free(TAnimImage& shape) { shape.Image = nullptr; }

void TAnimImage::Draw(float x, float y, float w, float h, int frame) {
    if (!Image || frame < 0 || size_t(frame) >= sx.size() || size_t(frame) >= sy.size()) return;
    const float fx = sx[size_t(frame)], fy = sy[size_t(frame)];
    // A frame that runs past the sheet is drawn only as far as the sheet goes.
    const float cw = std::min(w, float(Image->Width()) - fx), ch = std::min(h, float(Image->Height()) - fy);
    // Written as a negation so that a NaN size is rejected too.
    if (!(cw > 0) || !(ch > 0)) return;
    // Source and target get the same clipped size, so a cut-off frame is not stretched.
    CurrentRenderer().DrawSubImageRect(*Image, x, y, cw, ch, fx, fy, cw, ch, Image->HandleX(), Image->HandleY(), 0);
}

// Tested before stepping, so that no frame number overflows.
void TAnimImage::nextframe() {
    // With no frames the limit is -1, so the index still settles on 0.
    if (displayframe >= frames - 1) displayframe = 0;
    else ++displayframe;
}

void TAnimImage::previousframe() {
    if (displayframe <= 0) displayframe = std::max(frames - 1, 0);
    else --displayframe;
}

// ResolveFrameSize writes the image's size back into the local frame width and height, so the
// later steps never see a width of 0.
TAnimImagePtr LoadShapeImage(const ShapeSource& source, float framewidth, float frameheight, int count,
                             int measure) {
    ShapeSource resolved = source;
    if (!ResolveFrameSize(source, framewidth, frameheight, count, resolved)) return nullptr;
    TAnimImagePtr shape = TAnimImage::Load(resolved, framewidth, frameheight, 0, count, kDefaultImageFlags);
    if (!shape) return nullptr;
    FinishLoaded(*shape, source, framewidth, frameheight, measure);
    return shape;
}

TAnimImagePtr LoadShapeFromStream(const ShapeSource& source, float framewidth, float frameheight, int count,
                                  int measure, const std::string& importoption) {
    return LoadShapeWith(source, framewidth, frameheight, count, measure, importoption, BuildShapeSheet);
}

// The builder supplies the image and the cut frames; size, url and radius are filled in
// afterwards, whichever builder is passed.
TAnimImagePtr LoadShapeWith(const ShapeSource& source, float framewidth, float frameheight, int count,
                            int measure, const std::string& importoption, ShapeSheetBuilder build) {
    ShapeSource resolved = source;
    if (!ResolveFrameSize(source, framewidth, frameheight, count, resolved)) return nullptr;
    TAnimImagePtr shape = build(resolved, framewidth, frameheight, 0, count, importoption);
    if (!shape) return nullptr;
    FinishLoaded(*shape, source, framewidth, frameheight, measure);
    return shape;
}

namespace {
// The engine's own rule: only "GREYSCALE" changes the pixels.
Pixmap EngineShapePixels(const Pixmap& original, const std::string& importoption) {
    return importoption == "GREYSCALE" ? MakeGreyscaleMask(original) : original;
}
}  // namespace

TAnimImagePtr BuildShapeSheet(const ShapeSource& source, float framewidth, float frameheight, int firstframe,
                              int count, const std::string& importoption) {
    return BuildFilteredShapeSheet(source, framewidth, frameheight, firstframe, count, importoption,
                                   EngineShapePixels);
}

// The shape keeps the unfiltered pixels in original, while the frames are cut from the filtered
// image, so a filter that changes the dimensions also changes the cut.
TAnimImagePtr BuildFilteredShapeSheet(const ShapeSource& source, float framewidth, float frameheight,
                                      int firstframe, int count, const std::string& importoption,
                                      ShapePixelFilter filter) {
    if (!SaneFrames(framewidth, frameheight, count)) return nullptr;
    Pixmap original = source.Decode();
    if (original.IsNull()) return nullptr;
    RendererImagePtr image = RendererImage::FromPixmap(filter(original, importoption), kDefaultImageFlags);
    if (!image) return nullptr;
    auto shape = std::make_shared<TAnimImage>();
    shape->original = original;
    shape->importoption = importoption;
    shape->Image = image;
    if (!CutFrames(*shape, framewidth, frameheight, firstframe, count)) return nullptr;
    return shape;
}

void DrawShapeFrame(TAnimImage& shape, float x, float y, int frame) {
    shape.Draw(x, y, float(shape.width), float(shape.height), frame);
}

// Brightness becomes alpha, capped by the pixel's own alpha, and the colour turns white. (200,
// 100, 50) has brightness 124.5, giving alpha 124 when opaque but 80 if the alpha was 80. Alpha is
// computed first because the colours are overwritten next.
Pixmap MakeGreyscaleMask(const Pixmap& pixmap) {
    return MapRGBAPixels(pixmap, [](uint8_t* p) {
        const double lum = 0.30 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        p[3] = uint8_t(int(std::min(lum, double(p[3]))));
        p[0] = p[1] = p[2] = 255;
    });
}

// The product is formed as int, so it cannot wrap at 8 bits, and the division truncates: 200 at
// alpha 128 becomes 100.
Pixmap PremultiplyAlpha(const Pixmap& pixmap) {
    return MapRGBAPixels(pixmap, [](uint8_t* p) {
        const int a = p[3];
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] * a / 255);
    });
}

void InitShapeImageModule() {
    // The renderer, the math and the shape type need no run-time set-up here.
}
