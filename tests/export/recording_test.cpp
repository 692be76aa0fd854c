// Frame recording: what a pre-render records and how a recorded frame draws.
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "anim_test_rig.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/particle.h"

namespace {

// Every field of every state of frames [first, first + count), as text.
std::string Recording(const AnimationManager& m, int first, int count) {
    // Shape addresses are printed as pointers, so two recordings compare equal only within one run
    // of the program, and only if they drew with the same shape objects.
    std::ostringstream out;
    // Nine significant digits are enough to tell any two floats apart, so equal text means equal
    // values and not merely close ones.
    out.precision(9);
    for (int f = first; f < first + count; ++f) {
        const veSnapShot* s = m.Snapshot(f);
        // Frames are numbered from the start of the requested range. Frames 10 to 39 of one run
        // can therefore match frames 0 to 29 of another.
        out << "frame " << f - first << (s ? "" : " none") << "\n";
        if (!s) continue;
        out << " radius " << s->Effect_Radius << "\n";
        for (int z = 0; z < kZLayers; ++z)
            for (const tParticleState& st : s->layer[size_t(z)])
                out << " " << z << " " << st.avatar.get() << " " << st.handlex << "," << st.handley << " "
                    << int(st.blendmode) << " " << st.angle << " " << st.relativeangle << " " << st.scalex << ","
                    << st.scaley << " " << st.Red << "," << st.Green << "," << st.Blue << " " << st.Alpha << " "
                    << st.wx << "," << st.wy << " " << st.z << " " << st.currentframe << " " << st.image_radius
                    << " " << (st.emitter ? st.emitter->GetName() : "-") << "\n";
    }
    return out.str();
}

// The manager's clock after n updates, added up as the manager does.
float Clock(int n) {
    float t = 0;
    // Repeated addition collects the same float rounding as a running clock. A single
    // multiplication by n could round differently over hundreds of steps.
    for (int i = 0; i < n; ++i) t += EngineUpdateTime();
    return t;
}

// Counts the states over all z layers. A frame without a snapshot counts as 0, so callers need no
// null check.
size_t States(const veSnapShot* s) {
    size_t n = 0;
    if (s)
        for (const auto& l : s->layer) n += l.size();
    return n;
}

using RecordingTest = AnimTest;

TEST_F(RecordingTest, ASeedRecordsTheSameFramesEveryTime) {
    tEffectPtr fx = animfix::BusyEffect();
    Open(fx, 12, 0, 7);
    const std::string first = Recording(pm(), 0, 12);
    // Keeps the comparisons below from passing on empty frames: two recordings of nothing would
    // also be equal.
    EXPECT_GT(States(pm().Snapshot(11)), 20u);
    EXPECT_NE(first.find("Dust"), std::string::npos) << "sub-effects are recorded";

    // Runs the pre-render again from the unchanged form, so the second run has to start from the
    // same seed to give the same text.
    dialog_.UpdateEffectPreview();
    EXPECT_EQ(Recording(pm(), 0, 12), first);

    dialog_.form.rndseed = "8";
    dialog_.UpdateEffectPreview();
    EXPECT_NE(Recording(pm(), 0, 12), first);

    // Seed 0 is the generator's 4660.
    dialog_.form.rndseed = "0";
    dialog_.UpdateEffectPreview();
    const std::string zero = Recording(pm(), 0, 12);
    dialog_.form.rndseed = "4660";
    dialog_.UpdateEffectPreview();
    EXPECT_EQ(Recording(pm(), 0, 12), zero);
    EXPECT_NE(zero, first);
}

TEST_F(RecordingTest, AnOffsetSkipsTheFirstSimulatedFrames) {
    tEffectPtr fx = animfix::BusyEffect();
    Open(fx, 40, 0, 3);
    const std::string whole = Recording(pm(), 10, 30);
    // Read before the next Open, which starts a new run and replaces this clock.
    const float clock40 = pm().CURRENT_TIME;

    // With offset 10 and 30 frames the run simulates 10 + 30 = 40 frames under the same seed, so
    // what it keeps has to equal frames 10 to 39 of the longer run.
    Open(fx, 30, 10, 3);
    EXPECT_EQ(Recording(pm(), 0, 30), whole);
    // Kept frames are stored from slot 0 whatever the offset is, so the 30 of them fill slots 0 to
    // 29.
    EXPECT_EQ(pm().Snapshot(30), nullptr);
    EXPECT_FLOAT_EQ(pm().CURRENT_TIME, clock40) << "40 frames simulated";
    EXPECT_EQ(dialog_.form.frameslidermin, 10);
    // The slider shows simulated frame numbers, not slots: from the offset 10 to 10 + 30 - 1 = 39.
    EXPECT_EQ(dialog_.form.frameslidermax, 39);
}

TEST_F(RecordingTest, UpdatesPerFrameFollowTheUpdateRate) {
    struct Case {
        float ups;
        int updates;
    };
    // The expected count is the update rate divided by 30 with the fraction dropped: 200 / 30 =
    // 6.67 gives 6 updates per frame.
    for (const Case c : {Case{30, 1}, Case{60, 2}, Case{120, 4}, Case{200, 6}}) {
        // The rate has to be set before Open, and it stays in force for Clock, which adds up the
        // step length of the current rate.
        SetUpdateFrequency(c.ups);
        Open(animfix::BusyEffect(), 5);
        EXPECT_FLOAT_EQ(pm().CURRENT_TIME, Clock(5 * c.updates)) << c.ups;
    }
}

TEST_F(RecordingTest, LoopingCarriesLiveParticlesIntoTheFirstFramesAndEnds) {
    // Particles outlive the recording: with looping, frame 0 also shows the
    // ones that continue from the last frame.
    tEffectPtr fx = animfix::BusyEffect(60, 900);
    Open(fx, 10, 0, 5, false);
    // The baseline without looping uses the same effect settings and seed, so extra states in the
    // looped run come from the looping pass alone.
    const size_t plain = States(pm().Snapshot(0));
    const std::string later = Recording(pm(), 5, 5);

    Open(fx, 10, 0, 5, true);
    EXPECT_GT(States(pm().Snapshot(0)), plain + 20);
    // Spawning stops after the first looped frame; the rest die out well
    // before 50 rounds of the recording.
    EXPECT_LT(pm().CURRENT_TIME, Clock(10 * 50));
    // Carried particles reach beyond frame 0: the second half of the recording changes as well.
    EXPECT_NE(Recording(pm(), 5, 5), later);
    // The first message belongs to the plain run. The looped run adds two, one for its pre-render
    // and one for the looping pass.
    EXPECT_EQ(messages_.Busy(), (std::vector<std::string>{kPreRenderBusy, kPreRenderBusy, kLoopBusy}));
    EXPECT_EQ(messages_.busyOpen, 0);

    // Particles that never die: the pass stops after 50 rounds of 4 frames.
    tEffectPtr forever = animfix::BusyEffect(60, 20000);
    // Four frames over 50 rounds make 200 updates at one update per frame, which is the exact
    // clock expected below.
    Open(forever, 4, 0, 5, true);
    EXPECT_FLOAT_EQ(pm().CURRENT_TIME, Clock(4 * 50));
    // Only the effect's copy remains: no particle is left in use.
    EXPECT_EQ(pm().GetParticlesInUse(), 0);
    // Spawning is switched off during the looping pass and has to be on again afterwards, or the
    // next run would emit nothing.
    EXPECT_EQ(pm().spawningallowed, 1);
}

TEST_F(RecordingTest, FrameCountsAndOffsetsStayWithinTheTable) {
    struct Case {
        int frames, offset;
        const char* shownframes;
        const char* shownoffset;
        int recorded;
    };
    const Case cases[] = {
        {2000, 0, "1024", "0", 1024},
        {0, 0, "1", "0", 1},
        {-5, 0, "1", "0", 1},
        {3, -40, "3", "0", 3},
    };
    // No emitters: each simulated frame is cheap.
    for (const Case& c : cases) {
        tEffectPtr fx = CreateEditorEffect(nullptr);
        Open(fx, c.frames, c.offset);
        EXPECT_EQ(dialog_.form.frames, c.shownframes) << c.frames;
        EXPECT_EQ(dialog_.form.frameoffset, c.shownoffset) << c.frames;
        EXPECT_EQ(viewer_.currentframes, c.recorded) << c.frames;
        EXPECT_NE(pm().Snapshot(c.recorded - 1), nullptr) << c.frames;
        // Checked together with the line above, this pins the exact length. For 1024 frames the
        // index lies just past the table and still has to give null.
        EXPECT_EQ(pm().Snapshot(c.recorded), nullptr) << c.frames;
    }

    // Typed into the field: the same limits.
    dialog_.form.frames = "2000";
    // The oversized count goes through the form this time, and the corrected number is written
    // back into the field.
    dialog_.UpdateEffectPreview();
    EXPECT_EQ(dialog_.form.frames, "1024");
    EXPECT_EQ(viewer_.currentframes, 1024);
    EXPECT_EQ(dialog_.form.frameslidermax, 1023);

    // An offset from a file that would simulate for hours is bounded.
    tEffectPtr fx = CreateEditorEffect(nullptr);
    Open(fx, 2, 5000000);
    EXPECT_EQ(dialog_.form.frameoffset, std::to_string(kMaxFrameOffset));
    EXPECT_FLOAT_EQ(pm().CURRENT_TIME, Clock(kMaxFrameOffset + 2));

    // Frames the table cannot hold are neither recorded nor drawn.
    pm().makesnapshot(-1);
    // This index and the -1 above are the nearest ones outside the table at either end, valid
    // slots being 0 to kSnapshotFrames - 1.
    pm().makesnapshot(kSnapshotFrames);
    rec_.draws.clear();
    pm().drawsnapshot(kSnapshotFrames + 5, 0, 1);
    EXPECT_TRUE(rec_.draws.empty());
}

TEST_F(RecordingTest, SnapshotsKeepTheEmittersTheyDrawWith) {
    tEffectPtr fx = animfix::BusyEffect();
    // Set before Open because the preview runs a copy of the effect, which takes the flag over
    // from these emitters.
    for (veEntity* c : fx->children) static_cast<veEmitter*>(c)->sethandlecenter(1);
    Open(fx, 3);
    // The copy that ran is gone; the states still read their emitters' flags.
    viewer_.EffectPreview.reset();
    viewer_.render();
    ASSERT_FALSE(rec_.draws.empty());
    int centred = 0;
    for (const RecordedDraw& d : rec_.draws)
        if (d.kind == RecordedDraw::SubImage && d.image->Width() == 64) {
            // The 64 pixel wide sheet holds four cells of 16, so a centred handle sits at 16 / 2 =
            // 8.
            EXPECT_EQ(d.hx, 8.0f);
            ++centred;
        }
    // Without this the test would pass when no draw matched the filter in the loop.
    EXPECT_GT(centred, 0);
}

// A manager with hand-placed particles of one effect and emitter.
class SnapshotTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        m_.Create(32, 1);
        // A 200 x 100 screen puts the centre at (100, 50). With no zoom or origin shift, a
        // particle at wx is drawn at x = 100 + wx.
        m_.SetScreenSize(200, 100);
        fx_ = std::make_shared<veEffect>();
        fx_->assignParticleManager(&m_);
        em_ = std::make_shared<veEmitter>();
        em_->SetName("E");
        shape_ = animfix::DotShape("dot.png");
        m_.AddEffect(fx_);
    }
    void TearDown() override {
        // The manager gives up its effects and particles while the effect, emitter and shape
        // members still exist, and before the base fixture is taken down.
        m_.destroy();
        AnimTest::TearDown();
    }
    // Takes a particle from the manager's pool for layer z and sets only what a snapshot needs.
    // Without an owner it belongs to fx_. The particle holds a plain pointer to the emitter, so
    // em_ has to outlive it.
    veParticle* Place(float x, int z, int grouped = 0, veEffect* owner = nullptr) {
        veParticle* p = m_.GrabParticle(owner ? owner : fx_.get(), grouped, z);
        p->emitter = em_.get();
        p->avatar = shape_;
        p->wx = x;
        return p;
    }
    // The wx values of one layer in list order. The frame must have a snapshot, since the pointer
    // is not checked.
    std::vector<float> Layer(int frame, int z) {
        std::vector<float> xs;
        for (const tParticleState& s : m_.Snapshot(frame)->layer[size_t(z)]) xs.push_back(s.wx);
        return xs;
    }
    // Both logs are cleared together so that their indexes keep matching. The returned reference
    // is the recorder's own list, and the next call empties it.
    const std::vector<RecordedDraw>& Draw(int frame, float scale = 1) {
        rec_.draws.clear();
        rec_.ext.clear();
        m_.drawsnapshot(frame, 0, scale);
        return rec_.draws;
    }

    AnimationManager m_;
    std::shared_ptr<veEffect> fx_;
    std::shared_ptr<veEmitter> em_;
    TAnimImagePtr shape_;
};

