/*
 * Drives OpenGL blending and colour for premultiplied drawing from one state shared by the whole
 * program. SetGraphicsDriverEXT chooses the current driver, and BindSprite2DDriverEXT must follow
 * before the forwarding functions reach it. The OpenGL driver multiplies colours by the alpha
 * before sending them, and its blend table relies on that. It caches its blend mode separately
 * from the 2-D renderer although both change the same OpenGL state, so the reset functions are
 * needed when drawing passes from one to the other.
 */
#include "platform/render_ext.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/fatal.h"
#include "platform/gl_funcs.h"
#include "platform/gl_renderer.h"

namespace {

// Owns the OpenGL driver alone. The current and bound pointers are borrowed, so a driver set from
// outside must outlive its use here.
struct RenderExtState {
    std::unique_ptr<TGLSprite2DDriverEXT> gl_driver;
    TGraphicsDriverEXT* current = nullptr;
    TSprite2DDriverEXT* bound = nullptr;
    // The OpenGL driver's colour, sent whole on every colour or alpha change.
    std::array<uint8_t, 4> color{0, 0, 0, 0};
};

// Built on first use, so callers do not depend on the order in which static objects are
// initialised.
RenderExtState& State() {
    static RenderExtState state;
    return state;
}

// NaN fails the comparison and becomes 0.
float ClampAlpha(float alpha) {
    if (!(alpha >= 0.0f)) return 0.0f;
    return alpha > 1.0f ? 1.0f : alpha;
}

int ClampByte(int v) { return std::clamp(v, 0, 255); }

// Clamps before multiplying and drops the fraction: 300 at alpha 0.5 becomes 255, then 127. The
// alpha must already lie between 0 and 1.
uint8_t Scaled(int v, float alpha) { return uint8_t(int(float(ClampByte(v)) * alpha)); }

}  // namespace

void TGLSprite2DDriverEXT::SetBlend(BlendMode mode) {
    if (mode == blend_mode) return;
    blend_mode = mode;
    // Premultiplied colour: alpha and light take the source as it is.
    switch (mode) {
        case BlendMode::Mask: ApplyGLBlendState({false, GL_ONE, GL_ZERO, true}); break;
        case BlendMode::Alpha: ApplyGLBlendState({true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, false}); break;
        case BlendMode::Light: ApplyGLBlendState({true, GL_ONE, GL_ONE, false}); break;
        case BlendMode::Shade: ApplyGLBlendState({true, GL_DST_COLOR, GL_ZERO, false}); break;
        // Adds the source to what the source leaves of the destination, so the result brightens
        // without passing full: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        case BlendMode::Screen: ApplyGLBlendState({true, GL_ONE, GL_ONE_MINUS_SRC_COLOR, false}); break;
        default: ApplyGLBlendState({}); break;  // solid, and every mode that is not a real one
    }
}

// Works from the stored, unmultiplied colour, so repeated changes do not add up: red 200 is sent
// as 100 at alpha 0.5 and as 200 again at alpha 1.
void TGLSprite2DDriverEXT::SetAlpha(float alpha) {
    alpha = ClampAlpha(alpha);
    auto& c = State().color;
    // The stored colour is unclamped; clamp it as SetColor does so an odd
    // value never wraps around a byte.
    c[0] = Scaled(currentred, alpha);
    c[1] = Scaled(currentgreen, alpha);
    c[2] = Scaled(currentblue, alpha);
    c[3] = uint8_t(int(alpha * 255.0f));
    currentalpha = alpha;
    SendGLColor(c.data());
}

// The alpha byte stays as SetAlpha left it. The alpha starts at 0, so a colour set before the
// first SetAlpha goes out as black, and SetAlpha then sends it properly scaled.
void TGLSprite2DDriverEXT::SetColor(int r, int g, int b) {
    currentred = r;
    currentgreen = g;
    currentblue = b;
    auto& c = State().color;
    c[0] = Scaled(r, currentalpha);
    c[1] = Scaled(g, currentalpha);
    c[2] = Scaled(b, currentalpha);
    SendGLColor(c.data());
}

void TGLSprite2DDriverEXT::SetClsColor(int r, int g, int b, float alpha) {
    GLState().ClearColor(float(ClampByte(r)) / 255.0f, float(ClampByte(g)) / 255.0f,
                         float(ClampByte(b)) / 255.0f, ClampAlpha(alpha));
}

