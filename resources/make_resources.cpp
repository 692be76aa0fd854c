// Draws the editor's embedded artwork: make_resources OUTDIR NAME.png...
//
// Every picture is built from signed-distance shapes. A pixel's coverage comes from the distance of its centre to
// the shape's edge (half a pixel inside = fully covered), which gives clean anti-aliased edges without
// supersampling. Icons are designed on a 16-unit grid and drawn at 1 or 2 pixels per unit, so whole-unit edges land
// on pixel boundaries at both sizes; outlines are inner strokes measured in pixels so they stay crisp too.
#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Angles travel through this code in degrees; Polar and Arc turn them into radians with this value
// at the last moment.
constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------------------------------------------------------
// Geometry and colour

struct V2 {
    float x, y;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }
// With y pointing down, a growing angle turns clockwise on screen: 0 is right of c, 90 below it
// and -90 above it.
V2 Polar(V2 c, float r, float deg) { return {c.x + r * std::cos(deg * kPi / 180.f), c.y + r * std::sin(deg * kPi / 180.f)}; }

// Premultiplied colour, components 0..1.
struct RGBA {
    // The zero defaults mean transparent, which is how the pixels of a new Canvas start.
    float r = 0, g = 0, b = 0, a = 0;
};
// Scales the channels by the alpha here, so the blend modes can simply add them. Col(0xFF8000,
// 0.5f) gives r 0.5, g about 0.25, b 0 and a 0.5.
RGBA Col(uint32_t rgb, float a = 1.f) {
    return {float((rgb >> 16) & 255u) / 255.f * a, float((rgb >> 8) & 255u) / 255.f * a, float(rgb & 255u) / 255.f * a, a};
}
// Mixing premultiplied values means a stop with alpha 0 adds no hue of its own, so a fade to
// transparent does not darken or shift on the way.
RGBA Mix(RGBA p, RGBA q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Positions must rise along a Stops list, since Sample takes the first stop at or beyond t.
struct Stop {
    float t;
    RGBA c;
};
using Stops = std::vector<Stop>;
using Paint = std::function<RGBA(V2)>;

// Needs at least one stop. A t outside the list gets the colour of the nearer end. With stops at
// 0, 0.35 and 1, t = 0.2 lands between the first two and mixes them by 0.2 / 0.35, about 0.57.
RGBA Sample(const Stops& s, float t) {
    if (t <= s.front().t) return s.front().c;
    for (size_t i = 1; i < s.size(); ++i)
        if (t <= s[i].t) return Mix(s[i - 1].c, s[i].c, (t - s[i - 1].t) / std::max(1e-6f, s[i].t - s[i - 1].t));
    return s.back().c;
}
Paint Solid(RGBA c) {
    return [c](V2) { return c; };
}
// Projects p onto the line from a to b, so t is 0 at a, 1 at b and constant across the direction.
// From {0, 0} to {0, 16}, a point at y = 4 gives 64 / 256 = 0.25. The floor on l2 keeps a gradient
// of zero length from dividing by zero.
Paint Linear(V2 a, V2 b, Stops stops) {
    V2 d = b - a;
    float l2 = std::max(1e-6f, Dot(d, d));
    return [a, d, l2, stops](V2 p) { return Sample(stops, Dot(p - a, d) / l2); };
}
// r must be above zero because the distance is divided by it. Points beyond r take the last stop.
Paint Radial(V2 c, float r, Stops stops) {
    return [c, r, stops](V2 p) { return Sample(stops, Len(p - c) / r); };
}

// ---------------------------------------------------------------------------------------------------------------
// Shapes: a signed distance (negative inside, in drawing units) and a bounding box.

struct Box {
    float x0, y0, x1, y1;
};
Box Join(Box a, Box b) { return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)}; }
Box Grow(Box a, float m) { return {a.x0 - m, a.y0 - m, a.x1 + m, a.y1 + m}; }
// Zero inside the box. For each axis the max picks the side p lies beyond, or 0 when it lies
// between them: for x from 0 to 4, p.x = 7 gives dx = 3.
float BoxDistance(Box b, V2 p) {
    float dx = std::max({b.x0 - p.x, 0.f, p.x - b.x1}), dy = std::max({b.y0 - p.y, 0.f, p.y - b.y1});
    return std::sqrt(dx * dx + dy * dy);
}

// Canvas::Draw visits just the pixels in and next to the box, so a box smaller than the shape
// clips it. The distance has to be true near the edge, because coverage is computed from it.
struct Shape {
    std::function<float(V2)> d;
    Box box;
};

