#include "gui/gl_context.h"

#include <dlfcn.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/weakref.h>

#include "platform/gl_renderer.h"

const int kCanvasGLAttribs[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_MIN_ALPHA, 1, WX_GL_DEPTH_SIZE, 16, 0};

namespace {

// A frame that is never shown and must not keep the program alive.
class HiddenGLHost : public wxFrame {
public:
    HiddenGLHost() : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(1, 1), wxFRAME_NO_TASKBAR) {}
    bool ShouldPreventAppExit() const override { return false; }
};

struct GLState {
    wxGLContext* context = nullptr;
    wxWeakRef<HiddenGLHost> host;  // wx closes it with the last window
};

GLState& SharedGL() {
    static GLState state;
    return state;
}

}  // namespace

wxGLContext* SharedGLContext(wxGLCanvas* canvas) {
    GLState& gl = SharedGL();
    if (!gl.context && canvas) {
        gl.context = new wxGLContext(canvas);
        if (!gl.context->IsOK()) {
            delete gl.context;
            gl.context = nullptr;
        }
    }
    return gl.context;
}

bool CreateHiddenGLHost(std::string& error) {
    GLState& gl = SharedGL();
    if (gl.context) return true;
    if (!wxGLCanvas::IsDisplaySupported(kCanvasGLAttribs)) {
        error = "No OpenGL pixel format with RGBA, double buffering, alpha and a depth buffer is available.";
        return false;
    }
    gl.host = new HiddenGLHost;
    auto* canvas = new wxGLCanvas(gl.host.get(), wxID_ANY, kCanvasGLAttribs, wxDefaultPosition, wxSize(1, 1));
    if (!SharedGLContext(canvas)) {
        error = "No OpenGL context could be created.";
        gl.host->Destroy();
        gl.host.Release();
        return false;
    }
    // The background picture is read before any canvas draws: realise the
    // hidden canvas (without showing it) to learn the driver's largest texture.
    using RealizeFunction = void (*)(void*);
    if (auto realize = reinterpret_cast<RealizeFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_realize"))) {
        realize(canvas->GetHandle());
        if (canvas->GetXWindow() && gl.context->SetCurrent(*canvas)) LimitImagesToTextureSize();
    }
    return true;
}

void DestroySharedGLContext() {
    GLState& gl = SharedGL();
    delete gl.context;
    gl.context = nullptr;
    if (gl.host) gl.host->Destroy();
    gl.host.Release();
}

