/*
 * Cuts a sheet of four coloured cells into frames, draws them through the real OpenGL renderer and
 * compares single pixels with the colour of each cell. The fixture opens a 96 x 64 canvas and puts
 * the renderer into a known state, so a pixel not drawn on reads as black.
 */
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/shapes.h"
#include "platform/gl_renderer.h"
#include "support/gl_test_canvas.h"

namespace {

class ShapesGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
        canvas_ = GLTestCanvas::Create(96, 64);
        ASSERT_TRUE(canvas_->Begin());
        SetCurrentRenderer(&GLMax2D());
        GLRenderer& r = GLMax2D();
        r.SetRotation(0);
        r.SetScale(1, 1);
        r.SetColor(255, 255, 255);
        r.SetAlpha(1);
        r.SetBlend(BlendMode::Solid);
        r.SetClsColor(0, 0, 0);
        r.Cls();
    }
    void TearDown() override {
        SetCurrentRenderer(nullptr);
        canvas_->Close();
        ResetEngineState();
    }
    // Drops the alpha byte, so colours compare as plain RRGGBB.
    uint32_t Pixel(int x, int y) { return GLMax2D().GrabPixmap(x, y, 1, 1).ReadPixel(0, 0) & 0xFFFFFF; }

    GLTestCanvas* canvas_ = nullptr;
};

TEST_F(ShapesGLTest, EachFrameOfASheetDrawsItsOwnColour) {
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    Pixmap sheet(64, 16);
    for (int f = 0; f < 4; ++f) sheet.Paste([&] {
        Pixmap cell(16, 16);
        cell.Clear(0xFF000000 | colours[f]);
        return cell;
    }(), f * 16, 0);
    TAnimImagePtr shape = LoadShapeImage(sheet, 16, 16, 4, 0);
    ASSERT_TRUE(shape);

    // Frame 2 at (20, 20): the whole 16 x 16 square is blue, nothing of its neighbours shows.
    DrawShapeFrame(*shape, 20, 20, 2);
    // 20 and 35 are the first and last pixels of the square, as 20 + 16 - 1 = 35.
    for (int y : {20, 27, 35})
        for (int x : {20, 27, 35}) EXPECT_EQ(Pixel(x, y), 0x0000FFu) << x << "," << y;
    EXPECT_EQ(Pixel(19, 27), 0u);
    EXPECT_EQ(Pixel(36, 27), 0u);
    EXPECT_EQ(Pixel(27, 36), 0u);

    // The other frames side by side, around a centred handle.
    shape->Image->SetHandle(8, 8);
    // Frames 0, 1 and 3 land at x 50, 66 and 82; with the handle at 8 they touch without
    // overlapping.
    for (int f : {0, 1, 3}) DrawShapeFrame(*shape, 50.0f + 16 * (f == 3 ? 2 : f), 50, f);
    EXPECT_EQ(Pixel(50, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(66, 50), 0x00FF00u);
    EXPECT_EQ(Pixel(82, 50), 0xFFFFFFu);
}

}  // namespace
