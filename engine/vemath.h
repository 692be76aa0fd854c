#pragma once
// The engine's small math: 2x2 matrices and 2-D vectors of 32-bit floats, and
// the direction, distance and sheet-size helpers shared by the engine and the export.
// Angles are degrees; direction 0 points up (negative y) and grows clockwise.
#include <climits>
#include <cmath>

#include "engine/simd.h"

// Sine and cosine of degrees, in double like every trigonometric call of the engine.
double SinDeg(double degrees);
double CosDeg(double degrees);
// Both at once: the same values as SinDeg and CosDeg, for one library call.
void SinCosDeg(double degrees, double& sine, double& cosine);

struct veVector2 {
    float x = 0, y = 0;

    veVector2& Create(float nx, float ny) { x = nx; y = ny; return *this; }
    veVector2 Clone() const { return *this; }
    void Move(float dx, float dy) { x += dx; y += dy; }
    void MoveByVector(const veVector2& v) { x += v.x; y += v.y; }
    void SetPosition(float nx, float ny) { x = nx; y = ny; }
    void SetPositionByVector(const veVector2& v) { x = v.x; y = v.y; }
    veVector2 SubtractVector(const veVector2& v) const { return {x - v.x, y - v.y}; }
    veVector2 AddVector(const veVector2& v) const { return {x + v.x, y + v.y}; }
    veVector2 Multiply(const veVector2& v) const { return {x * v.x, y * v.y}; }
    veVector2 Scale(float s) const { return {x * s, y * s}; }
    float Length() const;
    veVector2 Unit() const;  // (0, 0) for a zero vector
    veVector2 Normal() const { return {-y, x}; }
    veVector2 LeftNormal() const { return {y, -x}; }
    void Normalise();        // leaves a zero vector as it is
    float DotProduct(const veVector2& v) const { return x * v.x + y * v.y; }
};

// A point (x, y) maps to (x*aa + y*ba, x*ab + y*bb).
struct veMatrix2 {
    float aa = 0, ab = 0, ba = 0, bb = 0;

    static veMatrix2 Create(float aa, float ab, float ba, float bb) { return {aa, ab, ba, bb}; }
    static veMatrix2 Identity() { return {1, 0, 0, 1}; }
    // cos a, sin a, -sin a, cos a
    static veMatrix2 Rotation(float degrees);
    // The same from the angle's sine and cosine as SinCosDeg gives them.
    static veMatrix2 Rotation(double sine, double cosine) {
        const float c = float(cosine), s = float(sine);
        return {c, s, -s, c};
    }

    void set(float naa, float nab, float nba, float nbb) { aa = naa; ab = nab; ba = nba; bb = nbb; }
    void transpose() { float t = ab; ab = ba; ba = t; }
    void scale(float s) { aa *= s; ab *= s; ba *= s; bb *= s; }
    // this x m
    veMatrix2 transform(const veMatrix2& m) const {
        return {aa * m.aa + ab * m.ba, aa * m.ab + ab * m.bb, ba * m.aa + bb * m.ba, ba * m.ab + bb * m.bb};
    }
    veVector2 transformvector(const veVector2& v) const { return {v.x * aa + v.y * ba, v.x * ab + v.y * bb}; }
    void transformpoint(float x, float y, float& ox, float& oy) const {
        ox = x * aa + y * ba;
        oy = x * ab + y * bb;
    }
};

inline veVector2 CreateVector2(float x, float y) { return {x, y}; }
inline veMatrix2 CreateMatrix2(float aa, float ab, float ba, float bb) { return {aa, ab, ba, bb}; }

// Degrees from point 1 to point 2, 0 up, clockwise, in [0, 360).
float GetDirection(float x1, float y1, float x2, float y2);
inline float GetDistance(float x1, float y1, float x2, float y2) {
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    return float(std::sqrt(dx * dx + dy * dy));
}
// Smallest angle between two directions, 0 to 180.
float AngleDifference(float a, float b);
inline float Lerp(float a, float b, float t) { return (b - a) * t + a; }
// float -> int truncating toward zero, saturated at the int range; NaN gives 0.
// Inline: particle control, spawning and drawing convert with it per particle.
inline int SaturateToInt(double x) {
#if VE_SSE2
    // The processor's truncation gives INT_MIN for anything it cannot hold
    // (NaN too): any other result is the value.
    const int t = _mm_cvttsd_si32(_mm_set_sd(x));
    if (t != INT_MIN) [[likely]] return t;
#endif
    // Within the range the truncation is the value (NaN is not within).
    if (x > -2147483649.0 && x < 2147483648.0) return int(x);
    if (!(x == x)) return 0;
    return x > 0 ? INT_MAX : INT_MIN;
}
// The same for a float, without its widening: a float the processor cannot
// truncate into an int is beyond the int range or NaN as its double is.
inline int SaturateToInt(float x) {
#if VE_SSE2
    const int t = _mm_cvttss_si32(_mm_set_ss(x));
    if (t != INT_MIN) [[likely]] return t;
#endif
    return SaturateToInt(double(x));
}
// Halves round away from zero; values beyond the int range saturate.
int RoundHalfAway(double x);
// Smallest power of two not below n; n <= 1 gives 1. Capped at 2^30, the
// largest power of two an int holds.
int NextPowerOfTwo(int n);
inline constexpr int kMaxPowerOfTwo = 1 << 30;

// Lays n frames of w x h out on a square-ish power-of-two-wide sheet. The
// fifth argument is accepted and ignored. Returns false (and zeros) for sizes
// or counts below 1, or when the sheet would not fit in an int.
bool FitSheetSize(int w, int h, int n, int unused, int& sheetwidth, int& sheetheight, int& columns,
                  int& rows);
