/*
 * Ties a wx OpenGL canvas to the shared 2-D renderer: a pass measures the canvas, makes it the
 * renderer's target and sets the virtual resolution to match.
 */
#include "export/gl_canvas.h"

#include <cmath>

#include "platform/renderer.h"

GLCanvasTarget::~GLCanvasTarget() {
    if (GLMax2D().Target() == this) GLMax2D().SetGraphics(nullptr);
}

// A client width of 301 at scale 1.5 is 451.5, rounded to 452.
int GLCanvasTarget::PixelWidth() const { return int(std::lround(GetClientSize().x * GetContentScaleFactor())); }
int GLCanvasTarget::PixelHeight() const { return int(std::lround(GetClientSize().y * GetContentScaleFactor())); }

bool GLCanvasTarget::MakeHostCurrent(const AnimGLHost& host) {
    wxGLContext* context = host.context ? host.context(this) : nullptr;
    return context && IsShownOnScreen() && context->SetCurrent(*this);
}

bool GLCanvasTarget::DrawHere(int cw, int ch) {
    if (!GLMax2D().SetGraphics(this)) return false;
    SetCurrentRenderer(&GLMax2D());
    GLMax2D().SetVirtualResolution(float(cw), float(ch));
    return true;
}

bool GLCanvasTarget::BeginPaintPass(int& cw, int& ch) {
    cw = PixelWidth();
    ch = PixelHeight();
    // The sizes are already stored by now, even when the pass is refused.
    if (cw <= 0 || ch <= 0 || !IsShownOnScreen()) return false;
    return DrawHere(cw, ch);
}
