#pragma once
// A shown frame with one GL canvas that the GL renderer can draw into.
#include <wx/glcanvas.h>
#include <wx/wx.h>

#include "platform/gl_renderer.h"

class GLTestCanvas : public wxGLCanvas, public GraphicsTarget {
public:
    // Creates and shows a frame holding a canvas of the given client size.
    static GLTestCanvas* Create(int w, int h);
    ~GLTestCanvas() override;

    bool MakeCurrent() override;
    void Present() override { SwapBuffers(); }
    int PixelWidth() const override { return GetClientSize().x; }
    int PixelHeight() const override { return GetClientSize().y; }

    // Makes the renderer draw here; fails the test setup when it cannot.
    bool Begin();
    void Close();  // destroys the frame

private:
    GLTestCanvas(wxWindow* parent, const wxSize& size);
    wxFrame* frame_ = nullptr;
};

extern const int kTestGLAttribs[];
