/*
 * Sends blend and colour state to OpenGL through a replaceable table and remembers the last colour
 * sent. A blend change first makes the 2-D renderer draw what it holds, then raises a counter that
 * the renderer compares to tell one run of quads from the next.
 */
#include "platform/gl_funcs.h"

#include <cstring>

#include "platform/gl_renderer.h"

GLStateFuncs RealGLStateFuncs() {
    GLStateFuncs f;
    f.Enable = glEnable;
    f.Disable = glDisable;
    f.BlendFunc = glBlendFunc;
    f.AlphaFunc = glAlphaFunc;
    f.Color4ubv = glColor4ubv;
    f.ClearColor = glClearColor;
    f.ReadPixels = glReadPixels;
    return f;
}

GLStateFuncs& GLState() {
    static GLStateFuncs funcs = RealGLStateFuncs();
    return funcs;
}

namespace {
unsigned long long g_blend_generation = 0;
GLubyte g_color[4] = {255, 255, 255, 255};
}  // namespace

void SendGLColor(const GLubyte rgba[4]) {
    std::memcpy(g_color, rgba, sizeof g_color);
    GLState().Color4ubv(g_color);
}

const GLubyte* CurrentGLColor() { return g_color; }

unsigned long long GLBlendGeneration() { return g_blend_generation; }

void ApplyGLBlendState(const GLBlendState& state) {
    // Draws held back were made in the old state.
    GLMax2D().Flush();
    // Counted even when the new state equals the last one.
    ++g_blend_generation;
    GLStateFuncs& gl = GLState();
    if (state.blend) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(state.src, state.dst);
    } else {
        gl.Disable(GL_BLEND);
    }
    if (state.alpha_test) {
        gl.Enable(GL_ALPHA_TEST);
        // With 8-bit alpha, 127 (0.498) is dropped and 128 (0.502) is kept.
        gl.AlphaFunc(GL_GEQUAL, 0.5f);
    } else {
        gl.Disable(GL_ALPHA_TEST);
    }
}
