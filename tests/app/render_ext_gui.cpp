// Real pixels of the premultiplied blend modes and the pixel grab, drawn by the
// 2-D renderer on Mesa under Xvfb.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/gl_renderer.h"
#include "platform/pixmap.h"
#include "platform/render_ext.h"
#include "platform/renderer.h"
#include "support/gl_test_canvas.h"

namespace {

constexpr int kSize = 64;

// ReadPixel returns alpha in the top byte, so shift 16 picks red, 8 green and 0 blue. For
// 0xFF7F0000, shift 16 gives 127.
int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// One canvas serves the whole suite, while the driver state and the white 16 x 16 image are set up
// again for each test, so no blend mode leaks from one test into the next.
class RenderExtGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { canvas_ = GLTestCanvas::Create(kSize, kSize); }
    static void TearDownTestSuite() {
        canvas_->Close();
        canvas_ = nullptr;
    }
    void SetUp() override {
        // The canvas has to be ready before any of the calls below. A failure here ends the
        // set-up, and the test body is then not run.
        ASSERT_TRUE(canvas_->Begin());
        ResetRenderExtState();
        SetGraphicsDriverEXT(GLSprite2DDriverEXT());
        BindSprite2DDriverEXT();
        Pixmap white(16, 16);
        white.Clear(0xFFFFFFFF);
        image_ = RendererImage::FromPixmap(white);
    }
    void TearDown() override {
        // The image goes while the shared canvas is still open; the canvas is closed only after
        // the last test.
        image_.reset();
        ResetRenderExtState();
    }
    void Clear(int grey) {
        SetClsColorEXT(grey, grey, grey, 1.0f);
        GLMax2D().Cls();
    }
    // Reads the drawn result back through a grab of one pixel. A null grab is reported as a
    // failure but yields 0, so the test goes on without reading from an empty pixmap.
    uint32_t Pixel(int x, int y) {
        Pixmap p = GrabPixmapEXT(x, y, 1, 1);
        EXPECT_FALSE(p.IsNull());
        return p.IsNull() ? 0 : p.ReadPixel(0, 0);
    }

    static GLTestCanvas* canvas_;
    RendererImagePtr image_;
};

GLTestCanvas* RenderExtGuiTest::canvas_ = nullptr;

TEST_F(RenderExtGuiTest, HalfAlphaWhiteBlendsPremultiplied) {
    struct Case {
        BlendMode mode;
        int background;
        int expected;  // white at alpha 0.5 sends 127 per channel
    } cases[] = {
        {BlendMode::Alpha, 0, 127},                 // alpha: 127 + 0
        {BlendMode::Light, 100, 227},               // light: 127 + 100
        {BlendMode::Shade, 100, 50},                // shade: 127/255 * 100
        {BlendMode::Screen, 100, 177},               // screen: 127 + 100 * (1 - 127/255)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Clear(c.background);
        ResetBlendStateEXT();
        SetBlendEXT(c.mode);
        SetAlphaEXT(0.5f);
        SetColorEXT(255, 255, 255);
        // The image covers 16 to 31 on both axes, so (24, 24) lies inside it and (4, 4) outside.
        // The inside value may be off by 2 for rounding; the background must be exact.
        GLMax2D().DrawImage(*image_, 16, 16);
        uint32_t inside = Pixel(24, 24), outside = Pixel(4, 4);
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(Channel(inside, shift), c.expected, 2);
            EXPECT_EQ(Channel(outside, shift), c.background);
        }
    }
}

TEST_F(RenderExtGuiTest, GrabIsUprightClippedAndKeepsTheBlendMode) {
    Clear(0);
    ResetBlendStateEXT();
    SetBlendEXT(BlendMode::Solid);
    SetAlphaEXT(1.0f);
    SetColorEXT(255, 255, 255);
    // White fills 0 to 15 on both axes, so (15, 15) is the last white pixel and (0, 16) and (16,
    // 0) are the first black ones. A grab of the top half with its rows reversed would show black
    // at (0, 0).
    GLMax2D().DrawImage(*image_, 0, 0);  // white square in the top-left corner
    SetBlendEXT(BlendMode::Alpha);

    Pixmap top = GrabPixmapEXT(0, 0, kSize, kSize / 2);
    ASSERT_FALSE(top.IsNull());
    ASSERT_EQ(top.Width(), kSize);
    ASSERT_EQ(top.Height(), kSize / 2);
    EXPECT_EQ(top.ReadPixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(top.ReadPixel(15, 15) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(top.ReadPixel(0, 16) & 0xFFFFFF, 0u);
    EXPECT_EQ(top.ReadPixel(16, 0) & 0xFFFFFF, 0u);

    // The grab drew nothing and left the premultiplied alpha mode in force.
    EXPECT_EQ(GetBlendEXT(), BlendMode::Alpha);
    // Asks GL itself as well, because the remembered mode could still say Alpha after the real
    // blend factors had changed.
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);

    // No width, a negative height and an origin just past the right edge all give a null pixmap.
    EXPECT_TRUE(GrabPixmapEXT(0, 0, 0, 8).IsNull());
    EXPECT_TRUE(GrabPixmapEXT(0, 0, 8, -1).IsNull());
    EXPECT_TRUE(GrabPixmapEXT(kSize, 0, 8, 8).IsNull());

    // The request spans -8 to 23 and is cut to 0 to 23, hence 24 pixels. Pixel (0, 0) of the
    // result is then screen pixel (0, 0), not (-8, -8).
    Pixmap corner = GrabPixmapEXT(-8, -8, 32, 32);
    ASSERT_EQ(corner.Width(), 24);
    ASSERT_EQ(corner.Height(), 24);
    EXPECT_EQ(corner.ReadPixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(corner.ReadPixel(16, 16) & 0xFFFFFF, 0u);
    // At the other corner 56 to 87 is cut to 56 to 63, which leaves 8.
    Pixmap far = GrabPixmapEXT(kSize - 8, kSize - 8, 32, 32);
    EXPECT_EQ(far.Width(), 8);
    EXPECT_EQ(far.Height(), 8);
    EXPECT_EQ(GetBlendEXT(), BlendMode::Alpha);
}

}  // namespace
