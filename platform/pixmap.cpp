/*
 * Keeps pixels in a shared buffer addressed by an offset and a pitch, so that a window can cover
 * part of another pixmap without copying. Convert, Paste, Clear and PNG encoding pass colours as
 * 0xAARRGGBB through ReadPixel and WritePixel, while Copy, Resize and the flips move raw bytes
 * within one format. Decoding is handed to the image gate, and encoding goes through a FreeImage
 * bitmap into memory. Writing to a pixmap changes what its windows show, so take a Copy where that
 * is unwanted.
 */
#include "platform/pixmap.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/files.h"
#include "platform/image_gate.h"

int BytesPerPixel(PixelFormat f) { return f == PixelFormat::RGB8 ? 3 : 4; }

// A width or height of zero or less leaves the pixmap null with its sizes at zero. Otherwise the
// pixels start as zero bytes, which is transparent black in the formats with alpha.
Pixmap::Pixmap(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    format_ = format;
    pitch_ = width * BytesPerPixel(format);
    buf_ = std::make_shared<std::vector<uint8_t>>(size_t(pitch_) * size_t(height), uint8_t(0));
}

// The caller must have a non-null pixmap and coordinates within it. For a window, offset_ is the
// byte of its top left corner and pitch_ is still that of the full buffer, so the same sum works
// for both.
uint8_t* Pixmap::PixelPtr(int x, int y) {
    return buf_->data() + offset_ + size_t(y) * size_t(pitch_) + size_t(x) * size_t(BytesPerPixel(format_));
}
const uint8_t* Pixmap::PixelPtr(int x, int y) const {
    return buf_->data() + offset_ + size_t(y) * size_t(pitch_) + size_t(x) * size_t(BytesPerPixel(format_));
}

// A window can outlive its parent and become the sole owner, so the count alone is not enough. A
// window 4 wide cut from an RGBA pixmap 10 wide has pitch 40, not 16. One made of the top rows at
// full width passes the pitch test but fails the size test.
bool Pixmap::Unshared() const {
    return buf_ && buf_.use_count() == 1 && offset_ == 0 && pitch_ == width_ * BytesPerPixel(format_) &&
           buf_->size() == size_t(pitch_) * size_t(height_);
}

Pixmap Pixmap::Copy() const {
    if (IsNull()) return {};
    Pixmap out(width_, height_, format_);
    size_t row = size_t(width_) * size_t(BytesPerPixel(format_));
    // Goes row by row because a window's rows are pitch_ bytes apart, while those of the copy
    // follow each other directly.
    for (int y = 0; y < height_; ++y) std::memcpy(out.PixelPtr(0, y), PixelPtr(0, y), row);
    return out;
}

Pixmap Pixmap::Window(int x, int y, int w, int h) const {
    if (IsNull()) return {};
    int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    // Both edges are clamped separately, so a part outside is cut off rather than shifted in. On a
    // pixmap 10 wide, x = -2 and w = 5 give x0 = 0 and x1 = 3, a window of 3 columns.
    int x1 = std::clamp(x + std::max(w, 0), 0, width_), y1 = std::clamp(y + std::max(h, 0), 0, height_);
    if (x1 <= x0 || y1 <= y0) return {};
    Pixmap out;
    out.buf_ = buf_;
    out.format_ = format_;
    out.pitch_ = pitch_;
    out.width_ = x1 - x0;
    out.height_ = y1 - y0;
    // Adds to the present offset, so a window of a window still points into the same buffer.
    out.offset_ = offset_ + size_t(y0) * size_t(pitch_) + size_t(x0) * size_t(BytesPerPixel(format_));
    return out;
}

