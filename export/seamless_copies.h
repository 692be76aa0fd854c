#pragma once
// The copies seamless tiling draws of a particle across the frame edges, so
// that the left edge of a frame continues its right edge and the top edge its
// bottom one. A copy is the particle's own state moved by whole frames, so it
// is kept as a small record next to the state instead of a state of its own;
// a big particle's grid of copies is one record expanded when drawn.
#include <cstdint>
#include <vector>

// Positions, radii and offsets below are frame pixels at the zoom of the wrap.
struct tWrapCopy {
    std::uint32_t state = 0;  // index of the copied state in its layer
    std::int8_t dx = 0, dy = 0;  // moved by (dx x W, dy x H)
    std::uint8_t grid = 0;       // > 0: the copies up to this many frames away in every direction
    std::uint8_t far = 0;        // grid copies wholly past an edge fold back over the frame
};

// A big particle's copy grid reaches at most this many frames away.
inline constexpr int kMaxWrapGrid = 20;

// The frame a wrap was made for: its size and the zoom the positions were multiplied by.
struct WrapFrame {
    int w = 0, h = 0;
    float zoom = 1;
};

// Appends the copy records of a state at the wrapped position (x, y) with
// radius r, in the order they are drawn; nothing when it crosses no edge.
void MakeWrapCopies(float x, float y, float r, std::uint32_t state, int w, int h, std::vector<tWrapCopy>& out);

// Calls fn(dx, dy) with the pixel offset of every copy a record stands for,
// in order of creation. x, y, r as for MakeWrapCopies.
template <class Fn>
void ForEachWrapCopy(const tWrapCopy& c, float x, float y, float r, int w, int h, Fn&& fn) {
    if (c.grid == 0) {
        fn(float(c.dx) * float(w), float(c.dy) * float(h));
        return;
    }
    const int n = c.grid;
    const float fw = float(w), fh = float(h);
    // A copy wholly past one edge jumps over the frame to the other side.
    const auto fold = [&](float p, int k, float size) {
        const float jump = float(2 * (k < 0 ? -k : k) + 1) * size;
        if (p >= 0 && p - r > size / 2.0f) return -jump;
        if (p < 0 && p + r < -size / 2.0f) return jump;
        return 0.0f;
    };
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            if (i == 0 && j == 0) continue;
            float ox = float(i) * fw, oy = float(j) * fh;
            if (c.far) {
                oy += fold(y + oy, j, fh);
                ox += fold(x + ox, i, fw);
            }
            fn(ox, oy);
        }
}

// How many copies a record stands for.
int WrapCopyCount(const tWrapCopy& c);
