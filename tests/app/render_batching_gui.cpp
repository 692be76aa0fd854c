// The renderer sends runs of quads as single draw calls. A mixed scene (shapes
// and animation frames, every blend mode of the plain renderer and of the
// extended driver, alpha, colour, rotation, scale, tiles, untextured shapes,
// a texture refreshed while quads are held, grabs in between and a particle
// pass of the editor) must come out the same, pixel for pixel, as when every
// quad is drawn on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/copies.h"
#include "engine/editor_particle_manager.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "platform/gl_renderer.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/render_ext.h"
#include "support/gl_test_canvas.h"
#include "support/wx_test.h"

namespace {

constexpr int kW = 160, kH = 120;

// w x h frames in a row, each a gradient with soft alpha in its own tint.
Pixmap Sheet(int w, int h, int frames) {
    Pixmap p(w * frames, h);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t a = uint32_t(40 + 215 * x / std::max(w - 1, 1));
                const uint32_t r = uint32_t(255 - 60 * f), g = uint32_t(255 * y / std::max(h - 1, 1)), b = 90u + 40u * uint32_t(f);
                p.WritePixel(f * w + x, y, a << 24 | r << 16 | g << 8 | b);
            }
    return p;
}

struct Pass {
    std::vector<Pixmap> grabs;  // one in the middle (the driver's), one at the end (the renderer's)
    GLDrawStats stats;
};

bool SamePixels(const Pixmap& a, const Pixmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.PixelPtr(0, y), b.PixelPtr(0, y), size_t(a.Width()) * 4) != 0) return false;
    return true;
}

class RenderBatchingGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas_ = GLTestCanvas::Create(kW, kH);
        ASSERT_TRUE(canvas_->Begin());
        SetCurrentRenderer(&GLMax2D());
        asserts_ = WxTestAssertCount();
    }
    void TearDown() override {
        EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
        GLMax2D().SetBatching(true);
        SetCurrentRenderer(nullptr);
        ResetRenderExtState();
        if (canvas_) canvas_->Close();
        ResetEngineState();
    }

    Pass Draw(bool batched) {
        GLRenderer& r = GLMax2D();
        r.SetBatching(batched);
        ResetRenderExtState();
        SetGraphicsDriverEXT(GLSprite2DDriverEXT());
        BindSprite2DDriverEXT();
        r.InvalidateBlend();
        r.SetRotation(0);
        r.SetScale(1, 1);
        r.SetAlpha(1);
        r.SetColor(255, 255, 255);
        r.ResetDrawStats();
        Pass pass;

        auto tile = RendererImage::FromPixmap(Sheet(7, 5, 1));
        auto big = RendererImage::FromPixmap(Sheet(16, 16, 1));
        auto strip = RendererImage::LoadAnim(Sheet(8, 8, 4), 8, 8, 0, 4);
        auto odd = RendererImage::FromPixmap(Sheet(9, 7, 1));
        big->MidHandle();
        strip->SetHandle(2, 6);

        SetClsColorEXT(20, 30, 40, 0.5f);
        r.Cls();
        r.SetBlend(BlendMode::Solid);
        r.TileImage(*tile, 3, 2);

        // The plain renderer's modes, each a run of several quads.
        for (int mode = 1; mode <= 5; ++mode) {
            r.SetBlend(BlendMode(mode));  // mask to shade
            for (int i = 0; i < 6; ++i) {
                r.SetAlpha(0.3f + 0.12f * float(i));
                r.SetColor(255 - 30 * i, 100 + 25 * i, 60 * mode);
                r.SetRotation(float(37 * i + 11 * mode));
                r.SetScale(0.6f + 0.3f * float(i), 1.4f - 0.1f * float(mode));
                r.DrawImage(*big, float(12 + 28 * i), float(10 + 20 * mode));
                r.DrawImage(*strip, float(20 + 27 * i), float(16 + 20 * mode), i % 4);
            }
            // An untextured shape between runs of one mode.
            r.SetRotation(0);
            r.SetScale(1, 1);
            r.DrawRect(float(4 * mode), 4, 5, 3);
            r.DrawImage(*odd, float(150 - 9 * mode), float(100 - 7 * mode));
            r.DrawLine(0, float(50 + mode), 30, float(60 + mode));
        }
        pass.grabs.push_back(GrabPixmapEXT(0, 0, kW, kH));

        // A frame written while quads that use it are held back.
        r.SetBlend(BlendMode::Alpha);
        r.DrawImage(*strip, 40, 40, 1);
        Pixmap pixels = strip->Lock(1);
        pixels.Clear(0xC0FF2080);
        r.DrawImage(*strip, 48, 44, 1);

        // The extended driver's premultiplied modes.
        ResetBlendStateEXT();
        for (int mode = 1; mode <= 6; ++mode) {
            SetBlendEXT(BlendMode(mode));  // mask to screen
            for (int i = 0; i < 5; ++i) {
                SetAlphaEXT(0.25f + 0.15f * float(i));
                SetColorEXT(200 - 25 * i, 40 * mode, 255);
                r.SetRotation(float(-23 * i + 17 * mode));
                r.SetScale(1.5f - 0.2f * float(i), 0.8f + 0.1f * float(mode));
                r.DrawImage(*big, float(15 + 30 * i), float(8 + 18 * mode));
                r.DrawSubImageRect(*strip, float(25 + 29 * i), float(12 + 18 * mode), 12, 10, 8, 0, 8, 8, 6, 5,
                                   (i + mode) % 4);
            }
        }
        r.SetRotation(0);
        r.SetScale(1, 1);
        ResetBlendState();

        // A seeded particle pass of the editor.
        ResetEngineState();
        SeedRnd(9);
        tParticleManager pm;
        pm.Create(300, 1);
        pm.SetScreenSize(kW, kH);
        veEffectPtr fx = CreateDefaultEffect(nullptr);
        fx->assignParticleManager(&pm);
        fx->setclass(SpawnType::Area);
        fx->Keys(kEffectWidth).clear();
        fx->addwidth(0, 100);
        for (BlendMode blend : {BlendMode::Alpha, BlendMode::Light, BlendMode::Screen}) {
            veEmitterPtr e = CreateDefaultEmitter(fx.get());
            e->setimage(LoadShapeFromStream(ShapeSource(Sheet(6, 6, 1)), 0, 0, 1, 0, ""));
            for (EmitterGraph g : {kEmitterAmount, kEmitterSizex, kEmitterSizey, kEmitterBaseSpeed, kEmitterBaseSpin,
                                   kEmitterEmissionRange})
                e->Keys(g).clear();
            e->addamount(0, 60);
            e->addsizex(0, 6);
            e->addsizey(0, 6);
            e->addbasespeed(0, 40);
            e->addbasespin(0, 90);
            e->addemissionrange(0, 180);
            e->setuseeffectemission(0);
            e->SetBlendMode(blend);
            fx->AddChild(e.get());
        }
        fx->compile_all();
        pm.AddEffect(fx, 0);
        for (int i = 0; i < 20; ++i) pm.Update();
        pm.DrawParticles(0.5f, 0);
        pm.ClearAll();

        pass.grabs.push_back(r.GrabPixmap(0, 0, kW, kH));
        pass.stats = r.DrawStats();
        return pass;
    }

    GLTestCanvas* canvas_ = nullptr;
    int asserts_ = 0;
};

TEST_F(RenderBatchingGuiTest, BatchedFramesAreThoseOfQuadByQuadDrawing) {
    const Pass single = Draw(false);
    const Pass batched = Draw(true);
    ASSERT_EQ(single.grabs.size(), batched.grabs.size());
    for (size_t i = 0; i < single.grabs.size(); ++i) {
        ASSERT_FALSE(single.grabs[i].IsNull());
        EXPECT_TRUE(SamePixels(single.grabs[i], batched.grabs[i])) << "grab " << i;
    }
    // The same quads in the same runs; one draw call per run when batched.
    EXPECT_EQ(batched.stats.quads, single.stats.quads);
    EXPECT_EQ(batched.stats.runs, single.stats.runs);
    EXPECT_GT(single.stats.quads, 200);
    EXPECT_EQ(single.stats.draw_calls, single.stats.quads + 10);  // and 10 untextured shapes
    EXPECT_EQ(batched.stats.draw_calls, batched.stats.runs);
    EXPECT_LT(batched.stats.draw_calls * 4, single.stats.draw_calls);
}

}  // namespace
