// The "Particle" tab in the main window: its controls as laid out, filled
// from the selected emitter without raising events, edits through the
// controls reaching the emitter, the preview and the History tab, Group
// Particles over a whole effect tree, and a screenshot of the page.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <memory>
#include <string>
#include <vector>

#include "app/effect_preview.h"
#include "app/event_table.h"
#include "app/main_window.h"
#include "app/particle_panel.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/scripted_prompts.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace {

using C = ParticleControl;

// These tests drive the "Particle" page of a real main window and read the result back from
// several places. Selecting a tree node fills the page from the library's emitter; ticking, typing
// or sliding a control then changes that emitter, the effect playing in the preview, the rows of
// the History tab and the window's dirty mark. Some edits change the playing effect in place,
// others replace it with a new one, so a test keeps the old pointer and compares. Open() has to
// run before Control() or Playing(), since both go through the open window.
class ParticleTabGuiTest : public LibraryWindowTest {
protected:
    ParticleTabGuiTest() : LibraryWindowTest("ve_particletab") {}

    // The window with the fixture library open on the "Particle" page, shown.
    void Open() { LibraryWindowTest::Open(1); }
    wxWindow* Control(C c) { return win->particlepropertiespanel->ControlWindow(c); }
    // The cast is unchecked, so the index must name a child that is an emitter; at() throws when
    // it is past the end. The reference belongs to the effect now playing, so call this again
    // after an edit that restarts the preview.
    const veEmitter& Playing(size_t index) const {
        return *static_cast<const veEmitter*>(win->PreviewPane->effect->children.at(index));
    }
};

