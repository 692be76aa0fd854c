/*
 * Works out the shape box's picture and its reverse, the mapping from a mouse point to a handle.
 * LayoutShapeBox scales frame coordinates to the box and ShapeBoxHandle scales back, so a dragged
 * cross lands under the mouse up to rounding. DragShapeHandle stores the result on the selected
 * emitter and updates the preview. Frame stepping is plain arithmetic and needs no session.
 */
#include "document/shape_views.h"

#include <algorithm>
#include <cmath>

namespace {

// Handles come from files: a box coordinate is kept far inside the int range.
int BoxCoordinate(float v) {
    // Converting a NaN or an out-of-range float to int is undefined, so both are dealt with before
    // the cast.
    if (!std::isfinite(v)) return 0;
    return int(std::clamp(v, -1.0e6f, 1.0e6f));
}

int FramesOf(const TAnimImage& shape) {
    // A frame needs both coordinates: 8 frames with 6 u0 and 8 v0 entries count as 6. A negative
    // count becomes 0 before the unsigned conversion.
    return int(std::min({size_t(std::max(shape.frames, 0)), shape.u0.size(), shape.v0.size()}));
}

}  // namespace

ShapeBoxPicture LayoutShapeBox(const veEmitter* em, int cw, int ch) {
    ShapeBoxPicture pic;
    if (cw <= 0 || ch <= 0) return pic;
    pic.paint = true;
    if (!em) return pic;
    pic.emitter = true;
    const TAnimImage* shape = em->image.get();
    if (!shape || !shape->Image || shape->width < 1 || shape->height < 1) return pic;
    const int frames = FramesOf(*shape);
    if (frames < 1) return pic;

    // A frame number from a file may lie beyond the shape's frames.
    const int f = std::clamp(em->getframe(), 0, frames - 1);
    const int W = shape->Image->Width(), H = shape->Image->Height();
    const int x = BoxCoordinate(shape->u0[size_t(f)] * float(W));
    const int y = BoxCoordinate(shape->v0[size_t(f)] * float(H));
    // Frames may run past the sheet (the fit test compares areas only).
    const int x0 = std::clamp(x, 0, W), y0 = std::clamp(y, 0, H);
    // Cuts off what lies outside the sheet: a frame 40 wide at x 80 on a sheet 100 wide leaves 20.
    const int x1 = std::clamp(x + shape->width, 0, W), y1 = std::clamp(y + shape->height, 0, H);
    pic.shown = f;
    if (x1 > x0 && y1 > y0) {
        pic.frame = true;
        pic.x = x0, pic.y = y0, pic.w = x1 - x0, pic.h = y1 - y0;
    }

    if (!em->gethandlecenter()) {
        // A frame 64 wide in a box 128 wide gives sx 0.5, so handle 32 is marked at 64.
        const float sx = float(shape->width) / float(cw), sy = float(shape->height) / float(ch);
        pic.cross = true;
        pic.hx = BoxCoordinate(float(em->GetHandleX()) / sx);
        pic.hy = BoxCoordinate(float(em->GetHandleY()) / sy);
    }
    return pic;
}

std::optional<HandlePoint> ShapeBoxHandle(const TAnimImage& shape, int cw, int ch, int mx, int my) {
    if (cw <= 0 || ch <= 0 || shape.width < 1 || shape.height < 1) return std::nullopt;
    const float sx = float(shape.width) / float(cw), sy = float(shape.height) / float(ch);
    return HandlePoint{BoxCoordinate(float(mx) * sx), BoxCoordinate(float(my) * sy)};
}

bool DragShapeHandle(EditorSession& s, int mx, int my, int cw, int ch) {
    if (!s.em || !s.em->image) return false;
    const std::optional<HandlePoint> handle = ShapeBoxHandle(*s.em->image, cw, ch, mx, my);
    if (!handle) return false;
    s.em->sethandlecenter(0);
    s.em->SetHandleX(handle->x);
    s.em->SetHandleY(handle->y);
    s.selectionview.ShowEmitterHandle();
    UpdatePreviewEffect(s, s.ef.get());
    return true;
}

int NextShapeFrame(int frame, int frames) {
    // With 4 frames, 3 and -1 both give 0.
    if (frame < 0 || frame >= frames - 1) return 0;
    return frame + 1;
}

int PreviousShapeFrame(int frame, int frames) {
    // With 4 frames, 0 and 9 both give 3; with none the result is 0.
    if (frame <= 0 || frame > frames - 1) return std::max(frames - 1, 0);
    return frame - 1;
}
