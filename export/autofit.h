#pragma once
// Autofit's arithmetic: the sample area the recorded frames are drawn in, the
// box of visible pixels they leave, and the zoom and position that make that
// box fill the exported frame.
#include "platform/pixmap.h"

// The box's left and top before any pixel widened it.
inline constexpr int kBoxUnset = 99999999;

struct AutofitSample {
    double sw = 0, sh = 0;  // the area, in pixels (not rounded)
    double zoom = 0;        // the zoom at which the effect's diameter fills its smaller side
};
// The larger side of the area is 256 pixels, unless the frame is a square of
// at most 256: then it is the frame itself. d is the effect's diameter.
AutofitSample AutofitSampleArea(int w, int h, double d);

// The box of visible pixels, in sample pixels; right and bottom inclusive.
struct PixelBox {
    int left = kBoxUnset, right = 0, top = kBoxUnset, bottom = 0;
};
// Widens the box by the pixels of p whose alpha is above threshold: the first
// such row from the top and from the bottom, the first such column from the
// left and from the right.
void WidenPixelBox(const Pixmap& p, int threshold, PixelBox& box);

struct AutofitResult {
    bool ok = false;  // false: nothing to fit; nothing may change
    float zoom = 0;
    int x = 0, y = 0;
};
// The zoom and position that make the box, seen in the sample area, fill a
// frame of w x h. centred: the effect's origin stays at the frame's centre and
// the zoom follows the nearer side of the box instead.
AutofitResult FitBoxToFrame(int w, int h, const AutofitSample& sample, const PixelBox& box, bool centred);
