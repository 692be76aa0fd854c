/*
 * Builds a shown frame with a GL canvas inside and connects it to the renderer: Create first, then
 * Begin, and Close at the end. The frame owns the canvas, so both go together.
 */
#include "support/gl_test_canvas.h"

#include "support/wx_test.h"

const int kTestGLAttribs[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_MIN_ALPHA, 1, WX_GL_DEPTH_SIZE, 16, 0};

namespace {
wxGLContext* g_context = nullptr;  // one context shared by every test canvas, like the editor's
}

GLTestCanvas::GLTestCanvas(wxWindow* parent, const wxSize& size)
    : wxGLCanvas(parent, wxID_ANY, kTestGLAttribs, wxDefaultPosition, size) {}

GLTestCanvas::~GLTestCanvas() = default;

GLTestCanvas* GLTestCanvas::Create(int w, int h) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "GL test");
    auto* canvas = new GLTestCanvas(frame, wxSize(w, h));
    canvas->frame_ = frame;
    frame->SetClientSize(w, h);
    frame->Show();
    WaitShown(canvas, w, h);
    return canvas;
}

bool GLTestCanvas::MakeCurrent() {
    if (!g_context) g_context = new wxGLContext(this);
    return SetCurrent(*g_context);
}

bool GLTestCanvas::Begin() { return GLMax2D().SetGraphics(this); }

void GLTestCanvas::Close() {
    // Detaches the renderer before its canvas is destroyed, but leaves it alone when another
    // canvas has become the target.
    if (GLMax2D().Target() == this) GLMax2D().SetGraphics(nullptr);
    frame_->Destroy();
    PumpEvents();
}