TEST_F(ParticleTabGuiTest, TheControlsAsLaidOut) {
    Open();
    // A null label skips the label check, but a null tip is itself an expectation: that control
    // must have no tooltip at all.
    const struct {
        C control;
        int id;  // -1: any
        const char* label;
        const char* tip;
    } rows[] = {
        {C::PrevFrame, 6024, "<", "Scroll backward through the available frames for this particle"},
        {C::NextFrame, 6025, ">", "Scroll forward through the available frames for this particle"},
        {C::CurrentFrame, -1, "Frame: 0", nullptr},
        {C::ShapeWidth, -1, "Width: 0px", nullptr},
        {C::ShapeHeight, -1, "Height: 0px", nullptr},
        {C::Animate, 6026, "Animate",
         "Allows the particle to animate. Use the Framerate attribute to control the framerate"},
        {C::Once, 6084, "Once", "Check this if you only want the animation to playback once."},
        {C::RandomStartFrame, 6027, "Random Start Frame",
         "Toggle to make the particle choose a random frame from the those available"},
        {C::ReverseAnimation, 6028, "Reverse Animation",
         "Toggle to alternate the direction the particle will animate in"},
        {C::LayerLabel, -1, "Layer", "Set the layer that the particle is drawn on. Higher numbers are drawn on top"},
        {C::Layer, 6006, nullptr, "Set the layer that the particle is drawn on. Higher numbers are drawn on top"},
        {C::GroupParticles, 6109, "Group Particles",
         "Check to add the particles to one large pool, otherwise they're kept in the emitters own pool"},
        {C::RandomColor, 6029, "Random colour from gradient",
         "Toggle to make the engine select a random colour from the gradient"},
        {C::ColorRepeatLabel, -1, "C. Repeat",
         "Use the slider to adjust how many times the colour repeats over the life of the particle"},
        {C::ColorRepeat, 6061, nullptr,
         "Use the slider to adjust how many times the colour repeats over the life of the particle"},
        {C::AlphaRepeatLabel, -1, "A. Repeat",
         "Use the slider to adjust how many times the alpha repeats over the life of the particle"},
        {C::AlphaRepeat, 6062, nullptr,
         "Use the slider to adjust how many times the alpha repeats over the life of the particle"},
        {C::AutoCenter, 6077, "Auto Center", "Set the handle of the particle to the center"},
        {C::HandleXLabel, -1, "Handle x", "Set the x handle of the particle"},
        {C::HandleX, 6004, nullptr, "Set the x handle of the particle"},
        {C::HandleYLabel, -1, "Handle y", "Set the y handle of the particle"},
        {C::HandleY, 6005, nullptr, "Set the y handle of the particle"},
        {C::Additive, 6030, "Additive", "Toggle the blendmode, LightBlend or Alphablend"},
        {C::Relativity, 6031, "Relativity", "Force the particle to remain relative to its parent"},
        {C::Single, 6032, "Single", "Toogle to make the emitter spawn one particle only"},
        {C::OneShot, 6073, "One Shot", "Toggle to make the single particle decay and die"},
        {C::AngleAlign, 6007, "Align",
         "Align the particles with the emission angle. Offset it using the field below."},
        {C::AngleRandom, 6008, "Random", "Choose a random angle from the range entered below"},
        {C::AngleSpecify, 6009, "Specify", "Use a specific angle according to the value entered below"},
        {C::Degrees, 6010, nullptr,
         "The angle used to offset or set the random range of degrees for the options above"},
        {C::LockAngle, 6011, "Lock angle to motion", "Lock the angle to the direction of travel"},
        {C::AngleRelative, 6083, "Relative",
         "Check to make the angle of the particle stay relative to the parent effect"},
        {C::UseEffectEmission, 6012, "Use effect emission settings",
         "Use the effect emission attributes, as opposed to the emitters own."},
    };
    for (const auto& r : rows) {
        // Puts the control's enum number into each failure message, which would otherwise not tell
        // which row failed.
        SCOPED_TRACE(int(r.control));
        wxWindow* w = Control(r.control);
        // This has to be an ASSERT, because the lines below dereference the window.
        ASSERT_NE(w, nullptr);
        if (r.id >= 0) {
            EXPECT_EQ(w->GetId(), r.id);
        }
        if (r.label) {
            EXPECT_EQ(w->GetLabel(), r.label);
        }
        if (r.tip) {
            EXPECT_EQ(w->GetToolTipText(), r.tip);
        } else {
            EXPECT_EQ(w->GetToolTip(), nullptr);
        }
    }
    // With no emitter selected both sliders rest at their minimum of 1. An emitter's own count can
    // be lower: smoke's colour repeat is still 0 at the end of the live edit test.
    for (wxSlider* s : {win->particlepropertiespanel->pp_colorrepeat_sld, win->particlepropertiespanel->pp_alpharepeat_sld}) {
        EXPECT_EQ(s->GetMin(), 1);
        EXPECT_EQ(s->GetMax(), 10);
        EXPECT_EQ(s->GetValue(), 1);
        EXPECT_EQ(s->GetSize().x, 100);
    }
    EXPECT_EQ(win->particlepropertiespanel->pp_layer->GetMin(), 0);
    EXPECT_EQ(win->particlepropertiespanel->pp_layer->GetMax(), 8);
    for (wxWindow* field : {Control(C::HandleX), Control(C::HandleY), Control(C::Degrees)})
        EXPECT_EQ(field->GetSize().x, 50);
    // The angle field starts with "0" while the handle field starts empty, so an unfilled page
    // does not look the same in both.
    EXPECT_EQ(win->particlepropertiespanel->pp_degrees->GetValue(), "0");
    EXPECT_EQ(win->particlepropertiespanel->pp_handlex->GetValue(), "");
    EXPECT_NE(win->particlepropertiespanel->pp_handlex->GetValidator(), nullptr);
    // wxRB_GROUP marks the first radio button of a group, and the buttons created after it without
    // the flag join it. That is what makes Align, Random and Specify exclude one another.
    EXPECT_TRUE(win->particlepropertiespanel->pp_anglealign_rb->HasFlag(wxRB_GROUP));
    EXPECT_EQ(win->particlepropertiespanel->szr_pp_generalsettings->GetStaticBox()->GetLabel(), "General Settings");
    EXPECT_EQ(win->particlepropertiespanel->szr_pp_anglesettings->GetStaticBox()->GetLabel(), "Angle Settings");
    // "Shape" is the caption while nothing is selected; selecting an emitter replaces it with the
    // name of its shape.
    EXPECT_EQ(Control(C::ShapeBox)->GetLabel(), "Shape");
}