TEST_F(SnapshotTest, EachLayerListsGroupedThenUngroupedThenEarlierPasses) {
    Place(1, 2);
    Place(2, 2, 1);
    veParticle* carrier = Place(3, 2, 1);
    auto sub = std::make_shared<veEffect>();
    carrier->AddChild(sub.get());
    Place(4, 2, 1, sub.get());  // grouped in the sub-effect: follows its carrier
    Place(5, 7);
    m_.makesnapshot(0);
    // Particle 1 was placed first but is ungrouped, so it comes last. Grouped 2 and 3 lead, and 4
    // follows its carrier 3.
    EXPECT_EQ(Layer(0, 2), (std::vector<float>{2, 3, 4, 1}));
    EXPECT_EQ(Layer(0, 7), (std::vector<float>{5}));

    // A second pass over the frame (the looping pass) goes first.
    for (veParticle* p : m_.InUse[0][2]) p->wx += 10;
    m_.makesnapshot(0);
    // Only the ungrouped particle of layer 2 was moved, from 1 to 11. The new pass 2, 3, 4, 11
    // stands ahead of the untouched first pass.
    EXPECT_EQ(Layer(0, 2), (std::vector<float>{2, 3, 4, 11, 2, 3, 4, 1}));

    // Drawing follows the layers in order and each layer's list.
    std::vector<float> drawn;
    for (const RecordedDraw& d : Draw(0)) drawn.push_back(d.x - 100);
    // Particle 5 appears twice because both passes recorded it, and layer 7 comes after all of
    // layer 2.
    EXPECT_EQ(drawn, (std::vector<float>{2, 3, 4, 11, 2, 3, 4, 1, 5, 5}));

    m_.clearsnapshots();
    EXPECT_TRUE(Draw(0).empty());
    // Clearing empties the snapshot but keeps the object, so the pointer is still valid here.
    EXPECT_EQ(m_.Snapshot(0)->Effect_Radius, 0);
    sub->Destroy();
}

