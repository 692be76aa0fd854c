/*
 * Checks how shapes are loaded from pixmaps, files, resources and streams, cut into frames,
 * measured, masked and drawn. Sheets are mostly small pixmaps filled in code, so the expected
 * rectangles and colours follow from simple arithmetic. Drawing goes to a recording renderer, and
 * the tests read the recorded calls instead of pixels. A load that is refused gives a null shape,
 * which is why the tests assert the pointer before looking at its fields.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/shapes.h"
#include "engine/vemath.h"
#include "platform/recording_renderer.h"
#include "platform/resources.h"
#include "support/engine_fixture.h"

namespace {

class ShapesTest : public EngineTest {
protected:

    // A colour of 0 gives a fully transparent pixmap, which the radius tests use as an empty
    // background.
    static Pixmap Filled(int w, int h, uint32_t argb) {
        Pixmap p(w, h);
        p.Clear(argb);
        return p;
    }

};

TEST_F(ShapesTest, StripIsCutRowByRow) {
    TAnimImagePtr s = LoadShapeImage(Filled(256, 64, 0xFFFFFFFF), 64, 64, 4, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->frames, 4);
    EXPECT_EQ(s->width, 64);
    EXPECT_EQ(s->height, 64);
    // Frame f starts at f * 64 / 256 of the sheet width, so the right edge of one frame is the
    // left edge of the next.
    EXPECT_EQ(s->u0, (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(s->u1, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(s->v0, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(s->v1, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(s->sx, (std::vector<float>{0, 64, 128, 192}));
    EXPECT_EQ(s->sy, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_TRUE(s->url.empty());      // a pixmap has no path
    EXPECT_TRUE(s->original.IsNull());  // loaded straight

    // The area test: ten 60 x 10 frames fit a 100 x 100 sheet in one column.
    TAnimImagePtr col = LoadShapeImage(Filled(100, 100, 0xFFFFFFFF), 60, 10, 10, 0);
    ASSERT_TRUE(col);
    EXPECT_EQ(col->sx, std::vector<float>(10, 0.0f));
    // The last frame starts at 9 * 10 = 90 and ends exactly on the lower edge of the sheet.
    EXPECT_FLOAT_EQ(col->sy[9], 90);
    EXPECT_FLOAT_EQ(col->v1[9], 1);

    // Frames before the first one keep empty rectangles.
    TAnimImagePtr late = BuildShapeSheet(Filled(256, 64, 0xFFFFFFFF), 64, 64, 2, 4, "");
    ASSERT_TRUE(late);
    // The count of 4 includes the two skipped frames: the arrays have four entries, and entries 2
    // and 3 hold the places those frames have in the sheet.
    EXPECT_EQ(late->sx, (std::vector<float>{0, 0, 128, 192}));
    EXPECT_EQ(late->u1[1], 0);
}

TEST_F(ShapesTest, FramesThatDoNotFitGiveNull) {
    const Pixmap sheet = Filled(256, 256, 0xFFFFFFFF);
    // 300 x 100 is 30000 pixels, less than the 65536 of the sheet, so the area test alone would
    // let it through.
    EXPECT_FALSE(LoadShapeImage(sheet, 300, 100, 1, 0));    // wider than the sheet: no column
    // 5 * 128 * 128 = 81920 pixels against 65536.
    EXPECT_FALSE(LoadShapeImage(sheet, 128, 128, 5, 0));    // more area than the sheet
    EXPECT_FALSE(LoadShapeImage(sheet, 0, 0, 2, 0));        // whole-image frames, two of them
    EXPECT_FALSE(BuildShapeSheet(sheet, 300, 100, 0, 1, "FULLCOLOUR"));
    EXPECT_FALSE(LoadShapeImage(std::string("/nonexistent/shape.png"), 0, 0, 1, 0));
    // Three bytes are no readable image, and the failure to decode gives null just as a missing
    // file does.
    EXPECT_FALSE(LoadShapeImage(ShapeSource::Stream({1, 2, 3}), 0, 0, 1, 0));
}

TEST_F(ShapesTest, HostileCountsAndSizesAreRefusedBeforeAllocating) {
    const Pixmap sheet = Filled(64, 64, 0xFFFFFFFF);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float fw, fh;
        int count;
    };
    // The sizes are chosen to slip past a plain area test. A billion frames of 0.001 x 0.001 cover
    // about 1000 pixels, less than the 4096 of the sheet, yet would need arrays of a billion
    // entries. NaN makes ordered comparisons false, and 1e30 * 1e30 overflows a float to infinity.
    const Case cases[] = {
        {8, 8, 0},        {8, 8, -1},       {8, 8, INT_MIN}, {1, 1, INT_MAX},  // counts
        {-8, 8, 1},       {8, -8, 1},       {8, 0, 1},       {0.001f, 0.001f, 1000000000},
        {nan, 8, 1},      {8, nan, 1},      {inf, 8, 1},     {1e30f, 1e30f, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(LoadShapeImage(sheet, c.fw, c.fh, c.count, 1)) << c.fw << "x" << c.fh << " n=" << c.count;
        EXPECT_FALSE(LoadShapeFromStream(sheet, c.fw, c.fh, c.count, 1, "GREYSCALE"));
        // The same refusal is expected from each of the three loading functions; this one takes
        // the first frame, here 0, before the count.
        EXPECT_FALSE(TAnimImage::Load(sheet, c.fw, c.fh, 0, c.count, kDefaultImageFlags));
    }
    // A negative first frame is read as 0 rather than written before the arrays.
    TAnimImagePtr s = BuildShapeSheet(sheet, 32, 32, -5, 4, "");
    ASSERT_TRUE(s);
    // Two 32 pixel columns fit in 64, so four frames from frame 0 give x 0, 32, 0, 32.
    EXPECT_EQ(s->sx, (std::vector<float>{0, 32, 0, 32}));
}

TEST_F(ShapesTest, WholeImageFromEverySourceKind) {
    Pixmap pix = Filled(40, 30, 0xFF102030);
    std::vector<uint8_t> png = pix.EncodePNG();
    ASSERT_FALSE(png.empty());

    const std::string path = ::testing::TempDir() + "shape_source_test.png";
    ASSERT_TRUE(pix.SavePNG(path));
    // The resource table points at these bytes. Static storage keeps them alive even if a failed
    // assertion leaves the test before ClearResources().
    static std::vector<uint8_t> resource_bytes;
    resource_bytes = png;
    const EmbeddedResource table[] = {{"flare.png", resource_bytes.data(), resource_bytes.size()}};
    RegisterResources(table);

    struct Case {
        ShapeSource source;
        std::string url;
    };
    // A path or resource name is kept as the url of the shape; streams and pixmaps have no name,
    // so their url stays empty.
    const Case cases[] = {
        {ShapeSource(path), path},
        {ShapeSource("incbin::resources\\flare.png"), "incbin::resources\\flare.png"},
        {ShapeSource::Stream(png), ""},
        {ShapeSource::Stream(png, true), ""},
        {ShapeSource(pix), ""},
    };
    for (const Case& c : cases) {
        // Frame width 0: the size comes from the image, and the source is read again from its start.
        TAnimImagePtr s = LoadShapeImage(c.source, 0, 0, 1, 0);
        ASSERT_TRUE(s) << c.url;
        EXPECT_EQ(s->width, 40);
        EXPECT_EQ(s->height, 30);
        EXPECT_EQ(s->frames, 1);
        EXPECT_EQ(s->u1[0], 1);
        EXPECT_EQ(s->v1[0], 1);
        EXPECT_EQ(s->url, c.url);
        EXPECT_EQ(s->Image->FramePixmap(0).ReadPixel(5, 5), 0xFF102030u);

        TAnimImagePtr t = LoadShapeFromStream(c.source, 0, 0, 1, 0, "PASSTHROUGH");
        ASSERT_TRUE(t) << c.url;
        EXPECT_EQ(t->importoption, "PASSTHROUGH");
        // (39, 29) is the last pixel of the 40 x 30 image, so the original is held in full.
        EXPECT_EQ(t->original.ReadPixel(39, 29), 0xFF102030u);
        EXPECT_EQ(t->url, c.url);
    }
    std::remove(path.c_str());
    ClearResources();
}

TEST_F(ShapesTest, FindImageMaxMeasuresTheFarthestVisiblePixel) {
    Pixmap corner = Filled(64, 64, 0);
    corner.WritePixel(0, 0, 0x01000000);  // barely visible
    TAnimImagePtr s = LoadShapeImage(corner, 0, 0, 1, 1);
    ASSERT_TRUE(s);
    // Loading with a last argument of 1 has already measured the shape. From (0, 0) to (32, 32) is
    // the square root of 2048, and an alpha of 1 is enough to count.
    EXPECT_NEAR(s->Max_Radius, 45.254834f, 1e-4);  // from (32, 32)

    TAnimImagePtr empty = LoadShapeImage(Filled(64, 64, 0), 0, 0, 1, 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Max_Radius, 0);
    empty->Max_Radius = 7;
    EXPECT_EQ(empty->FindImageMax(), 7);  // never lowered

    // Every frame is measured from its own centre: frame 1 of a strip has a pixel at its right edge.
    Pixmap strip = Filled(32, 16, 0);
    // Frame 1 covers x 16 to 31, so this pixel is at x 15 within its frame.
    strip.WritePixel(31, 8, 0xFFFFFFFF);
    TAnimImagePtr two = LoadShapeImage(strip, 16, 16, 2, 1);
    ASSERT_TRUE(two);
    EXPECT_FLOAT_EQ(two->Max_Radius, 7);  // (15, 8) from (8, 8)

    TAnimImage fresh;
    // A shape without an image has nothing to measure and reports 0.
    EXPECT_EQ(fresh.FindImageMax(), 0);
}

TEST_F(ShapesTest, FramesRunningPastTheSheetAreClipped) {
    // Two 100 x 100 frames pass the area test of a 150 x 150 sheet; the second hangs 50 below it.
    Pixmap sheet = Filled(150, 150, 0);
    sheet.WritePixel(10, 149, 0xFFFFFFFF);
    // 2 * 100 * 100 = 20000 pixels fit into 22500 by area, but the width holds one column, so
    // frame 1 starts at y 100 and would end at 200.
    TAnimImagePtr s = LoadShapeImage(sheet, 100, 100, 2, 1);
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->v0[1], 100.0f / 150.0f);
    EXPECT_GT(s->v1[1], 1.0f);
    // Sheet row 149 is row 49 of frame 1, and the distance is taken from the frame's full centre,
    // not from the centre of its clipped part.
    EXPECT_NEAR(s->Max_Radius, GetDistance(50, 50, 10, 49), 1e-4);

    DrawShapeFrame(*s, 5, 6, 1);
    ASSERT_EQ(gfx_.draws.size(), 1u);
    const RecordedDraw& d = gfx_.draws[0];
    EXPECT_EQ(d.sy, 100);
    EXPECT_EQ(d.sw, 100);
    // 50 rows remain between y 100 and 150. The drawn height shrinks with the source height, so
    // the visible half is cut off and not stretched.
    EXPECT_EQ(d.sh, 50);
    EXPECT_EQ(d.w, 100);
    EXPECT_EQ(d.h, 50);

    // Frames wholly outside the sheet, and frames that do not exist, draw nothing.
    TAnimImagePtr three = LoadShapeImage(Filled(150, 200, 0), 100, 100, 3, 1);
    ASSERT_TRUE(three);
    EXPECT_FLOAT_EQ(three->v0[2], 1.0f);
    EXPECT_FLOAT_EQ(three->v1[2], 1.5f);
    gfx_.draws.clear();
    DrawShapeFrame(*three, 0, 0, 2);
    DrawShapeFrame(*three, 0, 0, 3);
    DrawShapeFrame(*three, 0, 0, -1);
    EXPECT_TRUE(gfx_.draws.empty());
}

TEST_F(ShapesTest, DrawUsesTheFrameCornerAndTheImageHandle) {
    TAnimImagePtr s = LoadShapeImage(Filled(256, 64, 0xFFFFFFFF), 64, 64, 4, 0);
    ASSERT_TRUE(s);
    s->Image->SetHandle(32, 32);
    gfx_.SetAlpha(0.5f);
    gfx_.SetRotation(30);
    DrawShapeFrame(*s, 100, 120, 2);
    ASSERT_EQ(gfx_.draws.size(), 1u);
    const RecordedDraw& d = gfx_.draws[0];
    EXPECT_EQ(d.kind, RecordedDraw::SubImage);
    EXPECT_EQ(d.image, s->Image.get());
    // The position is passed on as given and the handle is recorded beside it, not subtracted from
    // it.
    EXPECT_EQ(d.x, 100);
    EXPECT_EQ(d.y, 120);
    EXPECT_EQ(d.sx, 128);
    EXPECT_EQ(d.sy, 0);
    EXPECT_EQ(d.sw, 64);
    EXPECT_EQ(d.w, 64);
    EXPECT_EQ(d.hx, 32);
    EXPECT_EQ(d.hy, 32);
    // The sheet is one image, so its image frame stays 0 and shape frame 2 shows in the source x
    // of 2 * 64 = 128.
    EXPECT_EQ(d.frame, 0);
    EXPECT_EQ(d.alpha, 0.5f);
    EXPECT_EQ(d.rotation, 30);
}

TEST_F(ShapesTest, DisplayFrameWraps) {
    TAnimImagePtr s = LoadShapeImage(Filled(256, 64, 0xFFFFFFFF), 64, 64, 4, 0);
    ASSERT_TRUE(s);
    s->previousframe();
    EXPECT_EQ(s->displayframe, 3);
    s->nextframe();
    EXPECT_EQ(s->displayframe, 0);
    s->nextframe();
    EXPECT_EQ(s->displayframe, 1);
    TAnimImage none;
    none.previousframe();
    // With no frames there is nothing to wrap to, and the index must not become -1.
    EXPECT_EQ(none.displayframe, 0);
}

TEST_F(ShapesTest, GreyscaleMaskTakesAlphaFromLuminance) {
    struct Case {
        uint32_t in, out;
    };
    // The mask is white with its alpha taken from luminance, weighted 0.3 red, 0.59 green and 0.11
    // blue and truncated. Where the pixel's own alpha is smaller, that is used.
    const Case cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF},  // white stays opaque
        {0xFFFF0000, 0x4CFFFFFF},  // red: int(76.5) = 76
        {0xFF00FF00, 0x96FFFFFF},  // green: int(150.45) = 150
        {0xFF0000FF, 0x1CFFFFFF},  // blue: int(28.05) = 28
        {0x80FFFFFF, 0x80FFFFFF},  // capped by the pixel's own alpha
        {0x00FFFFFF, 0x00FFFFFF},
        {0xFF000000, 0x00FFFFFF},  // black is transparent
    };
    // The source is BGRA on purpose: the mask comes out as RGBA, so mixed-up channels would swap
    // the red and blue results.
    Pixmap src(int(std::size(cases)), 1, PixelFormat::BGRA8);
    for (size_t i = 0; i < std::size(cases); ++i) src.WritePixel(int(i), 0, cases[i].in);
    Pixmap mask = MakeGreyscaleMask(src);
    EXPECT_EQ(mask.Format(), PixelFormat::RGBA8);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(mask.ReadPixel(int(i), 0), cases[i].out) << std::hex << cases[i].in;
        EXPECT_EQ(src.ReadPixel(int(i), 0), cases[i].in);  // the source is left alone
    }

    Pixmap pm = PremultiplyAlpha(src);
    EXPECT_EQ(pm.ReadPixel(4, 0), 0x80808080u);  // 255 * 128 / 255
    Pixmap odd(1, 1);
    odd.WritePixel(0, 0, 0x80C86432);
    // 200 * 128 / 255 is 100.4, cut to 100; the alpha itself is unchanged.
    EXPECT_EQ(PremultiplyAlpha(odd).ReadPixel(0, 0), 0x80643219u);  // 200, 100, 50 -> 100, 50, 25
}

TEST_F(ShapesTest, ImportOptionDecidesTheSheetPixels) {
    const Pixmap red = Filled(8, 8, 0xFFFF0000);
    // The option is compared with its case: "greyscale" in small letters leaves the pixels as they
    // are, but is still stored as given.
    for (const char* option : {"FULLCOLOUR", "PASSTHROUGH", "greyscale", ""}) {
        TAnimImagePtr s = BuildShapeSheet(red, 8, 8, 0, 1, option);
        ASSERT_TRUE(s) << option;
        EXPECT_EQ(s->Image->FramePixmap(0).ReadPixel(3, 3), 0xFFFF0000u) << option;
        EXPECT_EQ(s->importoption, option);
    }
    TAnimImagePtr grey = BuildShapeSheet(red, 8, 8, 0, 1, "GREYSCALE");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->Image->FramePixmap(0).ReadPixel(3, 3), 0x4CFFFFFFu);
    EXPECT_EQ(grey->original.ReadPixel(3, 3), 0xFFFF0000u);  // kept as given, for saving
    EXPECT_EQ(red.ReadPixel(3, 3), 0xFFFF0000u);
}

}  // namespace
