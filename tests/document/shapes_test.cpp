// Editor shapes: cutting the frame grid, preparing the pixels by import
// option, and the three kinds of source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/editor_shapes.h"
#include "platform/byte_stream.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

// The default fill is opaque white, which suits tests that check only geometry, because every
// pixel then counts as part of the picture.
Pixmap Filled(int w, int h, uint32_t argb = 0xFFFFFFFF) {
    Pixmap p(w, h);
    p.Clear(argb);
    return p;
}

using EditorShapesTest = EngineTest;

// Each case cuts one sheet and compares the per-frame tables. The u and v values are fractions of
// the sheet, sx and sy are pixel offsets of a frame's top left corner. In the row of four, the
// third frame starts at x 128, so u0 is 128 / 256 = 0.5 and u1 is 192 / 256 = 0.75.
TEST_F(EditorShapesTest, FrameGrid) {
    struct Case {
        const char* what;
        int w, h;
        float fw, fh;
        int count;
        int width, height;  // the shape's frame size
        // One entry per frame, in cutting order. EXPECT_EQ on vectors compares floats exactly, so
        // an expected value must round to the same float as the computed one.
        std::vector<float> u0, v0, u1, v1, sx, sy;
    };
    const Case cases[] = {
        {"whole image", 128, 128, 0, 0, 1, 128, 128, {0}, {0}, {1}, {1}, {0}, {0}},
        {"whole image, height ignored", 128, 64, 0, 5, 1, 128, 64, {0}, {0}, {1}, {1}, {0}, {0}},
        {"a row of four", 256, 64, 64, 64, 4, 64, 64,
         {0, 0.25f, 0.5f, 0.75f}, {0, 0, 0, 0}, {0.25f, 0.5f, 0.75f, 1}, {1, 1, 1, 1}, {0, 64, 128, 192}, {0, 0, 0, 0}},
        {"a column of four", 64, 256, 64, 64, 4, 64, 64,
         {0, 0, 0, 0}, {0, 0.25f, 0.5f, 0.75f}, {1, 1, 1, 1}, {0.25f, 0.5f, 0.75f, 1}, {0, 0, 0, 0}, {0, 64, 128, 192}},
        // The area test passes (30000 <= 30000); the third frame lies below the sheet.
        {"reaching past the sheet", 150, 200, 100, 100, 3, 100, 100,
         {0, 0, 0}, {0, 0.5f, 1}, {100 / 150.0f, 100 / 150.0f, 100 / 150.0f}, {0.5f, 1, 1.5f}, {0, 0, 0}, {0, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frame width 0 stands for the whole image, and the height passed with it is then ignored:
        // 0 by 5 on a 128 by 64 sheet still gives one frame of 128 by 64.
        TAnimImagePtr s = LoadEditorShape(Filled(c.w, c.h), c.fw, c.fh, c.count, 1, "FULLCOLOUR");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->frames, c.count);
        EXPECT_EQ(s->width, c.width);
        EXPECT_EQ(s->height, c.height);
        EXPECT_EQ(s->u0, c.u0);
        EXPECT_EQ(s->v0, c.v0);
        EXPECT_EQ(s->u1, c.u1);
        EXPECT_EQ(s->v1, c.v1);
        EXPECT_EQ(s->sx, c.sx);
        EXPECT_EQ(s->sy, c.sy);
        EXPECT_EQ(s->importoption, "FULLCOLOUR");
        EXPECT_EQ(s->url, "");  // a pixmap has no path
        // Measured on the part of each frame inside the sheet: the corner pixel.
        EXPECT_FLOAT_EQ(s->Max_Radius, std::hypot(float(c.width / 2), float(c.height / 2)));
    }
}

// Every refusal must come back as a null shape. The rows separate the conditions, so that dropping
// one test in the loader fails a row that the others would not catch.
TEST_F(EditorShapesTest, FrameCountsAndSizesThatCannotBeCut) {
    struct Case {
        const char* what;
        float fw, fh;
        int count;
    };
    // The sheet's area is 256 * 256 = 65536. Five frames of 128 by 128 need 81920 and fail on
    // area, while one of 300 by 64 needs only 19200 and must fail on width. Half-pixel frames also
    // pass on area. NaN makes every ordered comparison false, so a test of the form "too large"
    // would let it through.
    const Case cases[] = {
        {"no frames", 64, 64, 0},
        {"a negative count", 64, 64, -3},
        {"frame height 0", 64, 0, 1},
        {"a negative frame height", 64, -64, 1},
        {"a negative frame width", -64, 64, 1},
        {"a frame under one pixel", 0.5f, 0.5f, 1},
        {"whole-image frames, two of them", 0, 0, 2},
        {"more area than the sheet", 128, 128, 5},
        {"wider than the sheet", 300, 64, 1},
        {"a count far beyond the area", 1, 1, 2000000000},
        {"not a number", NAN, 64, 1},
    };
    const Pixmap sheet = Filled(256, 256);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LoadEditorShape(sheet, c.fw, c.fh, c.count, 1, "GREYSCALE"));
    }
    // Only LoadEditorShape reads frame width 0 as the whole image.
    EXPECT_FALSE(CreateEditorShape(sheet, 0, 64, 0, 1, "GREYSCALE"));
    // The control for the refusal just above: the same call with frame width 64 gives a shape, so
    // the zero width alone was the cause.
    EXPECT_TRUE(CreateEditorShape(sheet, 64, 64, 0, 1, "GREYSCALE"));
}

