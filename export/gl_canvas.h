#pragma once
// A wx OpenGL canvas that the 2-D renderer draws into. The editor's canvases
// and the export's share this plumbing: the size in physical pixels, the
// swap, the start of a pass, the shared context and letting go of the renderer.
#include <wx/glcanvas.h>

#include <functional>

#include "platform/gl_renderer.h"

// What a canvas of the editor needs from the program: the attributes every
// canvas asks for (RGBA, double buffer, alpha and depth, so that one context
// fits all) and the one context they share.
struct AnimGLHost {
    const int* attribs = nullptr;
    std::function<wxGLContext*(wxGLCanvas*)> context;
};

class GLCanvasTarget : public wxGLCanvas, public GraphicsTarget {
public:
    using wxGLCanvas::wxGLCanvas;
    // The renderer must not keep a canvas that is gone as its target.
    ~GLCanvasTarget() override;

    void Present() override { SwapBuffers(); }
    // The client size in physical pixels, which the viewport counts in.
    int PixelWidth() const override;
    int PixelHeight() const override;

protected:
    // The host's context made current here; false without one, or while the
    // canvas is not on screen (it has no window to make current on yet).
    bool MakeHostCurrent(const AnimGLHost& host);
    // Makes the renderer draw here at cw x ch pixels; false when the
    // context cannot be made current.
    bool DrawHere(int cw, int ch);
    // The start of a paint's pass: cw and ch take the pixel size, then
    // DrawHere. False when there is nothing to draw on (no pixels, or the
    // canvas is not on screen) or the context cannot be made current.
    bool BeginPaintPass(int& cw, int& ch);
};
