/*
 * Works out which neighbouring frames need a copy of a particle so that tiled frames join up.
 * Positions count from the frame's centre, so the edges lie at plus and minus half its size.
 */
#include "export/seamless_copies.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds halves up, then truncates toward zero; bounded before the conversion.
int NearestBounded(double v, int most) {
    const double t = std::trunc(v + 0.5);
    // The limit is tested while the value is still a double, because converting one too large for
    // int is undefined.
    return t >= double(most) ? most : int(t);
}

}  // namespace

void MakeWrapCopies(float x, float y, float r, std::uint32_t state, int w, int h, std::vector<tWrapCopy>& out) {
    if (w < 1 || h < 1) return;
    const int hw = w / 2, hh = h / 2;
    if (r > float(hh) && r > float(hw)) {
        // With a 100 x 100 frame and r = 180, (180 - 50) / 100 = 1.3 rounds to 1, plus 1 gives a
        // grid of 2. The remainder 80 exceeds 50, so far is set.
        const int n = std::min(std::max(NearestBounded((double(r) - hh) / h, kMaxWrapGrid),
                                        NearestBounded((double(r) - hw) / w, kMaxWrapGrid)) +
                                   1,
                               kMaxWrapGrid);
        const bool far = std::fmod(r, float(h)) > float(hh) || std::fmod(r, float(w)) > float(hw);
        out.push_back({state, 0, 0, std::uint8_t(n), std::uint8_t(far ? 1 : 0)});
        return;
    }
    const bool left = x - r < float(-hw), right = float(hw) < x + r;
    const bool top = y - r < float(-hh), bottom = float(hh) < y + r;
    const auto add = [&](int dx, int dy) { out.push_back({state, std::int8_t(dx), std::int8_t(dy), 0, 0}); };
    // The copy on the other side of each crossed edge, and across a crossed corner.
    if (left && right) {
        add(-1, 0);
        add(+1, 0);
        // Top and bottom cannot both be crossed here: crossing all four edges needs r above both
        // halves, which the grid case has taken.
        if (top) {
            add(0, +1);
            add(-1, +1);
            add(+1, +1);
        } else if (bottom) {
            add(0, -1);
            add(-1, -1);
            add(+1, -1);
        }
    } else if (top && bottom) {
        add(0, -1);
        add(0, +1);
        if (left || right) {
            const int side = left ? +1 : -1;
            add(side, 0);
            add(side, -1);
            add(side, +1);
        }
    } else if (left || right) {
        const int side = left ? +1 : -1;
        if (top) {
            add(side, +1);
            add(side, 0);
            add(0, +1);
        } else if (bottom) {
            add(side, -1);
            add(side, 0);
            add(0, -1);
        } else {
            add(side, 0);
        }
    } else if (top) {
        add(0, +1);
    } else if (bottom) {
        add(0, -1);
    }
}

int WrapCopyCount(const tWrapCopy& c) {
    // Grid 2 is a 5 x 5 block, so 24 copies without the particle itself in the middle.
    const int side = 2 * int(c.grid) + 1;
    return c.grid == 0 ? 1 : side * side - 1;
}
