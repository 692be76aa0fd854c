#include "engine/vemath.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
}

double SinDeg(double degrees) { return std::sin(degrees * kDegToRad); }
double CosDeg(double degrees) { return std::cos(degrees * kDegToRad); }
void SinCosDeg(double degrees, double& sine, double& cosine) {
    const double r = degrees * kDegToRad;
    sine = std::sin(r);
    cosine = std::cos(r);
}

float veVector2::Length() const { return float(std::sqrt(double(x) * x + double(y) * y)); }

veVector2 veVector2::Unit() const {
    float len = Length();
    if (len == 0) return {0, 0};
    return {x / len, y / len};
}

void veVector2::Normalise() {
    float len = Length();
    if (len != 0) {
        x /= len;
        y /= len;
    }
}

veMatrix2 veMatrix2::Rotation(float degrees) { return Rotation(SinDeg(degrees), CosDeg(degrees)); }

float GetDirection(float x1, float y1, float x2, float y2) {
    const double deg = std::atan2(double(y2) - y1, double(x2) - x1) / kDegToRad + 450.0;
    // deg lies in [270, 630]: the remainder by 360 is at most one exact
    // subtraction (NaN stays NaN), without a library call.
    return float(deg >= 360.0 ? deg - 360.0 : deg);
}

float AngleDifference(float a, float b) {
    float d = std::fabs(std::fmod(a + 180.0f - b, 360.0f) - 180.0f);
    return d > 180.0f ? std::fabs(d - 360.0f) : d;
}

int RoundHalfAway(double x) { return SaturateToInt(std::trunc(x + (x > 0 ? 0.5 : x < 0 ? -0.5 : 0.0))); }

int NextPowerOfTwo(int n) {
    if (n > kMaxPowerOfTwo) return kMaxPowerOfTwo;
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

bool FitSheetSize(int w, int h, int n, int, int& sheetwidth, int& sheetheight, int& columns, int& rows) {
    sheetwidth = sheetheight = columns = rows = 0;
    if (w < 1 || h < 1 || n < 1) return false;
    // Beyond 2^62 the squares below would overflow; no such sheet fits an int anyway.
    constexpr int64_t kMaxArea = int64_t(1) << 62;
    int64_t area = int64_t(w) * h;
    if (area > kMaxArea / n) return false;
    area *= n;
    int64_t W = 1;
    while (area > W * W) W *= 2;
    // A frame wider than the sheet would leave no column.
    while (W < w) W *= 2;
    if (W > INT_MAX) return false;
    int64_t cols = W / w;
    // H starts at h and grows by h: in the multiple case while area > H*W, else
    // while area >= H*cols*w. Counted here instead of looped.
    int64_t m;
    if (W % w == 0) {
        int64_t per = int64_t(h) * W;
        m = (area + per - 1) / per;
    } else {
        int64_t per = int64_t(h) * cols * w;
        m = area / per + 1;
    }
    if (m < 1) m = 1;
    int64_t H = m * h;
    if (H > INT_MAX) return false;
    sheetwidth = int(W);
    sheetheight = int(H);
    columns = int(cols);
    rows = int(H / h);
    return true;
}
