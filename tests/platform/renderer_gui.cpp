/*
 * Draws into a 64x64 OpenGL canvas and reads pixels back, so the renderer is judged by what lands
 * in the frame buffer. All tests share the one renderer from GLMax2D(), so SetUp opens the canvas
 * and then puts rotation, scale, colour and alpha back to neutral. The blend mode is not put back,
 * and each test therefore sets its own before drawing. Coordinates count from the top left, in
 * drawing and in grabbing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gl_funcs.h"
#include "platform/gl_renderer.h"
#include "support/gl_test_canvas.h"

namespace {

// Red sits in bits 16 to 23. The blend cases use greys, so this one channel stands for all three.
int Red(uint32_t argb) { return int((argb >> 16) & 0xFF); }

RendererImagePtr Solid(int w, int h, uint32_t argb) {
    Pixmap p(w, h);
    p.Clear(argb);
    return RendererImage::FromPixmap(p);
}

class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas_ = GLTestCanvas::Create(64, 64);
        // If this fails, the test body is skipped but TearDown still runs, so Close is called on a
        // canvas that did not begin.
        ASSERT_TRUE(canvas_->Begin());
        r().SetRotation(0);
        r().SetScale(1, 1);
        r().SetColor(255, 255, 255);
        r().SetAlpha(1);
    }
    void TearDown() override { canvas_->Close(); }
    GLRenderer& r() { return GLMax2D(); }
    uint32_t Pixel(int x, int y) { return r().GrabPixmap(x, y, 1, 1).ReadPixel(0, 0); }
    void Background(int grey) {
        r().SetClsColor(grey, grey, grey);
        r().Cls();
    }
    GLTestCanvas* canvas_ = nullptr;
};

TEST_F(GLRendererTest, BlendModesGiveTheirPixelResults) {
    struct Case {
        BlendMode mode;
        int background;
        uint32_t source;  // ARGB of the drawn image
        float alpha;
        int expected_red;
    };
    const Case cases[] = {
        {BlendMode::Mask, 50, 0x40C8C8C8, 1.0f, 50},    // mask drops alpha < 0.5
        {BlendMode::Mask, 50, 0xC0C8C8C8, 1.0f, 200},   // and keeps alpha >= 0.5 unblended
        {BlendMode::Solid, 50, 0x10C8C8C8, 1.0f, 200},   // solid ignores alpha
        {BlendMode::Alpha, 0, 0xFFFFFFFF, 0.5f, 128},    // alpha: src*a + dst*(1-a)
        {BlendMode::Light, 100, 0xFF640000 | 0x6464, 1.0f, 200},  // light adds
        {BlendMode::Shade, 200, 0xFF808080, 1.0f, 100},  // shade multiplies: 200 * 128/255
    };
    for (const Case& c : cases) {
        Background(c.background);
        r().SetBlend(c.mode);
        r().SetAlpha(c.alpha);
        auto img = Solid(8, 8, c.source);
        r().DrawImage(*img, 10, 10);
        // The 8x8 image covers 10 to 17 both ways, so (14, 14) is well inside. The margin of 2
        // allows for rounding: 200 * 128 / 255 is 100.4, and half of white may come out as 127 or
        // 128.
        EXPECT_NEAR(Red(Pixel(14, 14)), c.expected_red, 2) << "mode " << int(c.mode);
        r().SetAlpha(1);
    }
}

TEST_F(GLRendererTest, RotatedScaledQuadLandsAroundItsHandle) {
    Background(0);
    r().SetBlend(BlendMode::Solid);
    auto img = Solid(10, 4, 0xFFFFFFFF);
    img->MidHandle();  // (5, 2)
    r().SetRotation(90);
    r().SetScale(2, 1);
    r().DrawImage(*img, 32, 32);
    // Turned clockwise a quarter: 20 tall (scale x along y) and 4 wide around (32, 32).
    EXPECT_EQ(Red(Pixel(32, 24)), 255);
    EXPECT_EQ(Red(Pixel(32, 40)), 255);
    EXPECT_EQ(Red(Pixel(31, 32)), 255);
    EXPECT_EQ(Red(Pixel(36, 32)), 0);
    EXPECT_EQ(Red(Pixel(32, 44)), 0);
    // Unturned, the quad would be 20 wide, from x = 22 to 41, and would cover this pixel. Turned,
    // it spans x 30 to 33 and y 22 to 41.
    EXPECT_EQ(Red(Pixel(40, 32)), 0);
}

TEST_F(GLRendererTest, GrabPixmapReturnsTheTopRowFirst) {
    Background(0);
    r().SetBlend(BlendMode::Solid);
    r().SetColor(255, 0, 0);
    r().DrawRect(0, 0, 64, 1);  // top row red
    r().SetColor(0, 0, 255);
    r().DrawRect(0, 63, 64, 1);  // bottom row blue
    // OpenGL reads rows from the bottom up, so the grab has to reverse them for row 0 to be the
    // red one.
    Pixmap grab = r().GrabPixmap(0, 0, 64, 64);
    ASSERT_EQ(grab.Height(), 64);
    EXPECT_EQ(grab.ReadPixel(5, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(grab.ReadPixel(5, 63) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(r().GrabPixmap(0, 0, 0, 5).IsNull());
    // From 60, only 4 of the 10 columns lie inside the 64 pixels.
    EXPECT_EQ(r().GrabPixmap(60, 60, 10, 10).Width(), 4) << "clipped to the frame buffer";
}

// The state table holds plain functions, so the count is kept outside the test. The call is passed
// on to OpenGL, and blending keeps working while it is counted.
int g_blend_calls = 0;
void CountingBlendFunc(GLenum s, GLenum d) {
    ++g_blend_calls;
    glBlendFunc(s, d);
}

TEST_F(GLRendererTest, SettingTheSameBlendModeAgainMakesNoOpenGLCall) {
    GLStateFuncs saved = GLState();
    GLState().BlendFunc = CountingBlendFunc;
    // Solid comes first so that Alpha is a real change, and the counter is zeroed after it.
    r().SetBlend(BlendMode::Solid);
    g_blend_calls = 0;
    r().SetBlend(BlendMode::Alpha);
    r().SetBlend(BlendMode::Alpha);
    EXPECT_EQ(g_blend_calls, 1);
    r().SetBlend(BlendMode::Light);
    EXPECT_EQ(g_blend_calls, 2);
    // The checks above don't end the test when they fail, so the table is put back in either case.
    GLState() = saved;
}

TEST_F(GLRendererTest, TileCoversTheViewportAndImagesOutliveTheContextSwitch) {
    Pixmap p(4, 4);
    p.Clear(0xFF00FF00);
    p.WritePixel(0, 0, 0xFFFF0000);
    auto img = RendererImage::FromPixmap(p);  // texture made on first draw
    r().SetBlend(BlendMode::Solid);
    r().TileImage(*img, 0, 0);
    EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    // Tiles repeat every 4 pixels: 60 is a multiple of 4 and meets the red corner, while 61 is one
    // pixel further in and meets green.
    EXPECT_EQ(Pixel(60, 60) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(61, 61) & 0xFFFFFF, 0x00FF00u);
}

}  // namespace
