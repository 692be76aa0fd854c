// The "Particle" tab without its window: the handlers' history texts and
// endings, the controls that follow an edit, the page filled from an emitter
// and Group Particles over a whole effect tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "document/particle_props.h"
#include "support/session_rig.h"

namespace {

using C = ParticleControl;
using Seq = PropertySequence;

// The tests edit Smoke, an emitter of the top-level effect Fire. History is kept with the root
// effect, so the helpers look up snapshots through Fire, and the preview plays a copy of Fire, not
// the library's object. A recorded edit therefore has to show up in three places: the emitter, the
// newest snapshot and the playing copy.
class ParticlePropsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        SelectUnmarked(f.smoke->node);
    }
    void TearDown() override {
        f.smoke->setimage(f.puff);  // the tree shows the fixture's shape
        SessionTest::TearDown();
    }
    // Needs a history list with at least one snapshot: getHistory can give null for an unknown id,
    // and back() on an empty list is undefined.
    const std::string& LastSnapshotTitle() const {
        return f.lib->history.getHistory(f.fire->historyId)->effects.back().effect->historyTitle;
    }
    size_t Snapshots() const { return f.lib->history.getHistory(f.fire->historyId)->effects.size(); }
    // Relies on a playing effect and on Smoke being Fire's last child, after Flame. The cast is
    // unchecked, so a test that adds or moves children of Fire would get another emitter here. A
    // restart replaces the playing copy, so fetch the reference again after one.
    const veEmitter& PlayingSmoke() const {
        return *static_cast<const veEmitter*>(rig.preview.playing->children.back());
    }
};

// A shape of the given frame count and frame size, without pixels.
TAnimImagePtr FramesShape(const std::string& name, int frames, int w = 24, int h = 12) {
    auto shape = std::make_shared<TAnimImage>();
    shape->name = name;
    shape->frames = frames;
    shape->width = w;
    shape->height = h;
    return shape;
}

