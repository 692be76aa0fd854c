/*
 * Stands in for a real renderer by storing what the setters are given, returning it from the
 * getters and copying it into a record at each drawing call. Tests read the public list and
 * counters directly. Cls adds a record and Flip raises a counter, but neither empties the list, so
 * it grows until its user clears it.
 */
#pragma once
// A renderer that draws nothing and records every draw call with the state it
// was made in. Engine tests run on it without a display.
#include <string>
#include <vector>

#include "platform/renderer.h"

// The kind decides how to read the geometry. Image holds the image's size in w and h, Line holds
// its end point there, Tile leaves them at zero, and Cls sets no geometry.
struct RecordedDraw {
    enum Kind { Image, SubImage, Rect, Oval, Line, Tile, Cls } kind = Image;
    // Not owned, so it can be followed only while the image lives. It stays null for Rect, Oval,
    // Line and Cls.
    const RendererImage* image = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
    float sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle of SubImage
    float hx = 0, hy = 0;                  // handle
    int frame = 0;
    float rotation = 0, scale_x = 1, scale_y = 1;
    RendererColor color;
    float alpha = 1;
    BlendMode blend = BlendMode::Unset;
};

class RecordingRenderer : public Renderer2D {
public:
    std::vector<RecordedDraw> draws;
    int blend_changes = 0;  // times SetBlend changed the cached mode

    void SetVirtualResolution(float w, float h) override { vw_ = w; vh_ = h; }
    // The origin is dropped. The size overwrites the same fields as SetGraphicsSize, so the later
    // call of the two decides what GraphicsWidth and GraphicsHeight report.
    void SetViewport(int, int, int w, int h) override { width_ = w; height_ = h; }
    int GraphicsWidth() const override { return width_; }
    int GraphicsHeight() const override { return height_; }
    void SetGraphicsSize(int w, int h) { width_ = w; height_ = h; }

    // Kept apart from the drawing colour. A Cls record carries the drawing colour, so the clear
    // colour has to be read through ClsColor.
    void SetClsColor(int r, int g, int b) override { cls_ = {r, g, b}; }
    RendererColor ClsColor() const { return cls_; }
    void Cls() override;

    void SetBlend(BlendMode mode) override;
    BlendMode GetBlend() const override { return blend_; }
    void SetColor(int r, int g, int b) override { color_ = {r, g, b}; }
    RendererColor GetColor() const override { return color_; }
    void SetAlpha(float a) override { alpha_ = a; }
    float GetAlpha() const override { return alpha_; }
    void SetRotation(float d) override { rotation_ = d; }
    float GetRotation() const override { return rotation_; }
    void SetScale(float sx, float sy) override { scale_x_ = sx; scale_y_ = sy; }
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
    void Flip(int) override { ++flips; }
    int flips = 0;

private:
    RecordedDraw Base(RecordedDraw::Kind kind) const;
    float vw_ = 0, vh_ = 0;
    int width_ = 0, height_ = 0;
    RendererColor cls_{0, 0, 0}, color_;
    // Starting at Unset makes the first call with any other mode count as a change.
    BlendMode blend_ = BlendMode::Unset;
    float alpha_ = 1, rotation_ = 0, scale_x_ = 1, scale_y_ = 1;
};
