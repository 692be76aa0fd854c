/*
 * Plays an effect in the particle manager, draws it through the real OpenGL renderer on a 64 x 64
 * canvas and reads the pixels back. The fixture resets the engine state, seeds the random
 * generator and makes the renderer current, and the teardown releases them in turn. The test first
 * updates the manager until particles exist, then clears and draws, and judges the picture by its
 * red level in both update modes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/engine_state.h"
#include "particle_rig.h"
#include "platform/gl_renderer.h"
#include "platform/random.h"
#include "support/gl_test_canvas.h"

namespace {

using rig::Set;

class PlayGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
        SeedRnd(0);
        canvas_ = GLTestCanvas::Create(64, 64);
        ASSERT_TRUE(canvas_->Begin());
        // Follows Begin(), since OpenGL calls need a current context.
        SetCurrentRenderer(&GLMax2D());
        GLRenderer& r = GLMax2D();
        r.SetRotation(0);
        r.SetScale(1, 1);
        r.SetColor(255, 255, 255);
        r.SetAlpha(1);
        r.SetClsColor(0, 0, 0);
        r.Cls();
    }
    void TearDown() override {
        SetCurrentRenderer(nullptr);
        canvas_->Close();
        ResetEngineState();
    }

    // The brightest red of the w x h block at (x, y).
    static int MaxRed(int x, int y, int w, int h) {
        Pixmap px = GLMax2D().GrabPixmap(x, y, w, h);
        int best = 0;
        for (int j = 0; j < px.Height(); ++j)
            for (int i = 0; i < px.Width(); ++i) best = std::max(best, int((px.ReadPixel(i, j) >> 16) & 0xFF));
        return best;
    }

    GLTestCanvas* canvas_ = nullptr;
};

TEST_F(PlayGLTest, AManagerPlayingAnEffectDrawsItsParticles) {
    for (UpdateMode mode : {UpdateMode::Compiled, UpdateMode::Interpolated}) {
        rig::Rig r(500, mode);
        Pixmap white(8, 8);
        white.Clear(0xFFFFFFFF);
        r.em->setimage(LoadShapeImage(white, 8, 8, 1, 0));
        Set(*r.em, kEmitterAmount, {{0, 60}});
        Set(*r.em, kEmitterSizex, {{0, 8}});
        Set(*r.em, kEmitterBaseSpeed, {{0, 30}});
        Set(*r.em, kEmitterVelocity, {{0, 1}});
        Set(*r.em, kEmitterEmissionRange, {{0, 180}});
        r.em->setuseeffectemission(0);
        r.em->SetBlendMode(BlendMode::Alpha);
        r.pm->SetScreenSize(64, 64);
        r.Start();
        r.Run(10);
        // More than 10 particles after 10 updates; an empty manager would make the pixel checks
        // meaningless.
        ASSERT_GT(r.pm->GetParticlesInUse(), 10);

        GLMax2D().Cls();
        r.pm->DrawParticles(0.5f, -1);
        // The effect sits at the world origin, drawn at the centre of the view.
        EXPECT_GT(MaxRed(24, 24, 16, 16), 200) << "mode " << int(mode);
        // The corner must keep the clear colour, so a canvas filled with white fails too.
        EXPECT_EQ(MaxRed(0, 0, 4, 4), 0) << "mode " << int(mode);
    }
}

}  // namespace