// The rows run in order on one emitter and build on each other. Frames go from 0 to 1 with
// NextFrame, back to 0 with PrevFrame, and wrap from 0 to 3 on the second PrevFrame because the
// shape has four frames. Switches tested in both directions are turned on before they are turned
// off, and OneShot is tested while Single is on. Reordering rows can therefore break the
// expectations.
TEST_F(ParticlePropsTest, EachHandlerSetsTheEmitterAndRecordsItsText) {
    f.smoke->setimage(FramesShape("puff4.png", 4));
    const struct {
        C control;
        int value;
        const char* text;  // after "Smoke"
        Seq sequence;
        // Called twice per row, on the library's emitter and on its copy in the preview, hence the
        // base type veEmitter as parameter.
        std::function<bool(const veEmitter&)> set;
    } cases[] = {
        {C::NextFrame, 0, " emitter particle shape frame changed to 1", Seq::Live,
         [](const veEmitter& e) { return e.getframe() == 1; }},
        {C::PrevFrame, 0, " emitter particle shape frame changed to 0", Seq::Live,
         [](const veEmitter& e) { return e.getframe() == 0; }},
        {C::PrevFrame, 0, " emitter particle shape frame changed to 3", Seq::Live,
         [](const veEmitter& e) { return e.getframe() == 3; }},
        {C::Animate, 1, " emitter particle shape animate set to true", Seq::Live,
         [](const veEmitter& e) { return e.getanimate() == 1; }},
        {C::Once, 1, " emitter particle shape animate once set to true", Seq::Live,
         [](const veEmitter& e) { return e.getonce() == 1; }},
        {C::RandomStartFrame, 1, " emitter particle shape random start frame set to true", Seq::Live,
         [](const veEmitter& e) { return e.getrandomstartframe() == 1; }},
        {C::ReverseAnimation, 1, " emitter particle shape animation direction set to true", Seq::Live,
         [](const veEmitter& e) { return e.getanimationdirection() == -1; }},
        {C::ReverseAnimation, 0, " emitter particle shape animation direction set to false", Seq::Live,
         [](const veEmitter& e) { return e.getanimationdirection() == 1; }},
        {C::RandomColor, 1, " emitter random colour set to true", Seq::Live,
         [](const veEmitter& e) { return e.getrandomcolor() == 1; }},
        {C::ColorRepeat, 7, " emitter colour repeat set to 7", Seq::Live,
         [](const veEmitter& e) { return e.getcolorrepeat() == 7; }},
        {C::AlphaRepeat, 3, " emitter alpha repeat set to 3", Seq::Live,
         [](const veEmitter& e) { return e.getalpharepeat() == 3; }},
        {C::AutoCenter, 1, " emitter auto centre set to true", Seq::Live,
         [](const veEmitter& e) { return e.gethandlecenter() == 1; }},
        {C::AutoCenter, 0, " emitter auto centre set to false", Seq::Live,
         [](const veEmitter& e) { return e.gethandlecenter() == 0; }},
        {C::HandleX, -12, " emitter handle x set to -12", Seq::Live,
         [](const veEmitter& e) { return e.GetHandleX() == -12; }},
        {C::HandleY, 40, " emitter handle y set to 40", Seq::Live,
         [](const veEmitter& e) { return e.GetHandleY() == 40; }},
        {C::Layer, 5, " emitter layer set to 5", Seq::Live, [](const veEmitter& e) { return e.getzlayer() == 5; }},
        {C::AngleRandom, 1, " emitter angle type set to random", Seq::Live,
         [](const veEmitter& e) { return e.getangletype() == 1; }},
        {C::AngleSpecify, 1, " emitter angle type set to specify", Seq::Live,
         [](const veEmitter& e) { return e.getangletype() == 2; }},
        {C::AngleAlign, 1, " emitter angle type set to align", Seq::Live,
         [](const veEmitter& e) { return e.getangletype() == 0; }},
        {C::Degrees, 270, " emitter angle degrees set to 270", Seq::Live,
         [](const veEmitter& e) { return e.getangleoffset() == 270; }},
        {C::Additive, 1, " emitter blend mode centre set to additive", Seq::Live,
         [](const veEmitter& e) { return e.GetBlendMode() == BlendMode::Light; }},
        {C::Additive, 0, " emitter blend mode centre set to alpha", Seq::Live,
         [](const veEmitter& e) { return e.GetBlendMode() == BlendMode::Alpha; }},
        {C::Relativity, 1, " emitter relative set to true", Seq::Live,
         [](const veEmitter& e) { return e.getParticlesrelative() == 1; }},
        {C::LockAngle, 1, " emitter lock angle to direction set to true", Seq::Live,
         [](const veEmitter& e) { return e.getlockangle() == 1; }},
        {C::AngleRelative, 1, " emitter angle relative set to true", Seq::Live,
         [](const veEmitter& e) { return e.getanglerelative() == 1; }},
        {C::UseEffectEmission, 1, " emitter use effect emission set to true", Seq::Live,
         [](const veEmitter& e) { return e.getuseeffectemission() == 1; }},
        {C::Single, 1, " emitter single particle set to true", Seq::Restart,
         [](const veEmitter& e) { return e.getsingleparticle() == 1; }},
        {C::OneShot, 1, " emitter one shot particle set to true", Seq::Restart,
         [](const veEmitter& e) { return e.getoneshot() == 1; }},
        {C::OneShot, 0, " emitter one shot particle set to false", Seq::Restart,
         [](const veEmitter& e) { return e.getoneshot() == 0; }},
        {C::Single, 0, " emitter single particle set to false", Seq::Restart,
         [](const veEmitter& e) { return e.getsingleparticle() == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clock.Advance(1000);
        const size_t snapshots = Snapshots();
        const int histories = view.histories;
        // Kept as a plain address for comparison. A restart may free the copy, so it must not be
        // dereferenced after the edit.
        const veEffect* copy = rig.preview.playing.get();
        const std::optional<ParticleEdit> e = EditParticleProperty(s, c.control, c.value);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->historytext, std::string("Smoke") + c.text);
        EXPECT_EQ(e->sequence, c.sequence);
        EXPECT_TRUE(c.set(*f.smoke));
        EXPECT_EQ(Snapshots(), snapshots + 1);
        EXPECT_EQ(LastSnapshotTitle(), e->historytext);
        EXPECT_EQ(view.histories, histories + 1);
        EXPECT_EQ(view.history.rows.back().text, e->historytext);
        EXPECT_EQ(s.dirty, 1);
        // A restart plays a fresh copy; a live edit reaches the playing one
        // (a single-particle emitter is also restarted by a live edit).
        if (c.sequence == Seq::Restart) {
            EXPECT_NE(rig.preview.playing.get(), copy);
        } else if (!f.smoke->getsingleparticle()) {
            EXPECT_EQ(rig.preview.playing.get(), copy);
        }
        EXPECT_TRUE(c.set(PlayingSmoke())) << "the preview plays the change";
    }
    // The title changes on the first live change, and on every restart.
    EXPECT_EQ(view.titles, 1 + 4);
}

// Calls SetParticleProperty directly, without session, history or preview, and looks at the
// returned edit alone. Once depends on Animate, the handle fields and their labels on the
// centring, and OneShot on Single. The empty ControlView in the HandleX and Layer rows means that
// the edit says nothing new about the control that was used.
TEST_F(ParticlePropsTest, TheControlsThatFollowAnEdit) {
    f.smoke->setimage(FramesShape("puff4.png", 4));
    const struct {
        C control;
        int value;
        C follower;
        ControlView shows;
        bool repaint;
    } cases[] = {
        {C::NextFrame, 0, C::CurrentFrame, {.text = "Frame: 1"}, true},
        {C::PrevFrame, 0, C::CurrentFrame, {.text = "Frame: 0"}, true},
        {C::Animate, 1, C::Once, {.enabled = true}, false},
        {C::Animate, 0, C::Once, {.enabled = false}, false},
        {C::AutoCenter, 1, C::HandleX, {.enabled = false}, true},
        {C::AutoCenter, 1, C::HandleYLabel, {.enabled = false}, true},
        {C::AutoCenter, 0, C::HandleXLabel, {.enabled = true}, true},
        {C::AutoCenter, 0, C::HandleY, {.enabled = true}, true},
        {C::HandleX, 3, C::HandleX, {}, true},
        {C::Single, 1, C::OneShot, {.enabled = true}, false},
        {C::Single, 0, C::OneShot, {.enabled = false}, false},
        {C::Layer, 2, C::Layer, {}, false},
    };
    for (const auto& c : cases) {
        const ParticleEdit e = SetParticleProperty(*f.smoke, c.control, c.value);
        EXPECT_EQ(e.view[c.follower], c.shows) << int(c.control) << " " << c.value;
        EXPECT_EQ(e.repaintshape, c.repaint) << int(c.control);
    }
}

// Sets values on the emitter and expects the page to show them. The angle type has to tick exactly
// one of three boxes: type 1 is random, so align and specify stay clear. The animation direction
// is stored as a sign, and -1 shows as a ticked reverse box.
TEST_F(ParticlePropsTest, FillShowsTheEmitter) {
    tEmitter& em = *f.smoke;
    em.setimage(FramesShape("shapes.v2/puff.anim.png", 4, 24, 12));
    em.sethandlecenter(0);
    em.SetHandleX(-3);
    // The largest 32-bit int has to come out with all its digits.
    em.SetHandleY(2147483647);
    em.setzlayer(6);
    em.setangletype(1);
    em.setangleoffset(45);
    em.setframe(2);
    em.setcolorrepeat(4);
    em.setalpharepeat(2);
    em.setanimationdirection(-1);
    em.SetBlendMode(BlendMode::Light);
    em.setrandomcolor(1);
    em.setlockangle(1);
    const ParticleTabView v = FillParticleTab(em);
    // Just the last extension is cut off: the dots in the folder "shapes.v2" and in "puff.anim"
    // stay.
    EXPECT_EQ(v[C::ShapeBox], (ControlView{.enabled = true, .text = "shapes.v2/puff.anim"}));
    EXPECT_EQ(v[C::ShapeWidth].text, "Width: 24px");
    EXPECT_EQ(v[C::ShapeHeight].text, "Height: 12px");
    EXPECT_EQ(v[C::CurrentFrame].text, "Frame: 2");
    EXPECT_EQ(v[C::HandleX], (ControlView{.enabled = true, .text = "-3"}));
    EXPECT_EQ(v[C::HandleY].text, "2147483647");
    EXPECT_EQ(v[C::Layer], (ControlView{.enabled = true, .value = 6}));
    EXPECT_EQ(v[C::AngleAlign].checked, false);
    EXPECT_EQ(v[C::AngleRandom].checked, true);
    EXPECT_EQ(v[C::AngleSpecify].checked, false);
    EXPECT_EQ(v[C::Degrees].text, "45");
    EXPECT_EQ(v[C::ColorRepeat].value, 4);
    EXPECT_EQ(v[C::AlphaRepeat].value, 2);
    EXPECT_EQ(v[C::ReverseAnimation].checked, true);
    EXPECT_EQ(v[C::Additive].checked, true);
    EXPECT_EQ(v[C::RandomColor].checked, true);
    EXPECT_EQ(v[C::LockAngle].checked, true);
    EXPECT_EQ(v[C::Relativity].checked, false);
    for (C c : {C::ColourBand, C::ShapeCanvas, C::PrevFrame, C::GroupParticles, C::ColorRepeatLabel})
        EXPECT_EQ(v[c].enabled, true) << int(c);
    // A layer from a file beyond the control's range shows at its end.
    em.setzlayer(12);
    EXPECT_EQ(FillParticleTab(em)[C::Layer].value, 8);
}

TEST_F(ParticlePropsTest, FillEnablesWhatTheEmitterAllows) {
    const auto oneframe = FramesShape("dot.png", 1);
    const auto fourframes = FramesShape("puff.png", 4);
    const struct {
        const char* what;
        TAnimImagePtr shape;
        int animate, handlecenter, single;
        // The rules behind the rows: Animate needs more than one frame, Once needs that and
        // animation switched on, the handle fields need the centring off, and OneShot needs
        // Single. In the first row animate is 1 but the shape has one frame, so Animate and Once
        // are both disabled; a null shape gives the same result.
        bool animateon, onceon, handleon, oneshoton;
    } cases[] = {
        {"one frame", oneframe, 1, 0, 0, false, false, true, false},
        {"frames, animation off", fourframes, 0, 0, 0, true, false, true, false},
        {"frames, animating", fourframes, 1, 0, 1, true, true, true, true},
        {"auto centre", fourframes, 0, 1, 0, true, false, false, false},
        {"no shape", nullptr, 1, 0, 1, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tEmitter& em = *f.smoke;
        em.setimage(c.shape);
        em.setanimate(c.animate);
        em.sethandlecenter(c.handlecenter);
        em.setsingleparticle(c.single);
        const ParticleTabView v = FillParticleTab(em);
        EXPECT_EQ(v[C::Animate].enabled, c.animateon);
        // The tick follows the emitter even where the control is disabled: with one frame and
        // animate 1 the box is ticked but cannot be used.
        EXPECT_EQ(v[C::Animate].checked, c.animate == 1);
        EXPECT_EQ(v[C::Once].enabled, c.onceon);
        for (C h : {C::HandleX, C::HandleXLabel, C::HandleY, C::HandleYLabel}) EXPECT_EQ(v[h].enabled, c.handleon);
        EXPECT_EQ(v[C::AutoCenter].checked, c.handlecenter == 1);
        EXPECT_EQ(v[C::OneShot].enabled, c.oneshoton);
        EXPECT_EQ(v[C::Single].checked, c.single == 1);
    }
    // Without a shape: no name and no size.
    const ParticleTabView v = FillParticleTab(*f.smoke);
    // The last row left Smoke without a shape, and this fill depends on that; a row added at the
    // end with a shape would break these checks.
    EXPECT_EQ(v[C::ShapeBox].text, "");
    EXPECT_EQ(v[C::ShapeWidth].text, "Width: 0px");
    EXPECT_EQ(v[C::ShapeHeight].text, "Height: 0px");
}

TEST_F(ParticlePropsTest, AdditiveKeepsItsStateForOtherBlendModes) {
    // One page serves all fills and is declared outside the loop, because the point is what
    // remains from the fill before. Light ticks the box and Shade leaves it alone, so it stays
    // ticked; Alpha clears it and Unset leaves it alone, so it stays clear. A new page per row
    // would lose that state.
    ParticleTabView page;
    const struct {
        BlendMode blendmode;
        bool additive;
    } fills[] = {{BlendMode::Light, true},
                 {BlendMode::Shade, true},
                 {BlendMode::Alpha, false},
                 {BlendMode::Unset, false},
                 {BlendMode::Light, true}};
    for (const auto& fill : fills) {
        f.smoke->SetBlendMode(fill.blendmode);
        page.Apply(FillParticleTab(*f.smoke));
        EXPECT_EQ(page[C::Additive].checked, fill.additive) << "blend mode " << int(fill.blendmode);
    }
}

TEST_F(ParticlePropsTest, DisablingTheTabAndShowingAMovedHandle) {
    ParticleTabView page = FillParticleTab(*f.smoke);
    page.Apply(EnableParticleTab(false));
    // Walks through the controls by number, so a newly added one is checked too unless it is named
    // in the exception below. The four exceptions are not tested here, neither as enabled nor as
    // disabled.
    for (size_t i = 0; i < kParticleControls; ++i) {
        const C c = C(i);
        const bool bytheshapebox = c == C::ShapeWidth || c == C::ShapeHeight || c == C::CurrentFrame ||
                                   c == C::LayerLabel;
        if (!bytheshapebox) {
            EXPECT_EQ(page[c].enabled, false) << i;
        }
    }

    f.smoke->sethandlecenter(1);
    page.Apply(FillParticleTab(*f.smoke));
    EXPECT_EQ(page[C::HandleX].enabled, false);
    // The shape box's drag turns the centring off and sets the handle.
    f.smoke->sethandlecenter(0);
    f.smoke->SetHandleX(7);
    f.smoke->SetHandleY(-9);
    // Has to undo what the filled page showed a moment ago: the handle fields come back on with 7
    // and -9 and the centring tick goes away, though no full fill runs.
    page.Apply(ShowParticleHandle(*f.smoke));
    EXPECT_EQ(page[C::HandleX], (ControlView{.enabled = true, .text = "7"}));
    EXPECT_EQ(page[C::HandleY], (ControlView{.enabled = true, .text = "-9"}));
    EXPECT_EQ(page[C::HandleYLabel].enabled, true);
    EXPECT_EQ(page[C::AutoCenter].checked, false);
}

TEST_F(ParticlePropsTest, GroupParticlesChangesTheWholeRootAndLeavesNoRow) {
    // Selecting deep in the tree shows that the edit starts from the root and not from the
    // selected emitter: Flame, above Glint, and Smoke, beside Flame, have to change as well.
    rig.Select(f.glint->node);  // inside the sub-effect Spark of Flame
    ASSERT_EQ(s.rootef, f.fire);
    // Reset after the selection, which may itself have touched these values, so that the checks
    // below see the edit alone.
    s.dirty = 0;
    view.titles = 0;
    const size_t snapshots = Snapshots();
    const size_t plays = rig.preview.plays.size();
    const int histories = view.histories;
    const std::optional<ParticleEdit> e = EditParticleProperty(s, C::GroupParticles, 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->sequence, Seq::GroupRestart);
    EXPECT_EQ(e->historytext, "");
    for (const tEmitterPtr& em : {f.flame, f.smoke, f.glint}) EXPECT_EQ(em->getgroupparticles(), 1);
    EXPECT_EQ(f.breeze->getgroupparticles(), 0) << "another effect keeps its own";
    // No snapshot is added and the text is empty, so this edit does not become a step in the
    // history. The view's history is still refreshed once, the title changes and the effect is
    // played again.
    EXPECT_EQ(Snapshots(), snapshots);
    EXPECT_EQ(s.dirty, 1);
    EXPECT_EQ(view.titles, 1);
    EXPECT_EQ(rig.preview.plays.size(), plays + 1);
    EXPECT_EQ(view.histories, histories + 1);
}

TEST_F(ParticlePropsTest, AHandlerWithNothingToActOnDoesNothing) {
    rig.Select(f.fire->node);  // an effect: no emitter
    // Read after Select, as a selection may refresh the history view on its own; the second
    // reading below is taken anew for the same reason.
    int histories = view.histories;
    // An empty optional is the sign that nothing was edited. GroupParticles is in the list too,
    // although it works on the whole root: without a selected emitter even that does nothing.
    for (C c : {C::Layer, C::Single, C::GroupParticles, C::NextFrame}) EXPECT_FALSE(EditParticleProperty(s, c, 1));
    EXPECT_EQ(view.histories, histories);
    // Controls without a handler change nothing either.
    rig.Select(f.smoke->node);
    histories = view.histories;
    const ParticleTabView before = FillParticleTab(*f.smoke);
    for (C c : {C::ShapeBox, C::ShapeWidth, C::ColourBand, C::LayerLabel})
        EXPECT_FALSE(EditParticleProperty(s, c, 1)) << int(c);
    // Compares the whole page, so a change to any setting it shows would be noticed, not just one
    // to the four controls tried.
    EXPECT_EQ(FillParticleTab(*f.smoke).controls, before.controls);
    EXPECT_EQ(view.histories, histories);
    EXPECT_EQ(s.dirty, 0);
}

// The table of handlers above already covers the value and the text of this switch. What is added
// here is that one edit fills the attribute list exactly once more.
TEST_F(ParticlePropsTest, UseEffectEmissionRefillsTheAttributeList) {
    const int lists = view.attributelists;
    clock.Advance(1000);
    ASSERT_TRUE(EditParticleProperty(s, C::UseEffectEmission, 1));
    EXPECT_EQ(view.attributelists, lists + 1);
    EXPECT_EQ(PlayingSmoke().getuseeffectemission(), 1);
}

}  // namespace