Pixmap TGLSprite2DDriverEXT::GrabPixmap(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return Pixmap();
    GLRenderer& r2d = GLMax2D();
    const long long gw = r2d.GraphicsWidth(), gh = r2d.GraphicsHeight();
    // Clip in 64 bits so that huge sizes cannot overflow.
    const long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
    // The far edge is taken from the unclipped x, so clipping shrinks the result: x = -10 with
    // width 50 gives columns 0 to 39.
    const long long x1 = std::min<long long>((long long)x + width, gw);
    const long long y1 = std::min<long long>((long long)y + height, gh);
    if (x1 <= x0 || y1 <= y0) return Pixmap();
    const int w = int(x1 - x0), h = int(y1 - y0);

    TSprite2DDriverEXT* bound = State().bound ? State().bound : this;
    const BlendMode saved = bound->blend_mode;
    SetBlend(BlendMode::Solid);

    // Rows of 4-byte pixels need no padding under OpenGL's default pack alignment, so the buffer
    // is exactly w * h * 4 bytes.
    std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
    r2d.Flush();  // what the renderer holds back belongs in the frame read
    // OpenGL counts y from the bottom: in a frame 600 high, a rectangle ending at y1 = 100 is read
    // from row 500 up.
    GLState().ReadPixels(GLint(x0), GLint(gh - y1), w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's first row is the bottom one.
    Pixmap pixmap(w, h, PixelFormat::RGBA8);
    const size_t row_bytes = size_t(w) * 4;
    for (int row = 0; row < h; ++row)
        std::memcpy(pixmap.PixelPtr(0, row), rows.data() + size_t(h - 1 - row) * row_bytes, row_bytes);

    bound->SetBlend(saved);
    return pixmap;
}

// Makes the driver on the first call and keeps ownership, so callers must not delete the pointer.
TGLSprite2DDriverEXT* GLSprite2DDriverEXT() {
    auto& s = State();
    if (!s.gl_driver) {
        s.gl_driver = std::make_unique<TGLSprite2DDriverEXT>();
        s.gl_driver->Create();
    }
    return s.gl_driver.get();
}

void SetGraphicsDriverEXT(TGraphicsDriverEXT* driver) {
    // Stored before the check, so a null driver has already replaced the old one when the fatal
    // error is raised. The bound driver stays as it was until the next bind.
    State().current = driver;
    if (!State().current) RaiseFatal("Couldnt't set extended drivers");
}

TGraphicsDriverEXT* GetGraphicsDriverEXT() { return State().current; }

// The cast gives null when there is no current driver or it is not a sprite driver, and the
// forwarding functions then do nothing.
void BindSprite2DDriverEXT() { State().bound = dynamic_cast<TSprite2DDriverEXT*>(State().current); }

void SetBlendEXT(BlendMode mode) {
    if (auto* d = State().bound) d->SetBlend(mode);
}

void SetAlphaEXT(float alpha) {
    if (auto* d = State().bound) d->SetAlpha(alpha);
}

void SetColorEXT(int r, int g, int b) {
    if (auto* d = State().bound) d->SetColor(r, g, b);
}

void SetClsColorEXT(int r, int g, int b, float alpha) {
    if (auto* d = State().bound) d->SetClsColor(r, g, b, alpha);
}

Pixmap GrabPixmapEXT(int x, int y, int width, int height) {
    auto* d = State().bound;
    return d ? d->GrabPixmap(x, y, width, height) : Pixmap();
}

BlendMode GetBlendEXT() {
    auto* d = State().bound;
    return d ? d->blend_mode : BlendMode::Unset;
}

void ResetBlendState() {
    GLRenderer& r2d = GLMax2D();
    r2d.SetBlend(BlendMode::Reset);
    r2d.SetBlend(r2d.GetBlend());
}

void ResetBlendStateEXT() {
    // With the OpenGL driver bound, this leaves Reset in its cache, so the next real mode differs
    // from it and is not skipped as a repeat.
    SetBlendEXT(BlendMode::Reset);
    GLMax2D().SetBlend(GetBlendEXT());
}

// Refers to the live bytes, which the next colour or alpha change overwrites; copy them to compare
// before and after.
const std::array<uint8_t, 4>& ColorBytesEXT() { return State().color; }

void ResetRenderExtState() {
    auto& s = State();
    // Assigns over the driver in place, so pointers handed out earlier stay valid. Its cached mode
    // returns to Unset, but nothing is sent to OpenGL, whose own state remains.
    if (s.gl_driver) *s.gl_driver = TGLSprite2DDriverEXT();
    s.current = nullptr;
    s.bound = nullptr;
    s.color = {0, 0, 0, 0};
}
