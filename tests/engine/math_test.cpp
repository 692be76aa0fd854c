/*
 * Checks the engine's math helpers against tables of hand-worked results: directions and angle
 * differences, rounding, powers of two, the layout of frames on a sheet, and 2D vectors and
 * matrices. The table tests stream the failing input into the message, so one bad row can be told
 * from the others. The sheet layout is also compared with a plain loop kept here, ReferenceSheet,
 * over thousands of frame sizes and counts, while Fit wraps the call for inputs that have to
 * succeed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "support/engine_fixture.h"
#include "engine/vemath.h"

namespace {

class MathTest : public EngineTest {};

TEST_F(MathTest, DirectionsPointUpAndTurnClockwise) {
    struct Case {
        float x2, y2, expected;
    };
    // The y axis points down, so (0, -1) is straight up and gives 0. Angles grow clockwise from
    // there: (-5, 5), down and left, gives 225 and not -135.
    const Case cases[] = {{0, -1, 0}, {1, 0, 90}, {0, 1, 180}, {-1, 0, 270}, {1, -1, 45}, {-5, 5, 225}};
    for (const Case& c : cases) EXPECT_NEAR(GetDirection(0, 0, c.x2, c.y2), c.expected, 1e-4) << c.x2 << "," << c.y2;
    // From a point other than the origin.
    EXPECT_NEAR(GetDirection(10, 10, 10, 20), 180, 1e-4);
    EXPECT_FLOAT_EQ(GetDistance(1, 2, 4, 6), 5.0f);
}

TEST_F(MathTest, AngleDifferenceIsTheShortWayRound) {
    struct Case {
        float a, b, expected;
    };
    // The result lies between 0 and 180 whatever the order or sign of the angles: 0 and 190 are
    // 190 apart one way and 360 - 190 = 170 the other.
    const Case cases[] = {{10, 350, 20}, {350, 10, 20}, {0, 180, 180}, {90, 90, 0},
                          {0, 190, 170}, {720, 0, 0},   {-90, 90, 180}, {45, -45, 90}};
    for (const Case& c : cases) EXPECT_NEAR(AngleDifference(c.a, c.b), c.expected, 1e-4) << c.a << " vs " << c.b;
}

TEST_F(MathTest, RoundHalfAwayAndNextPowerOfTwo) {
    struct RoundCase {
        double x;
        int expected;
    };
    // Halves go away from zero on both sides, so -0.5 gives -1. Values outside int are clamped to
    // its ends.
    const RoundCase rounds[] = {{-2.5, -3}, {2.5, 3}, {0, 0}, {1.49, 1}, {-1.49, -1}, {-0.5, -1}, {7.0, 7},
                                {1e300, INT_MAX}, {-1e300, INT_MIN}};
    for (const RoundCase& c : rounds) EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;

    struct PowCase {
        int n, expected;
    };
    // An exact power is kept (8 stays 8) and anything below 1 gives 1.
    const PowCase pows[] = {{0, 1}, {1, 1}, {5, 8}, {8, 8}, {-7, 1}, {1 << 30, 1 << 30},
                            // No int power of two lies above 2^30: capped instead of overflowing.
                            {(1 << 30) + 1, 1 << 30}, {INT_MAX, 1 << 30}};
    for (const PowCase& c : pows) EXPECT_EQ(NextPowerOfTwo(c.n), c.expected) << c.n;
}

struct Sheet {
    int w, h, cols, rows;
    bool operator==(const Sheet&) const = default;
};

// The layout loop as first described, for inputs where it ends (the sheet is at
// least one frame wide).
bool ReferenceSheet(int w, int h, int n, Sheet& out) {
    // Widened before multiplying, since w * h * n can exceed an int.
    int64_t area = int64_t(w) * h * n;
    int64_t W = 1;
    while (area > W * W) W *= 2;
    // The width comes from the area alone, so a flat wide frame may not fit: 300x100 once has area
    // 30000 and W = 256. Such inputs have no reference result.
    if (W < w) return false;
    int64_t cols = W / w, H = h;
    // When frames fill the width exactly, rows stop once the area is covered. Otherwise >= adds a
    // row at equality: 3x3 by 4 has area 36 and 2 columns, and H = 6 covers just 36, so H becomes
    // 9.
    if (W % w == 0) {
        while (area > H * W) H += h;
    } else {
        while (area >= H * cols * w) H += h;
    }
    out = {int(W), int(H), int(cols), int(H / h)};
    return true;
}

Sheet Fit(int w, int h, int n) {
    Sheet s{};
    EXPECT_TRUE(FitSheetSize(w, h, n, 0, s.w, s.h, s.cols, s.rows)) << w << "x" << h << " n=" << n;
    return s;
}

TEST_F(MathTest, FitSheetSizeLaysFramesOut) {
    EXPECT_EQ(Fit(64, 64, 16), (Sheet{256, 256, 4, 4}));
    // The non-multiple rule adds a row at an exact fit.
    EXPECT_EQ(Fit(3, 3, 4), (Sheet{8, 9, 2, 3}));
    // A frame wider than the square sheet: the sheet widens to hold a column.
    EXPECT_EQ(Fit(300, 100, 1), (Sheet{512, 200, 1, 2}));
    EXPECT_EQ(Fit(1000, 10, 3), (Sheet{1024, 40, 1, 4}));
}

TEST_F(MathTest, FitSheetSizeKeepsEveryResultTheLoopReached) {
    // Counts the inputs not skipped, out of 40 * 14 * 40 = 22400, so that a reference that rejects
    // nearly everything can't pass the test.
    int compared = 0;
    for (int w = 1; w <= 40; ++w)
        for (int h = 1; h <= 40; h += 3)
            for (int n = 1; n <= 40; ++n) {
                Sheet want;
                if (!ReferenceSheet(w, h, n, want)) continue;
                Sheet got{};
                ASSERT_TRUE(FitSheetSize(w, h, n, 7, got.w, got.h, got.cols, got.rows));
                ASSERT_EQ(got, want) << w << "x" << h << " n=" << n;
                ++compared;
            }
    EXPECT_GT(compared, 10000);
}

TEST_F(MathTest, FitSheetSizeRejectsBadInput) {
    struct Case {
        int w, h, n;
    };
    const Case cases[] = {{0, 10, 1}, {10, 0, 1}, {10, 10, 0}, {-4, 10, 2}, {10, 10, -1},
                          {INT_MAX, INT_MAX, INT_MAX},  // no sheet of that area fits an int
                          {INT_MAX, 1, 1}};             // nor one wide enough for the frame
    for (const Case& c : cases) {
        // Starting from -1 shows that a rejected call writes zeros itself; the OR below is 0 only
        // if all four are.
        int W = -1, H = -1, cols = -1, rows = -1;
        EXPECT_FALSE(FitSheetSize(c.w, c.h, c.n, 0, W, H, cols, rows)) << c.w << "x" << c.h << " n=" << c.n;
        EXPECT_EQ(W | H | cols | rows, 0);
    }
}

TEST_F(MathTest, MatrixProductAndVectorTransform) {
    const veMatrix2 a = veMatrix2::Create(1, 2, 3, 4), b = veMatrix2::Create(5, 6, 7, 8);
    const veMatrix2 p = a.transform(b);
    EXPECT_EQ(p.aa, 19);  // 1*5 + 2*7
    EXPECT_EQ(p.ab, 22);  // 1*6 + 2*8
    EXPECT_EQ(p.ba, 43);  // 3*5 + 4*7
    EXPECT_EQ(p.bb, 50);  // 3*6 + 4*8
    // The vector is a row multiplied from the left, so x takes the first column (aa, ba).
    const veVector2 v = a.transformvector({1, 10});
    EXPECT_EQ(v.x, 31);  // 1*1 + 10*3
    EXPECT_EQ(v.y, 42);  // 1*2 + 10*4
    float ox = 0, oy = 0;
    a.transformpoint(1, 10, ox, oy);
    EXPECT_EQ(ox, v.x);
    EXPECT_EQ(oy, v.y);

    // A quarter turn takes (10, 0) to (0, 10): clockwise on a y-down screen.
    const veVector2 r = veMatrix2::Rotation(90).transformvector({10, 0});
    EXPECT_NEAR(r.x, 0, 1e-5);
    EXPECT_NEAR(r.y, 10, 1e-5);

    // Works on a copy because transpose() changes the matrix in place.
    veMatrix2 t = a;
    t.transpose();
    EXPECT_EQ(t.ab, 3);
    EXPECT_EQ(t.ba, 2);
}

TEST_F(MathTest, VectorOperations) {
    veVector2 v = CreateVector2(3, 4);
    EXPECT_FLOAT_EQ(v.Length(), 5);
    EXPECT_FLOAT_EQ(v.Unit().x, 0.6f);
    EXPECT_EQ(veVector2{}.Unit().x, 0);  // a zero vector stays zero
    veVector2 zero;
    zero.Normalise();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(v.Normal().x, -4);
    EXPECT_EQ(v.LeftNormal().y, -3);
    EXPECT_EQ(v.DotProduct({2, 1}), 10);
    // Comes last because it changes v in place; the checks above need the length of 5.
    v.Normalise();
    EXPECT_FLOAT_EQ(v.y, 0.8f);
}

}  // namespace