// The shape keeps two sets of pixels: the converted ones in Image, which depend on the option, and
// the untouched source in original, which does not.
TEST_F(EditorShapesTest, PixelsByImportOption) {
    // Source pixels (R, G, B, A) and what each option gives the renderer.
    struct Px {
        uint8_t r, g, b, a;
    };
    // The last two pixels carry partial and zero alpha. They tell the options apart where opaque
    // white cannot: a colour under zero alpha survives only when nothing is converted.
    const Px source[] = {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 50, 0, 255}, {255, 255, 255, 128}, {90, 200, 30, 0}};
    struct Case {
        const char* option;
        Px expected[5];
    };
    // "GREYSCALE" writes brightness times alpha into all four channels: opaque red becomes 77
    // everywhere, white at alpha 128 becomes 255 * 128 / 255 = 128. "FULLCOLOUR" keeps alpha and
    // scales only the colours by it. "PASSTHROUGH" changes nothing.
    const Case cases[] = {
        {"GREYSCALE", {{255, 255, 255, 255}, {77, 77, 77, 77}, {29, 29, 29, 29}, {128, 128, 128, 128}, {0, 0, 0, 0}}},
        {"FULLCOLOUR", {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 50, 0, 255}, {128, 128, 128, 128}, {0, 0, 0, 0}}},
        {"PASSTHROUGH", {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 50, 0, 255}, {255, 255, 255, 128}, {90, 200, 30, 0}}},
        // Options are compared exactly; any other text converts as "GREYSCALE".
        {"greyscale", {{255, 255, 255, 255}, {77, 77, 77, 77}, {29, 29, 29, 29}, {128, 128, 128, 128}, {0, 0, 0, 0}}},
        {"", {{255, 255, 255, 255}, {77, 77, 77, 77}, {29, 29, 29, 29}, {128, 128, 128, 128}, {0, 0, 0, 0}}},
    };
    // Alpha goes in the top byte, the order ReadPixel and WritePixel use here. The casts come
    // before the shifts because a uint8_t is promoted to a signed int, where 255 << 24 does not
    // fit.
    auto argb = [](const Px& p) { return uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b; };
    Pixmap strip(5, 1);
    for (int x = 0; x < 5; ++x) strip.WritePixel(x, 0, argb(source[x]));
    // Any pixel format is taken as RGBA first.
    for (const Pixmap& input : {strip, strip.Convert(PixelFormat::BGRA8)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.option);
            TAnimImagePtr s = LoadEditorShape(input, 0, 0, 1, 0, c.option);
            ASSERT_TRUE(s);
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(s->Image->FramePixmap(0).ReadPixel(x, 0), argb(c.expected[x])) << "pixel " << x;
                EXPECT_EQ(s->original.ReadPixel(x, 0), argb(source[x])) << "original " << x;
            }
        }
    }
    // The conversions leave their argument alone.
    const Pixmap before = strip.Copy();
    // The results are dropped on purpose. The strip holds pixels that each conversion alters, such
    // as white at alpha 128, so work done in place would show in the comparison.
    LuminanceToPremultipliedAlpha(strip);
    PremultiplyShapeAlpha(strip);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(strip.ReadPixel(x, 0), before.ReadPixel(x, 0));
}

