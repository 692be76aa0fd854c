#pragma once
// Pictures of the document on the toolkit's controls.
#include <wx/bitmap.h>

#include "platform/pixmap.h"

// A pixmap as a bitmap with its alpha, pixel for pixel.
wxBitmap PixmapBitmap(const Pixmap& pixmap);
