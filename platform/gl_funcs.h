#pragma once
// The OpenGL state calls of blend modes and colours go through this table, so
// tests can count or record them without a display.
#include <GL/gl.h>

struct GLStateFuncs {
    void (*Enable)(GLenum) = nullptr;
    void (*Disable)(GLenum) = nullptr;
    void (*BlendFunc)(GLenum, GLenum) = nullptr;
    void (*AlphaFunc)(GLenum, GLclampf) = nullptr;
    void (*Color4ubv)(const GLubyte*) = nullptr;
    void (*ClearColor)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
    // Read-back of the extended driver's pixel grab.
    void (*ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) = nullptr;
};

// The table in use; initially the real OpenGL entry points.
GLStateFuncs& GLState();
GLStateFuncs RealGLStateFuncs();

// The OpenGL state of one blend mode: blending with two factors or none, and
// the mask's alpha test (alpha >= 0.5 passes).
struct GLBlendState {
    bool blend = false;
    GLenum src = GL_ONE, dst = GL_ZERO;
    bool alpha_test = false;
};

// Sets the state through GLState(), after the 2-D renderer has sent the
// draws it holds.
void ApplyGLBlendState(const GLBlendState& state);
// The current colour: sent to OpenGL through GLState() and kept, so that a
// renderer that holds draws back knows the colour each was made with.
void SendGLColor(const GLubyte rgba[4]);
const GLubyte* CurrentGLColor();

// Counts the blend states applied: a change tells that later quads draw in
// another state than earlier ones.
unsigned long long GLBlendGeneration();
