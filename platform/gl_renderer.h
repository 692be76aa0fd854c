#pragma once
// The OpenGL 1.x fixed-function implementation of the 2-D renderer.
#include "platform/renderer.h"

// Where the renderer draws: a canvas that can make the shared context current
// and swap its buffers. The wx canvas implements it in the app layer.
class GraphicsTarget {
public:
    virtual ~GraphicsTarget() = default;
    virtual bool MakeCurrent() = 0;
    virtual void Present() = 0;  // swaps the buffers
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
};

// What the renderer sent to OpenGL since the last reset; benchmarks read it.
struct GLDrawStats {
    long long quads = 0;       // textured quads
    long long draw_calls = 0;  // primitive batches handed to OpenGL
    long long runs = 0;        // runs of consecutive quads sharing one texture and blend state
};

class GLRenderer : public Renderer2D {
public:
    // Makes the target's context current and sets the viewport and virtual
    // resolution to its size. Returns false when the context cannot be made current.
    bool SetGraphics(GraphicsTarget* target);
    GraphicsTarget* Target() const { return target_; }

    void SetVirtualResolution(float w, float h) override;
    void SetViewport(int x, int y, int w, int h) override;
    int GraphicsWidth() const override { return width_; }
    int GraphicsHeight() const override { return height_; }

    void SetClsColor(int r, int g, int b) override;
    void Cls() override;

    void SetBlend(BlendMode mode) override;
    BlendMode GetBlend() const override { return blend_; }
    // Forgets the cached mode so the next SetBlend always reaches OpenGL.
    void InvalidateBlend() { blend_ = BlendMode(-1); }
    void SetColor(int r, int g, int b) override;
    RendererColor GetColor() const override { return color_; }
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return alpha_; }
    void SetRotation(float degrees) override;
    float GetRotation() const override { return rotation_; }
    void SetScale(float sx, float sy) override;
    float GetScaleX() const override { return scale_x_; }
    float GetScaleY() const override { return scale_y_; }

    void DrawImage(RendererImage& image, float x, float y, int frame = 0) override;
    void DrawSubImageRect(RendererImage& image, float x, float y, float w, float h, float sx, float sy,
                          float sw, float sh, float hx, float hy, int frame = 0) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawOval(float x, float y, float w, float h) override;
    void DrawLine(float x1, float y1, float x2, float y2) override;
    void TileImage(RendererImage& image, float x = 0, float y = 0, int frame = 0) override;
    Pixmap GrabPixmap(int x, int y, int w, int h) override;
    // Swaps the target's buffers; sync 1 waits for the vertical refresh, 0 does not.
    void Flip(int sync) override;

    // Consecutive image quads with one texture and blend state go out as one
    // draw call (client-side arrays). Held quads are sent before any state
    // change, texture upload, clear, grab, flip or change of target, and by
    // Flush at the end of a pass. Off, every quad is drawn at once.
    void Flush() override;
    void SetBatching(bool on);
    bool Batching() const { return batching_; }

    const GLDrawStats& DrawStats() const { return stats_; }
    void ResetDrawStats() { stats_ = {}; }

private:
    struct BatchVertex {
        float x, y, u, v;
        unsigned char rgba[4];
    };

    void ApplyColor();
    void CountUntextured();
    void Quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
    void Transform(float lx, float ly, float x, float y, float& ox, float& oy) const;
    void SetupProjection();

    GraphicsTarget* target_ = nullptr;
    GraphicsTarget* synced_target_ = nullptr;  // the swap interval below was set for it
    int sync_interval_ = -1;
    int width_ = 0, height_ = 0;
    float vw_ = 0, vh_ = 0;
    BlendMode blend_ = BlendMode::Unset;
    RendererColor color_;
    float alpha_ = 1, rotation_ = 0, scale_x_ = 1, scale_y_ = 1;
    float cos_ = 1, sin_ = 0;  // of rotation_
    float ix_ = 1, iy_ = 0, jx_ = 0, jy_ = 1;  // rotation * scale
    bool batching_ = true;
    std::vector<BatchVertex> batch_;
    unsigned batch_texture_ = 0;
    GLDrawStats stats_;
    // Texture and blend state of the last quad, for counting runs.
    unsigned run_texture_ = 0;
    unsigned long long run_blend_ = ~0ull;
};

// The process's OpenGL renderer.
GLRenderer& GLMax2D();

// Pictures larger than the current context's largest texture could never be
// drawn: the image gate refuses them from now on. A context must be current.
void LimitImagesToTextureSize();
