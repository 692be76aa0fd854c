/*
 * Draws images, rectangles, ovals and lines with fixed-function OpenGL, in virtual coordinates
 * whose y grows downward. Corners go through one rotation and scale matrix on the CPU; image quads
 * are then sent at once or, with batching on, held while they share a texture. Steps that would
 * change how held quads look, or that must appear after them, call Flush() first, which keeps the
 * drawing order. SetGraphics() has to succeed before drawing, since it makes the context current
 * and sets up size, projection, blend and colour.
 */
#include "platform/gl_renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/gl_funcs.h"
#include "platform/image_gate.h"

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

GLRenderer& GLMax2D() {
    static GLRenderer renderer;
    return renderer;
}

void LimitImagesToTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    SetTextureSizeLimit(size);
}

bool GLRenderer::SetGraphics(GraphicsTarget* target) {
    // Held quads belong to the context that is current now.
    Flush();
    target_ = target;
    if (!target || !target->MakeCurrent()) return false;
    // All canvases share one context: its limit is read once.
    static const bool limited = (LimitImagesToTextureSize(), true);
    (void)limited;
    FlushOrphanTextures();
    width_ = target->PixelWidth();
    height_ = target->PixelHeight();
    // The virtual resolution falls back to the pixel size, so a caller that wants another sets it
    // after SetGraphics().
    vw_ = float(width_);
    vh_ = float(height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetupProjection();
    // The cached state may not match a freshly made context.
    InvalidateBlend();
    SetBlend(BlendMode::Solid);
    ApplyColor();
    return true;
}

void GLRenderer::SetupProjection() {
    glViewport(0, 0, width_, height_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped to put y = 0 at the top. A size of zero becomes 1, because
    // glOrtho rejects an empty range.
    glOrtho(0, vw_ > 0 ? vw_ : 1, vh_ > 0 ? vh_ : 1, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLRenderer::SetVirtualResolution(float w, float h) {
    Flush();
    vw_ = w;
    vh_ = h;
    SetupProjection();
}

void GLRenderer::SetViewport(int x, int y, int w, int h) {
    Flush();
    // An empty area turns clipping off; it does not hide everything.
    if (w <= 0 || h <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts from the bottom: with height 600, y 10 and h 100 the box starts at 490. These
    // are pixels, not virtual units.
    glScissor(x, height_ - y - h, w, h);
}

void GLRenderer::SetClsColor(int r, int g, int b) {
    GLState().ClearColor(float(std::clamp(r, 0, 255)) / 255.0f, float(std::clamp(g, 0, 255)) / 255.0f,
                         float(std::clamp(b, 0, 255)) / 255.0f, 1.0f);
}

void GLRenderer::Cls() {
    Flush();
    // The scissor box limits this too, so with a viewport set only that area is cleared.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLRenderer::SetBlend(BlendMode mode) {
    // Setting the same mode again costs nothing and leaves the batch whole.
    if (mode == blend_) return;
    blend_ = mode;
    switch (mode) {
        case BlendMode::Mask: ApplyGLBlendState({false, GL_ONE, GL_ZERO, true}); break;
        case BlendMode::Alpha: ApplyGLBlendState({true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false}); break;
        case BlendMode::Light: ApplyGLBlendState({true, GL_SRC_ALPHA, GL_ONE, false}); break;
        case BlendMode::Shade: ApplyGLBlendState({true, GL_DST_COLOR, GL_ZERO, false}); break;
        default: ApplyGLBlendState({}); break;  // solid and anything else
    }
}

void GLRenderer::ApplyColor() {
    // Out-of-range values are clamped here and kept as given in the fields. Alpha is truncated:
    // 0.5 gives 127.
    GLubyte c[4] = {GLubyte(std::clamp(color_.r, 0, 255)), GLubyte(std::clamp(color_.g, 0, 255)),
                    GLubyte(std::clamp(color_.b, 0, 255)), GLubyte(std::clamp(alpha_, 0.0f, 1.0f) * 255.0f)};
    // No flush is needed, because held vertices carry the colour they were made with.
    SendGLColor(c);
}

void GLRenderer::SetColor(int r, int g, int b) {
    color_ = {r, g, b};
    ApplyColor();
}

void GLRenderer::SetAlpha(float alpha) {
    alpha_ = alpha;
    ApplyColor();
}

void GLRenderer::SetRotation(float degrees) {
    rotation_ = degrees;
    // Sine and cosine once per rotation, not again for every scale.
    cos_ = std::cos(rotation_ * kDegToRad);
    sin_ = std::sin(rotation_ * kDegToRad);
    // Rebuilds the matrix with the new sine and cosine.
    SetScale(scale_x_, scale_y_);
}

void GLRenderer::SetScale(float sx, float sy) {
    scale_x_ = sx;
    scale_y_ = sy;
    const float c = cos_, s = sin_;
    // Scale comes first, then rotation. At 90 degrees with scale (2, 1) the matrix is about ix 0,
    // iy -1, jx 2, jy 0, so the local point (1, 0) lands at (0, 2), a clockwise turn on screen.
    ix_ = c * sx;
    iy_ = -s * sy;
    jx_ = s * sx;
    jy_ = c * sy;
}

void GLRenderer::Transform(float lx, float ly, float x, float y, float& ox, float& oy) const {
    ox = lx * ix_ + ly * iy_ + x;
    oy = lx * jx_ + ly * jy_ + y;
}

void GLRenderer::DrawImage(RendererImage& image, float x, float y, int frame) {
    float w = float(image.Width()), h = float(image.Height());
    DrawSubImageRect(image, x, y, w, h, 0, 0, w, h, image.HandleX(), image.HandleY(), frame);
}

// Draws the source rectangle sx, sy, sw, sh, in image pixels, as a w by h quad. The handle hx, hy
// is the local point that lands on x, y, and the quad turns and scales about it.
void GLRenderer::DrawSubImageRect(RendererImage& image, float x, float y, float w, float h, float sx, float sy,
                                  float sw, float sh, float hx, float hy, int frame) {
    // Also keeps the divisions by width and height below from dividing by zero.
    if (frame < 0 || frame >= image.Frames() || image.Width() <= 0 || image.Height() <= 0) return;
    // Zero means the texture still has to be made or refreshed, which waits until the held quads
    // are drawn.
    unsigned tex = image.ReadyTexture(frame);
    const bool uploaded = !tex;
    if (uploaded || tex != batch_texture_) {
        // Another texture, or one made or refreshed now: the held quads go first.
        Flush();
        if (uploaded) tex = image.Texture(frame);
    }
    float iw = float(image.Width()), ih = float(image.Height());
    // Texture coordinates are fractions of the image: in one 64 wide, sx 16 and sw 32 give u from
    // 0.25 to 0.75.
    float u0 = sx / iw, v0 = sy / ih, u1 = (sx + sw) / iw, v1 = (sy + sh) / ih;
    float x0 = -hx, y0 = -hy, x1 = w - hx, y1 = h - hy;
    float px[4], py[4];
    Transform(x0, y0, x, y, px[0], py[0]);
    Transform(x1, y0, x, y, px[1], py[1]);
    Transform(x1, y1, x, y, px[2], py[2]);
    Transform(x0, y1, x, y, px[3], py[3]);
    ++stats_.quads;
    // A run is a stretch of quads with the same texture and blend state. It is counted with
    // batching on or off, so it can be compared with the draw calls.
    if (uploaded || tex != run_texture_ || GLBlendGeneration() != run_blend_) {
        ++stats_.runs;
        run_texture_ = tex;
        run_blend_ = GLBlendGeneration();
    }
    if (batching_) {
        batch_texture_ = tex;
        const GLubyte* c = CurrentGLColor();
        const float u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
        // The corners are stored already transformed, so later rotation or scale changes do not
        // move them. Blend is not stored, because a blend change flushes the batch.
        for (int i = 0; i < 4; ++i) batch_.push_back({px[i], py[i], u[i], v[i], {c[0], c[1], c[2], c[3]}});
        return;
    }
    ++stats_.draw_calls;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(px[0], py[0]);
    glTexCoord2f(u1, v0);
    glVertex2f(px[1], py[1]);
    glTexCoord2f(u1, v1);
    glVertex2f(px[2], py[2]);
    glTexCoord2f(u0, v1);
    glVertex2f(px[3], py[3]);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void GLRenderer::Flush() {
    if (batch_.empty()) return;
    ++stats_.draw_calls;
    const BatchVertex* v = batch_.data();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, batch_texture_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // OpenGL reads straight from batch_ during glDrawArrays, so the vertices must stay in place
    // until that call returns.
    glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &v->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BatchVertex), v->rgba);
    glDrawArrays(GL_QUADS, 0, GLsizei(batch_.size()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    // Drawing from a colour array leaves the current colour undefined.
    glColor4ubv(CurrentGLColor());
    batch_.clear();
}

void GLRenderer::SetBatching(bool on) {
    // Otherwise quads held before switching off would be drawn after later unbatched ones.
    Flush();
    batching_ = on;
}

// An untextured shape is a draw call and a run of its own.
void GLRenderer::CountUntextured() {
    Flush();
    ++stats_.draw_calls;
    ++stats_.runs;
    // Neither value matches a textured quad, so the next one begins a new run.
    run_texture_ = 0;
    run_blend_ = ~0ull;
}

void GLRenderer::Quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    CountUntextured();
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glVertex2f(x3, y3);
    glEnd();
}

void GLRenderer::DrawRect(float x, float y, float w, float h) {
    float px[4], py[4];
    Transform(0, 0, x, y, px[0], py[0]);
    Transform(w, 0, x, y, px[1], py[1]);
    Transform(w, h, x, y, px[2], py[2]);
    Transform(0, h, x, y, px[3], py[3]);
    Quad(px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3]);
}

void GLRenderer::DrawOval(float x, float y, float w, float h) {
    float rx = w / 2, ry = h / 2;
    // More segments for larger ovals: 100 by 60 gives 50 + 30 = 80, while 4 by 4 gives 4, raised
    // to 12. The current scale is not counted.
    int segments = std::clamp(int(std::fabs(rx) + std::fabs(ry)), 12, 128);
    CountUntextured();
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLE_FAN);
    float cx, cy;
    Transform(rx, ry, x, y, cx, cy);
    glVertex2f(cx, cy);
    // One point more than there are segments: the last repeats the first and closes the fan.
    for (int i = 0; i <= segments; ++i) {
        float a = float(i) * 6.28318530718f / float(segments);
        float ox, oy;
        Transform(rx + rx * std::cos(a), ry + ry * std::sin(a), x, y, ox, oy);
        glVertex2f(ox, oy);
    }
    glEnd();
}

void GLRenderer::DrawLine(float x1, float y1, float x2, float y2) {
    float ax, ay, bx, by;
    Transform(0, 0, x1, y1, ax, ay);
    // The end is given relative to the start, so rotation and scale pivot on the line's first
    // point.
    Transform(x2 - x1, y2 - y1, x1, y1, bx, by);
    CountUntextured();
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    // The half moves whole coordinates to pixel centres.
    glVertex2f(ax + 0.5f, ay + 0.5f);
    glVertex2f(bx + 0.5f, by + 0.5f);
    glEnd();
}

void GLRenderer::TileImage(RendererImage& image, float x, float y, int frame) {
    float w = float(image.Width()), h = float(image.Height());
    if (w <= 0 || h <= 0) return;
    // fmod keeps the sign, so a positive remainder is moved one tile back to cover the left or top
    // edge. With width 32 and no handle, x 70 gives 6, then -26; x -70 gives -6 and stays.
    float startx = std::fmod(x - image.HandleX(), w), starty = std::fmod(y - image.HandleY(), h);
    if (startx > 0) startx -= w;
    if (starty > 0) starty -= h;
    // DrawSubImageRect() reads the matrix from these fields, so they are replaced for the loop and
    // put back after it.
    float saved_ix = ix_, saved_iy = iy_, saved_jx = jx_, saved_jy = jy_;
    ix_ = 1, iy_ = 0, jx_ = 0, jy_ = 1;  // tiles are neither rotated nor scaled
    for (float ty = starty; ty < vh_; ty += h)
        for (float tx = startx; tx < vw_; tx += w) DrawSubImageRect(image, tx, ty, w, h, 0, 0, w, h, 0, 0, frame);
    ix_ = saved_ix, iy_ = saved_iy, jx_ = saved_jx, jy_ = saved_jy;
}

Pixmap GLRenderer::GrabPixmap(int x, int y, int w, int h) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sums are 64-bit so that a large x + w cannot overflow. The result is cut to the screen:
    // x -10 with w 50 gives columns 0 to 39, a pixmap 40 wide.
    int x1 = int(std::min<int64_t>(int64_t(x) + w, width_)), y1 = int(std::min<int64_t>(int64_t(y) + h, height_));
    if (w <= 0 || h <= 0 || x1 <= x0 || y1 <= y0) return {};
    Flush();
    Pixmap out(x1 - x0, y1 - y0, PixelFormat::RGBA8);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // height_ - y1 is the area's lowest row counted from the bottom, where OpenGL starts reading.
    glReadPixels(x0, height_ - y1, out.Width(), out.Height(), GL_RGBA, GL_UNSIGNED_BYTE, out.PixelPtr());
    return out.FlipY();  // OpenGL's first row is the bottom one
}

bool SetSwapInterval(int interval);  // glx_swap.cpp: GLX and our Pixmap cannot share a file

void GLRenderer::Flip(int sync) {
    Flush();
    if (!target_) return;
    int interval = sync ? 1 : 0;
    // The swap interval is set again only when the target or the wanted sync changes, not for
    // every frame.
    if (target_ != synced_target_ || interval != sync_interval_) {
        SetSwapInterval(interval);
        synced_target_ = target_;
        sync_interval_ = interval;
    }
    target_->Present();
}
