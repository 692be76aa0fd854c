/*
 * Clears and reads the frame buffer through the current renderer, and finds a driver extension by
 * searching the extension string, where a null string counts as not offered.
 */
#include "export/export_gl.h"

#include <GL/gl.h>

#include <cstring>

#include "platform/gl_funcs.h"
#include "platform/renderer.h"

bool HasBlendFuncSeparate() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_EXT_blend_func_separate") != nullptr;
}

void ClearColourBuffer(float r, float g, float b, float a) {
    GLState().ClearColor(r, g, b, a);
    CurrentRenderer().Cls();
}

Pixmap GrabScreenPixmap(int x, int y, int w, int h) {
    Renderer2D& r = CurrentRenderer();
    r.SetBlend(BlendMode::Solid);
    const Pixmap rgba = r.GrabPixmap(x, y, w, h);
    // A null grab skips the conversion and comes back null.
    return rgba.IsNull() ? Pixmap() : rgba.Convert(PixelFormat::RGB8);
}
