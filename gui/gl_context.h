#pragma once
// The one OpenGL context of every canvas of the editor, and the attributes
// every canvas asks for so that the one context fits them all.
#include <string>

class wxGLCanvas;
class wxGLContext;

// RGBA, double buffer, alpha and depth, ended by 0.
extern const int kCanvasGLAttribs[];
// The one context shared by every canvas, made with the first canvas that asks.
wxGLContext* SharedGLContext(wxGLCanvas* canvas);
// Hidden 1x1 host canvas that makes the shared context at start-up, before any
// window is shown. False, with the reason, when no pixel format or context can
// be made.
bool CreateHiddenGLHost(std::string& error);
// Destroys the host and the shared context; for shut-down and tests.
void DestroySharedGLContext();
