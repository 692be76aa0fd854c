#pragma once
// What the two shape views show, worked out without a window: the Particle
// tab's shape box (the emitter's frame stretched over the box, its handle
// marked and dragged) and the frame stepping of the Shape Properties dialog.
#include <optional>

#include "document/editor_session.h"

// The box's picture for the selected emitter (null: none) in a box of cw x ch.
struct ShapeBoxPicture {
    bool paint = false;    // false: the box has no size and is left alone
    bool emitter = false;  // an emitter is shown: the box is black under the frame
    bool frame = false;    // a frame is drawn, cut from the sheet at (x, y), w x h, stretched to the box
    int shown = 0;         // the frame drawn: the emitter's, kept within the shape's frames
    int x = 0, y = 0, w = 0, h = 0;  // the cut, within the sheet
    bool cross = false;    // the handle is marked (it is not centred automatically)
    int hx = 0, hy = 0;    // the cross's centre in the box
};
ShapeBoxPicture LayoutShapeBox(const veEmitter* em, int cw, int ch);

// The handle a point of a cw x ch box stands for on the shape's frame;
// nothing when the box or the frame has no size.
struct HandlePoint {
    int x = 0, y = 0;
};
std::optional<HandlePoint> ShapeBoxHandle(const TAnimImage& shape, int cw, int ch, int mx, int my);

// A drag step in the box: the selected emitter's handle follows the mouse
// (automatic centring off), the playing copy takes it and the library is
// marked changed; no snapshot. False when there is nothing to move.
bool DragShapeHandle(EditorSession& s, int mx, int my, int cw, int ch);

// One frame on (back), wrapping over the shape's frames; a frame outside
// them starts again from the first (last).
int NextShapeFrame(int frame, int frames);
int PreviousShapeFrame(int frame, int frames);
