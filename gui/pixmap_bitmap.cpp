/*
 * Copies a pixmap into a wxImage, which keeps colour and alpha in two separate arrays, and makes a
 * bitmap of it; a null pixmap gives an invalid bitmap.
 */
#include "gui/pixmap_bitmap.h"

#include <wx/image.h>

wxBitmap PixmapBitmap(const Pixmap& pixmap) {
    if (pixmap.IsNull()) return wxBitmap();
    // The loop below relies on four bytes per pixel.
    const Pixmap rgba = pixmap.Convert(PixelFormat::RGBA8);
    wxImage image(rgba.Width(), rgba.Height(), false);
    // Without this GetAlpha() returns null.
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < rgba.Height(); ++y) {
        const uint8_t* p = rgba.PixelPtr(0, y);
        for (int x = 0; x < rgba.Width(); ++x, p += 4) {
            *rgb++ = p[0];
            *rgb++ = p[1];
            *rgb++ = p[2];
            *alpha++ = p[3];
        }
    }
    return wxBitmap(image);
}