TEST_F(ParticleTabGuiTest, SelectionFillsThePageWithoutRaisingEvents) {
    Open();
    // The emitters are set directly, before either is selected, so the page can get these values
    // only by reading them. Smoke and flame differ in blend mode, handle centring and angle type,
    // so a control left over from the first selection shows up in the second.
    f.smoke->SetBlendMode(BlendMode::Light);
    f.smoke->sethandlecenter(1);
    f.smoke->setangletype(2);
    f.smoke->setangleoffset(30);
    f.smoke->setzlayer(3);
    f.smoke->setcolorrepeat(5);
    f.flame->sethandlecenter(0);
    f.flame->SetHandleX(4);
    f.flame->SetBlendMode(BlendMode::Alpha);
    std::vector<std::string> handled;
    // Selecting a node raises tree and notebook events by itself, so those two kinds are left out.
    // Whatever else lands in the list was raised by filling the controls.
    SetEventTrace([&](const EventRow& row) {
        if (row.kind != EventKind::TreeSelChanged && row.kind != EventKind::NotebookPageChanged)
            handled.push_back(std::string(row.handler));
    });
    // f.fire is an effect, not an emitter, so the page goes grey. IsThisEnabled() reads the
    // control's own state and ignores its parents, so disabling just the surrounding panel would
    // not pass.
    Select(f.fire->node);
    EXPECT_FALSE(Control(C::Additive)->IsThisEnabled());
    EXPECT_FALSE(Control(C::ShapeBox)->IsThisEnabled());
    EXPECT_FALSE(Control(C::ColourBand)->IsThisEnabled());

    Select(f.smoke->node);
    EXPECT_EQ(Control(C::ShapeBox)->GetLabel(), "puff");
    EXPECT_EQ(win->particlepropertiespanel->pp_shapewidth->GetLabel(), "Width: 16px");
    EXPECT_TRUE(win->particlepropertiespanel->pp_additive_chk->GetValue());
    EXPECT_TRUE(win->particlepropertiespanel->pp_handlecenter_chk->GetValue());
    // The handle is centred on smoke (sethandlecenter(1)), so the x and y fields and their labels
    // have no use and are disabled.
    EXPECT_FALSE(win->particlepropertiespanel->pp_handlex->IsThisEnabled());
    EXPECT_FALSE(win->particlepropertiespanel->pp_handley_lbl->IsThisEnabled());
    // Angle type 2 selects Specify, and the offset of 30 appears as the text "30".
    EXPECT_TRUE(win->particlepropertiespanel->pp_anglespecify_rb->GetValue());
    EXPECT_EQ(win->particlepropertiespanel->pp_degrees->GetValue(), "30");
    EXPECT_EQ(win->particlepropertiespanel->pp_layer->GetValue(), 3);
    EXPECT_EQ(win->particlepropertiespanel->pp_colorrepeat_sld->GetValue(), 5);
    EXPECT_FALSE(win->particlepropertiespanel->pp_animate_chk->IsThisEnabled()) << "a shape of one frame";
    // One Shot depends on Single: it stays disabled until Single is ticked, while Single itself is
    // available.
    EXPECT_FALSE(win->particlepropertiespanel->pp_oneshot_chk->IsThisEnabled());
    EXPECT_TRUE(win->particlepropertiespanel->pp_single_chk->IsThisEnabled());

    Select(f.flame->node);
    EXPECT_EQ(win->particlepropertiespanel->pp_handlex->GetValue(), "4");
    EXPECT_TRUE(win->particlepropertiespanel->pp_handlex->IsThisEnabled());
    // Both buttons are read, since the page has to move the mark from Specify, left by smoke, back
    // to Align.
    EXPECT_TRUE(win->particlepropertiespanel->pp_anglealign_rb->GetValue());
    EXPECT_FALSE(win->particlepropertiespanel->pp_anglespecify_rb->GetValue());
    EXPECT_FALSE(win->particlepropertiespanel->pp_additive_chk->GetValue());
    // The page's three refresh methods are also called directly, outside a selection. Events they
    // might have queued are pumped before the list is read; without that a late one would be
    // missed.
    win->particlepropertiespanel->updateParticlePropertyTab();
    win->particlepropertiespanel->disableParticlePropertyTab();
    win->particlepropertiespanel->enableParticlePropertyTab();
    PumpEvents();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(handled.empty()) << handled.front();
    EXPECT_EQ(win->dirty, 0);
}

