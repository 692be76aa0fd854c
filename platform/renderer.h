#pragma once
// The 2-D sprite renderer. Engine code draws through the Renderer2D interface;
// the OpenGL implementation draws for real and a recording one stands in for
// tests. One unit of the virtual resolution is one pixel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/blend_mode.h"
#include "platform/pixmap.h"

// Image flags: -1 the default (filtered), kImageSizeProbe only reads the size.
inline constexpr int kDefaultImageFlags = -1;
inline constexpr int kImageSizeProbe = 2;

// An image keeps its pixels and makes its textures when first drawn with a
// context current, so images can be made before any context exists.
class RendererImage {
public:
    // Copies the pixels; a pixmap handed over whole (see Pixmap::Unshared) is taken as it is.
    static std::shared_ptr<RendererImage> FromPixmap(const Pixmap& pixmap, int flags = kDefaultImageFlags);
    static std::shared_ptr<RendererImage> FromPixmap(Pixmap&& pixmap, int flags = kDefaultImageFlags);
    // Through the image gate.
    static std::shared_ptr<RendererImage> Load(const std::string& path, int flags = kDefaultImageFlags);
    // An animation strip: cells of cell_w x cell_h laid out row by row.
    static std::shared_ptr<RendererImage> LoadAnim(const Pixmap& pixmap, int cell_w, int cell_h,
                                                   int first, int count, int flags = kDefaultImageFlags);
    ~RendererImage();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Frames() const { return int(frames_.size()); }
    int Flags() const { return flags_; }
    float HandleX() const { return handle_x_; }
    float HandleY() const { return handle_y_; }
    void SetHandle(float x, float y) { handle_x_ = x; handle_y_ = y; }
    void MidHandle() { handle_x_ = float(width_ / 2); handle_y_ = float(height_ / 2); }

    // The frame's pixels; writing to them is seen on the next draw.
    Pixmap Lock(int frame = 0);
    const Pixmap& FramePixmap(int frame = 0) const { return frames_[size_t(frame)]; }

    // OpenGL texture of a frame, made or refreshed on demand and bound (a
    // context must be current).
    unsigned Texture(int frame);
    // The frame's texture when it is made and up to date, else 0; binds nothing.
    unsigned ReadyTexture(int frame) const {
        if (frame < 0 || frame >= Frames() || dirty_[size_t(frame)]) return 0;
        return textures_[size_t(frame)];
    }

private:
    RendererImage() = default;
    int width_ = 0, height_ = 0, flags_ = kDefaultImageFlags;
    float handle_x_ = 0, handle_y_ = 0;
    std::vector<Pixmap> frames_;
    std::vector<unsigned> textures_;
    std::vector<bool> dirty_;
};
using RendererImagePtr = std::shared_ptr<RendererImage>;

// Deletes the textures of images freed since the last call (they may go while
// no context is current); a context must be current.
void FlushOrphanTextures();

struct RendererColor {
    int r = 255, g = 255, b = 255;
};

class Renderer2D {
public:
    virtual ~Renderer2D() = default;

    virtual void SetVirtualResolution(float w, float h) = 0;
    virtual void SetViewport(int x, int y, int w, int h) = 0;
    virtual int GraphicsWidth() const = 0;
    virtual int GraphicsHeight() const = 0;

    virtual void SetClsColor(int r, int g, int b) = 0;
    virtual void Cls() = 0;

    // Mask, solid, alpha, light and shade; other modes turn blending off.
    virtual void SetBlend(BlendMode mode) = 0;
    virtual BlendMode GetBlend() const = 0;
    virtual void SetColor(int r, int g, int b) = 0;
    virtual RendererColor GetColor() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual float GetAlpha() const = 0;
    virtual void SetRotation(float degrees) = 0;
    virtual float GetRotation() const = 0;
    virtual void SetScale(float sx, float sy) = 0;
    virtual float GetScaleX() const = 0;
    virtual float GetScaleY() const = 0;

    // Draws a frame with the image's handle at (x, y), rotated and scaled about it.
    virtual void DrawImage(RendererImage& image, float x, float y, int frame = 0) = 0;
    // Draws the source rectangle (sx, sy, sw, sh) of a frame at size w x h; the
    // handle (hx, hy) is in destination units.
    virtual void DrawSubImageRect(RendererImage& image, float x, float y, float w, float h,
                                  float sx, float sy, float sw, float sh,
                                  float hx, float hy, int frame = 0) = 0;
    virtual void DrawRect(float x, float y, float w, float h) = 0;
    virtual void DrawOval(float x, float y, float w, float h) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
    // Tiles the frame over the whole viewport, offset by (x, y).
    virtual void TileImage(RendererImage& image, float x = 0, float y = 0, int frame = 0) = 0;

    // Reads back a rectangle of the back buffer (top-left origin); first row is the top.
    virtual Pixmap GrabPixmap(int x, int y, int w, int h) = 0;
    virtual void Flip(int sync) = 0;

    // A renderer may hold back draws to send them together; this sends what
    // it holds. Draw passes call it at their end. Grabs, clears, flips and
    // state changes send held draws first by themselves.
    virtual void Flush() {}
};

// The drawing state a pass changes and puts back: alpha, rotation, scale, colour.
struct RendererDrawState {
    float alpha = 1, rotation = 0, scale_x = 1, scale_y = 1;
    RendererColor color;

    static RendererDrawState Save(const Renderer2D& r) {
        return {r.GetAlpha(), r.GetRotation(), r.GetScaleX(), r.GetScaleY(), r.GetColor()};
    }
    void Restore(Renderer2D& r) const {
        r.SetAlpha(alpha);
        r.SetRotation(rotation);
        r.SetScale(scale_x, scale_y);
        r.SetColor(color.r, color.g, color.b);
    }
};

// The renderer the engine draws with. Defaults to a recording renderer.
Renderer2D& CurrentRenderer();
void SetCurrentRenderer(Renderer2D* renderer);  // nullptr restores the default
