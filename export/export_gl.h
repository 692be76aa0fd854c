#pragma once
// The export's OpenGL helpers. A context must be current.
#include "platform/pixmap.h"

// True when the driver offers separate blend factors for alpha ("GL_EXT_blend_func_separate").
bool HasBlendFuncSeparate();
// Clear colour with alpha (components 0 to 1), then the colour and depth buffers cleared.
void ClearColourBuffer(float r, float g, float b, float a);
// A w x h rectangle of the frame buffer, top-left corner (x, y), as 24-bit
// RGB with its first row at the top; drawn over with solid blending first.
Pixmap GrabScreenPixmap(int x, int y, int w, int h);
