/*
 * Works out an autofit in three steps that share no hidden state. AutofitSampleArea picks a
 * drawing size and zoom, and WidenPixelBox is called once per drawn frame to grow a single box.
 * FitBoxToFrame then turns that box into a zoom and position for the real frame.
 */
#include "export/autofit.h"

#include <algorithm>
#include <cmath>

#include "engine/vemath.h"
#include "export/anim_session.h"

namespace {

// Alpha is the top byte: 0x80FF0000 gives 128.
uint8_t Alpha(const Pixmap& p, int x, int y) { return uint8_t(p.ReadPixel(x, y) >> 24); }

// The dialog's x and y fields take values strictly inside this.
constexpr int kPositionLimit = 999999;

// Saturating before the clamp keeps a huge double from overflowing int; trunc cuts toward zero, so
// -12.9 gives -12.
int Position(double v) { return std::clamp(SaturateToInt(std::trunc(v)), -kPositionLimit, kPositionLimit); }

}  // namespace

AutofitSample AutofitSampleArea(int w, int h, double d) {
    AutofitSample s;
    const double a = double(h) / double(w);
    // A 400 x 200 frame has a = 0.5 and samples 256 x 128; with d = 64 the zoom is 128 / 64 = 2. d
    // must be above zero, which FitEffectToFrame checks.
    if (a < 1 || (a == 1 && w > 256)) {
        s.sw = 256;
        s.sh = 256 * a;
        s.zoom = s.sh / d;
    } else if (a > 1) {
        s.sh = 256;
        s.sw = 256 / a;
        s.zoom = s.sw / d;
    } else {
        s.sw = w;
        s.sh = h;
        s.zoom = s.sw / d;
    }
    return s;
}

void WidenPixelBox(const Pixmap& p, int threshold, PixelBox& box) {
    if (p.IsNull()) return;
    const int w = p.Width(), h = p.Height();
    const auto rowShows = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (Alpha(p, x, y) > threshold) return true;
        return false;
    };
    const auto columnShows = [&](int x) {
        for (int y = 0; y < h; ++y)
            if (Alpha(p, x, y) > threshold) return true;
        return false;
    };
    int first = 0;
    while (first < h && !rowShows(first)) ++first;
    // A frame with nothing visible leaves the box as it was: one scan is enough.
    if (first == h) return;
    box.top = std::min(box.top, first);
    // Row first is known to show, so this scan stops there at the latest.
    for (int y = h - 1; y >= first; --y)
        if (rowShows(y)) {
            box.bottom = std::max(box.bottom, y);
            break;
        }
    for (int x = 0; x < w; ++x)
        if (columnShows(x)) {
            box.left = std::min(box.left, x);
            break;
        }
    for (int x = w - 1; x >= 0; --x)
        if (columnShows(x)) {
            box.right = std::max(box.right, x);
            break;
        }
}

AutofitResult FitBoxToFrame(int w, int h, const AutofitSample& sample, const PixelBox& box, bool centred) {
    AutofitResult out;
    const double W = w, H = h, sw = sample.sw, sh = sample.sh, z = sample.zoom;
    // Nothing showed, or a box without width or height: nothing to fit it by.
    if (box.left == kBoxUnset || box.top == kBoxUnset) return out;
    const double l = box.left, r = box.right, t = box.top, b = box.bottom;
    const double bw = r - l, bh = b - t;
    if (!(bw > 0 && bh > 0 && z > 0 && std::isfinite(z) && w > 0 && h > 0)) return out;

    double f;
    int x = 0, y = 0;
    if (!centred) {
        // Dividing by z turns sample pixels into position units. In a 128 sample at zoom 2, a box
        // from 16 to 80 lies 16 pixels left of centre, so x is (32 - 16) / 2 = 8.
        x = Position(((sw - bw) / 2.0 - l) / z);
        y = Position(((sh - bh) / 2.0 - t) / z);
        // The smaller ratio wins, so the box fits both ways.
        f = H / bh <= W / bw ? H / bh : W / bw;
    } else {
        const double dx = std::trunc(std::min(sw - r, l));
        const double dy = std::trunc(std::min(sh - b, t));
        if (!(sh - dy > 0 && sw - dx > 0 && H - dy > 0 && W - dx > 0)) return out;
        f = H / (H - dy) <= W / (W - dx) ? (H / sh) * (sh / (sh - dy)) : (W / sw) * (sw / (sw - dx));
    }
    if (!(f > 0 && std::isfinite(f))) return out;
    out.ok = true;
    // A fit beyond what the zoom field takes is shown at its limit.
    out.zoom = ClampAnimZoom(float(std::clamp(z * f, 0.0, 10.0)));
    out.x = x;
    out.y = y;
    return out;
}
