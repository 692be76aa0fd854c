// The editor's particle drawing on a real display: premultiplied colour as it
// reaches the frame buffer, and an effect played for a second.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/editor_particle_manager.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/particle_rig.h"
#include "platform/gl_renderer.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/render_ext.h"
#include "support/gl_test_canvas.h"
#include "support/wx_test.h"

namespace {

// The canvas side in pixels, also handed to the particle manager as its screen size. World origin
// then falls on pixel 64, so world x -32 and 32 land on columns 32 and 96.
constexpr int kSize = 128;

struct Rgb {
    int r, g, b;
};

// Splits a packed ARGB word and drops its top byte; the test that needs alpha shifts the raw pixel
// by 24 itself.
Rgb At(const Pixmap& p, int x, int y) {
    const uint32_t argb = p.ReadPixel(x, y);
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

Pixmap WhiteSquare(int side) {
    Pixmap p(side, side);
    p.Clear(0xFFFFFFFF);
    return p;
}

class EditorDrawingGuiTest : public ::testing::Test {
protected:
    // The canvas must be current before the renderer clears it. The assert count is taken last, so
    // asserts raised by the setup are left out of the comparison in TearDown.
    void SetUp() override {
        ResetEngineState();
        SeedRnd(0);
        ResetRenderExtState();
        canvas_ = GLTestCanvas::Create(kSize, kSize);
        ASSERT_TRUE(canvas_->Begin());
        SetCurrentRenderer(&GLMax2D());
        GLMax2D().SetClsColor(0, 0, 0);
        GLMax2D().Cls();
        asserts_ = WxTestAssertCount();
    }
    // googletest runs this even after a fatal failure in SetUp. The renderer is detached before
    // the canvas it draws on is closed.
    void TearDown() override {
        EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
        SetCurrentRenderer(nullptr);
        ResetRenderExtState();
        if (canvas_) canvas_->Close();
        ResetEngineState();
    }
    Pixmap Frame() { return GLMax2D().GrabPixmap(0, 0, kSize, kSize); }

    GLTestCanvas* canvas_ = nullptr;
    int asserts_ = 0;
};

// White at alpha 0.5 gives 255 x 0.5 = 127.5 in colour and alpha alike. Straight blending would
// leave alpha near 255 x 0.25 = 64, well outside the tolerance of 2.
TEST_F(EditorDrawingGuiTest, HalfAlphaWhiteIsHalfGreyOverBlack) {
    tParticleManager pm;
    pm.Create(8, 1);
    ASSERT_NE(GetGraphicsDriverEXT(), nullptr) << "Create installs the extended driver";
    pm.SetScreenSize(kSize, kSize);
    // Transparent black: the alpha channel tells premultiplied blending
    // (0.5 + 0) from straight blending (0.5 x 0.5 + 0).
    SetClsColorEXT(0, 0, 0, 0.0f);
    // Setting the colour changes later clears, not the pixels already there, so the frame is
    // cleared again after SetUp's clear.
    GLMax2D().Cls();

    auto shape = LoadShapeFromStream(ShapeSource(WhiteSquare(16)), 0, 0, 1, 0, "");
    ASSERT_TRUE(shape);
    auto fx = std::make_shared<veEffect>();
    fx->assignParticleManager(&pm);
    auto em = std::make_shared<veEmitter>();
    em->blendmode = BlendMode::Alpha;
    em->handlecenter = 1;
    // Two particles left and right of the centre, at rest, one update old.
    for (float x : {-32.0f, 32.0f}) {
        veParticle* p = pm.GrabParticle(fx.get(), 0, 0);
        ASSERT_NE(p, nullptr);
        // A raw pointer, so em has to stay in scope until the draw is done.
        p->emitter = em.get();
        p->avatar = shape;
        p->age = 30;
        // Old and current x are the same, so drawing between two updates cannot shift the square:
        // 16 wide and centred on column 32, it covers about 24 to 40.
        p->wx = p->oldwx = x;
        p->alpha = 0.5f;
        p->red = p->green = p->blue = 255;
        p->Image_Diameter = 16;
    }
    pm.DrawParticles(0.5f, 0);

    const Pixmap frame = Frame();
    ASSERT_FALSE(frame.IsNull());
    for (int x : {32, 96}) {
        SCOPED_TRACE(x);
        const Rgb c = At(frame, x, 64);
        EXPECT_NEAR(c.r, 127, 2);
        EXPECT_NEAR(c.g, 127, 2);
        EXPECT_NEAR(c.b, 127, 2);
        EXPECT_NEAR(int(frame.ReadPixel(x, 64) >> 24), 127, 2);
    }
    const Rgb between = At(frame, 64, 64), corner = At(frame, 2, 2);
    EXPECT_EQ(between.r + between.g + between.b, 0);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
}

TEST_F(EditorDrawingGuiTest, AnEffectPlayedForASecondShowsItsParticles) {
    rig::Rig r(500, UpdateMode::Compiled, std::make_unique<tParticleManager>());
    r.pm->SetScreenSize(kSize, kSize);
    auto shape = LoadShapeFromStream(ShapeSource(WhiteSquare(4)), 0, 0, 1, 1, "");
    ASSERT_TRUE(shape);
    r.em->setimage(shape);
    // Thirty particles a second, each 4 x 4, flying out in every direction.
    rig::Set(*r.em, kEmitterAmount, {{0, 30}});
    rig::Set(*r.em, kEmitterLife, {{0, 2000}});
    rig::Set(*r.em, kEmitterSizex, {{0, 4}});
    rig::Set(*r.em, kEmitterSizey, {{0, 4}});
    rig::Set(*r.em, kEmitterBaseSpeed, {{0, 50}});
    rig::Set(*r.em, kEmitterVelocity, {{0, 1}});
    rig::Set(*r.fx, kEffectEmissionRange, {{0, 360}});
    r.Start();
    r.Run(30);
    // The life of 2000 outlasts the one-second run, so about thirty particles should be in use; 20
    // leaves slack for rounding in the emission.
    ASSERT_GT(r.pm->GetParticlesInUse(), 20);

    r.pm->DrawParticles(0.5f, 0);
    const Pixmap frame = Frame();
    ASSERT_FALSE(frame.IsNull());

    // The picture is saved ahead of the pixel counts, so it is there to look at when they fail.
    const std::filesystem::path dir = VE_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(frame.SavePNG((dir / "editor_drawing_effect.png").string()));

    // Light blend of white: the particles show as white dots spread round the
    // centre, and the rest stays black.
    int lit = 0, outside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = At(frame, x, y);
            if (c.r + c.g + c.b == 0) continue;
            ++lit;
            const int dx = x - kSize / 2, dy = y - kSize / 2;
            // Squared distances avoid a root: a pixel counts as outside when it is more than 8
            // pixels from the centre.
            if (dx * dx + dy * dy > 8 * 8) ++outside;
        }
    }
    // Twenty particles of 16 pixels would light 320. Asking for more than 80 allows for overlap
    // and for particles that have left the canvas.
    EXPECT_GT(lit, 20 * 4);
    EXPECT_GT(outside, lit / 2) << "particles left the centre";
    const Rgb corner = At(frame, 1, 1);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
}

}  // namespace