Shape Circle(V2 c, float r) {
    return {[c, r](V2 p) { return Len(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

// r rounds the corners and should not exceed half the shorter side.
Shape Rect(float x0, float y0, float x1, float y1, float r = 0) {
    V2 c{(x0 + x1) / 2, (y0 + y1) / 2}, h{(x1 - x0) / 2, (y1 - y0) / 2};
    return {[c, h, r](V2 p) {
                // By symmetry one quadrant is enough: q is the offset from a rectangle shrunk by
                // r. The hypot term measures points outside that, the min term points inside, and
                // taking off r moves the edge back out. For a 4 by 4 square with r = 1 the corner
                // point has q = (1, 1), so its distance is 1.41 - 1 = 0.41 and it falls outside
                // the rounded edge.
                float qx = std::fabs(p.x - c.x) - h.x + r, qy = std::fabs(p.y - c.y) - h.y + r;
                return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
            },
            {x0, y0, x1, y1}};
}

float SegmentDistance(V2 p, V2 a, V2 b) {
    V2 pa = p - a, ba = b - a;
    float l2 = Dot(ba, ba);
    // h is how far along the segment the nearest point lies. Clamping it to the ends is what gives
    // strokes round caps, and a segment of no length is measured as a point.
    float h = l2 > 0 ? std::clamp(Dot(pa, ba) / l2, 0.f, 1.f) : 0.f;
    return Len(pa - ba * h);
}

// Round-capped polyline of width w.
Shape Polyline(std::vector<V2> pts, float w) {
    // Needs at least one point; the box starts there and grows to take in the rest.
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (V2 p : pts) b = Join(b, {p.x, p.y, p.x, p.y});
    return {[pts, w](V2 p) {
                // Starting from the first point lets a single point come out as a dot of diameter
                // w.
                float d = Len(p - pts[0]);
                for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
                return d - w / 2;
            },
            Grow(b, w / 2)};
}
Shape Line(V2 a, V2 b, float w) { return Polyline({a, b}, w); }

// Any simple polygon (even-odd rule).
Shape Polygon(std::vector<V2> v) {
    // Needs at least one vertex. The last one is joined back to the first, so callers do not
    // repeat it.
    Box b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (V2 p : v) b = Join(b, {p.x, p.y, p.x, p.y});
    return {[v](V2 p) {
                // d stays a squared distance until the return, which saves a root per edge. s
                // changes sign at each edge crossed and ends at -1 for a point inside.
                float d = Dot(p - v[0], p - v[0]), s = 1;
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                    V2 e = v[j] - v[i], w = p - v[i];
                    // q runs from the nearest point of this edge to p. The floor on the divisor
                    // covers two equal vertices in a row, as in a Page with fold 0.
                    V2 q = w - e * std::clamp(Dot(w, e) / std::max(1e-9f, Dot(e, e)), 0.f, 1.f);
                    d = std::min(d, Dot(q, q));
                    // One end is compared with >= and the other with <, so a vertex shared by two
                    // edges is not counted twice, and a horizontal edge makes c1 and c2 differ and
                    // never flips the sign.
                    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
                    // All true or all false means the edge crosses the height of p, upwards or
                    // downwards, on the side being counted. In the square (0,0) (4,0) (4,4) (0,4),
                    // the point (1,1) meets this for the right edge alone, so s ends at -1 and the
                    // distance is -1.
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            b};
}

// Circular arc stroke from angle a0 clockwise (y points down) to a1 > a0, in degrees, with round caps.
Shape Arc(V2 c, float r, float a0, float a1, float w) {
    // Angles are measured from a0, so a1 may pass 360 and the stroke still runs on without a
    // break.
    float s0 = a0 * kPi / 180.f, sweep = (a1 - a0) * kPi / 180.f;
    V2 e0 = Polar(c, r, a0), e1 = Polar(c, r, a1);
    return {[=](V2 p) {
                V2 q = p - c;
                // fmod keeps the sign of its input, hence the added turn below. For an arc from
                // 270 to 450, a point straight right of c has angle 0 - 270 = -270, which becomes
                // 90; that is within the sweep of 180, so it lies beside the arc.
                float a = std::fmod(std::atan2(q.y, q.x) - s0, 2 * kPi);
                if (a < 0) a += 2 * kPi;
                // Beside the arc the distance is to the circle; past its ends it is to the nearer
                // end point, which makes the round caps. The box below takes in the whole circle,
                // however short the arc.
                float d = a <= sweep ? std::fabs(Len(q) - r) : std::min(Len(p - e0), Len(p - e1));
                return d - w / 2;
            },
            Grow({c.x - r, c.y - r, c.x + r, c.y + r}, w / 2)};
}

// Alternates outer and inner corners at equal angles: 5 points give 10 vertices 36 degrees apart.
// With the default rotation the first tip points straight up.
Shape Star(V2 c, int points, float outer, float inner, float rotDeg = -90) {
    std::vector<V2> v;
    for (int i = 0; i < points * 2; ++i) v.push_back(Polar(c, i % 2 ? inner : outer, rotDeg + 180.f * float(i) / float(points)));
    return Polygon(v);
}

// Arrow from `from` to `to`, the tip at `to`.
Shape Arrow(V2 from, V2 to, float shaft, float headWidth, float headLength) {
    V2 d = to - from;
    // from and to must differ, since the direction is divided by their distance.
    d = d * (1.f / Len(d));
    // n is the sideways direction and base the point where head meets shaft. For DrawUpArrow, from
    // (8, 15) to (8, 1) with a head length of 7, base is (8, 8), the head spans x 1 to 15 there
    // and the shaft x 5 to 11.
    V2 n{-d.y, d.x}, base = to - d * headLength;
    return Polygon({from + n * (shaft / 2), base + n * (shaft / 2), base + n * (headWidth / 2), to,
                    base - n * (headWidth / 2), base - n * (shaft / 2), from - n * (shaft / 2)});
}

// Needs at least one part. Where parts overlap the lowest distance wins, so Inset draws one
// outline round the whole and no seam where one part is buried in another.
Shape Union(std::vector<Shape> parts) {
    Box b = parts[0].box;
    for (const Shape& s : parts) b = Join(b, s.box);
    return {[parts](V2 p) {
                // Starts far beyond any drawing, so the first part is measured whatever its
                // distance.
                float d = 1e9f;
                for (const Shape& s : parts) {
                    // A part can only lower d if p is inside its box or closer to the box than to the rest.
                    float bd = BoxDistance(s.box, p);
                    if (bd <= 0 || bd < d) d = std::min(d, s.d(p));
                }
                return d;
            },
            b};
}
// A point is inside when it is inside both, hence the larger distance. Nothing can lie outside the
// overlap of the two boxes.
Shape Intersect(Shape a, Shape b) {
    return {[a, b](V2 p) { return std::max(a.d(p), b.d(p)); },
            {std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
             std::min(a.box.y1, b.box.y1)}};
}
// The band of width w just inside the edge: an outline that leaves the silhouette unchanged.
Shape Inset(Shape s, float w) {
    return {[s, w](V2 p) {
                // Inside the band d lies between -w and 0. With w = 1, d = -0.25 stays -0.25 and
                // is drawn, while d = -3 becomes max(-3, 2) = 2 and counts as outside.
                float d = s.d(p);
                return std::max(d, -(d + w));
            },
            s.box};
}
// Lowering the distance by m moves the edge outwards and rounds its outer corners, so the box must
// grow by the same m.
Shape Grown(Shape s, float m) {
    return {[s, m](V2 p) { return s.d(p) - m; }, Grow(s.box, m)};
}
// r is the middle of the stroke: Ring(c, 2.3, 1.7) covers radii 1.45 to 3.15.
Shape Ring(V2 c, float r, float w) { return Arc(c, r, 0, 360, w); }
// Measures the mirrored point against the original shape. The sides of the box swap: about axis 8,
// a box from x 1 to 11 becomes one from 5 to 15.
Shape Mirror(Shape s, float axis) {
    return {[s, axis](V2 p) { return s.d({2 * axis - p.x, p.y}); },
            {2 * axis - s.box.x1, s.box.y0, 2 * axis - s.box.x0, s.box.y1}};
}

// ---------------------------------------------------------------------------------------------------------------
// Canvas

enum class Blend { Over, Add, Erase };

// Shapes and paints work in drawing units; Draw converts to pixels. px holds the rows from the top
// down in premultiplied colour.
struct Canvas {
    int w, h;
    float scale;    // pixels per drawing unit
    float outline;  // outline width in units
    std::vector<RGBA> px;
    Canvas(int w_, int h_, float scale_)
        : w(w_), h(h_), scale(scale_), outline(1.f / scale_), px(size_t(w_) * size_t(h_)) {}

    // Turns a width in pixels into units, so it looks the same at both icon sizes: one pixel is
    // 0.5 units at scale 2.
    float Px(float pixels) const { return pixels / scale; }

    void Draw(const Shape& s, const Paint& paint, Blend mode = Blend::Over) {
        // Anti-aliasing reaches half a pixel past the edge, so the box is widened by one pixel on
        // each side before it is cut to the canvas.
        int x0 = std::max(0, int(std::floor(s.box.x0 * scale)) - 1);
        int y0 = std::max(0, int(std::floor(s.box.y0 * scale)) - 1);
        int x1 = std::min(w, int(std::ceil(s.box.x1 * scale)) + 1);
        int y1 = std::min(h, int(std::ceil(s.box.y1 * scale)) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Samples the centre of the pixel, converted to drawing units.
                V2 p{(float(x) + 0.5f) / scale, (float(y) + 0.5f) / scale};
                // The distance in pixels becomes coverage: 0 from half a pixel outside, 0.5 on the
                // edge, 1 from half a pixel inside. At scale 2, d = -0.1 gives 0.5 + 0.2 = 0.7.
                float cov = std::clamp(0.5f - s.d(p) * scale, 0.f, 1.f);
                // Skipping here also spares the paint call, which can be costly, as for the title
                // glow that measures the text again.
                if (cov <= 0) continue;
                RGBA c = paint(p);
                RGBA& d = px[size_t(y) * size_t(w) + size_t(x)];
                switch (mode) {
                    case Blend::Over: {
                        // The share of the old pixel that still shows. Both colours are
                        // premultiplied, so coverage scales all four components alike.
                        float k = 1 - c.a * cov;
                        d = {c.r * cov + d.r * k, c.g * cov + d.g * k, c.b * cov + d.b * k, c.a * cov + d.a * k};
                        break;
                    }
                    case Blend::Add:
                        // Colour may rise above 1 where glows pile up and is cut back in Save.
                        // Alpha closes in on 1 instead, so a glow on an opaque background leaves
                        // it opaque.
                        d = {d.r + c.r * cov, d.g + c.g * cov, d.b + c.b * cov, std::min(1.f, d.a + c.a * cov * (1 - d.a))};
                        break;
                    case Blend::Erase: {
                        // Erase uses the paint's alpha and ignores its colour.
                        float k = 1 - c.a * cov;
                        d = {d.r * k, d.g * k, d.b * k, d.a * k};
                        break;
                    }
                }
            }
    }
    void Fill(const Shape& s, RGBA c, Blend mode = Blend::Over) { Draw(s, Solid(c), mode); }
};

// ---------------------------------------------------------------------------------------------------------------
// House style: a top-to-bottom gradient fill and a one-pixel darker outline.

struct Tone {
    // Colours as 0xRRGGBB: light at the top of the shape's box, dark at the bottom, line for the
    // outline.
    uint32_t light, dark, line;
};
const Tone kPaper{0xFFFFFF, 0xE2E8F0, 0x6B7889};
const Tone kPaperFold{0xF4F7FA, 0xC9D2DD, 0x6B7889};
const Tone kBlue{0x78B4F5, 0x2F6CC4, 0x1C4482};
const Tone kGreen{0x8AD97F, 0x33A049, 0x1C6A2B};
const Tone kRed{0xF5866F, 0xD0352C, 0x7F1A16};
const Tone kFolder{0xFFE49A, 0xF2B63F, 0x9A6A14};
const Tone kFolderBack{0xF3C565, 0xD99A2B, 0x8A5C10};
const Tone kOrange{0xFFC46E, 0xF07C1E, 0x94470C};
const Tone kYellow{0xFFF3A0, 0xF7C531, 0x9A6A0C};
const Tone kMetal{0xF2F4F7, 0xAEB7C2, 0x56606C};
const Tone kSteel{0xDDE3EA, 0x8C97A4, 0x3C4550};
const Tone kDark{0x6A7382, 0x2D333C, 0x16191E};
const Tone kBrown{0xDDA66A, 0xA86C31, 0x623D16};
const Tone kMagenta{0xF28CEA, 0xB93AB1, 0x6B1E66};

// The gradient spans the shape's own box, so a small part shows the full range of its tone too.
// The outline goes on after the fill and inside the edge; c.outline keeps it one pixel wide at any
// scale.
void Paint3D(Canvas& c, const Shape& s, Tone t, float alpha = 1.f) {
    c.Draw(s, Linear({0, s.box.y0}, {0, s.box.y1}, {{0, Col(t.light, alpha)}, {1, Col(t.dark, alpha)}}));
    c.Fill(Inset(s, c.outline), Col(t.line, alpha));
}

// A one-pixel horizontal rule, snapped to the pixel grid.
void Rule(Canvas& c, float x0, float x1, float y, uint32_t rgb) {
    // Moves the line to the centre of the pixel row that holds y; unsnapped, it would smear over
    // two rows. At scale 2, y = 6.5 is row 13, so the rule fills y 6.5 to 7.
    float py = (std::floor(y * c.scale) + 0.5f) / c.scale;
    c.Fill(Rect(x0, py - c.Px(0.5f), x1, py + c.Px(0.5f)), Col(rgb));
}

// ---------------------------------------------------------------------------------------------------------------
// Motifs shared by the 32- and 16-pixel icons (16-unit grid)

void Page(Canvas& c, float x0, float y0, float x1, float y1, float fold, bool lines = true) {
    Paint3D(c, Polygon({{x0, y0}, {x1 - fold, y0}, {x1, y0 + fold}, {x1, y1}, {x0, y1}}), kPaper);
    // With fold 0 this triangle shrinks to a point. On a whole-unit corner the nearest pixel
    // centres are 0.71 pixels away, more than the half pixel that coverage reaches, so nothing
    // shows.
    Paint3D(c, Polygon({{x1 - fold, y0}, {x1 - fold, y0 + fold}, {x1, y0 + fold}}), kPaperFold);
    if (!lines) return;
    // Rules start 1.5 units below the fold and stop short of the bottom edge. For DrawNew (y0 1,
    // fold 4, y1 15) they fall at 6.5, 8.5, 10.5 and 12.5.
    for (float y = y0 + fold + 1.5f; y < y1 - 1.5f; y += 2) Rule(c, x0 + 2, x1 - 2, y, 0xA9B8CA);
}

void Sparkle(Canvas& c, V2 at, float r) {
    Shape s = Star(at, 4, r, r * 0.34f, -90);
    c.Draw(s, Radial(at, r, {{0, Col(0xFFFFFF)}, {0.35f, Col(0xFFE25A)}, {1, Col(0xF5A623)}}));
    c.Fill(Inset(s, c.outline), Col(0xB36B00));
}

void DrawNew(Canvas& c) {
    Page(c, 4, 1, 14, 15, 4);
    Sparkle(c, {4.5f, 4.5f}, 4.5f);
}

// Painted from back to front: the page covers the folder's back, and the front flap covers the
// lower part of the page.
void DrawOpen(Canvas& c) {
    Paint3D(c, Polygon({{1, 2}, {6, 2}, {7.5f, 3.5f}, {13, 3.5f}, {13, 13}, {1, 13}}), kFolderBack);
    Page(c, 3, 5, 12, 12, 0, false);
    Paint3D(c, Polygon({{4, 7}, {15.5f, 7}, {13, 14}, {1, 14}, {1, 10}}), kFolder);
}

void DrawFolder(Canvas& c) {
    Paint3D(c, Polygon({{1, 2}, {6, 2}, {7.5f, 3.5f}, {15, 3.5f}, {15, 14}, {1, 14}}), kFolderBack);
    Paint3D(c, Rect(1, 5, 15, 14, 0.5f), kFolder);
}

void DrawImport(Canvas& c) {
    Page(c, 6, 1, 15, 15, 3.5f);
    Paint3D(c, Arrow({0.5f, 9.5f}, {11, 9.5f}, 3, 9, 4.5f), kGreen);
}

void DrawExport(Canvas& c) {
    Page(c, 1, 1, 10, 15, 3.5f);
    Paint3D(c, Arrow({5, 9.5f}, {15.5f, 9.5f}, 3, 9, 4.5f), kBlue);
}

void DrawSave(Canvas& c) {
    Paint3D(c, Polygon({{1, 1}, {13, 1}, {15, 3}, {15, 15}, {1, 15}}), kBlue);
    Paint3D(c, Rect(4, 1, 12, 6), kMetal);
    c.Fill(Rect(9, 2, 11, 5), Col(0x1C4482));
    Paint3D(c, Rect(3, 8, 13, 15), kPaper);
    Rule(c, 4.5f, 11.5f, 10.5f, 0xA9B8CA);
    Rule(c, 4.5f, 11.5f, 12.5f, 0xA9B8CA);
}

void DrawCut(Canvas& c) {
    // Builds a thin triangle, 1.6 units wide at the joint, then grows it by 0.3 so that the tip is
    // rounded and does not thin out to nothing. The two ends must differ.
    auto blade = [&](V2 joint, V2 tip) {
        V2 d = tip - joint;
        V2 n = V2{-d.y, d.x} * (1.f / Len(d));
        Paint3D(c, Grown(Polygon({joint + n * 0.8f, tip, joint - n * 0.8f}), 0.3f), kSteel);
    };
    blade({5.5f, 10.5f}, {11.5f, 1});
    blade({10.5f, 10.5f}, {4.5f, 1});
    // The pivot has to follow both blades, and the handles below cover the blades' lower ends.
    c.Fill(Circle({8, 6.9f}, 0.9f), Col(0x3A424D));
    Paint3D(c, Ring({4.5f, 12.2f}, 2.3f, 1.7f), kRed);
    Paint3D(c, Ring({11.5f, 12.2f}, 2.3f, 1.7f), kRed);
}

void DrawCopy(Canvas& c) {
    Page(c, 1, 1, 10, 11, 3);
    Page(c, 6, 5, 15, 15, 3);
}

void DrawPaste(Canvas& c) {
    Paint3D(c, Rect(1, 2, 12, 15, 1), kBrown);
    Paint3D(c, Rect(4, 1, 9, 4, 1), kMetal);
    Page(c, 6, 6, 15, 15, 2.5f);
}

void DrawClone(Canvas& c) {
    Shape back = Star({6, 6}, 5, 5.7f, 2.5f), front = Star({10, 10.2f}, 5, 5.7f, 2.5f);
    Paint3D(c, back, kYellow);
    // Must run after the back star and before the front one. Black is arbitrary here, as Erase
    // looks at alpha alone, and Px(1) keeps the gap one pixel wide at both sizes.
    c.Fill(Grown(front, c.Px(1)), Col(0), Blend::Erase);  // a gap keeps the two apart
    Paint3D(c, front, kOrange);
}

void DrawDelete(Canvas& c) {
    // One Union, so the outline follows the cross as a whole and does not run through its middle.
    Paint3D(c, Union({Line({3.5f, 3.5f}, {12.5f, 12.5f}, 3.6f), Line({12.5f, 3.5f}, {3.5f, 12.5f}, 3.6f)}), kRed);
}

void DrawUpArrow(Canvas& c) { Paint3D(c, Arrow({8, 15}, {8, 1}, 6, 14, 7), kBlue); }
void DrawDownArrow(Canvas& c) { Paint3D(c, Arrow({8, 1}, {8, 15}, 6, 14, 7), kBlue); }

Shape UndoShape() {
    // The arc goes from the top (270) through the right side to the bottom (450), ending at (10,
    // 5) and (10, 13), where the two straight strokes take over. The triangle puts the tip at (1,
    // 5).
    return Union({Arc({10, 9}, 4, 270, 450, 2), Line({6, 5}, {10, 5}, 2), Line({10, 13}, {4, 13}, 2),
                  Polygon({{7, 0.5f}, {7, 9.5f}, {1, 5}})});
}
// The shaft is only two pixels wide at 16, too thin for an outline: a plain gradient reads better.
void PaintArrow(Canvas& c, const Shape& s) {
    // The gradient covers the whole 16-unit grid, not the shape's box.
    c.Draw(s, Linear({0, 0}, {0, 16}, {{0, Col(0x4A90E2)}, {1, Col(0x1C4F9E)}}));
}
void DrawUndo(Canvas& c) { PaintArrow(c, UndoShape()); }
// Axis 8 is the middle of the 16-unit grid, so redo is the exact mirror image of undo.
void DrawRedo(Canvas& c) { PaintArrow(c, Mirror(UndoShape(), 8)); }

void DrawExit(Canvas& c) {
    Paint3D(c, Rect(2, 1, 11, 15), kDark);
    Paint3D(c, Polygon({{2, 1}, {7, 3}, {7, 16}, {2, 15}}), kBrown);
    c.Fill(Circle({6, 9}, 0.7f), Col(0xFFE08A));
    Paint3D(c, Arrow({7, 8.5f}, {15.5f, 8.5f}, 3, 8, 4), kRed);
}

void GlowDot(Canvas& c, V2 at, float r) {
    // The rim is partly transparent, so the dot blends into the frame behind it.
    c.Draw(Circle(at, r), Radial(at, r, {{0, Col(0xFFFFFF)}, {0.3f, Col(0xFFE27A)}, {0.7f, Col(0xFF8A1E)},
                                          {1, Col(0xE0501A, 0.6f)}}));
}

// Frames of film; each shows the dot a little further along, as an animation does.
void FilmFrames(Canvas& c, float x0, float y0, float x1, float y1, bool vertical) {
    Paint3D(c, Rect(x0, y0, x1, y1), kDark);
    // The frame rectangles below divide by a literal 2, so this count and those divisors must
    // change together.
    int frames = 2;
    for (int i = 0; i < frames; ++i) {
        // t is 0.25 for the first frame and 0.75 for the second.
        float t = (float(i) + 0.5f) / float(frames);
        // Leaves one unit before, between and after the frames, and three units on each side for
        // the holes. For DrawMovie, 16 units wide, the frames span x 1 to 7.5 and 8.5 to 15.
        Shape frame = vertical ? Rect(x0 + 3, y0 + 1 + float(i) * (y1 - y0 - 1) / 2, x1 - 3, y0 + float(i + 1) * (y1 - y0 - 1) / 2)
                               : Rect(x0 + 1 + float(i) * (x1 - x0 - 1) / 2, y0 + 3, x0 + float(i + 1) * (x1 - x0 - 1) / 2, y1 - 3);
        c.Draw(frame, Linear({0, frame.box.y0}, {0, frame.box.y1}, {{0, Col(0x9FD0FF)}, {1, Col(0x4F8FD8)}}));
        V2 mid{(frame.box.x0 + frame.box.x1) / 2, (frame.box.y0 + frame.box.y1) / 2};
        float r = std::min(frame.box.x1 - frame.box.x0, frame.box.y1 - frame.box.y0) * 0.3f;
        // The first dot sits below and left of the middle at 0.9 r, the second above and right of
        // it at 1.1 r.
        GlowDot(c, {mid.x + (t - 0.5f) * r * 1.2f, mid.y - (t - 0.5f) * r * 1.2f}, r * (0.8f + 0.4f * t));
    }
    // Sprocket holes along both edges.
    if (vertical) {
        // Holes one unit long with gaps of one unit; the last must end at least half a unit before
        // the strip does.
        for (float y = y0 + 1; y + 1 <= y1 - 0.5f; y += 2) {
            c.Fill(Rect(x0 + 1, y, x0 + 2, y + 1), Col(0xF0F3F6));
            c.Fill(Rect(x1 - 2, y, x1 - 1, y + 1), Col(0xF0F3F6));
        }
    } else {
        // For DrawMovie x runs 1, 3, up to 13; a hole at 15 would end at 16, past the limit of
        // 15.5.
        for (float x = x0 + 1; x + 1 <= x1 - 0.5f; x += 2) {
            c.Fill(Rect(x, y0 + 1, x + 1, y0 + 2), Col(0xF0F3F6));
            c.Fill(Rect(x, y1 - 2, x + 1, y1 - 1), Col(0xF0F3F6));
        }
    }
}

void DrawMovie(Canvas& c) { FilmFrames(c, 0, 2, 16, 14, false); }

void DrawImportAnim(Canvas& c) {
    FilmFrames(c, 6, 0, 15, 16, true);
    Paint3D(c, Arrow({0.5f, 8.5f}, {9.5f, 8.5f}, 3, 8, 4), kGreen);
}

void DrawHistory(Canvas& c) {
    V2 m{8, 8};
    Shape face = Circle(m, 7.5f);
    c.Draw(face, Linear({0, 0.5f}, {0, 15.5f}, {{0, Col(0xFFFFFF)}, {1, Col(0xDCE6F2)}}));
    c.Fill(Inset(face, 1.3f), Col(0x2F6CC4));
    // i counts hours in steps of 3, so four marks are drawn, at 0, 90, 180 and 270 degrees.
    for (int i = 0; i < 12; i += 3) c.Fill(Circle(Polar(m, 5, float(i) * 30), 0.7f), Col(0x6B7889));
    c.Fill(Union({Line(m, {8, 3.5f}, 1.4f), Line(m, {11.2f, 9.8f}, 1.4f)}), Col(0x232A33));
    c.Fill(Circle(m, 1), Col(0xD0352C));
}

void DrawParticle(Canvas& c) {
    V2 m{8, 8};
    // The last stop has alpha 0, so the picture fades out and the edge of the circle does not
    // show.
    c.Draw(Circle(m, 7.5f), Radial(m, 7.5f, {{0, Col(0xFFFFFF)}, {0.2f, Col(0xFFF2B0)}, {0.45f, Col(0xFFB03A, 0.95f)},
                                              {0.75f, Col(0xF0641E, 0.55f)}, {1, Col(0xE0501A, 0)}}));
}

// Sparks flying out of a hot core; long and short rays alternate.
void Burst(Canvas& c, V2 at, float r, uint32_t core, uint32_t edge, uint32_t line) {
    std::vector<Shape> rays;
    for (int i = 0; i < 8; ++i) {
        // The ray's direction, starting straight up. Odd rays reach 0.72 of r, even ones all of
        // it.
        float a = -90 + 45 * float(i), len = i % 2 ? r * 0.72f : r, half = r * 0.13f;
        // Rays start at 0.2 r, well inside the core disc of 0.42 r that is drawn last and hides
        // where they meet.
        V2 base = Polar(at, r * 0.2f, a), tip = Polar(at, len, a);
        V2 n = Polar({0, 0}, half, a + 90);
        rays.push_back(Grown(Polygon({base + n, tip, base - n}), r * 0.04f));
    }
    // Joined first, so the rays share one outline and one gradient centred on the burst.
    Shape s = Union(rays);
    c.Draw(s, Radial(at, r, {{0, Col(core)}, {0.45f, Col(core)}, {1, Col(edge)}}));
    c.Fill(Inset(s, c.Px(0.7f)), Col(line, 0.7f));
    c.Draw(Circle(at, r * 0.42f), Radial(at, r * 0.42f, {{0, Col(0xFFFFFF)}, {0.35f, Col(0xFFFFF0)}, {1, Col(core)}}));
    c.Fill(Inset(Circle(at, r * 0.42f), c.Px(0.7f)), Col(line, 0.5f));
}

void DrawEffect(Canvas& c) {
    Burst(c, {8, 8}, 7.6f, 0xFFD54A, 0xF0641E, 0xA83A0A);
}

// Later bursts overlap earlier ones, so the largest is drawn last and stays whole.
void DrawSuperEffect(Canvas& c) {
    Burst(c, {11.8f, 4.2f}, 4.2f, 0xFFB0F5, 0xC03AB8, 0x6B1E66);
    Burst(c, {11, 11.5f}, 4.5f, 0x9FE8FF, 0x2F7FE0, 0x16488A);
    Burst(c, {5, 6.5f}, 5, 0xFFD54A, 0xF0641E, 0xA83A0A);
}

void DrawCheckbox(Canvas& c, bool checked) {
    // Both states use this same box, so the icon does not shift when one replaces the other.
    Shape box = Rect(2, 2, 14, 14, 2);
    if (!checked) {
        Paint3D(c, box, kPaper);
        return;
    }
    Paint3D(c, box, kBlue);
    c.Fill(Polyline({{4.7f, 8.2f}, {7, 10.5f}, {11.4f, 5.6f}}, 2), Col(0xFFFFFF));
}

void DrawGraph(Canvas& c, uint32_t tint, uint32_t fillTint) {
    std::vector<V2> curve;
    // Control points of a cubic Bezier curve: it passes through p0 and p3, while p1 and p2 pull it
    // up and down.
    V2 p0{2.5f, 12}, p1{6, 0}, p2{10, 16.5f}, p3{14.5f, 3};
    for (int i = 0; i <= 24; ++i) {
        float t = float(i) / 24, u = 1 - t;
        // The weights add up to 1 for every t. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, which
        // gives the point (8.125, 8.06).
        curve.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    // The curve is closed along y = 14, the top of the horizontal axis, to make the tinted area
    // under it.
    std::vector<V2> area = curve;
    area.push_back({14.5f, 14});
    area.push_back({2.5f, 14});
    c.Draw(Polygon(area), Linear({0, 2}, {0, 14}, {{0, Col(fillTint, 0.55f)}, {1, Col(fillTint, 0.1f)}}));
    c.Fill(Union({Rect(1, 1, 2, 15), Rect(1, 14, 15, 15)}), Col(0x4A5563));
    c.Fill(Polyline(curve, 1.6f), Col(tint));
    // End points go on last so that their white centres lie above the curve.
    for (V2 p : {p0, p3}) {
        c.Fill(Circle(p, 1.5f), Col(tint));
        c.Fill(Circle(p, 0.7f), Col(0xFFFFFF));
    }
}

void DrawShape(Canvas& c) {
    Shape frame = Rect(1, 2, 15, 14, 1);
    c.Draw(frame, Linear({0, 2}, {0, 14}, {{0, Col(0x7EC0FF)}, {1, Col(0xE2F2FF)}}));
    c.Fill(Circle({11, 5.8f}, 1.8f), Col(0xFFD23A));
    // The hills run past the frame on both sides; the intersection cuts them to its rounded
    // corners.
    Shape hills = Intersect(Polygon({{0, 15}, {0, 12}, {5.5f, 6.5f}, {9.5f, 10.5f}, {11.5f, 8.5f}, {16, 13}, {16, 15}}), frame);
    c.Draw(hills, Linear({0, 6}, {0, 14}, {{0, Col(0x6CCB5F)}, {1, Col(0x2E8B3A)}}));
    // Drawn after the sky and hills, which would otherwise cover it.
    c.Fill(Inset(frame, c.outline), Col(0x4A5563));
}

void DrawAbout(Canvas& c) {
    Paint3D(c, Circle({8, 8}, 7.5f), kBlue);
    c.Fill(Union({Circle({8, 4.4f}, 1.3f), Rect(7, 6.5f, 9, 12.5f, 0.3f)}), Col(0xFFFFFF));
}

void DrawHelp(Canvas& c) {
    Paint3D(c, Circle({8, 8}, 7.5f), kBlue);
    // Where the arc below ends: 405 degrees is 45 after a full turn. The hook and the stem
    // therefore meet here without a gap.
    V2 end = Polar({8, 6}, 2.6f, 45);
    c.Fill(Union({Arc({8, 6}, 2.6f, 190, 405, 2), Polyline({end, {8, 9}, {8, 9.8f}}, 2), Circle({8, 12.3f}, 1.2f)}),
           Col(0xFFFFFF));
}

void DrawCamera(Canvas& c) {
    // The raised top overlaps the body by half a unit, so the two read as one silhouette with a
    // single outline.
    Shape body = Union({Rect(1, 4, 15, 14, 1.5f), Polygon({{4.5f, 4.5f}, {5.8f, 2}, {10.2f, 2}, {11.5f, 4.5f}})});
    Paint3D(c, body, kDark);
    c.Fill(Rect(12, 5.5f, 14, 7), Col(0xFFE9A0));
    Paint3D(c, Circle({8, 9}, 4), kMetal);
    V2 m{8, 9};
    // The gradient's centre lies up and left of the lens centre, which makes the glass look lit
    // from that side.
    c.Draw(Circle(m, 2.6f), Radial({7.2f, 8.2f}, 3.4f, {{0, Col(0x7FC4FF)}, {0.6f, Col(0x1E4E96)}, {1, Col(0x0C1E3C)}}));
    c.Fill(Circle({7, 8}, 0.8f), Col(0xFFFFFF, 0.8f));
}

// ---------------------------------------------------------------------------------------------------------------
// Media buttons (24-unit grid)

void DrawPlay(Canvas& c) { Paint3D(c, Grown(Polygon({{7, 5}, {19, 12}, {7, 19}}), 1.2f), kGreen); }
void DrawPause(Canvas& c) { Paint3D(c, Union({Rect(5, 4, 10, 20, 1.2f), Rect(14, 4, 19, 20, 1.2f)}), kBlue); }
void DrawRecord(Canvas& c) {
    Paint3D(c, Circle({12, 12}, 8), kRed);
    // A highlight that fades to alpha 0 at its own edge.
    c.Draw(Circle({10, 9.5f}, 3), Radial({10, 9.5f}, 3, {{0, Col(0xFFFFFF, 0.6f)}, {1, Col(0xFFFFFF, 0)}}));
}

// ---------------------------------------------------------------------------------------------------------------
// Error image (64-unit grid): shown in place of a missing particle shape, so it is mostly opaque.

void DrawErrorImage(Canvas& c) {
    Shape card = Rect(4, 4, 60, 60, 6);
    c.Draw(card, Linear({0, 4}, {0, 60}, {{0, Col(0xFFFFFF)}, {1, Col(0xE8ECF1)}}));
    // Scale is 1 for this image, so these widths in units are also pixels.
    c.Fill(Inset(card, 2), Col(0x8C96A3));
    Shape cross = Union({Line({19, 19}, {45, 45}, 9), Line({45, 19}, {19, 45}, 9)});
    c.Draw(cross, Linear({0, 15}, {0, 49}, {{0, Col(0xF5604A)}, {1, Col(0xC4221C)}}));
    c.Fill(Inset(cross, 1.5f), Col(0x7F1A16));
}

void DrawChecker(Canvas& c) {
    // Four tiles of 16 units cover the 32-unit canvas. Equal parity of x + y gives equal shades,
    // so the pattern also continues when the image is repeated.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            c.Fill(Rect(float(x) * 16, float(y) * 16, float(x + 1) * 16, float(y + 1) * 16), Col((x + y) % 2 ? 0x999999 : 0x666666));
}

// ---------------------------------------------------------------------------------------------------------------
// Stroke font for the splash. Glyphs sit on a grid with the cap height 0..10, the x-height from 3, the baseline at
// 10. Each stroke is "L x y x y ..." (polyline), "A cx cy r a0 a1" (arc, degrees clockwise) or "D x y" (dot).

struct Glyph {
    // Width in grid units without tracking. A lone stem such as 'i' sits at x 0 and has 0, so
    // tracking alone parts it from the next letter.
    float advance;
    // Strokes are separated by '|'; Text parses them each time it is called.
    const char* strokes;
};
const std::map<char, Glyph>& Font() {
    static const std::map<char, Glyph> font = {
        {' ', {3.5f, ""}},
        {'.', {0.f, "D 0 10"}},
        {'E', {6.f, "L 6 0 0 0 0 10 6 10|L 0 5 5 5"}},
        {'V', {8.f, "L 0 0 4 10 8 0"}},
        {'a', {7.f, "A 3.5 6.5 3.5 0 360|L 7 3 7 10"}},
        {'d', {7.f, "A 3.5 6.5 3.5 0 360|L 7 0 7 10"}},
        {'e', {7.f, "A 3.5 6.5 3.5 40 360|L 0 6.5 7 6.5"}},
        {'i', {0.f, "L 0 3 0 10|D 0 0.6"}},
        {'l', {0.f, "L 0 0 0 10"}},
        {'n', {6.5f, "L 0 3 0 10|A 3.25 6.25 3.25 180 360|L 6.5 6.25 6.5 10"}},
        {'o', {7.f, "A 3.5 6.5 3.5 0 360"}},
        {'r', {4.f, "L 0 3 0 10|A 3.5 6.5 3.5 180 290"}},
        {'t', {4.f, "L 1.5 0.5 1.5 8|A 3.5 8 2 90 180|L 0 3 4 3"}},
        {'v', {7.f, "L 0 3 3.5 10 7 3"}},
        {'0', {6.f, "A 3 3 3 180 360|A 3 7 3 0 180|L 0 3 0 7|L 6 3 6 7"}},
        {'1', {3.5f, "L 0 2 3 0 3 10"}},
        {'2', {6.f, "A 3 3 3 190 380|L 5.82 4.03 0 10 6.2 10"}},
        {'3', {6.f, "A 3 2.5 2.5 200 450|A 3 7.5 2.5 270 520"}},
        {'4', {7.f, "L 5 10 5 0 0 7 7 7"}},
        {'5', {6.f, "L 6 0 0.7 0 0.3 4.8|A 3.1 6.9 3.1 225 500"}},
        {'6', {6.f, "A 3 7 3 0 360|L 0.4 5.5 4 0"}},
        {'7', {6.f, "L 0 0 6 0 2 10"}},
        {'8', {6.f, "A 3 2.5 2.4 0 360|A 3 7.4 2.6 0 360"}},
        {'9', {6.f, "A 3 3 3 0 360|L 5.6 4.5 2 10"}},
    };
    return font;
}

// Outline of `text` with its top-left at `at`; `size` is the cap height, `weight` the stroke width in grid units.
Shape Text(const std::string& text, V2 at, float size, float weight, float tracking, float* width = nullptr) {
    float k = size / 10;
    std::vector<Shape> parts;
    // The pen position in grid units, counted from the left of the text.
    float x = 0;
    for (char ch : text) {
        auto it = Font().find(ch);
        // A character without a glyph is dropped and takes no room, so new wording may need new
        // entries in Font.
        if (it == Font().end()) continue;
        std::string all = it->second.strokes;
        std::stringstream strokes(all);
        std::string one;
        // Maps glyph coordinates to the canvas. It reads x by reference, so the pen must not move
        // until the glyph's strokes are all placed.
        auto P = [&](float gx, float gy) { return V2{at.x + (x + gx) * k, at.y + gy * k}; };
        while (std::getline(strokes, one, '|')) {
            std::stringstream in(one);
            char kind = 0;
            in >> kind;
            std::vector<float> v;
            for (float f; in >> f;) v.push_back(f);
            if (kind == 'L') {
                std::vector<V2> pts;
                // Takes the numbers in pairs; a leftover single number is ignored.
                for (size_t i = 0; i + 1 < v.size(); i += 2) pts.push_back(P(v[i], v[i + 1]));
                parts.push_back(Polyline(pts, weight * k));
            } else if (kind == 'A' && v.size() == 5) {
                // The centre and radius scale with the text; the angles stay in degrees.
                parts.push_back(Arc(P(v[0], v[1]), v[2] * k, v[3], v[4], weight * k));
            } else if (kind == 'D' && v.size() == 2) {
                // Makes the dot 1.24 times as wide as a stroke, so it does not look lighter than
                // the stems.
                parts.push_back(Circle(P(v[0], v[1]), weight * k * 0.62f));
            }
        }
        x += it->second.advance + tracking;
    }
    // The last letter's tracking is taken off again. "v1.34" with tracking 3 and size 15 has
    // advances of 23.5 plus four gaps of 3, so 35.5 * 1.5 = 53.25. Half a stroke sticks out on
    // either side and is not counted.
    if (width) *width = (x - tracking) * k;
    // Union reads its first part, so text without strokes still has to supply one.
    if (parts.empty()) parts.push_back(Circle(at, 0));
    return Union(parts);
}

// Lays the text out and keeps just the width. The stroke weight has no bearing on it, but size and
// tracking must match those of the later Text call.
float TextWidth(const std::string& text, float size, float tracking) {
    float w = 0;
    Text(text, {0, 0}, size, 1, tracking, &w);
    return w;
}

// ---------------------------------------------------------------------------------------------------------------
// Splash

struct Rng {
    // The whole state: the same seed gives the same sequence, so the splash comes out alike on
    // each run.
    uint32_t s;
    float Next() {
        // Unsigned arithmetic wraps at 32 bits by definition, and the generator relies on that.
        s = s * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, and scales them to 0 up to but not
        // including 1.
        return float(s >> 8) / 16777216.f;
    }
    float In(float a, float b) { return a + (b - a) * Next(); }
};

void DrawSplash(Canvas& c) {
    // The splash canvas has scale 1, so pixel sizes serve directly as drawing units.
    const float W = float(c.w), H = float(c.h);
    // Opaque and edge to edge, so everything drawn after it leaves the picture opaque.
    c.Draw(Rect(0, 0, W, H), Linear({0, 0}, {0, H}, {{0, Col(0x0A0E1E)}, {1, Col(0x1A0F2E)}}));
    V2 centre{W / 2, 116};
    c.Draw(Circle(centre, 230), Radial(centre, 230, {{0, Col(0x3A2A6A, 0.55f)}, {1, Col(0x3A2A6A, 0)}}));

    Rng rng{20240601u};
    for (int i = 0; i < 140; ++i) {  // faint background stars
        // Braces evaluate their values from left to right, which fixes the order of the two draws;
        // as function arguments the order would be up to the compiler. An extra draw anywhere
        // changes everything random after it.
        V2 p{rng.In(0, W), rng.In(0, H)};
        float r = rng.In(0.4f, 1.1f);
        c.Draw(Circle(p, r * 2.5f), Radial(p, r * 2.5f, {{0, Col(0xC8D4FF, rng.In(0.2f, 0.6f))}, {1, Col(0xC8D4FF, 0)}}), Blend::Add);
    }

    const uint32_t hues[] = {0xFF6A3D, 0xFFB23D, 0xFFE15A, 0x5AD8FF, 0x4A7DFF, 0xD45AFF, 0xFF5AB8};
    c.Draw(Circle(centre, 70), Radial(centre, 70, {{0, Col(0xFFF0C8, 0.9f)}, {0.25f, Col(0xFF9A3D, 0.45f)}, {1, Col(0x801A60, 0)}}),
           Blend::Add);
    for (int i = 0; i < 150; ++i) {
        // The power below 1 pushes sparks outwards: a draw of 0.5 becomes about 0.62, so the
        // distance is about 77 within a range of 22 to 112.
        float ang = rng.In(0, 360), dist = 22 + std::pow(rng.Next(), 0.7f) * 90;
        // The streak is 25 to 55 per cent of the distance long, so its tail stays short of the
        // centre.
        float len = rng.In(0.25f, 0.55f) * dist, width = rng.In(1.2f, 2.6f);
        // The colour follows the angle round the burst, with up to half a step of jitter. Adding 7
        // keeps the value positive and fmod wraps it: angle 0 with jitter -0.3 gives 6.7, so index
        // 6, the neighbour of 0 on the wheel.
        uint32_t hue = hues[int(std::fmod(ang / 360.f * 7.f + rng.In(-0.5f, 0.5f) + 7.f, 7.f))];
        V2 head = Polar(centre, dist, ang), tail = Polar(centre, dist - len, ang);
        c.Draw(Line(tail, head, width), Linear(tail, head, {{0, Col(hue, 0)}, {1, Col(hue, 0.9f)}}), Blend::Add);
        float g = width * rng.In(2, 3.5f);
        c.Draw(Circle(head, g), Radial(head, g, {{0, Col(0xFFFFFF, 0.9f)}, {0.3f, Col(hue, 0.7f)}, {1, Col(hue, 0)}}), Blend::Add);
    }
    for (int i = 0; i < 40; ++i) {  // slow embers drifting around the burst
        float ang = rng.In(0, 360), dist = rng.In(40, 150), r = rng.In(2, 5);
        V2 p = Polar(centre, dist, ang);
        uint32_t hue = hues[i % 7];
        c.Draw(Circle(p, r), Radial(p, r, {{0, Col(hue, 0.5f)}, {1, Col(hue, 0)}}), Blend::Add);
    }
    // The bright core comes after the streaks and embers, so it adds to whatever reached the
    // centre.
    c.Draw(Circle(centre, 16), Radial(centre, 16, {{0, Col(0xFFFFFF)}, {0.4f, Col(0xFFF4D0, 0.8f)}, {1, Col(0xFFC060, 0)}}),
           Blend::Add);

    // Title, with a soft glow behind the letters.
    const std::string title = "Vantorel Editor", version = "v1.34";
    float size = 33, weight = 1.4f, tracking = 3.2f;
    float tw = TextWidth(title, size, tracking);
    // Centres the measured width; the letters reach from y 214 to 247, above the thin line at 263.
    V2 at{(W - tw) / 2, 214};
    Shape ink = Text(title, at, size, weight, tracking);
    const float glow = 10;
    // Capturing by reference is fine because Draw calls the paint before it returns.
    c.Draw(Grown(ink, glow), [&ink, glow](V2 p) {
        // 1 on the letters, falling to 0 at 10 units away; squaring it softens the outer end. At 5
        // units t is 0.5 and the alpha 0.1.
        float t = std::clamp(1 - ink.d(p) / glow, 0.f, 1.f);
        return Col(0x6A4DFF, 0.4f * t * t);
    }, Blend::Add);
    // The letters go over the glow with Blend::Over, so their own colours are not washed out by
    // it.
    c.Draw(ink, Linear({0, at.y}, {0, at.y + size}, {{0, Col(0xFFFFFF)}, {1, Col(0xBFD8FF)}}));

    float vs = 15, vw = TextWidth(version, vs, 3);
    // One pixel row high and on whole units, so it stays sharp; it fades out at both ends.
    c.Draw(Rect(W / 2 - 120, 263, W / 2 + 120, 264), Linear({W / 2 - 120, 0}, {W / 2 + 120, 0},
           {{0, Col(0x8FA8FF, 0)}, {0.5f, Col(0x8FA8FF, 0.6f)}, {1, Col(0x8FA8FF, 0)}}));
    c.Fill(Text(version, {(W - vw) / 2, 272}, vs, 1.3f, 3), Col(0xA9B8E0));
}

// ---------------------------------------------------------------------------------------------------------------

struct Resource {
    // size / grid is the scale: 32 over 16 draws the same icon at two pixels per unit.
    int size;  // pixels; the drawing grid is 16 units unless `grid` says otherwise
    int grid;
    std::function<void(Canvas&)> draw;
};

// Maps each output name to its drawing; many functions serve two names, one per size. The splash
// is not square and is handled in Draw.
const std::map<std::string, Resource>& Resources() {
    // Copies the tone into the returned function, so the table entry does not depend on it
    // afterwards. The dark colour draws the curve, the light one the area.
    auto graph = [](Tone t) { return [t](Canvas& c) { DrawGraph(c, t.dark, t.light); }; };
    static const std::map<std::string, Resource> table = {
        {"errorimage.png", {64, 64, DrawErrorImage}},
        {"checker.png", {32, 32, DrawChecker}},
        {"movie.png", {32, 16, DrawMovie}},
        {"new.png", {32, 16, DrawNew}},
        {"open.png", {32, 16, DrawOpen}},
        {"import.png", {32, 16, DrawImport}},
        {"save.png", {32, 16, DrawSave}},
        {"export.png", {32, 16, DrawExport}},
        {"cut.png", {32, 16, DrawCut}},
        {"copy.png", {32, 16, DrawCopy}},
        {"paste.png", {32, 16, DrawPaste}},
        {"clone.png", {32, 16, DrawClone}},
        {"delete.png", {32, 16, DrawDelete}},
        {"uparrow.png", {32, 16, DrawUpArrow}},
        {"downarrow.png", {32, 16, DrawDownArrow}},
        {"new16.png", {16, 16, DrawNew}},
        {"open16.png", {16, 16, DrawOpen}},
        {"import16.png", {16, 16, DrawImport}},
        {"save16.png", {16, 16, DrawSave}},
        {"export16.png", {16, 16, DrawExport}},
        {"importanimshape16.png", {16, 16, DrawImportAnim}},
        {"exit16.png", {16, 16, DrawExit}},
        {"undo16.png", {16, 16, DrawUndo}},
        {"redo16.png", {16, 16, DrawRedo}},
        {"cut16.png", {16, 16, DrawCut}},
        {"copy16.png", {16, 16, DrawCopy}},
        {"paste16.png", {16, 16, DrawPaste}},
        {"clone16.png", {16, 16, DrawClone}},
        {"delete16.png", {16, 16, DrawDelete}},
        {"movie16.png", {16, 16, DrawMovie}},
        {"uparrow16.png", {16, 16, DrawUpArrow}},
        {"downarrow16.png", {16, 16, DrawDownArrow}},
        {"particle.png", {16, 16, DrawParticle}},
        {"effect.png", {16, 16, DrawEffect}},
        {"supereffect.png", {16, 16, DrawSuperEffect}},
        {"folder16.png", {16, 16, DrawFolder}},
        {"checkbox_checked.png", {16, 16, [](Canvas& c) { DrawCheckbox(c, true); }}},
        {"checkbox_unchecked.png", {16, 16, [](Canvas& c) { DrawCheckbox(c, false); }}},
        {"graph.png", {16, 16, graph(kBlue)}},
        {"graphgreen.png", {16, 16, graph(kGreen)}},
        {"graphmagenta.png", {16, 16, graph(kMagenta)}},
        {"graphorange.png", {16, 16, graph(kOrange)}},
        {"shape.png", {16, 16, DrawShape}},
        {"history16.png", {16, 16, DrawHistory}},
        {"about.png", {16, 16, DrawAbout}},
        {"help.png", {16, 16, DrawHelp}},
        {"camera.png", {16, 16, DrawCamera}},
        {"play.png", {24, 24, DrawPlay}},
        {"pause.png", {24, 24, DrawPause}},
        {"record.png", {24, 24, DrawRecord}},
    };
    return table;
}

bool Save(const Canvas& c, const std::string& path) {
    FIBITMAP* bmp = FreeImage_Allocate(c.w, c.h, 32);
    if (!bmp) return false;
    // Rounds to the nearest step after clamping, so colour that additive glows pushed above 1
    // becomes 255 and does not wrap.
    auto byte = [](float v) { return BYTE(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (int y = 0; y < c.h; ++y) {
        // FreeImage keeps the bottom row first, while px starts at the top.
        BYTE* line = FreeImage_GetScanLine(bmp, c.h - 1 - y);
        for (int x = 0; x < c.w; ++x) {
            RGBA p = c.px[size_t(y) * size_t(c.w) + size_t(x)];
            // PNG stores colour that is not premultiplied, so it is divided by the alpha: r 0.25
            // at alpha 0.5 is written as 0.5, or 128. Transparent pixels get 0 in place of a
            // division by zero.
            float a = std::min(1.f, p.a), inv = a > 0 ? 1 / a : 0;
            // The FI_RGBA constants give each channel's place in the pixel, which differs between
            // platforms.
            line[x * 4 + FI_RGBA_RED] = byte(p.r * inv);
            line[x * 4 + FI_RGBA_GREEN] = byte(p.g * inv);
            line[x * 4 + FI_RGBA_BLUE] = byte(p.b * inv);
            line[x * 4 + FI_RGBA_ALPHA] = byte(a);
        }
    }
    bool ok = FreeImage_Save(FIF_PNG, bmp, path.c_str(), 0);
    // Reached whether or not the save worked, so the bitmap is released either way.
    FreeImage_Unload(bmp);
    return ok;
}

Canvas Draw(const std::string& name) {
    if (name == "splash.png") {
        Canvas c(480, 300, 1);
        DrawSplash(c);
        return c;
    }
    auto it = Resources().find(name);
    // A canvas of width 0 tells main that the name is unknown.
    if (it == Resources().end()) return Canvas(0, 0, 1);
    const Resource& r = it->second;
    Canvas c(r.size, r.size, float(r.size) / float(r.grid));
    r.draw(c);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    // With a directory but no names the loop below has nothing to do, and the program succeeds.
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_resources OUTDIR NAME.png...\n");
        return 2;
    }
    std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        Canvas c = Draw(name);
        // Stops at the first failure; pictures written before it stay on disk. The exit code is 1
        // here and 2 for wrong usage.
        if (c.w == 0) {
            std::fprintf(stderr, "make_resources: no drawing for %s\n", name.c_str());
            return 1;
        }
        if (!Save(c, dir + "/" + name)) {
            std::fprintf(stderr, "make_resources: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
