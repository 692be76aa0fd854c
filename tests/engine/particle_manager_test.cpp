/*
 * Exercises the particle manager through its pool, its per-layer effect lists, its update walk and
 * its draw pass. The fixture helpers build an effect with one emitter, take particles from the
 * pool for it and filter the recorded draws. Particles move from the pool to a draw list and back:
 * ungrouped ones sit in the manager's own lists, grouped ones in their effect's. Drawing checks
 * compare recorded positions, frames and colours with values worked out by hand, mostly at a tween
 * of 0.5, where old and new state weigh the same.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "engine/shapes.h"
#include "platform/recording_renderer.h"
#include "support/engine_fixture.h"

namespace {

class ParticleManagerTest : public EngineTest {
protected:

    // An effect bound to the manager with one emitter.
    std::shared_ptr<veEffect> MakeEffect(veParticleManager& pm) {
        auto e = std::make_shared<veEffect>();
        e->assignParticleManager(&pm);
        // The local pointer ends when this function returns, so the effect's child list is what
        // keeps the emitter alive for FirstEmitter.
        auto em = std::make_shared<veEmitter>();
        em->setparentEffect(e.get());
        e->AddChild(em.get());
        return e;
    }
    // Needs an effect that still has its emitter: front() on an empty list is undefined, and a
    // first child of another type gives null.
    static veEmitter* FirstEmitter(veEffect& e) { return dynamic_cast<veEmitter*>(e.children.front()); }

    // A particle taken from the pool as spawning would leave it.
    static veParticle* Spawn(veParticleManager& pm, veEffect& e, veEmitter& em, int grouped = 0, int z = 0) {
        veParticle* p = pm.GrabParticle(&e, grouped, z);
        // An empty pool gives null here. Drawable does not check for it, so its callers must
        // create a large enough pool first.
        if (!p) return nullptr;
        p->emitter = &em;
        p->PM = &pm;
        p->effectlayer = e.effectlayer;
        em.AddChild(p);
        return p;
    }

    // Four 16 x 16 frames side by side.
    static TAnimImagePtr Strip() {
        // 64 / 16 gives four frames with left edges 0, 16, 32 and 48; the frame tests recognise a
        // frame by that edge.
        Pixmap px(64, 16);
        px.Clear(0xFFFFFFFF);
        return LoadShapeImage(px, 16, 16, 4, 0);
    }

    // A drawable particle at world (x, y) with no movement since its capture.
    static veParticle* Drawable(veParticleManager& pm, veEffect& e, veEmitter& em, float x, float y) {
        veParticle* p = Spawn(pm, e, em);
        p->avatar = Strip();
        // A particle of age 0 is held back from drawing unless its emitter is single-particle, so
        // a non-zero age is needed here.
        p->age = 10;
        // Old and current positions are equal, so the tween factor cannot shift the particle; a
        // change in screen x then comes from the camera.
        p->wx = p->oldwx = x;
        p->wy = p->oldwy = y;
        return p;
    }

    // Draws pile up in gfx_ across calls, so a test that draws more than once clears gfx_.draws
    // before each later pass.
    std::vector<RecordedDraw> Images() const {
        std::vector<RecordedDraw> out;
        for (const auto& d : gfx_.draws)
            if (d.kind == RecordedDraw::SubImage || d.kind == RecordedDraw::Image) out.push_back(d);
        return out;
    }

};

TEST_F(ParticleManagerTest, PoolIsFirstInFirstOutAndCountsStayBalanced) {
    veParticleManager pm;
    ASSERT_EQ(pm.Create(3, 1), &pm);
    auto e = MakeEffect(pm);
    EXPECT_EQ(pm.GetParticlesUnUsed(), 3);

    // The z-layer is held to 0..8: 2 stays 2, 12 becomes 8 and -4 becomes 0. The grouped flag
    // decides whether the particle is listed in e->inuse or in pm.InUse.
    veParticle* a = pm.GrabParticle(e.get(), 0, 2);
    veParticle* b = pm.GrabParticle(e.get(), 1, 12);  // grouped; z-layer beyond 8
    veParticle* c = pm.GrabParticle(e.get(), 0, -4);  // z-layer below 0
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(pm.GrabParticle(e.get(), 0, 0), nullptr);  // empty pool
    EXPECT_EQ(pm.GetParticlesInUse(), 3);
    EXPECT_EQ(pm.GetParticlesUnUsed(), 0);
    EXPECT_TRUE(pm.InUse[0][2].contains(a));
    EXPECT_EQ(b->layer, 8);
    EXPECT_TRUE(e->inuse[8].contains(b));
    EXPECT_EQ(c->layer, 0);
    EXPECT_TRUE(pm.InUse[0][0].contains(c));

    // The pool is empty at this point, so returning c before a makes c the front; the grabs below
    // must give c, then a.
    pm.ReleaseParticle(c);
    pm.ReleaseParticle(a);
    pm.ReleaseParticle(a);  // a second return changes nothing
    EXPECT_EQ(pm.GetParticlesUnUsed(), 2);
    EXPECT_EQ(pm.GetParticlesInUse(), 1);
    EXPECT_TRUE(pm.InUse[0][2].empty());
    // The counter and the real list length are checked separately, since a double return could
    // upset one and not the other.
    EXPECT_EQ(pm.UnUsed.size(), 2u);

    // Released at the back, grabbed from the front.
    EXPECT_EQ(pm.GrabParticle(e.get(), 0, 0), c);
    EXPECT_EQ(pm.GrabParticle(e.get(), 0, 0), a);
    EXPECT_EQ(pm.GetParticlesUnUsed() + pm.GetParticlesInUse(), 3);
}

TEST_F(ParticleManagerTest, ClearInUseThenClearAllReturnsEveryParticleOnce) {
    veParticleManager pm;
    pm.Create(6, 1);
    auto e = MakeEffect(pm);
    pm.AddEffect(e, 0);
    veEmitter& em = *FirstEmitter(*e);

    // A carries a sub-effect whose particles share A's draw list and follow it.
    veParticle* a = Spawn(pm, *e, em);
    auto sub = MakeEffect(pm);
    sub->setparentEmitter(&em);
    a->AddChild(sub.get());
    veEmitter& subem = *FirstEmitter(*sub);
    Spawn(pm, *sub, subem);
    Spawn(pm, *sub, subem);
    Spawn(pm, *e, em);
    // Five of the six are now out: a, the sub-effect's two, a plain one and this grouped one on
    // z-layer 3.
    veParticle* grouped = Spawn(pm, *e, em, 1, 3);
    sub.reset();  // the particle's child list keeps the sub-effect alive
    EXPECT_EQ(pm.GetParticlesInUse(), 5);

    pm.ClearInUse();
    // Grouped particles are left to their effect.
    EXPECT_EQ(pm.GetParticlesInUse(), 1);
    // Four ungrouped particles come back and join the one never taken: 4 + 1 = 5. The sub-effect's
    // particles can be reached through the draw list and through a's children, yet count once.
    EXPECT_EQ(pm.GetParticlesUnUsed(), 5);
    EXPECT_TRUE(pm.InUse[0][0].empty());
    EXPECT_TRUE(e->inuse[3].contains(grouped));
    // The pooled particles are no longer the emitter's to update.
    EXPECT_EQ(em.children.size(), 1u);
    EXPECT_EQ(a->emitter, nullptr);
    EXPECT_TRUE(a->children.empty());

    // Dropping the effect also gives back its grouped particle, which brings the pool from 5 to 6.
    pm.ClearAll();
    EXPECT_TRUE(pm.effects[0].empty());
    EXPECT_EQ(pm.GetParticlesInUse(), 0);
    EXPECT_EQ(pm.GetParticlesUnUsed(), 6);
    EXPECT_EQ(pm.UnUsed.size(), 6u);

    // No particle is handed out twice.
    std::set<veParticle*> seen;
    // The set merges duplicates, so six entries without a null mean six distinct particles.
    for (int i = 0; i < 6; ++i) seen.insert(pm.GrabParticle(e.get(), 0, 0));
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.count(nullptr), 0u);
}

TEST_F(ParticleManagerTest, DestroyEmptiesThePoolAndLaterGrabsFindNothing) {
    veParticleManager pm;
    pm.Create(4, 1);
    auto e = MakeEffect(pm);
    pm.AddEffect(e, 0);
    Spawn(pm, *e, *FirstEmitter(*e));
    pm.destroy();
    // The test's own shared_ptr keeps the effect readable after the manager has let go of it.
    EXPECT_TRUE(e->rest->destroyed);
    EXPECT_TRUE(pm.effects[0].empty());
    // One of four was out before destroy, so a count of 4 shows it was given back before the pool
    // was emptied. After destroy this count no longer tells whether a grab can succeed.
    EXPECT_EQ(pm.GetParticlesUnUsed(), 4);  // the count is left as it was
    EXPECT_EQ(pm.GrabParticle(e.get(), 0, 0), nullptr);
}

TEST_F(ParticleManagerTest, PoolOfZeroRunsEffectsWithoutDrawing) {
    veParticleManager pm;
    pm.Create(0, 1);
    pm.SetScreenSize(200, 200);
    auto e = MakeEffect(pm);
    pm.AddEffect(e, 0);
    for (int i = 0; i < 5; ++i) pm.Update();
    pm.DrawParticles(0.5f, -1);
    EXPECT_EQ(pm.GrabParticle(e.get(), 0, 0), nullptr);
    EXPECT_EQ(pm.GetParticlesUnUsed(), 0);
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(pm.effects[0].size(), 1u);
}

TEST_F(ParticleManagerTest, AddEffectFallsBackToLayerZeroAndAddsSuperEffectMembers) {
    veParticleManager pm;
    pm.Create(0, 2);
    auto high = MakeEffect(pm);
    // Preset to a value that is neither the requested layer nor the fallback, so the 0 below must
    // have been written by AddEffect.
    high->effectlayer = 7;
    pm.AddEffect(high, 5);
    auto second = MakeEffect(pm);
    pm.AddEffect(second, 1);
    EXPECT_EQ(high->effectlayer, 0);
    ASSERT_EQ(pm.effects[0].size(), 1u);
    EXPECT_EQ(pm.effects[0][0], high);
    ASSERT_EQ(pm.effects[1].size(), 1u);
    EXPECT_EQ(second->effectlayer, 1);

    auto super = std::make_shared<veEffect>();
    super->MakeSuper();
    auto m1 = MakeEffect(pm), m2 = MakeEffect(pm);
    super->AddGroupedEffect(m1);
    super->AddGroupedEffect(m2);
    pm.AddEffect(super, 1);
    // The super effect takes no slot itself: the earlier effect plus two members makes 3, with the
    // members in the order they were grouped.
    ASSERT_EQ(pm.effects[1].size(), 3u);
    EXPECT_EQ(pm.effects[1][1], m1);
    EXPECT_EQ(pm.effects[1][2], m2);
    EXPECT_EQ(m2->effectlayer, 1);
}

TEST_F(ParticleManagerTest, PausedManagerKeepsClockAndAges) {
    veParticleManager pm;
    pm.Create(0, 1);
    auto e = MakeEffect(pm);
    // Without this the idle limit could end the effect, which has no particles, during the updates
    // below.
    e->DoNotTimeout(1);
    pm.AddEffect(e, 0);
    for (int i = 0; i < 30; ++i) pm.Update();
    // Thirty float steps of about 33.33 end just short of 1000. The check after the pause is
    // exact, so a paused update may not alter the clock at all.
    EXPECT_FLOAT_EQ(pm.CURRENT_TIME, 999.99976f);
    const float age = e->age;
    pm.Togglepause();
    for (int i = 0; i < 10; ++i) pm.Update();
    EXPECT_EQ(pm.CURRENT_TIME, 999.99976f);
    EXPECT_EQ(e->age, age);
    pm.Togglepause();
    pm.Update();
    EXPECT_GT(e->age, age);
}

TEST_F(ParticleManagerTest, UpdateDropsEffectsThatEndWithoutDisturbingTheWalk) {
    veParticleManager pm;
    pm.Create(0, 1);
    pm.SetIdleTimeLimit(2);
    auto dies = MakeEffect(pm);
    auto lives = MakeEffect(pm);
    lives->DoNotTimeout(1);
    // Ending effects stand on both sides of the surviving one, so removal during the walk is tried
    // before and after it.
    auto dies2 = MakeEffect(pm);
    pm.AddEffect(dies, 0);
    pm.AddEffect(lives, 0);
    pm.AddEffect(dies2, 0);
    // Idle 3 > 2 at the third update marks them dead; their emitters, without
    // particles, leave at the fourth and the effects end in the same walk.
    for (int i = 0; i < 3; ++i) pm.Update();
    EXPECT_EQ(pm.effects[0].size(), 3u);
    EXPECT_EQ(dies->dead, 1);
    pm.Update();
    ASSERT_EQ(pm.effects[0].size(), 1u);
    EXPECT_EQ(pm.effects[0][0], lives);
    EXPECT_TRUE(dies->rest->destroyed && dies2->rest->destroyed);
    // Exactly four steps of age: a walk that skipped the survivor after a removal would give
    // three, one that visited it twice would give five.
    EXPECT_NEAR(lives->age, 4 * EngineUpdateTime(), 1e-3);
}

TEST_F(ParticleManagerTest, PreLoadedEffectStartsAlreadyAged) {
    veParticleManager pm;
    pm.Create(0, 1);
    // Moves the clock off its start, so that a clock put back after preloading can be told from
    // one reset to zero.
    for (int i = 0; i < 3; ++i) pm.Update();
    const float now = pm.CURRENT_TIME;
    auto e = MakeEffect(pm);
    e->DoNotTimeout(1);
    pm.AddPreLoadedEffect(e, 10, 4);  // layer 4 of 1 falls back to 0
    EXPECT_EQ(pm.CURRENT_TIME, now);
    EXPECT_EQ(e->effectlayer, 0);
    ASSERT_EQ(pm.effects[0].size(), 1u);
    // The ten preloading steps age the effect, while the manager's clock reads the same as before
    // the call.
    EXPECT_NEAR(e->age, 10 * EngineUpdateTime(), 1e-3);
}

TEST_F(ParticleManagerTest, CameraTweensFromTheOldOriginUntilTheNextUpdate) {
    veParticleManager pm;
    pm.Create(1, 1);
    pm.SetScreenSize(400, 400);
    auto e = MakeEffect(pm);
    veEmitter& em = *FirstEmitter(*e);
    Drawable(pm, *e, em, 0, 0);

    // The old origin stays at 0 until the next Update, so a tween of 0.5 puts the camera at 50 and
    // the particle at 200 - 50 = 150.
    pm.SetOrigin(100, 0, 1);
    pm.DrawParticles(0.5f, -1);
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_FLOAT_EQ(Images()[0].x, 200 - 50);

    // Update copies the origin into the old origin, so both are 100 and the tween has no effect:
    // 200 - 100. The effect was never added to the manager, so its particle stays at world 0.
    pm.Update();
    gfx_.draws.clear();
    pm.DrawParticles(0.5f, -1);
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_FLOAT_EQ(Images()[0].x, 200 - 100);
    EXPECT_FLOAT_EQ(pm.Old_Origin_X, 100);
}

TEST_F(ParticleManagerTest, ParticlesOnOrPastTheCullMarginAreNotDrawn) {
    veParticleManager pm;
    pm.Create(4, 1);
    pm.SetScreenSize(100, 100);
    auto e = MakeEffect(pm);
    veEmitter& em = *FirstEmitter(*e);
    // World x maps to screen x + 50 (the centre); the margin is the diameter, 10.
    struct Case {
        float worldx;
        bool drawn;
    } cases[] = {{-60, false}, {-59.5f, true}, {59.5f, true}, {60, false}};
    // On a 100-wide screen -60 lands at -10 and 60 at 110, exactly on the margin, and both are
    // culled. -59.5 lands at -9.5 and 59.5 at 109.5, just inside. World y 0 is the centre, so x
    // alone decides.
    for (const Case& c : cases) {
        gfx_.draws.clear();
        // Returns the previous case's particle, which would otherwise still be in the draw list
        // and be counted again.
        pm.ClearInUse();
        veParticle* p = Drawable(pm, *e, em, c.worldx, 0);
        p->Image_Diameter = 10;
        pm.DrawParticles(0, -1);
        EXPECT_EQ(Images().size(), c.drawn ? 1u : 0u) << "world x " << c.worldx;
    }
}

TEST_F(ParticleManagerTest, AnimatedFramesWrapIntoTheShape) {
    veParticleManager pm;
    pm.Create(1, 1);
    pm.SetScreenSize(100, 100);
    auto e = MakeEffect(pm);
    veEmitter& em = *FirstEmitter(*e);
    veParticle* p = Drawable(pm, *e, em, 0, 0);
    p->animating = 1;
    struct Case {
        float frame;
        float sx;  // left edge of the frame drawn
    } cases[] = {{-0.5f, 48}, {4.0f, 0}, {5.5f, 16}, {-4.0f, 0}};
    // Animated frames wrap modulo 4 and are then cut to a whole frame: -0.5 becomes 3.5, frame 3,
    // edge 48; 5.5 becomes 1.5, frame 1, edge 16; 4 and -4 become 0.
    for (const Case& c : cases) {
        gfx_.draws.clear();
        p->oldcurrentframe = p->currentframe = c.frame;
        pm.DrawParticles(0.5f, -1);
        ASSERT_EQ(Images().size(), 1u);
        EXPECT_FLOAT_EQ(Images()[0].sx, c.sx) << "frame " << c.frame;
    }
    // A frame read from a file beyond the shape is held to the shape, however far
    // out (3e9 does not fit an int).
    p->animating = 0;
    const Case held[] = {{9, 48}, {3e9f, 48}, {-3e9f, 0}};
    for (const Case& c : held) {
        gfx_.draws.clear();
        // The old frame is still -4 from the loop above. Tweening 9 with it would give 2.5 and
        // edge 32, so the expected 48 also shows that a particle that is not animating ignores its
        // old frame.
        p->currentframe = c.frame;
        pm.DrawParticles(0.5f, -1);
        ASSERT_EQ(Images().size(), 1u);
        EXPECT_FLOAT_EQ(Images()[0].sx, c.sx) << "frame " << c.frame;
    }
}

TEST_F(ParticleManagerTest, RelativeAngleTweensTheShortWayInBothDirections) {
    veParticleManager pm;
    pm.Create(1, 1);
    pm.SetScreenSize(100, 100);
    auto e = MakeEffect(pm);
    veEmitter& em = *FirstEmitter(*e);
    em.setanglerelative(1);
    veParticle* p = Drawable(pm, *e, em, 0, 0);
    struct Case {
        float oldrel, rel, expected;
    } cases[] = {{10, 350, 360}, {359, 1, 0}, {100, 120, 110}};
    // The old angle is the one shifted by a full turn: 10 to 350 runs from 370 and gives 360, 359
    // to 1 runs from -1 and gives 0. The rotation is not normalised, so 360 and 0 count as
    // different here.
    for (const Case& c : cases) {
        gfx_.draws.clear();
        p->oldrelativeangle = c.oldrel;
        p->relativeangle = c.rel;
        pm.DrawParticles(0.5f, -1);
        ASSERT_EQ(Images().size(), 1u);
        EXPECT_FLOAT_EQ(Images()[0].rotation, c.expected) << c.oldrel << " -> " << c.rel;
    }
}

TEST_F(ParticleManagerTest, DrawingSetsParticleStateAndRestoresTheRenderer) {
    veParticleManager pm;
    pm.Create(2, 1);
    pm.SetScreenSize(100, 100);
    pm.SetOrigin(0, 0, 2);
    // Lets the old camera state catch up with zoom 2; otherwise the 0.5 tween would blend in the
    // earlier zoom.
    pm.Update();
    auto e = MakeEffect(pm);
    veEmitter& em = *FirstEmitter(*e);
    em.SetBlendMode(BlendMode::Light);
    em.sethandlecenter(1);
    veParticle* p = Drawable(pm, *e, em, 5, 0);
    p->alpha = 0.25f;
    p->SetEntityColor(10, 20, 30);
    p->scalex = p->oldscalex = 1.5f;
    // Spawned this update: not drawn unless its emitter is single-particle.
    veParticle* fresh = Drawable(pm, *e, em, 0, 0);
    fresh->age = 0;

    // Unusual values, so that restoring the caller's state can be told from resetting to defaults.
    gfx_.SetAlpha(0.5f);
    gfx_.SetRotation(33);
    gfx_.SetScale(3, 4);
    gfx_.SetColor(1, 2, 3);
    pm.DrawParticles(0.5f, -1);
    ASSERT_EQ(Images().size(), 1u);
    // Copied because Images() returns a temporary vector; a reference to its element would dangle
    // after this statement.
    const RecordedDraw d = Images()[0];
    EXPECT_FLOAT_EQ(d.x, 50 + 10);  // zoom 2
    EXPECT_EQ(d.blend, BlendMode::Light);
    EXPECT_FLOAT_EQ(d.alpha, 0.25f);
    EXPECT_EQ(d.color.r, 10);
    // Zoom multiplies the particle's own scale: 1.5 * 2 = 3 across, and the untouched 1 * 2 = 2
    // down.
    EXPECT_FLOAT_EQ(d.scale_x, 3);
    EXPECT_FLOAT_EQ(d.scale_y, 2);
    EXPECT_FLOAT_EQ(d.hx, 8);  // centre of a 16 x 16 frame
    EXPECT_FLOAT_EQ(gfx_.GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(gfx_.GetRotation(), 33);
    EXPECT_FLOAT_EQ(gfx_.GetScaleX(), 3);
    EXPECT_FLOAT_EQ(gfx_.GetScaleY(), 4);
    EXPECT_EQ(gfx_.GetColor().g, 2);

    em.setsingleparticle(1);
    gfx_.draws.clear();
    pm.DrawParticles(0.5f, -1);
    EXPECT_EQ(Images().size(), 2u);
}

TEST_F(ParticleManagerTest, LayerArgumentChoosesTheLayersDrawn) {
    veParticleManager pm;
    pm.Create(2, 2);
    pm.SetScreenSize(100, 100);
    auto e0 = MakeEffect(pm);
    auto e1 = MakeEffect(pm);
    // Adding the effects must come before taking their particles, because the effect's layer at
    // that moment decides which draw list a particle joins.
    pm.AddEffect(e0, 0);
    pm.AddEffect(e1, 1);
    Drawable(pm, *e0, *FirstEmitter(*e0), 0, 0);
    Drawable(pm, *e1, *FirstEmitter(*e1), 0, 0);
    struct Case {
        int layer;
        size_t drawn;
    } cases[] = {{-1, 2}, {0, 1}, {1, 1}, {2, 2}, {-7, 2}};
    // The manager has layers 0 and 1. Those numbers draw one layer; -1, 2 and -7 lie outside the
    // range and draw both.
    for (const Case& c : cases) {
        gfx_.draws.clear();
        pm.DrawParticles(0, c.layer);
        EXPECT_EQ(Images().size(), c.drawn) << "layer " << c.layer;
    }
}

TEST_F(ParticleManagerTest, GroupedParticlesDrawWithTheirEffectAfterTheUngrouped) {
    veParticleManager pm;
    pm.Create(3, 1);
    pm.SetScreenSize(100, 100);
    auto e = MakeEffect(pm);
    // Grouped particles are reached through the manager's effect list, so the effect has to be
    // added for g to be drawn. The sub-effect below is not added; it is reached through g's
    // children.
    pm.AddEffect(e, 0);
    veEmitter& em = *FirstEmitter(*e);
    veParticle* g = Spawn(pm, *e, em, 1, 0);
    g->avatar = Strip();
    g->age = 10;
    g->SetEntityColor(1, 1, 1);
    // A sub-effect carried by the grouped particle draws right after it.
    auto sub = MakeEffect(pm);
    g->AddChild(sub.get());
    veParticle* s = Spawn(pm, *sub, *FirstEmitter(*sub), 1, 0);
    s->avatar = Strip();
    s->age = 10;
    s->SetEntityColor(2, 2, 2);
    // Taken last but expected first, so the order seen cannot simply be the order of the grabs.
    // The red value identifies each particle in the checks.
    veParticle* u = Drawable(pm, *e, em, 0, 0);
    u->SetEntityColor(3, 3, 3);

    pm.DrawParticles(0, -1);
    auto drawn = Images();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].color.r, 3);
    EXPECT_EQ(drawn[1].color.r, 1);
    EXPECT_EQ(drawn[2].color.r, 2);
}

}  // namespace
