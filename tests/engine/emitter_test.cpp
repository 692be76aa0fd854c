/*
 * Checks how an emitter behaves between its effect and the particle pool: placement, spawning,
 * frame stepping and teardown. The fixture links one manager, one effect and one emitter. Where
 * time has to pass, a test hands the effect to the manager and calls pm_.Update(), which reaches
 * the emitter through the effect. Particles come either from Spawn(), which takes them straight
 * from the pool, or from the emitter's own graphs. Results are read from the entity tree, the
 * pool's counts and the draws recorded in gfx_.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "engine/shapes.h"
#include "platform/recording_renderer.h"
#include "support/engine_fixture.h"

namespace {

class EmitterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pool holds 20 particles; the tests that expect GetParticlesUnUsed() to return 20
        // rest on this number.
        pm_.Create(20, 1);
        effect_ = std::make_shared<veEffect>();
        effect_->assignParticleManager(&pm_);
        effect_->DoNotTimeout(1);
        emitter_ = std::make_shared<veEmitter>();
        emitter_->setparentEffect(effect_.get());
        effect_->AddChild(emitter_.get());
    }

    // A particle of the emitter as spawning leaves it, living `life` ms.
    veParticle* Spawn(int life = 1000) {
        veParticle* p = pm_.GrabParticle(effect_.get(), 0, 0);
        p->emitter = emitter_.get();
        p->PM = &pm_;
        p->lifetime = life;
        p->dob = pm_.CURRENT_TIME;
        emitter_->AddChild(p);
        return p;
    }

    // The frames lie side by side in one row, so frame n starts at x = n * w: Sheet(32, 32, 4) is
    // 128 pixels wide and its frame 3 starts at 96.
    static TAnimImagePtr Sheet(int w, int h, int frames) {
        Pixmap px(w * frames, h);
        px.Clear(0xFFFFFFFF);
        return LoadShapeImage(px, float(w), float(h), frames, 0);
    }

    // Declared first and so destroyed last: the effect and the particles hold raw pointers to the
    // manager.
    veParticleManager pm_;
    std::shared_ptr<veEffect> effect_;
    std::shared_ptr<veEmitter> emitter_;
};

TEST_F(EmitterTest, PlacesItselfUnderItsEffectAndCapturesOnTheFirstUpdate) {
    effect_->SetZ(2);
    effect_->SetEffectAngle(90);
    effect_->SetPosition(100, 50);
    emitter_->SetPosition(10, 0);
    pm_.AddEffect(effect_, 0);
    pm_.Update();
    // (10, 0) turned by 90 degrees is (0, 10), doubled by the zoom.
    EXPECT_FLOAT_EQ(emitter_->wx, 100);
    // The effect's y plus the turned and zoomed offset: 50 + 10 * 2 = 70.
    EXPECT_FLOAT_EQ(emitter_->wy, 70);
    EXPECT_EQ(emitter_->z, 2);
    EXPECT_FLOAT_EQ(emitter_->relativeangle, 90);
    // The first spawns tween from where it is, not from the origin.
    EXPECT_EQ(emitter_->oldwx, emitter_->wx);
    EXPECT_EQ(emitter_->oldwy, emitter_->wy);
    EXPECT_EQ(emitter_->tweenspawns, 1);

    // A non-relative emitter keeps world = local.
    emitter_->SetRelative(0);
    pm_.Update();
    EXPECT_EQ(emitter_->wx, 10);
    EXPECT_EQ(emitter_->wy, 0);
}

TEST_F(EmitterTest, EmitterOfADyingEffectEndsOnceItsParticlesAreGone) {
    pm_.AddEffect(effect_, 0);
    // The particle is put in by hand because this emitter has no graphs to spawn from, and
    // softkill() needs one left over to show the wait.
    veParticle* p = Spawn(1000);
    effect_->softkill();
    pm_.Update();
    // Particles left: they are marked dying and the emitter waits.
    EXPECT_EQ(emitter_->dying, 1);
    // A dead particle is only marked here: it stays in the tree and lives out its 1000 ms, which
    // is why the emitter can't end yet.
    EXPECT_EQ(p->dead, 1);
    EXPECT_FALSE(emitter_->rest->destroyed);
    EXPECT_EQ(effect_->children.size(), 1u);

    while (!emitter_->rest->destroyed && pm_.CURRENT_TIME < 2000) pm_.Update();
    EXPECT_TRUE(emitter_->rest->destroyed);
    EXPECT_TRUE(effect_->children.empty());
    // The emitter outlasted the particle's full life. The 2000 ms limit on the loop above only
    // keeps a failure from running forever.
    EXPECT_GT(pm_.CURRENT_TIME, 1000);
    EXPECT_EQ(pm_.GetParticlesInUse(), 0);
    EXPECT_EQ(pm_.GetParticlesUnUsed(), 20);
}

TEST_F(EmitterTest, ParticlesEndAfterTheirLifeAndReturnToThePool) {
    pm_.AddEffect(effect_, 0);
    veParticle* p = Spawn(100);
    for (int i = 0; i < 3; ++i) pm_.Update();  // just under 100 ms
    EXPECT_EQ(emitter_->children.size(), 1u);
    EXPECT_TRUE(pm_.InUse[0][0].contains(p));
    // The fourth step of 33.3 ms takes the particle to about 133 ms, past its life of 100.
    pm_.Update();
    EXPECT_TRUE(emitter_->children.empty());
    EXPECT_TRUE(pm_.UnUsed.contains(p));
    // A pooled particle must not keep a pointer to an emitter that may be gone before it is
    // grabbed again.
    EXPECT_EQ(p->emitter, nullptr);
    EXPECT_EQ(pm_.GetParticlesInUse(), 0);
}

TEST_F(EmitterTest, WithoutAShapeItKeepsWorking) {
    emitter_->setimage(nullptr);
    EXPECT_EQ(emitter_->AABB_ParticleMaxWidth, 0);
    EXPECT_EQ(emitter_->AABB_ParticleMinHeight, 0);
    pm_.AddEffect(effect_, 0);
    Spawn(1000);
    for (int i = 0; i < 5; ++i) pm_.Update();
    EXPECT_EQ(emitter_->Image_Radius, 0);
    emitter_->drawcurrentframe(0, 0, 64, 64);
    EXPECT_TRUE(gfx_.draws.empty());
    // With no shape there is no frame count to wrap by, so a step in either direction gives 0,
    // whatever frame was stored.
    emitter_->setframe(2);
    emitter_->nextframe();
    EXPECT_EQ(emitter_->getframe(), 0);
    emitter_->previousframe();
    EXPECT_EQ(emitter_->getframe(), 0);
}

TEST_F(EmitterTest, FrameStepsWrapAndPreviewDrawsTheFrameStretched) {
    emitter_->setimage(Sheet(32, 32, 4));
    // Half the frame size on each side of the centre: 32 / 2 = 16.
    EXPECT_EQ(emitter_->AABB_ParticleMaxWidth, 16);
    EXPECT_EQ(emitter_->AABB_ParticleMinHeight, -16);
    emitter_->setframe(3);
    emitter_->nextframe();
    EXPECT_EQ(emitter_->getframe(), 0);
    emitter_->previousframe();
    EXPECT_EQ(emitter_->getframe(), 3);

    emitter_->SetBlendMode(BlendMode::Light);
    // Left behind on purpose: the recorded alpha of 1 below shows that the preview sets its own
    // and doesn't inherit the renderer's.
    gfx_.SetAlpha(0.2f);
    emitter_->drawcurrentframe(5, 6, 64, 64);
    ASSERT_EQ(gfx_.draws.size(), 1u);
    const RecordedDraw& d = gfx_.draws[0];
    // The frame is stretched to the size asked for: 64 / 32 = 2. The handle of 0 puts its corner,
    // not its centre, at (5, 6).
    EXPECT_FLOAT_EQ(d.scale_x, 2);
    EXPECT_FLOAT_EQ(d.scale_y, 2);
    EXPECT_EQ(d.sx, 96);
    EXPECT_EQ(d.x, 5);
    EXPECT_EQ(d.hx, 0);
    EXPECT_EQ(d.alpha, 1);
    EXPECT_EQ(d.blend, BlendMode::Light);
    EXPECT_EQ(d.color.r, 255);

    // A frame from a file beyond the shape is held to its last frame.
    gfx_.draws.clear();
    emitter_->setframe(40);
    emitter_->drawcurrentframe(0, 0, 32, 32);
    ASSERT_EQ(gfx_.draws.size(), 1u);
    EXPECT_EQ(gfx_.draws[0].sx, 96);
}

TEST_F(EmitterTest, DestroyReachesSubEffectsAndParticlesAndIsSafeToRepeat) {
    auto sub = std::make_shared<veEffect>();
    emitter_->addeffect(sub);
    emitter_->setimage(Sheet(8, 8, 1));
    pm_.AddEffect(effect_, 0);
    Spawn();
    Spawn();
    emitter_->ChangeDob(40);
    EXPECT_EQ(sub->dob, 40);
    emitter_->SetRadiusCalculate(0);
    EXPECT_EQ(sub->Radius_Calculate, 0);
    EXPECT_EQ(emitter_->children.front()->Radius_Calculate, 0);

    emitter_->destroy();
    EXPECT_TRUE(emitter_->rest->destroyed);
    EXPECT_TRUE(sub->rest->destroyed);
    EXPECT_EQ(emitter_->parentEffect, nullptr);
    EXPECT_EQ(emitter_->image, nullptr);
    EXPECT_TRUE(emitter_->children.empty());
    EXPECT_EQ(pm_.GetParticlesUnUsed(), 20);
    // A second call must not hand the two particles back again, or the pool would count more than
    // the 20 it owns.
    emitter_->destroy();
    EXPECT_EQ(pm_.GetParticlesUnUsed(), 20);
    EXPECT_EQ(pm_.GetParticlesInUse(), 0);
}

TEST_F(EmitterTest, HiddenOrDisallowedEmittersSpawnNothing) {
    emitter_->addamount(0, 30);
    emitter_->addlife(0, 1000);
    emitter_->addsizex(0, 8);
    emitter_->addsizey(0, 8);
    emitter_->addalpha(0, 1);
    emitter_->addscalex(0, 1);
    emitter_->addscaley(0, 1);
    emitter_->addglobalvelocity(0, 1);
    emitter_->setimage(Sheet(8, 8, 1));
    effect_->addamount(0, 1);
    effect_->addlife(0, 1);
    effect_->addsizex(0, 1);
    effect_->addalpha(0, 1);
    effect_->compile_all();
    pm_.AddEffect(effect_, 0);

    emitter_->setvisible(0);
    for (int i = 0; i < 3; ++i) pm_.Update();
    EXPECT_TRUE(emitter_->children.empty());
    emitter_->setvisible(1);
    pm_.spawningallowed = 0;
    for (int i = 0; i < 3; ++i) pm_.Update();
    EXPECT_TRUE(emitter_->children.empty());
    pm_.spawningallowed = 1;
    for (int i = 0; i < 3; ++i) pm_.Update();
    // An amount of 30 a second at 30 updates a second is one particle per update, so three updates
    // give 3. The six updates without spawning are not made up for afterwards.
    EXPECT_EQ(emitter_->children.size(), 3u);
    // Existing particles live on while spawning is off.
    pm_.spawningallowed = 0;
    pm_.Update();
    EXPECT_EQ(emitter_->children.size(), 3u);
}

TEST_F(EmitterTest, FrameStepsWrapAroundTheShapeFromAnyStoredFrame) {
    emitter_->setimage(Sheet(4, 4, 4));
    // The extreme values have to be brought into 0..3 before the step. INT_MAX leaves 3 when
    // divided by 4, so the next frame is 0; INT_MIN leaves 0, so the previous one is 3. Stepping
    // first would overflow an int.
    struct Case {
        int stored;
        bool forward;
        int expected;
    } cases[] = {{0, true, 1}, {3, true, 0}, {0, false, 3}, {2, false, 1},
                 {INT_MAX, true, 0}, {INT_MIN, false, 3}};  // frames from files, without overflow
    for (const Case& c : cases) {
        emitter_->setframe(c.stored);
        if (c.forward) emitter_->nextframe();
        else emitter_->previousframe();
        EXPECT_EQ(emitter_->frame, c.expected) << c.stored << (c.forward ? " next" : " previous");
    }
}

}  // namespace