TEST_F(ParticleTabGuiTest, ALiveEditReachesThePreviewTheTitleAndTheHistory) {
    Open();
    Select(f.smoke->node);
    // Kept to tell an edit made in place from a restart: the pointer stays the same in the first
    // case and differs in the second.
    const veEffect* copy = win->PreviewPane->effect.get();
    ASSERT_EQ(Playing(1).GetName(), "Smoke");
    // The history may already hold rows, so the counts below are relative to this one.
    const size_t rows = Rows().size();

    // The test moves the clock by hand before each edit, so no two edits carry the same time.
    clock.Advance(1000);
    // One tick has to travel the whole way: the library's emitter, the same emitter inside the
    // playing effect, the dirty count, the star in the title and one new history row.
    Tick(win->particlepropertiespanel->pp_additive_chk, true);
    EXPECT_EQ(f.smoke->GetBlendMode(), BlendMode::Light);
    EXPECT_EQ(win->PreviewPane->effect.get(), copy) << "the playing copy took the change";
    EXPECT_EQ(Playing(1).GetBlendMode(), BlendMode::Light);
    EXPECT_EQ(win->dirty, 1);
    EXPECT_TRUE(win->GetTitle().EndsWith("*")) << win->GetTitle();
    ASSERT_EQ(Rows().size(), rows + 1);
    EXPECT_EQ(Rows().back(), "Smoke emitter blend mode centre set to additive");

    // Typing into a number field: one row per change of the text.
    clock.Advance(1000);
    // The whole text "-15" adds a single row; the total of six further down would not come out
    // otherwise.
    Type(win->particlepropertiespanel->pp_handlex, "-15");
    EXPECT_EQ(f.smoke->GetHandleX(), -15);
    EXPECT_EQ(Playing(1).GetHandleX(), -15);
    EXPECT_EQ(Rows().back(), "Smoke emitter handle x set to -15");

    clock.Advance(1000);
    // A slider works like the tick: the emitter in the playing effect has the value 6 without a
    // new selection.
    Slide(win->particlepropertiespanel->pp_alpharepeat_sld, 6);
    EXPECT_EQ(Rows().back(), "Smoke emitter alpha repeat set to 6");
    EXPECT_EQ(Playing(1).getalpharepeat(), 6);

    // "Auto Center" disables the handle fields; "Single" restarts the preview.
    clock.Advance(1000);
    Tick(win->particlepropertiespanel->pp_handlecenter_chk, true);
    EXPECT_FALSE(win->particlepropertiespanel->pp_handlex->IsThisEnabled());
    EXPECT_FALSE(win->particlepropertiespanel->pp_handley_lbl->IsThisEnabled());
    clock.Advance(1000);
    Tick(win->particlepropertiespanel->pp_single_chk, true);
    EXPECT_TRUE(win->particlepropertiespanel->pp_oneshot_chk->IsThisEnabled());
    // Unlike the blend mode, Single cannot be taken over by the playing effect, so the preview now
    // holds a different one.
    EXPECT_NE(win->PreviewPane->effect.get(), copy);
    clock.Advance(1000);
    Tick(win->particlepropertiespanel->pp_single_chk, false);
    EXPECT_FALSE(win->particlepropertiespanel->pp_oneshot_chk->IsThisEnabled());
    EXPECT_EQ(Rows().back(), "Smoke emitter single particle set to false");
    // Six edits, six rows: additive, handle x, alpha repeat, auto centre, single on and single
    // off.
    EXPECT_EQ(Rows().size(), rows + 6);

    // A disabled page's slider changes nothing.
    Select(f.fire->node);
    const size_t before = Rows().size();
    // With an effect selected no emitter is being edited. If the page still held on to smoke, its
    // colour repeat would turn from 0 into 9 and a row would be added.
    Slide(win->particlepropertiespanel->pp_colorrepeat_sld, 9);
    EXPECT_EQ(f.smoke->getcolorrepeat(), 0);
    EXPECT_EQ(Rows().size(), before);
}

