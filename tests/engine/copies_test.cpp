/*
 * Copies effects and emitters in two ways and checks what each copy owns, shares or leaves out. A
 * deep copy gets its own key nodes and shares the compiled tables until one side recompiles; a
 * light copy for the manager shares the tables and owns only the keys of the effect angle.
 * UpdateEffectFrom then carries later edits of a source into a running copy without disturbing its
 * identity, children or birth time. The fixture builds the source effects and a particle manager
 * whose clock stamps the copies. The last tests cover the default effect and emitter, name
 * look-ups that ignore case, and small helpers for key lists.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/copies.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/graph_table.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "engine/shapes.h"
#include "platform/recording_renderer.h"
#include "support/engine_fixture.h"

namespace {

// Holds the manager that the copies are bound to, along with builders for sources and helpers to
// compare them. Copies keep the address of pm_, which outlives them because they are locals of the
// test body.
class CopiesTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so the engine is ready before the manager is created in it.
        EngineTest::SetUp();
        pm_.Create(64, 1);
        // Any value other than 0 will do: a copy whose birth time was left at its default, or
        // taken from the source, would not read 1234.
        pm_.CURRENT_TIME = 1234;
    }

    static TAnimImagePtr Shape(const std::string& name, int w = 32, int h = 16) {
        auto s = std::make_shared<TAnimImage>();
        s->name = name;
        s->width = w;
        s->height = h;
        s->frames = 1;
        return s;
    }

    // An emitter with a curve key on every graph and a sub-effect.
    static veEmitterPtr MakeEmitter(veEffect& parent, const std::string& name, bool withSub = true) {
        veEmitterPtr em = CreateDefaultEmitter(&parent);
        em->SetName(name);
        em->path = "lib/" + name;
        // This adds a second key to the life graph, after the default one at frame 0. Its four
        // control values all differ, so a copy that mixed up two of the curve fields would be
        // noticed.
        em->addlife(500, 2000)->SetCurvePoints(100, 1500, 700, 2500);
        if (withSub) {
            veEffectPtr sub = CreateDefaultEffect(em.get());
            sub->setname(name + " sub");
            em->addeffect(sub);
        }
        // MakeEffect drops the pointer returned from here and later reaches its emitters through
        // the effect alone, so the emitter has to be attached before this function ends.
        parent.AddChild(em.get());
        return em;
    }

    // A compiled effect with keys on every graph (curves on life) and two emitters.
    static veEffectPtr MakeEffect(const std::string& name = "Fire") {
        veEffectPtr fx = CreateDefaultEffect(nullptr);
        fx->setname(name);
        fx->path = "lib/" + name;
        // A default effect has no keys on global zoom and stretch, so they are added here;
        // otherwise the comparisons of those two graphs would only see empty lists.
        fx->addglobalz(0, 1);
        fx->addstretch(0, 0.5f);
        fx->addlife(1000, 3)->SetCurvePoints(300, 2, 800, 4);
        fx->addangle(1000, 90);
        MakeEmitter(*fx, "Flame");
        MakeEmitter(*fx, "Smoke");
        // Compiling comes after the last key is added, since a table holds the values of the keys
        // as they were when it was built.
        fx->compile_all();
        return fx;
    }

    static void ExpectSameKeys(const veAttributeList& a, const veAttributeList& b, const std::string& what) {
        // A size mismatch leaves this helper at once, before the loop could index past the shorter
        // list. The calling test goes on.
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(what + " key " + std::to_string(i));
            // Equal contents are not enough: a node shared by both lists would pass the other
            // checks, yet an edit on one side would change the other.
            EXPECT_NE(a[i].get(), b[i].get());
            EXPECT_EQ(a[i]->frame, b[i]->frame);
            EXPECT_EQ(a[i]->value, b[i]->value);
            EXPECT_EQ(a[i]->isCurve, b[i]->isCurve);
            EXPECT_EQ(a[i]->c0x, b[i]->c0x);
            EXPECT_EQ(a[i]->c0y, b[i]->c0y);
            EXPECT_EQ(a[i]->c1x, b[i]->c1x);
            EXPECT_EQ(a[i]->c1y, b[i]->c1y);
        }
    }

    static std::vector<veEmitter*> Emitters(veEffect& fx) {
        std::vector<veEmitter*> out;
        // The result follows the order of the children, so index 0 is the first emitter added. The
        // pointers do not own the emitters and are valid only while the effect keeps them.
        fx.ForEachEmitter([&](veEmitter& em) { out.push_back(&em); });
        return out;
    }

    veParticleManager pm_;
};

// --- deep copies -------------------------------------------------------------

TEST_F(CopiesTest, DeepCopyHasEqualKeysInNewNodes) {
    veEffectPtr src = MakeEffect();
    veEffectPtr copy = CopyEffectDeep(*src, &pm_, 0);

    // Each row of the graph tables names its key list and compiled table as pointers to members,
    // so one loop covers every listed graph and a new row is checked without a change here.
    for (const auto& row : kEffectGraphs) ExpectSameKeys(src.get()->*row.keys, copy.get()->*row.keys, row.info.name);
    auto se = Emitters(*src), ce = Emitters(*copy);
    ASSERT_EQ(ce.size(), 2u);
    for (std::size_t i = 0; i < se.size(); ++i) {
        EXPECT_NE(se[i], ce[i]);
        for (const auto& row : kEmitterGraphs) ExpectSameKeys(se[i]->*row.keys, ce[i]->*row.keys, row.info.name);
    }

    // Moving a key of the copy leaves the source alone.
    copy->life_keys.back()->frame = 5000;
    // The edits touch a frame, a control point and a value, on the effect and on one of its
    // emitters, so a shared node on either level would show up in the source.
    copy->life_keys.back()->c1y = -1;
    ce[0]->life_keys.back()->value = 1;
    EXPECT_EQ(src->life_keys.back()->frame, 1000);
    EXPECT_EQ(src->life_keys.back()->c1y, 4);
    EXPECT_EQ(se[0]->life_keys.back()->value, 2000);
}

TEST_F(CopiesTest, DeepCopySharesTablesUntilEitherSideRecompiles) {
    veEffectPtr src = MakeEffect();
    veEffectPtr copy = CopyEffectDeep(*src, &pm_, 0);
    veEmitter* se = Emitters(*src)[0];
    veEmitter* ce = Emitters(*copy)[0];
    for (const auto& row : kEffectGraphs) EXPECT_EQ(src.get()->*row.table, copy.get()->*row.table) << row.info.name;
    for (const auto& row : kEmitterGraphs) EXPECT_EQ(se->*row.table, ce->*row.table) << row.info.name;

    // Keeping the old table in a local also keeps its address in use. The new table cannot land on
    // the same address, so the inequality below really tells two tables apart.
    const veEmitterArrayPtr shared = src->c_life;
    src->addlife(2000, 5);
    // The copy still holds the table, so compile_life has to build a new one; refilling it in
    // place would change what the copy plays.
    src->compile_life();
    EXPECT_NE(src->c_life, shared);
    EXPECT_EQ(copy->c_life, shared);  // the copy still reads the old table

    const veEmitterArrayPtr sharedAlpha = ce->c_alpha;
    // The same from the other side: a recompile in the copy must leave the source's table alone.
    ce->compile_alpha();
    EXPECT_NE(ce->c_alpha, sharedAlpha);
    EXPECT_EQ(se->c_alpha, sharedAlpha);
}

TEST_F(CopiesTest, DeepCopyTakesTheEffectSettingsAndIsBornNow) {
    veEffectPtr src = MakeEffect();
    // The settings are given values that differ from the ones a new effect starts with, as far as
    // the defaults are tested below, so a setting that was not copied would be seen.
    src->setclass(SpawnType::Ellipse);
    src->lockaspect = 0;
    src->SetEllipseArc(90);
    src->setmgx(4);
    src->setmgy(5);
    src->setemitatpoints(1);
    src->setemissiontype(2);
    src->setEffectlength(3000);
    src->settraverseedge(1);
    src->setendbehaviour(2);
    src->setreversespawn(1);
    src->setdistancesetbylife(1);
    src->sethandlecenter(0);
    src->sethandlex(7);
    src->sethandley(8);
    src->setframes(12);  // export settings are not the copy's business
    // An old birth time on the source, to tell a copy that is born now from one that inherits the
    // value.
    src->dob = 10;

    veEffectPtr c = CopyEffectDeep(*src, &pm_, 0);
    EXPECT_EQ(c->getclass(), SpawnType::Ellipse);
    EXPECT_EQ(c->getlockaspect(), 0);
    EXPECT_EQ(c->ellipsearc, 90);
    // The offset follows from the arc: 90 - 90 / 2 = 45 here, and 90 - 360 / 2 = -90 for the full
    // circle of a default effect.
    EXPECT_EQ(c->ellipseoffset, 45);
    EXPECT_EQ(c->GetName(), "Fire");
    EXPECT_EQ(c->getpath(), "lib/Fire");
    EXPECT_EQ(c->getmgx(), 4);
    EXPECT_EQ(c->getmgy(), 5);
    EXPECT_EQ(c->getemitatpoints(), 1);
    EXPECT_EQ(c->getemissiontype(), 2);
    EXPECT_EQ(c->getEffectlength(), 3000);
    EXPECT_EQ(c->gettraverseedge(), 1);
    EXPECT_EQ(c->getendbehaviour(), 2);
    EXPECT_EQ(c->getreversespawn(), 1);
    // Nothing above sets the direction itself; it goes with the reverse-spawn setting and has to
    // arrive in the copy along with it.
    EXPECT_EQ(c->spawndirection, -1);
    EXPECT_EQ(c->getdistancesetbylife(), 1);
    EXPECT_EQ(c->gethandlecenter(), 0);
    EXPECT_EQ(c->gethandlex(), 7);
    EXPECT_EQ(c->gethandley(), 8);
    EXPECT_EQ(c->getframes(), 32);
    EXPECT_EQ(c->dob, 1234);
    EXPECT_EQ(c->PM, &pm_);
    EXPECT_EQ(c->GetOKToRender(), 0);
    // The last argument of the copy call was 0, so no directory is built.
    // RegisteredCopyFindsItselfAndItsEmittersByPath covers the value 1.
    EXPECT_EQ(c->directory, nullptr);

    for (veEmitter* em : Emitters(*c)) {
        // Both links must lead to the new effect. One still pointing at the source would make the
        // copied emitter read the source's state.
        EXPECT_EQ(em->getparentEffect(), c.get());
        EXPECT_EQ(em->GetParent(), c.get());
        EXPECT_EQ(em->dob, 1234);
    }
    EXPECT_EQ(c->rest->childcount, 2);
}

TEST_F(CopiesTest, DeepEmitterCopyTakesSettingsShapeAndSubEffects) {
    // A bare effect is enough as a parent here: only the emitter is copied, and the copy does not
    // keep this parent.
    auto fx = std::make_shared<veEffect>();
    veEmitterPtr src = MakeEmitter(*fx, "Flame");
    TAnimImagePtr spark = Shape("spark", 32, 16);
    src->setimage(spark);
    src->setuseeffectemission(0);
    src->setframe(2);
    src->setangletype(1);
    src->setangleoffset(45);
    src->SetAngle(30);
    src->SetBlendMode(BlendMode::Alpha);
    src->setParticlesrelative(1);
    src->setuniform(0);
    src->setlockangle(1);
    src->setanglerelative(1);
    src->SetHandleX(3);
    src->SetHandleY(4);
    src->setsingleparticle(1);
    src->setvisible(0);
    src->setrandomcolor(1);
    src->setzlayer(6);
    src->setanimate(1);
    src->setrandomstartframe(1);
    src->setanimationdirection(-1);
    src->setcolorrepeat(3);
    src->setalpharepeat(2);
    src->setoneshot(1);
    src->sethandlecenter(0);
    src->setonce(1);
    src->groupparticles = 1;
    src->addas(0, 1);

    veEmitterPtr c = CopyEmitterDeep(*src, &pm_);
    // The image itself is shared, not duplicated. The bounds derived from it must be there too:
    // half of the width 32 is 16, and minus half of the height 16 is -8.
    EXPECT_EQ(c->getimage(), spark);
    EXPECT_EQ(c->AABB_ParticleMaxWidth, 16);
    EXPECT_EQ(c->AABB_ParticleMinHeight, -8);
    EXPECT_EQ(c->getuseeffectemission(), 0);
    EXPECT_EQ(c->getframe(), 2);
    EXPECT_EQ(c->getangletype(), 1);
    EXPECT_EQ(c->getangleoffset(), 45);
    EXPECT_EQ(c->GetAngle(), 30);
    EXPECT_EQ(c->GetBlendMode(), BlendMode::Alpha);
    EXPECT_EQ(c->getParticlesrelative(), 1);
    EXPECT_EQ(c->getuniform(), 0);
    EXPECT_EQ(c->getlockangle(), 1);
    EXPECT_EQ(c->getanglerelative(), 1);
    EXPECT_EQ(c->GetHandleX(), 3);
    EXPECT_EQ(c->GetHandleY(), 4);
    EXPECT_EQ(c->GetName(), "Flame");
    EXPECT_EQ(c->getsingleparticle(), 1);
    EXPECT_EQ(c->getvisible(), 0);
    EXPECT_EQ(c->getrandomcolor(), 1);
    EXPECT_EQ(c->getzlayer(), 6);
    EXPECT_EQ(c->getanimate(), 1);
    EXPECT_EQ(c->getrandomstartframe(), 1);
    EXPECT_EQ(c->getanimationdirection(), -1);
    EXPECT_EQ(c->getcolorrepeat(), 3);
    EXPECT_EQ(c->getalpharepeat(), 2);
    EXPECT_EQ(c->getoneshot(), 1);
    EXPECT_EQ(c->gethandlecenter(), 0);
    EXPECT_EQ(c->getonce(), 1);
    EXPECT_EQ(c->getgroupparticles(), 1);
    EXPECT_EQ(c->getpath(), "lib/Flame");
    EXPECT_EQ(c->GetOKToRender(), 0);
    EXPECT_EQ(c->dob, 1234);
    EXPECT_TRUE(c->as_keys.empty());  // the vestigial lists are not copied
    EXPECT_EQ(c->getparentEffect(), nullptr);  // the effect copy sets it

    ASSERT_EQ(c->effects.size(), 1u);
    // Sub-effects belong to one emitter each, so the copy needs its own, and they are bound to the
    // manager as well.
    EXPECT_NE(c->effects[0], src->effects[0]);
    EXPECT_EQ(c->effects[0]->GetName(), "Flame sub");
    EXPECT_EQ(c->effects[0]->PM, &pm_);
    ExpectSameKeys(src->effects[0]->amount_keys, c->effects[0]->amount_keys, "sub amount");
}

TEST_F(CopiesTest, CopiesTakeTheAnalysisButNotTheLifeVariationBypass) {
    auto fx = std::make_shared<veEffect>();
    veEmitterPtr src = MakeEmitter(*fx, "Flame", false);
    // The flag for life variation is set along with the others. The 0 found in the copies
    // therefore shows that it is dropped and not merely that it was never set.
    for (int* flag : {&src->bypass_weight, &src->bypass_speed, &src->bypass_spin, &src->bypass_directionvariation,
                      &src->bypass_colour, &src->bypass_scalex, &src->bypass_scaley, &src->bypass_lifevariaton,
                      &src->bypass_framerate, &src->bypass_stretch, &src->bypass_splatter})
        *flag = 1;
    src->b_red = 10;
    src->b_green = 20;
    src->b_blue = 30;

    // Both kinds of copy follow the same rule, so they run through the same checks.
    for (const veEmitterPtr& c : {CopyEmitterDeep(*src, &pm_), CopyEmitterForManager(*src, &pm_)}) {
        EXPECT_EQ(c->bypass_lifevariaton, 0);
        for (int flag : {c->bypass_weight, c->bypass_speed, c->bypass_spin, c->bypass_directionvariation,
                         c->bypass_colour, c->bypass_scalex, c->bypass_scaley, c->bypass_framerate,
                         c->bypass_stretch, c->bypass_splatter})
            EXPECT_EQ(flag, 1);
        EXPECT_EQ(c->b_red, 10);
        EXPECT_EQ(c->b_green, 20);
        EXPECT_EQ(c->b_blue, 30);
    }
}

TEST_F(CopiesTest, DeepCopyOfASuperEffectCopiesItsMembers) {
    auto super = std::make_shared<veEffect>();
    super->setname("Group");
    // The group has to be made a super effect before members are added. Members are kept in the
    // effects list, not among the children, which is why the copy is expected to have no children
    // at all.
    super->MakeSuper();
    super->AddGroupedEffect(MakeEffect("One"));
    super->AddGroupedEffect(MakeEffect("Two"));

    veEffectPtr c = CopyEffectDeep(*super, &pm_, 0);
    EXPECT_EQ(c->issuper, 1);
    EXPECT_EQ(c->rest->childcount, 0);
    EXPECT_TRUE(c->children.empty());
    ASSERT_EQ(c->effects.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const veEffectPtr& m = c->effects[i];
        EXPECT_NE(m, super->effects[i]);
        EXPECT_EQ(m->GetName(), super->effects[i]->GetName());
        // A member's parent is the copied group and not the original one, and below it each
        // emitter in turn points to the copied member.
        EXPECT_EQ(m->GetParent(), c.get());
        EXPECT_EQ(m->PM, &pm_);
        ExpectSameKeys(super->effects[i]->life_keys, m->life_keys, "member life");
        auto me = Emitters(*m), se = Emitters(*super->effects[i]);
        ASSERT_EQ(me.size(), 2u);
        EXPECT_NE(me[0], se[0]);
        EXPECT_EQ(me[0]->getparentEffect(), m.get());
    }
}

TEST_F(CopiesTest, RegisteredCopyFindsItselfAndItsEmittersByPath) {
    veEffectPtr src = MakeEffect();
    for (veEffectPtr c : {CopyEffectDeep(*src, &pm_, 1), CopyEffectForManager(*src, &pm_, 1)}) {
        ASSERT_NE(c->directory, nullptr);
        // The paths are lib/Fire and lib/Smoke, so these look-ups also show that case is ignored.
        // The effect finds itself in its own directory, not the source it was copied from.
        EXPECT_EQ(c->GetEffect("LIB/FIRE"), c);
        std::shared_ptr<veEmitter> smoke = c->GetEmitter("lib/smoke");
        ASSERT_NE(smoke, nullptr);
        // Smoke is the second emitter that MakeEffect adds, hence index 1.
        EXPECT_EQ(smoke.get(), Emitters(*c)[1]);
    }
}

// --- light copies --------------------------------------------------------------

TEST_F(CopiesTest, LightCopyCopiesOnlyTheAngleKeysAndSharesTables) {
    veEffectPtr src = MakeEffect();
    veEffectPtr c = CopyEffectForManager(*src, &pm_, 0);

    for (const auto& row : kEffectGraphs) {
        // Compares the address of the list with that of the angle keys, to pick out the one graph
        // whose keys a light copy has to own.
        if (&(c.get()->*row.keys) == &c->effectangle_keys) {
            ExpectSameKeys(src->effectangle_keys, c->effectangle_keys, "angle");
        } else {
            EXPECT_TRUE((c.get()->*row.keys).empty()) << row.info.name;
        }
        EXPECT_EQ(src.get()->*row.table, c.get()->*row.table) << row.info.name;
    }
    auto se = Emitters(*src), ce = Emitters(*c);
    ASSERT_EQ(ce.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        for (const auto& row : kEmitterGraphs) {
            EXPECT_TRUE((ce[i]->*row.keys).empty()) << row.info.name;
            EXPECT_EQ(se[i]->*row.table, ce[i]->*row.table) << row.info.name;
        }
        EXPECT_EQ(ce[i]->getparentEffect(), c.get());
        ASSERT_EQ(ce[i]->effects.size(), 1u);
        EXPECT_NE(ce[i]->effects[0], se[i]->effects[0]);
        EXPECT_TRUE(ce[i]->effects[0]->amount_keys.empty());  // sub-effects are light copies too
        // The table is shared at this level too, so a light copy of a deep tree adds objects but
        // no table data.
        EXPECT_EQ(ce[i]->effects[0]->c_amount, se[i]->effects[0]->c_amount);
    }
}

TEST_F(CopiesTest, LightCopyPlaysInTheCompiledMode) {
    veEffectPtr src = CreateDefaultEffect(nullptr);
    src->addlife(1000, 3);
    src->addangle(1000, 90);
    src->compile_all();
    veEffectPtr c = CopyEffectForManager(*src, &pm_, 0);

    // Compiled mode is needed because the copy has no life keys to interpolate; its table is the
    // only source of the life value.
    pm_.SetUpdateMode(UpdateMode::Compiled);
    pm_.CURRENT_TIME += 500;  // the copy was born at the old time
    c->Update();
    // The table is read at a whole index: with a step of 30, 500 ms gives int(16.67) = 16, the
    // sample at 480 ms. The angle below is instead interpolated from its keys at exactly 500 ms.
    EXPECT_EQ(c->currentlife, src->get_life(int(500 / LookupStep())));
    EXPECT_GT(c->currentlife, 1.0f);
    EXPECT_EQ(c->GetAngle(), src->interpolate_angle(500));  // from its own keys
    EXPECT_GT(c->GetAngle(), 0.0f);
    // The source has no key on global zoom, so the graph reads its empty value 1 and not 0.
    EXPECT_EQ(c->currentglobalz, 1.0f);
}

// A light copy of an effect that was never compiled has no tables: it reads
// every graph's empty value instead of failing.
TEST_F(CopiesTest, LightCopyOfAnUncompiledEffectReadsEmptyValues) {
    veEffectPtr src = CreateDefaultEffect(nullptr);
    veEffectPtr c = CopyEffectForManager(*src, &pm_, 0);
    EXPECT_EQ(c->c_life, nullptr);
    EXPECT_EQ(c->get_life(3), 0.0f);
    EXPECT_EQ(c->get_globalz(3), 1.0f);

    auto fx = std::make_shared<veEffect>();
    // The source emitter is a temporary that lives until the end of this statement, long enough to
    // be copied.
    veEmitterPtr em = CopyEmitterForManager(*MakeEmitter(*fx, "Flame"), &pm_);
    EXPECT_EQ(em->get_life(0), 0.0f);
    EXPECT_EQ(em->get_alpha(10, 100), 0.0f);

    pm_.SetUpdateMode(UpdateMode::Compiled);
    // A whole update has to get through without tables, not just the single reads above.
    c->Update();
    EXPECT_EQ(c->currentlife, 0.0f);
    EXPECT_EQ(c->currentglobalz, 1.0f);
}

// --- UpdateEffectFrom --------------------------------------------------------------

TEST_F(CopiesTest, UpdateEffectFromWithANullSideDoesNothing) {
    veEffectPtr src = MakeEffect();
    veEffectPtr target = CopyEffectDeep(*src, &pm_, 0);
    // The changed setting is a marker: if either call with one null side copied anything, the
    // target's 0 would have become 9.
    src->setmgx(9);
    UpdateEffectFrom(nullptr, src.get());
    UpdateEffectFrom(target.get(), nullptr);
    UpdateEffectFrom(nullptr, nullptr);
    EXPECT_EQ(target->getmgx(), 0);
}

TEST_F(CopiesTest, UpdateEffectFromFollowsTheEditAndKeepsTheRunningState) {
    veEffectPtr src = MakeEffect();
    veEffectPtr target = CopyEffectDeep(*src, &pm_, 0);
    auto te = Emitters(*target);
    auto se = Emitters(*src);
    // A birth time that is neither the source's nor the clock's, so keeping it can be told from
    // setting it anew.
    target->dob = 77;
    auto particle = std::make_shared<veParticle>();
    // Stands for a live particle of the running copy. It must still be the first child after the
    // update.
    te[0]->AddChild(particle.get());
    const veEffectPtr targetSub = te[0]->effects[0];

    // The edit: settings, keys and tables of the effect and its first emitter.
    src->setname("Renamed");
    src->path = "lib/Renamed";
    src->setmgx(9);
    src->setreversespawn(1);
    src->setlockaspect(0);
    src->life_keys[0]->value = 7;
    // Gives the source new tables for the changed life key. The target must then share these and
    // let go of the ones it got when it was copied.
    src->compile_all();
    se[0]->SetName("Other");
    se[0]->setzlayer(5);
    se[0]->SetGroupParticles(1);
    se[0]->bypass_lifevariaton = 1;
    // This edit comes after the compile and is in no table. The target still has to receive the
    // changed key, and for the table it shares whatever the source holds; the update does not
    // compile by itself.
    se[0]->amount_keys[0]->value = 42;

    UpdateEffectFrom(target.get(), src.get());

    EXPECT_EQ(target->getmgx(), 9);
    EXPECT_EQ(target->spawndirection, -1);
    EXPECT_EQ(target->getlockaspect(), 0);
    ExpectSameKeys(src->life_keys, target->life_keys, "life");
    EXPECT_EQ(target->c_life, src->c_life);
    EXPECT_EQ(te[0]->getzlayer(), 5);
    EXPECT_EQ(te[0]->getgroupparticles(), 1);
    ExpectSameKeys(se[0]->amount_keys, te[0]->amount_keys, "emitter amount");
    EXPECT_EQ(te[0]->c_amount, se[0]->c_amount);
    EXPECT_EQ(te[0]->bypass_lifevariaton, 0);

    // What the running copy keeps.
    EXPECT_EQ(target->GetName(), "Fire");
    EXPECT_EQ(target->getpath(), "lib/Fire");
    EXPECT_EQ(target->dob, 77);
    EXPECT_EQ(te[0]->GetName(), "Flame");
    EXPECT_EQ(te[0]->rest->childcount, 1);
    EXPECT_EQ(te[0]->children.front(), particle.get());
    ASSERT_EQ(te[0]->effects.size(), 1u);
    EXPECT_EQ(te[0]->effects[0], targetSub);
    // Compares the pointers, so the target must still have the very same emitters in the same
    // order, updated in place and not replaced.
    EXPECT_EQ(Emitters(*target), te);
}

TEST_F(CopiesTest, UpdateEffectFromPairsEmittersByPosition) {
    veEffectPtr src = MakeEffect();
    veEffectPtr fewer = CopyEffectDeep(*src, &pm_, 0);
    veEmitter* dropped = Emitters(*fewer)[1];
    // Leaves the target with one emitter against two in the source. The update must stop at the
    // shorter list and not add the missing one.
    fewer->RemoveChild(dropped);
    veEffectPtr none = CopyEffectDeep(*src, &pm_, 0);
    none->ClearChildren();
    auto se = Emitters(*src);
    se[0]->setzlayer(3);
    se[1]->setzlayer(4);

    UpdateEffectFrom(fewer.get(), src.get());
    UpdateEffectFrom(none.get(), src.get());
    ASSERT_EQ(Emitters(*fewer).size(), 1u);
    EXPECT_EQ(Emitters(*fewer)[0]->getzlayer(), 3);
    EXPECT_TRUE(Emitters(*none).empty());

    // A target with more emitters: the extra ones are left alone.
    veEffectPtr more = CopyEffectDeep(*src, &pm_, 0);
    MakeEmitter(*more, "Extra", false);
    UpdateEffectFrom(more.get(), src.get());
    auto me = Emitters(*more);
    ASSERT_EQ(me.size(), 3u);
    EXPECT_EQ(me[1]->getzlayer(), 4);
    // The third emitter has no partner in the source, so its layer stays 0 and its name stays as
    // given.
    EXPECT_EQ(me[2]->getzlayer(), 0);
    EXPECT_EQ(me[2]->GetName(), "Extra");
}

// --- defaults ------------------------------------------------------------------

TEST_F(CopiesTest, DefaultEffectHasOneKeyOnThirteenGraphs) {
    // Graphs missing from this map are required to have no keys at all. A new default key
    // therefore needs an entry here, even when its value is 0.
    const std::map<EffectGraph, float> expected = {
        {kEffectAmount, 1}, {kEffectLife, 1},          {kEffectSizex, 1},         {kEffectSizey, 1},
        {kEffectVelocity, 1}, {kEffectWeight, 1},      {kEffectSpin, 1},          {kEffectAlpha, 1},
        {kEffectWidth, 1},  {kEffectHeight, 1},        {kEffectEmissionAngle, 0}, {kEffectEmissionRange, 0},
        {kEffectAngle, 0},
    };
    auto parent = std::make_shared<veEmitter>();
    veEffectPtr fx = CreateDefaultEffect(parent.get());
    EXPECT_EQ(fx->GetName(), "New Effect");
    EXPECT_EQ(fx->getparentEmitter(), parent.get());
    EXPECT_EQ(fx->ellipsearc, 360);
    EXPECT_EQ(fx->ellipseoffset, -90);
    EXPECT_EQ(fx->gethandlecenter(), 1);
    for (int g = 0; g < kEffectGraphCount; ++g) {
        const auto& keys = fx->Keys(EffectGraph(g));
        // An entry of 0 and a missing entry mean different things: a key with the value 0, or no
        // key. That is why the map is searched and not indexed.
        auto it = expected.find(EffectGraph(g));
        if (it == expected.end()) {
            EXPECT_TRUE(keys.empty()) << EffectGraphInfo(EffectGraph(g)).name;
            continue;
        }
        ASSERT_EQ(keys.size(), 1u) << EffectGraphInfo(EffectGraph(g)).name;
        EXPECT_EQ(keys[0]->frame, 0);
        EXPECT_EQ(keys[0]->value, it->second) << EffectGraphInfo(EffectGraph(g)).name;
        EXPECT_EQ(keys[0]->isCurve, 0);
    }
    EXPECT_EQ(CreateDefaultEffect(nullptr)->getparentEmitter(), nullptr);
    // Without keys on global zoom and stretch they read 1 and 0.
    fx->compile_all();
    EXPECT_EQ(fx->get_globalz(0), 1.0f);
    EXPECT_EQ(fx->get_stretch(0), 0.0f);
}

TEST_F(CopiesTest, DefaultEmitterHasOneKeyOnTwentyEightGraphs) {
    const std::map<EmitterGraph, float> expected = {
        {kEmitterAmount, 1},           {kEmitterLife, 1000},           {kEmitterSizex, 200},
        {kEmitterSizey, 200},          {kEmitterAlpha, 1},             {kEmitterR, 255},
        {kEmitterG, 255},              {kEmitterB, 255},               {kEmitterScalex, 1},
        {kEmitterScaley, 1},           {kEmitterFramerate, 30},        {kEmitterGlobalVelocity, 1},
        {kEmitterBaseSpeed, 0},        {kEmitterBaseSpin, 0},          {kEmitterBaseWeight, 0},
        {kEmitterVelVariation, 0},     {kEmitterLifeVariation, 0},     {kEmitterAmountVariation, 0},
        {kEmitterSizexVariation, 0},   {kEmitterSizeyVariation, 0},    {kEmitterSpinVariation, 0},
        {kEmitterDirectionVariation, 0}, {kEmitterWeightVariation, 0}, {kEmitterSpin, 0},
        {kEmitterVelocity, 0},         {kEmitterWeight, 0},            {kEmitterDirection, 0},
        {kEmitterDirectionVariationOt, 0},
    };
    // A map silently drops a second entry with the same key, so a graph listed twice in place of
    // another would go unnoticed without this count.
    ASSERT_EQ(expected.size(), 28u);
    auto fx = std::make_shared<veEffect>();
    veEmitterPtr em = CreateDefaultEmitter(fx.get());
    EXPECT_EQ(em->GetName(), "New Particle");
    EXPECT_EQ(em->getparentEffect(), fx.get());
    EXPECT_EQ(em->getuseeffectemission(), 1);
    EXPECT_EQ(em->GetBlendMode(), BlendMode::Light);
    EXPECT_EQ(em->gethandlecenter(), 1);
    for (int g = 0; g < kEmitterGraphCount; ++g) {
        const auto& keys = em->Keys(EmitterGraph(g));
        auto it = expected.find(EmitterGraph(g));
        if (it == expected.end()) {
            EXPECT_TRUE(keys.empty()) << EmitterGraphInfo(EmitterGraph(g)).name;
            continue;
        }
        ASSERT_EQ(keys.size(), 1u) << EmitterGraphInfo(EmitterGraph(g)).name;
        EXPECT_EQ(keys[0]->frame, 0);
        EXPECT_EQ(keys[0]->value, it->second) << EmitterGraphInfo(EmitterGraph(g)).name;
    }
    EXPECT_TRUE(em->cvelvar_keys.empty());
    EXPECT_TRUE(em->as_keys.empty());
}

// --- look-ups ------------------------------------------------------------------

TEST_F(CopiesTest, ShapeLookUpsIgnoreCaseAndSurviveAMissingList) {
    // The first slot is empty and has to be skipped by every search. The letters after the hex
    // escapes are not hex digits, so each escape ends where the accented letter does.
    ShapeList shapes = {nullptr, Shape("spark"), Shape("\xC3\xA9toile"), Shape("SPARK")};
    shapes[1]->largeindex = 4;
    shapes[2]->largeindex = 7;
    // Two shapes share index 7, which lets the search below show that the first match is returned.
    shapes[3]->largeindex = 7;

    EXPECT_EQ(FindShapeByName(shapes, "SPARK"), shapes[1]);  // the first of that name
    EXPECT_EQ(GetShapeByName(shapes, "Spark"), shapes[1]);
    EXPECT_EQ(FindShapeByName(shapes, "\xC3\x89TOILE"), shapes[2]);  // "ÉTOILE" finds "étoile"
    // Only the case is ignored, not the accent: a plain e is a different letter.
    EXPECT_EQ(FindShapeByName(shapes, "etoile"), nullptr);
    EXPECT_EQ(ShapeNameExists(shapes, "\xC3\x89toile"), 1);
    EXPECT_EQ(ShapeNameExists(shapes, "smoke"), 0);
    EXPECT_EQ(ShapeByIndex(shapes, 7), shapes[2]);
    EXPECT_EQ(ShapeByIndex(shapes, 5), nullptr);

    // The null has a type, so these calls select the overloads that take a pointer to a list.
    const ShapeList* missing = nullptr;
    EXPECT_EQ(ShapeByIndex(missing, 0), nullptr);
    EXPECT_EQ(FindShapeByName(missing, "spark"), nullptr);
    EXPECT_EQ(GetShapeByName(missing, "spark"), nullptr);
    EXPECT_EQ(ShapeNameExists(missing, "spark"), 0);
}

TEST_F(CopiesTest, EffectAndEmitterNameLookUps) {
    veEffectPtr fire = MakeEffect("Fire");
    // The empty slot in front checks that the search goes past it to the names behind.
    std::vector<veEffectPtr> effects = {nullptr, MakeEffect("Smoke"), fire};
    EXPECT_EQ(EffectNameExists(effects, "fire"), 1);
    // The whole name has to match; a beginning of it is not enough.
    EXPECT_EQ(EffectNameExists(effects, "FIR"), 0);

    // An effect's children are emitters: they are not effects, and the reverse.
    EXPECT_EQ(EmitterNameExists(fire->children, "FLAME"), 1);
    EXPECT_EQ(EffectNameExists(fire->children, "Flame"), 0);
    EXPECT_EQ(EmitterNameExists(effects, "Fire"), 0);

    const std::vector<veEffectPtr>* missing = nullptr;
    EXPECT_EQ(EffectNameExists(missing, "fire"), 0);
    EXPECT_EQ(EmitterNameExists(missing, "fire"), 0);
    EXPECT_EQ(EffectNameExists(&effects, "FIRE"), 1);
}

TEST(NextAttributeNode, FollowsTheListOrder) {
    veAttributeList keys;
    for (int i = 0; i < 3; ++i) keys.push_back(std::make_shared<veAttributeNode>());
    // Has the same default contents as the three nodes in the list, so only its address tells it
    // apart. The search has to go by identity and not by value.
    veAttributeNode stranger;
    EXPECT_EQ(NextAttributeNode(keys[0].get(), keys), keys[1]);
    EXPECT_EQ(NextAttributeNode(keys[1].get(), keys), keys[2]);
    EXPECT_EQ(NextAttributeNode(keys[2].get(), keys), nullptr);
    EXPECT_EQ(NextAttributeNode(&stranger, keys), nullptr);
    EXPECT_EQ(NextAttributeNode(nullptr, keys), nullptr);
}

TEST(CopyAttributeNodes, SkipsEmptySlots) {
    veAttributeList keys = {std::make_shared<veAttributeNode>(), nullptr, std::make_shared<veAttributeNode>()};
    keys[2]->value = 3;
    veAttributeList copy = CopyAttributeNodes(keys);
    // The empty slot is left out and not kept as a null, so the third node moves up to index 1 in
    // the copy.
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1]->value, 3);
}

TEST(RefreshKeys, InPlaceWhenTheKeysPairUpElseNewKeys) {
    auto list = [](std::initializer_list<float> values) {
        veAttributeList keys;
        // The curve flag alternates with the value, 1, 0, 1 for the source, so a flag that was not
        // taken over would differ in at least one key.
        for (float v : values) AppendKey(keys, v * 10, v)->isCurve = int(v) % 2;
        return keys;
    };
    const veAttributeList source = list({1, 2, 3});
    const struct {
        const char* what;
        veAttributeList target;
        bool inplace;
    } cases[] = {
        {"same count", list({7, 8, 9}), true},
        {"fewer", list({7}), false},
        {"more", list({7, 8, 9, 10}), false},
        {"an empty slot", {nullptr, std::make_shared<veAttributeNode>(), std::make_shared<veAttributeNode>()}, false},
    };
    // Each case is taken by value because RefreshKeys changes the target list and the table of
    // cases is const.
    for (auto c : cases) {
        // Copies the pointers, not the nodes. The old nodes stay alive through it, and the
        // comparison at the end tells whether the list still holds the same ones.
        const veAttributeList before = c.target;
        RefreshKeys(c.target, source);
        ASSERT_EQ(c.target.size(), source.size()) << c.what;
        for (size_t i = 0; i < source.size(); ++i) {
            EXPECT_NE(c.target[i], source[i]) << c.what;
            EXPECT_EQ(c.target[i]->frame, source[i]->frame) << c.what;
            EXPECT_EQ(c.target[i]->value, source[i]->value) << c.what;
            EXPECT_EQ(c.target[i]->isCurve, source[i]->isCurve) << c.what;
        }
        EXPECT_EQ(c.target == before, c.inplace) << c.what;
    }
}

TEST(CeilPowerOfTwo, SmallestPowerNotBelow) {
    const struct {
        uint32_t n, expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {33, 64}, {64, 64}, {65, 128}, {0x80000000u, 0x80000000u}};
    for (const auto& c : cases) EXPECT_EQ(CeilPowerOfTwo(c.n), c.expected) << c.n;
}

}  // namespace