TEST_F(SnapshotTest, StatesAreCopiesOfTheParticles) {
    veParticle* p = Place(12, 3);
    p->wy = -4;
    p->z = 0.5f;
    p->angle = 30;
    p->relativeangle = 15;
    p->scalex = 2;
    p->scaley = 3;
    p->red = 10, p->green = 20, p->blue = 30;
    p->alpha = 0.25f;
    p->blendmode = BlendMode::Light;
    p->handlex = 5, p->handley = 6;
    p->currentframe = 2.5f;
    p->Image_Radius = 9;
    m_.makesnapshot(4);
    // The pool takes the particle back and hands it out again.
    m_.ClearInUse();
    // Overwrites position and layer 3 use in the pool. A state that merely referred to its
    // particle would now show 99 instead of 12.
    Place(99, 3);
    const tParticleState& s = m_.Snapshot(4)->layer[3].at(0);
    EXPECT_EQ(s.wx, 12);
    EXPECT_EQ(s.wy, -4);
    EXPECT_EQ(s.z, 0.5f);
    EXPECT_EQ(s.angle, 30);
    EXPECT_EQ(s.relativeangle, 15);
    EXPECT_EQ(s.scalex, 2);
    EXPECT_EQ(s.scaley, 3);
    EXPECT_EQ(s.Red + s.Green + s.Blue, 60);
    EXPECT_EQ(s.Alpha, 0.25f);
    EXPECT_EQ(s.blendmode, BlendMode::Light);
    EXPECT_EQ(s.handlex, 5);
    EXPECT_EQ(s.handley, 6);
    EXPECT_EQ(s.currentframe, 2.5f);
    EXPECT_EQ(s.image_radius, 9);
    EXPECT_EQ(s.emitter.get(), em_.get());
    EXPECT_EQ(s.avatar, shape_);
    // The previous position and the wrapped mark are not taken from the particle; they start at
    // zero in a new snapshot.
    EXPECT_EQ(s.oldwx + s.oldwy + float(s.wrapped), 0);
}

