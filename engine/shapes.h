#pragma once
// Particle shapes: one image, or an animation sheet cut row by row into equal
// frames, drawn a frame at a time through the 2-D renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/pixmap.h"
#include "platform/renderer.h"

// Where a shape's pixels come from: a path (also "incbin::resources\NAME"), an
// encoded image in memory (a stream; every read starts at its first byte,
// wherever the stream stood), or a pixmap.
class ShapeSource {
public:
    enum class Kind { Path, Stream, Pixmap };

    ShapeSource(const std::string& path) : kind_(Kind::Path), path_(path) {}
    ShapeSource(const char* path) : kind_(Kind::Path), path_(path ? path : "") {}
    ShapeSource(const Pixmap& pixmap) : kind_(Kind::Pixmap), pixmap_(pixmap) {}
    ShapeSource(const ByteStream& stream) : ShapeSource(Stream(stream.Bytes())) {}
    // Bytes of an encoded image; png_only refuses every other format (shapes
    // stored in libraries are PNG by definition).
    static ShapeSource Stream(std::vector<uint8_t> bytes, bool png_only = false);

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    const Pixmap& pixmap() const { return pixmap_; }
    // The whole image, decoded from the start; a null pixmap when unreadable.
    Pixmap Decode() const;

private:
    ShapeSource() = default;
    Kind kind_ = Kind::Path;
    std::string path_;
    Pixmap pixmap_;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    bool png_only_ = false;
};

class TAnimImage {
public:
    RendererImagePtr Image;  // the whole sheet; null until loaded
    Pixmap original;         // the pixmap the sheet was made from, for saving; null when loaded straight
    std::string importoption;
    int width = 0, height = 0;  // frame size
    std::vector<float> u0, v0, u1, v1;  // frame rectangles as fractions of the sheet
    std::vector<float> sx, sy;          // frame top-left corners in sheet pixels
    std::string url;
    std::string name;
    int frames = 0;
    int displayframe = 0;
    int smallindex = 0, largeindex = 0;
    int selected = 0;
    int freshsave = 0;
    // The name under which the editor's working file holds exactly these
    // pixels; empty when it holds none (a save then encodes the shape).
    std::string workingname;
    float Max_Radius = 0;

    // Builds a shape from an image loaded straight from the source; null when
    // the image cannot be made or the frames do not fit the sheet.
    static std::shared_ptr<TAnimImage> Load(const ShapeSource& source, float framewidth, float frameheight,
                                            int firstframe, int count, int flags);
    // Largest distance of a visible pixel from its frame's centre; never lowers Max_Radius.
    float FindImageMax();
    static float Pow2Size(int n);
    static void Free(TAnimImage& shape);
    // Draws the w x h rectangle of the sheet at the frame's corner, at (x, y),
    // with the image's handle and the renderer's current state. The part of a
    // frame that lies outside the sheet is not drawn.
    void Draw(float x, float y, float w, float h, int frame);
    void nextframe();
    void previousframe();
    int getwidth() const { return width; }
    int getheight() const { return height; }
};
using TAnimImagePtr = std::shared_ptr<TAnimImage>;

TAnimImagePtr LoadShapeImage(const ShapeSource& source, float framewidth, float frameheight, int count,
                             int measure);
TAnimImagePtr LoadShapeFromStream(const ShapeSource& source, float framewidth, float frameheight, int count,
                                  int measure, const std::string& importoption);
TAnimImagePtr BuildShapeSheet(const ShapeSource& source, float framewidth, float frameheight, int firstframe,
                              int count, const std::string& importoption);

// The pixels a sheet gives the renderer, made from the pixmap as loaded and the import option.
using ShapePixelFilter = Pixmap (*)(const Pixmap& original, const std::string& importoption);
// BuildShapeSheet with the pixels chosen by `filter`. Frame counts below 1 and
// frame sizes below one pixel (or not finite) are refused before the source
// is decoded; the count is then bounded by the area test.
TAnimImagePtr BuildFilteredShapeSheet(const ShapeSource& source, float framewidth, float frameheight,
                                      int firstframe, int count, const std::string& importoption,
                                      ShapePixelFilter filter);
// Builds a shape's sheet and frames from a source whose frame size is known.
using ShapeSheetBuilder = TAnimImagePtr (*)(const ShapeSource& source, float framewidth, float frameheight,
                                            int firstframe, int count, const std::string& importoption);
// LoadShapeFromStream with the sheet made by `build`: frame width 0 takes the
// whole image's size (decoding the source once), then the shape's frame size,
// url (a non-empty path) and, when asked, its radius are set.
TAnimImagePtr LoadShapeWith(const ShapeSource& source, float framewidth, float frameheight, int count,
                            int measure, const std::string& importoption, ShapeSheetBuilder build);
void DrawShapeFrame(TAnimImage& shape, float x, float y, int frame);
// A copy of the pixmap in RGBA with f(p) called on the four bytes of every pixel.
template <class F>
Pixmap MapRGBAPixels(const Pixmap& pixmap, F&& f) {
    Pixmap out = pixmap.Convert(PixelFormat::RGBA8);
    for (int y = 0; y < out.Height(); ++y) {
        uint8_t* p = out.PixelPtr(0, y);
        for (int x = 0; x < out.Width(); ++x, p += 4) f(p);
    }
    return out;
}
// White pixels whose alpha is the luminance, never above the pixel's own alpha.
Pixmap MakeGreyscaleMask(const Pixmap& pixmap);
Pixmap PremultiplyAlpha(const Pixmap& pixmap);
inline int PassThrough(int x) { return x; }
void InitShapeImageModule();