uint32_t Pixmap::ReadPixel(int x, int y) const {
    if (IsNull() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = PixelPtr(x, y);
    uint32_t r, g, b, a = 255;
    switch (format_) {
        case PixelFormat::RGBA8: r = p[0]; g = p[1]; b = p[2]; a = p[3]; break;
        case PixelFormat::BGRA8: b = p[0]; g = p[1]; r = p[2]; a = p[3]; break;
        default: r = p[0]; g = p[1]; b = p[2]; break;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void Pixmap::WritePixel(int x, int y, uint32_t argb) {
    if (IsNull() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = PixelPtr(x, y);
    uint8_t a = uint8_t(argb >> 24), r = uint8_t(argb >> 16), g = uint8_t(argb >> 8), b = uint8_t(argb);
    switch (format_) {
        case PixelFormat::RGBA8: p[0] = r; p[1] = g; p[2] = b; p[3] = a; break;
        case PixelFormat::BGRA8: p[0] = b; p[1] = g; p[2] = r; p[3] = a; break;
        default: p[0] = r; p[1] = g; p[2] = b; break;
    }
}

Pixmap Pixmap::Convert(PixelFormat format) const {
    if (IsNull()) return {};
    // Copies even when the format already fits, so the result does not share pixels with this
    // pixmap.
    if (format == format_) return Copy();
    Pixmap out(width_, height_, format);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.WritePixel(x, y, ReadPixel(x, y));
    return out;
}

Pixmap Pixmap::Resize(int width, int height) const {
    if (IsNull() || width <= 0 || height <= 0) return {};
    Pixmap out(width, height, format_);
    const int n = BytesPerPixel(format_);
    const float fx = float(width_) / float(width), fy = float(height_) / float(height);
    for (int y = 0; y < height; ++y) {
        // Lines up pixel centres instead of corners. Halving 4 rows gives fy = 2, so row 0 samples
        // at 0.5 and row 1 at 2.5, each an even mix of two source rows. When enlarging, the first
        // and last samples can fall outside the source, and the clamp pulls them back to the edge.
        float sy = std::clamp((float(y) + 0.5f) * fy - 0.5f, 0.0f, float(height_ - 1));
        int y0 = int(sy), y1 = std::min(y0 + 1, height_ - 1);
        float ty = sy - float(y0);
        for (int x = 0; x < width; ++x) {
            float sx = std::clamp((float(x) + 0.5f) * fx - 0.5f, 0.0f, float(width_ - 1));
            int x0 = int(sx), x1 = std::min(x0 + 1, width_ - 1);
            float tx = sx - float(x0);
            const uint8_t *a = PixelPtr(x0, y0), *b = PixelPtr(x1, y0), *c = PixelPtr(x0, y1), *d = PixelPtr(x1, y1);
            uint8_t* o = out.PixelPtr(x, y);
            // Blends across in the upper and lower row, then between the two. Each byte is treated
            // alike, alpha included, so the channel order does not matter. The result lies between
            // its four inputs and fits a byte.
            for (int i = 0; i < n; ++i) {
                float top = float(a[i]) + (float(b[i]) - float(a[i])) * tx;
                float bot = float(c[i]) + (float(d[i]) - float(c[i])) * tx;
                o[i] = uint8_t(std::lround(top + (bot - top) * ty));
            }
        }
    }
    return out;
}

Pixmap Pixmap::FlipX() const {
    if (IsNull()) return {};
    Pixmap out(width_, height_, format_);
    const int n = BytesPerPixel(format_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) std::memcpy(out.PixelPtr(width_ - 1 - x, y), PixelPtr(x, y), size_t(n));
    return out;
}

Pixmap Pixmap::FlipY() const {
    if (IsNull()) return {};
    Pixmap out(width_, height_, format_);
    size_t row = size_t(width_) * size_t(BytesPerPixel(format_));
    for (int y = 0; y < height_; ++y) std::memcpy(out.PixelPtr(0, height_ - 1 - y), PixelPtr(0, y), row);
    return out;
}

void Pixmap::Paste(const Pixmap& src, int x, int y) {
    if (IsNull() || src.IsNull()) return;
    // A negative position skips the part of src that falls outside: with x = -3 the copy starts at
    // source column 3.
    for (int sy = std::max(0, -y); sy < src.height_ && y + sy < height_; ++sy)
        for (int sx = std::max(0, -x); sx < src.width_ && x + sx < width_; ++sx)
            WritePixel(x + sx, y + sy, src.ReadPixel(sx, sy));
}

// On a null pixmap the sizes are zero and the loops do not run. On a window just its own area is
// filled.
void Pixmap::Clear(uint32_t argb) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) WritePixel(x, y, argb);
}

namespace {

// The caller owns the returned bitmap and must unload it. FreeImage keeps the bottom row first,
// hence the reversed scan line, and the FI_RGBA indices give the byte order it uses on this
// platform.
FIBITMAP* ToBitmap(const Pixmap& src) {
    FIBITMAP* dib = FreeImage_Allocate(src.Width(), src.Height(), 32);
    if (!dib) return nullptr;
    for (int y = 0; y < src.Height(); ++y) {
        BYTE* line = FreeImage_GetScanLine(dib, src.Height() - 1 - y);
        for (int x = 0; x < src.Width(); ++x) {
            uint32_t p = src.ReadPixel(x, y);
            line[x * 4 + FI_RGBA_RED] = BYTE(p >> 16);
            line[x * 4 + FI_RGBA_GREEN] = BYTE(p >> 8);
            line[x * 4 + FI_RGBA_BLUE] = BYTE(p);
            line[x * 4 + FI_RGBA_ALPHA] = BYTE(p >> 24);
        }
    }
    return dib;
}

}  // namespace

Pixmap Pixmap::Load(const std::string& path) { return DecodeImageFile(path); }

Pixmap Pixmap::LoadMemory(const uint8_t* data, size_t size) {
    return data ? DecodeImage({data, size}) : Pixmap();
}
Pixmap Pixmap::LoadPNGMemory(const uint8_t* data, size_t size) {
    return data ? DecodeImage({data, size}, ImageFormats::PNGOnly) : Pixmap();
}

std::vector<uint8_t> Pixmap::EncodePNG() const {
    std::vector<uint8_t> out;
    if (IsNull()) return out;
    FIBITMAP* dib = ToBitmap(*this);
    if (!dib) return out;
    FIMEMORY* mem = FreeImage_OpenMemory();
    if (mem && FreeImage_SaveToMemory(FIF_PNG, dib, mem, 0)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        if (FreeImage_AcquireMemory(mem, &data, &size)) out.assign(data, data + size);
    }
    if (mem) FreeImage_CloseMemory(mem);
    FreeImage_Unload(dib);
    return out;
}

// A null pixmap or a failed encoding stops here, before the path is touched.
bool Pixmap::SavePNG(const std::string& path) const {
    std::vector<uint8_t> png = EncodePNG();
    if (png.empty()) return false;
    return WriteFileAtomic(path, png.data(), png.size());
}
