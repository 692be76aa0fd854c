#pragma once
// ".vpa" animation-shape files: one animated particle shape, a sheet of equal
// frames, with its frame size and count. Four 32-bit little-endian integers
// (frame width, frame height, frame count, n) and then n bytes of PNG.
#include <string>

#include "engine/shapes.h"
#include "platform/pixmap.h"

inline constexpr int kVpaHeaderBytes = 16;

// Writes the sheet; false (and the old file untouched) when it cannot.
bool SaveAnimationShapeFile(const std::string& path, const Pixmap& pixmap, int framewidth, int frameheight,
                            int framecount);
// The shape, or null when the file cannot be read, its header is not sound
// (sizes and count below 1, n outside 1 .. file size - 16), the picture is
// not a PNG the image gate takes, or the frames do not fit the sheet. Its url
// is empty: the caller names it.
TAnimImagePtr LoadAnimationShapeFile(const std::string& path, const std::string& importoption);