TEST_F(EditorShapesTest, PathStreamAndPixmapGiveTheSameShape) {
    TempWorkingFolder folder("ve_editor_shapes");
    ASSERT_TRUE(folder.ok());
    Pixmap sheet(128, 64);
    // Red grows with x up to 254 and blue with y up to 252, so no two pixels are equal and a
    // swapped axis or channel shows. Full alpha keeps premultiplying from changing the colours.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) sheet.WritePixel(x, y, 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 4));
    const std::string path = (folder.path() / "sheet.png").string();
    ASSERT_TRUE(sheet.SavePNG(path));
    ByteStream stream(sheet.EncodePNG());
    std::vector<uint8_t> half(stream.Size() / 2);
    stream.Read(half.data(), half.size());  // a stream left half read is read from its start

    // Eight frames of 32 by 32 cover the 128 by 64 sheet exactly, four across and two down. The
    // pixmap's shape is the reference for the other two.
    const TAnimImagePtr fromPixmap = LoadEditorShape(sheet, 32, 32, 8, 1, "FULLCOLOUR");
    const TAnimImagePtr fromPath = LoadEditorShape(path, 32, 32, 8, 1, "FULLCOLOUR");
    const TAnimImagePtr fromStream = LoadEditorShape(stream, 32, 32, 8, 1, "FULLCOLOUR");
    ASSERT_TRUE(fromPixmap && fromPath && fromStream);
    for (const TAnimImagePtr& s : {fromPath, fromStream}) {
        EXPECT_EQ(s->frames, fromPixmap->frames);
        EXPECT_EQ(s->u0, fromPixmap->u0);
        EXPECT_EQ(s->v1, fromPixmap->v1);
        EXPECT_EQ(s->sx, fromPixmap->sx);
        EXPECT_EQ(s->sy, fromPixmap->sy);
        EXPECT_EQ(s->Max_Radius, fromPixmap->Max_Radius);
        // The steps 9 and 13 share no factor with the frame size 32, so the samples fall at varied
        // places within the frames.
        for (int y = 0; y < 64; y += 9)
            for (int x = 0; x < 128; x += 13) {
                EXPECT_EQ(s->original.ReadPixel(x, y), sheet.ReadPixel(x, y));
                EXPECT_EQ(s->Image->FramePixmap(0).ReadPixel(x, y), fromPixmap->Image->FramePixmap(0).ReadPixel(x, y));
            }
    }
    EXPECT_EQ(fromPath->url, path);
    EXPECT_EQ(fromStream->url, "");
    // With frame width 0 the size comes from the image, read once.
    const TAnimImagePtr whole = LoadEditorShape(stream, 0, 0, 1, 0, "PASSTHROUGH");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 128);
    EXPECT_EQ(whole->height, 64);

    EXPECT_FALSE(LoadEditorShape((folder.path() / "missing.png").string(), 0, 0, 1, 0, "GREYSCALE"));
    EXPECT_FALSE(LoadEditorShape(ByteStream({1, 2, 3, 4}), 0, 0, 1, 0, "GREYSCALE"));
    // The frame size is given here, so the refusal has to come from the empty stream and not from
    // a missing image size.
    EXPECT_FALSE(LoadEditorShape(ByteStream(), 32, 32, 1, 0, "GREYSCALE"));
}

}  // namespace