// One tick made on smoke reaches flame and glint too, because the pool setting is applied from the
// root effect downwards instead of to the selected emitter alone.
TEST_F(ParticleTabGuiTest, GroupParticlesChangesEveryEmitterOfTheRoot) {
    Open();
    Select(f.smoke->node);
    ASSERT_EQ(win->dirty, 0);
    const size_t rows = Rows().size();
    const veEffect* copy = win->PreviewPane->effect.get();
    Tick(win->particlepropertiespanel->pp_groupparticles_chk, true);
    for (const tEmitterPtr& em : {f.flame, f.smoke, f.glint})
        EXPECT_EQ(em->getgroupparticles(), 1) << em->GetName();
    // Halo keeps its 0, so the change stops at the root's own emitters and does not run over all
    // those the fixture holds.
    EXPECT_EQ(f.halo->getgroupparticles(), 0);
    EXPECT_NE(win->PreviewPane->effect.get(), copy) << "the preview restarted";
    // The restarted preview was made after the change, so its first emitter already carries the
    // flag.
    EXPECT_EQ(Playing(0).getgroupparticles(), 1);
    EXPECT_EQ(win->dirty, 1);
    EXPECT_TRUE(win->GetTitle().EndsWith("*"));
    // This edit marks the library as changed but adds no history row, unlike the edits in the test
    // above.
    EXPECT_EQ(Rows().size(), rows);
}

TEST_F(ParticleTabGuiTest, ScreenshotOfTheTabWithAnEmitterSelected) {
    // On an ordinary display the test ends here and passes without checking anything, the layout
    // included.
    if (!InPrivateDisplay()) return;
    Open();
    f.flame->setangletype(1);
    f.flame->setangleoffset(90);
    f.flame->SetBlendMode(BlendMode::Light);
    f.flame->setcolorrepeat(3);
    Select(f.flame->node);
    // Layout and painting happen in event handlers, so they need time to run before the picture is
    // taken; Raise() and Update() then bring the window forward and paint what is still pending.
    PumpEvents(20);
    win->Raise();
    win->particlepropertiespanel->Update();
    const wxImage image = SaveWindowShot(win, "particle_tab.png");
    ASSERT_TRUE(image.IsOk());
    // Every control lies inside the page's scrolled area and inside its box,
    // at its full size.
    auto* page = dynamic_cast<wxScrolledWindow*>(win->particlepropertiespanel->szr_pp_main->GetContainingWindow());
    ASSERT_NE(page, nullptr);
    // The whole virtual area in the page's client coordinates. Scrolled down by 40 pixels, for
    // example, its origin is (0, -40), so controls scrolled out of view still count as inside.
    const wxRect area(page->CalcScrolledPosition(wxPoint(0, 0)), page->GetVirtualSize());
    // The index is cast straight to the enum, so the values of ParticleControl have to run from 0
    // without gaps up to kParticleControls.
    for (size_t i = 0; i < kParticleControls; ++i) {
        if (C(i) == C::ShapeBox) continue;  // its contents are
        wxWindow* c = Control(C(i));
        // A control may be a child of a static box instead of the page, so its own position can be
        // relative to another window. Going through screen coordinates puts it in the same frame
        // as the area.
        const wxRect r(page->ScreenToClient(c->GetScreenPosition()), c->GetSize());
        EXPECT_TRUE(area.Contains(r)) << i << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        // GetRect() is relative to the parent, so here it can be compared with the parent's client
        // area directly.
        if (c->GetParent() != page) {
            EXPECT_TRUE(c->GetParent()->GetClientRect().Contains(c->GetRect())) << i;
        }
        // Text fields are exempt because they are given a fixed width, 50 pixels for the handle
        // and angle fields, which may be less than their best size. Anything else narrower than
        // its best width would have its label cut off.
        if (!dynamic_cast<wxTextCtrl*>(c)) {
            EXPECT_GE(c->GetSize().x, c->GetBestSize().x) << i;
        }
    }
}

}  // namespace
