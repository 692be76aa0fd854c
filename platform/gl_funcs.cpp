#include "platform/gl_funcs.h"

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
