#pragma once
// How the editor builds every particle shape (library reader, ".vpa" files,
// shape import, dropped files): from a path, a stream or a pixmap, with the
// pixels prepared by the import option and the sheet cut into frames. Shapes
// are built without a GL context: the renderer image uploads its texture
// when first drawn.
#include <string>

#include "engine/shapes.h"

// Frame width 0 means one frame of the whole image (the frame height is then
// taken from the image too). Null when the source cannot be read, the frame
// count is below 1, a frame size is below one pixel, the frames do not fit
// the sheet by area, or the sheet is narrower than one frame. With measure 1
// the shape's largest radius is measured.
TAnimImagePtr LoadEditorShape(const ShapeSource& source, float framewidth, float frameheight, int count,
                              int measure, const std::string& importoption);
// The shape with `original` as loaded and the renderer's pixels by the import
// option: "GREYSCALE" (and any text but the two below) luminance as coverage,
// "FULLCOLOUR" premultiplied colours, "PASSTHROUGH" the pixels as loaded.
// Frames before firstframe keep empty rectangles; the frame size fields are
// left to the caller.
TAnimImagePtr CreateEditorShape(const ShapeSource& source, float framewidth, float frameheight, int firstframe,
                                int count, const std::string& importoption);
// Every pixel becomes white premultiplied by min(luminance, alpha): R = G = B = A = that value.
Pixmap LuminanceToPremultipliedAlpha(const Pixmap& pixmap);
// Every colour channel multiplied by alpha / 255; alpha kept.
Pixmap PremultiplyShapeAlpha(const Pixmap& pixmap);

template <class T>
T IdentityObject(T object) {
    return object;
}
