#pragma once
// RGBA pixmaps in memory. A window shares the pixels of the pixmap it was cut
// from, so writes through either are seen by both.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class PixelFormat { RGBA8, BGRA8, RGB8 };

int BytesPerPixel(PixelFormat f);

class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height, PixelFormat format = PixelFormat::RGBA8);

    bool IsNull() const { return !buf_; }
    explicit operator bool() const { return !IsNull(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }  // bytes per row
    PixelFormat Format() const { return format_; }
    uint8_t* PixelPtr(int x = 0, int y = 0);
    const uint8_t* PixelPtr(int x = 0, int y = 0) const;

    // The only handle on its pixels, covering all of them tightly packed: it can
    // be handed over instead of copied.
    bool Unshared() const;

    Pixmap Copy() const;                    // deep copy, tightly packed
    Pixmap Window(int x, int y, int w, int h) const;  // shares pixels; clipped to this pixmap
    Pixmap Convert(PixelFormat format) const;
    Pixmap Resize(int width, int height) const;       // linear filtering
    Pixmap FlipX() const;
    Pixmap FlipY() const;
    void Paste(const Pixmap& src, int x, int y);      // clipped copy, converting format
    void Clear(uint32_t argb = 0);

    // 32-bit ARGB, as 0xAARRGGBB; RGB pixmaps read alpha 255 and ignore it on write.
    uint32_t ReadPixel(int x, int y) const;
    void WritePixel(int x, int y, uint32_t argb);

    // Decoding through the image gate (platform/image_gate.h), encoding through
    // FreeImage. `path` may name an embedded resource.
    static Pixmap Load(const std::string& path);
    static Pixmap LoadMemory(const uint8_t* data, size_t size);
    static Pixmap LoadPNGMemory(const uint8_t* data, size_t size);  // PNG only
    bool SavePNG(const std::string& path) const;
    std::vector<uint8_t> EncodePNG() const;

private:
    std::shared_ptr<std::vector<uint8_t>> buf_;
    size_t offset_ = 0;
    int width_ = 0, height_ = 0, pitch_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8;
};
