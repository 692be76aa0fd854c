/*
 * Appends one RecordedDraw to draws for each drawing call, in call order. Base starts the record
 * with the rotation, scale, colour, alpha and blend of that moment, so later setter calls do not
 * alter it. The drawing method then fills in the fields its kind uses and leaves the others at
 * their defaults.
 */
#include "platform/recording_renderer.h"

RecordedDraw RecordingRenderer::Base(RecordedDraw::Kind kind) const {
    RecordedDraw d;
    d.kind = kind;
    d.rotation = rotation_;
    d.scale_x = scale_x_;
    d.scale_y = scale_y_;
    d.color = color_;
    d.alpha = alpha_;
    d.blend = blend_;
    return d;
}

void RecordingRenderer::Cls() { draws.push_back(Base(RecordedDraw::Cls)); }

void RecordingRenderer::SetBlend(BlendMode mode) {
    // Repeating the cached mode is not counted: from Unset, the calls Alpha, Alpha, Light give 2
    // changes.
    if (mode == blend_) return;
    blend_ = mode;
    ++blend_changes;
}

void RecordingRenderer::DrawImage(RendererImage& image, float x, float y, int frame) {
    RecordedDraw d = Base(RecordedDraw::Image);
    d.image = &image;
    d.x = x;
    d.y = y;
    // The size is the image's own, before scaling; the scale is recorded separately by Base.
    d.w = float(image.Width());
    d.h = float(image.Height());
    d.hx = image.HandleX();
    d.hy = image.HandleY();
    d.frame = frame;
    draws.push_back(d);
}

void RecordingRenderer::DrawSubImageRect(RendererImage& image, float x, float y, float w, float h, float sx,
                                         float sy, float sw, float sh, float hx, float hy, int frame) {
    RecordedDraw d = Base(RecordedDraw::SubImage);
    d.image = &image;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.sx = sx;
    d.sy = sy;
    d.sw = sw;
    d.sh = sh;
    d.hx = hx;
    d.hy = hy;
    d.frame = frame;
    draws.push_back(d);
}

void RecordingRenderer::DrawRect(float x, float y, float w, float h) {
    RecordedDraw d = Base(RecordedDraw::Rect);
    d.x = x, d.y = y, d.w = w, d.h = h;
    draws.push_back(d);
}

void RecordingRenderer::DrawOval(float x, float y, float w, float h) {
    RecordedDraw d = Base(RecordedDraw::Oval);
    d.x = x, d.y = y, d.w = w, d.h = h;
    draws.push_back(d);
}

void RecordingRenderer::DrawLine(float x1, float y1, float x2, float y2) {
    RecordedDraw d = Base(RecordedDraw::Line);
    // A line keeps its end point in w and h, not its extent: from (1, 2) to (5, 9) they hold 5 and
    // 9.
    d.x = x1, d.y = y1, d.w = x2, d.h = y2;
    draws.push_back(d);
}

void RecordingRenderer::TileImage(RendererImage& image, float x, float y, int frame) {
    RecordedDraw d = Base(RecordedDraw::Tile);
    d.image = &image;
    d.x = x, d.y = y, d.frame = frame;
    draws.push_back(d);
}

// Returns zeroed pixels of the size asked for, without clipping it to the graphics size.
Pixmap RecordingRenderer::GrabPixmap(int, int, int w, int h) {
    if (w <= 0 || h <= 0) return {};
    return Pixmap(w, h);
}