TEST_F(SnapshotTest, DrawingRules) {
    struct Case {
        const char* what;
        // Changes the prepared state, manager or emitter before drawing. The lambdas capture
        // nothing, so they convert to plain function pointers.
        void (*edit)(tParticleState&, AnimationManager&, veEmitter&);
        bool drawn;
        // Where and how it is drawn, when it is.
        float x = 0, y = 0, rotation = 0, scale = 0;
        // The sheet cell after currentframe is wrapped into 0 to 3: -0.5 + 4 = 3.5 gives cell 3,
        // and 5.7 - 4 = 1.7 gives cell 1.
        int frame = 0;
        float hx = 0;
    };
    // One state at wx 10, wy 20 of a 4-frame 16 x 16 shape; the camera has
    // zoom 2 and origin (1, 2); the manager's centre is (100, 50).
    const Case cases[] = {
        {"plain", [](tParticleState&, AnimationManager&, veEmitter&) {}, true, 118, 86, 30, 2, 0, 3},
        {"black light adds nothing", [](tParticleState& s, AnimationManager&, veEmitter&) {
             s.Red = s.Green = s.Blue = 0;
             // Light blending adds colour to the target, so a black state would change nothing and
             // is skipped. The same black under alpha blending darkens, and the next case expects
             // it drawn.
             s.blendmode = BlendMode::Light;
         }, false},
        {"black alpha is drawn", [](tParticleState& s, AnimationManager&, veEmitter&) {
             s.Red = s.Green = s.Blue = 0;
         }, true, 118, 86, 30, 2, 0, 3},
        {"no shape", [](tParticleState& s, AnimationManager&, veEmitter&) { s.avatar = nullptr; }, false},
        {"wrapped copy in normal drawing", [](tParticleState& s, AnimationManager&, veEmitter&) { s.wrapped = 1; },
         false},
        {"wrapped copy in seamless drawing", [](tParticleState& s, AnimationManager& m, veEmitter&) {
             s.wrapped = 1;
             // Seamless drawing leaves the zoom out of the position but not out of the size: x =
             // 100 + (10 - 1) = 109 and y = 50 + (20 - 2) = 68, at scale 2.
             m.NormalRender = 0;
         }, true, 109, 68, 30, 2, 0, 3},
        {"frame -0.5 of 4", [](tParticleState& s, AnimationManager&, veEmitter&) { s.currentframe = -0.5f; }, true,
         118, 86, 30, 2, 3, 3},
        {"frame 5.7 of 4", [](tParticleState& s, AnimationManager&, veEmitter&) { s.currentframe = 5.7f; }, true, 118,
         86, 30, 2, 1, 3},
        {"frame -4 of 4", [](tParticleState& s, AnimationManager&, veEmitter&) { s.currentframe = -4; }, true, 118,
         86, 30, 2, 0, 3},
        {"relative angle added", [](tParticleState&, AnimationManager&, veEmitter& e) { e.anglerelative = 1; }, true,
         118, 86, 45, 2, 0, 3},
        {"centred handle", [](tParticleState&, AnimationManager&, veEmitter& e) { e.handlecenter = 1; }, true, 118, 86,
         30, 2, 0, 8},
        {"offset since seamless", [](tParticleState&, AnimationManager& m, veEmitter&) {
             m.x = 7;
             // The manager has moved 7 - 2 = 5 since, which zoom 2 turns into 10 pixels: 118 + 10
             // = 128.
             m.lastx = 2;
         }, true, 128, 86, 30, 2, 0, 3},
        {"own zoom", [](tParticleState& s, AnimationManager&, veEmitter&) { s.z = 0.5f; }, true, 118, 86, 30, 1, 0,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own manager, emitter and state, because an edit may change any of
        // them and must not leak into the next case.
        AnimationManager m;
        m.Create(0, 1);
        m.SetScreenSize(200, 100);
        // The plain position follows from these: x = 100 + (10 - 1) * 2 = 118 and y = 50 + (20 -
        // 2) * 2 = 86.
        m.Origin_X = 1, m.Origin_Y = 2, m.Origin_Z = 2;
        auto e = std::make_shared<veEmitter>();
        auto snap = AnimationManager::CreateSnapShot();
        tParticleState s;
        s.avatar = shape_;
        s.emitter = e;
        s.wx = 10, s.wy = 20, s.z = 1;
        s.angle = 30, s.relativeangle = 15;
        s.scalex = s.scaley = 1;
        s.Red = 200, s.Green = 100, s.Blue = 50;
        s.Alpha = 0.5f;
        s.blendmode = BlendMode::Alpha;
        s.handlex = 3, s.handley = 4;
        c.edit(s, m, *e);
        // Pushed after the edit, since the snapshot holds a copy. The local s stays at hand for
        // the colour and blend checks below.
        snap->layer[0].push_back(s);
        // The state is put straight into slot 0, so no particle and no makesnapshot call is
        // involved.
        m.snapshots[0] = std::move(snap);
        rec_.draws.clear();
        rec_.ext.clear();
        m.drawsnapshot(0, 0, 1);
        if (!c.drawn) {
            EXPECT_TRUE(rec_.draws.empty());
            continue;
        }
        ASSERT_EQ(rec_.draws.size(), 1u);
        const RecordedDraw& d = rec_.draws[0];
        EXPECT_FLOAT_EQ(d.x, c.x);
        EXPECT_FLOAT_EQ(d.y, c.y);
        EXPECT_FLOAT_EQ(d.rotation, c.rotation);
        // The state's own z multiplies the camera zoom: 1 * 2 = 2 normally, and 0.5 * 2 = 1 in the
        // own zoom case, whose position does not change.
        EXPECT_FLOAT_EQ(d.scale_x, c.scale);
        EXPECT_EQ(int(d.sx) / 16, c.frame);  // frames sit side by side on the sheet
        EXPECT_FLOAT_EQ(d.hx, c.hx);
        // Premultiplied through the extended driver, in the state's blend mode.
        const auto half = [](int v) { return uint8_t(int(float(v) * 0.5f)); };
        // Alpha 0.5 turns 200, 100, 50 into 100, 50, 25. The alpha byte is 0.5 * 255 = 127.5, cut
        // to 127.
        EXPECT_EQ(rec_.ext[0].color, (std::array<uint8_t, 4>{half(s.Red), half(s.Green), half(s.Blue), 127}));
        EXPECT_EQ(rec_.ext[0].blend, s.blendmode);
    }
}

TEST_F(SnapshotTest, TheCanvasZoomScalesPositionsAndSizes) {
    Place(10, 0)->wy = 20;
    m_.Origin_Z = 2;
    m_.makesnapshot(0);
    // Canvas zoom 0.5 and camera zoom 2 cancel out to 1, so the particle lands at 100 + 10 and 50
    // + 20 with its size unchanged.
    ASSERT_EQ(Draw(0, 0.5f).size(), 1u);
    EXPECT_FLOAT_EQ(rec_.draws[0].x, 110);
    EXPECT_FLOAT_EQ(rec_.draws[0].y, 70);
    EXPECT_FLOAT_EQ(rec_.draws[0].scale_x, 1);
    // A negative frame draws frame 0.
    EXPECT_EQ(Draw(-3).size(), 1u);
}

}  // namespace
