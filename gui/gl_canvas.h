#pragma once
// A wx OpenGL canvas that the 2-D renderer draws into. Every canvas of the
// editor shares this plumbing: the attributes and the one context of
// gui/gl_context.h, the size in physical pixels, the swap, the start of a
// pass and letting go of the renderer.
#include <wx/glcanvas.h>

#include "platform/gl_renderer.h"

class GLCanvasTarget : public wxGLCanvas, public GraphicsTarget {
public:
    GLCanvasTarget(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxFULL_REPAINT_ON_RESIZE);
    // The renderer must not keep a canvas that is gone as its target.
    ~GLCanvasTarget() override;

    void Present() override { SwapBuffers(); }
    // The client size in physical pixels, which the viewport counts in.
    int PixelWidth() const override;
    int PixelHeight() const override;

protected:
    // The shared context made current here; false without one. With
    // onScreenOnly, also false while the canvas is not on screen (it has no
    // window to make current on yet).
    bool MakeSharedCurrent(bool onScreenOnly = false);
    // Makes the renderer draw here at cw x ch pixels; false when the
    // context cannot be made current.
    bool DrawHere(int cw, int ch);
    // The start of a paint's pass: cw and ch take the pixel size, then
    // DrawHere. False when there is nothing to draw on (no pixels, or the
    // canvas is not on screen) or the context cannot be made current.
    bool BeginPaintPass(int& cw, int& ch);
};
