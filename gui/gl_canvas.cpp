/*
 * Connects a wx canvas to the shared 2-D renderer: a paint pass measures the canvas, makes it the
 * renderer's target, then sets the virtual resolution to that pixel size.
 */
#include "gui/gl_canvas.h"

#include <cmath>

#include "gui/gl_context.h"
#include "platform/renderer.h"

GLCanvasTarget::GLCanvasTarget(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxGLCanvas(parent, id, kCanvasGLAttribs, pos, size, style) {}

GLCanvasTarget::~GLCanvasTarget() {
    // Another canvas may be the target by now, and it must stay so.
    if (GLMax2D().Target() == this) GLMax2D().SetGraphics(nullptr);
}

int GLCanvasTarget::PixelWidth() const { return int(std::lround(GetClientSize().x * GetContentScaleFactor())); }
int GLCanvasTarget::PixelHeight() const { return int(std::lround(GetClientSize().y * GetContentScaleFactor())); }

bool GLCanvasTarget::MakeSharedCurrent(bool onScreenOnly) {
    wxGLContext* context = SharedGLContext(this);
    return context && (!onScreenOnly || IsShownOnScreen()) && context->SetCurrent(*this);
}

bool GLCanvasTarget::DrawHere(int cw, int ch) {
    // Comes first, so that a failure leaves the current renderer as it was.
    if (!GLMax2D().SetGraphics(this)) return false;
    SetCurrentRenderer(&GLMax2D());
    GLMax2D().SetVirtualResolution(float(cw), float(ch));
    return true;
}

bool GLCanvasTarget::BeginPaintPass(int& cw, int& ch) {
    cw = PixelWidth();
    ch = PixelHeight();
    // The caller's cw and ch are already overwritten when this returns false.
    if (cw <= 0 || ch <= 0 || !IsShownOnScreen()) return false;
    return DrawHere(cw, ch);
}
