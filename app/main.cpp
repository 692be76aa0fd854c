#include <wx/glcanvas.h>
#include <wx/wx.h>

namespace {

const int kGLAttribs[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_MIN_ALPHA, 1, WX_GL_DEPTH_SIZE, 16, 0};

class Canvas : public wxGLCanvas {
public:
    explicit Canvas(wxWindow* parent) : wxGLCanvas(parent, wxID_ANY, kGLAttribs) {
        Bind(wxEVT_PAINT, &Canvas::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        if (!context_) context_ = new wxGLContext(this);
        SetCurrent(*context_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers();
    }
    wxGLContext* context_ = nullptr;
};

class App : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Vantorel Editor v1.34 - ");
        new Canvas(frame);
        frame->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(App);
