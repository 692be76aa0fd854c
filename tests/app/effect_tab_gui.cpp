// The "Effect" tab of the main window: filled from the selection without
// change events, its controls' edits reaching the preview and the History
// tab, the groups its type and traversal controls switch, the loop length on
// the Graph tab's widget, and a screenshot of the page.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/effect_panel.h"
#include "app/effect_preview.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "editing/attribute_codes.h"
#include "editing/wx_graph_panel.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/scripted_prompts.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace {

// Fire is set up before the window opens, so the first fill of the page already reads these
// values. The tests then drive the real controls and compare the effect, the preview's copy and
// the History tab.
class EffectTabGuiTest : public LibraryWindowTest {
protected:
    EffectTabGuiTest() : LibraryWindowTest("ve_effecttab") {}
    void SetUp() override {
        LibraryWindowTest::SetUp();
        // Handler names collect in trace from here on; a test clears it just before the step it
        // wants to watch.
        TraceHandlers();
        // Fire is a line whose particles traverse it and loop around.
        f.fire->setclass(SpawnType::Line);
        f.fire->settraverseedge(1);
        f.fire->setendbehaviour(1);
        f.fire->setmgx(4);
        f.fire->setmgy(2);
        f.fire->setEffectlength(3000);
    }

    // The window with the fixture library open on the "Effect" page, shown.
    void Open() { LibraryWindowTest::Open(2); }
    // wxRadioBox::SetSelection raises no event, so the one a click would send is built by hand and
    // run through the control's handler at once. The index goes in twice: as the box's selection
    // and as the event's int.
    void ChooseType(int index) {
        win->effectpropertiespanel->ep_effect_type->SetSelection(index);
        wxCommandEvent e(wxEVT_RADIOBOX, win->effectpropertiespanel->ep_effect_type->GetId());
        e.SetEventObject(win->effectpropertiespanel->ep_effect_type);
        e.SetInt(index);
        win->effectpropertiespanel->ep_effect_type->GetEventHandler()->ProcessEvent(e);
    }
    // Counts the states held in fire's history. Tests take the number before an edit and compare
    // the growth, so they don't depend on how many the fixture starts with.
    size_t Snapshots() const { return f.lib->history.getHistory(f.fire->historyId)->effects.size(); }
    // Usable as the user sees it: enabled with every window above it.
    static bool Usable(const wxWindow* w) { return w->IsEnabled(); }
};

// wxTextCtrl::SetValue sends a text event where ChangeValue does not, so a page filled the wrong
// way would put edit handlers in the trace. Going through other items and back makes the values
// really change.
TEST_F(EffectTabGuiTest, FillingFromTheSelectionRaisesNoChangeEvents) {
    Open();
    trace.clear();
    Select(f.fire->node);
    Select(f.smoke->node);  // the emitter's effect is shown
    Select(f.rain->node);
    Select(f.fire->node);
    // Filling over values already shown has to be just as silent. Events still queued are pumped
    // before the trace is read, or a late one would be missed.
    win->effectpropertiespanel->updateEffectPropertyTab();
    PumpEvents();
    for (const std::string& handler : trace) EXPECT_EQ(handler, "onTreeSelect");

    // Index 2 is the line type. The other values are those SetUp gave to fire; the arc of 360 and
    // the ticked inwards box come with the effect.
    EXPECT_EQ(win->effectpropertiespanel->ep_effect_type->GetSelection(), 2);
    EXPECT_EQ(win->effectpropertiespanel->ep_gridx->GetValue(), "4");
    EXPECT_EQ(win->effectpropertiespanel->ep_gridy->GetValue(), "2");
    EXPECT_EQ(win->effectpropertiespanel->ep_loop->GetValue(), "3000");
    EXPECT_EQ(win->effectpropertiespanel->ep_ellipsearc->GetValue(), "360");
    EXPECT_TRUE(win->effectpropertiespanel->ep_useedgetraversal_chk->GetValue());
    EXPECT_TRUE(win->effectpropertiespanel->ep_looparound_rb->GetValue());
    EXPECT_TRUE(win->effectpropertiespanel->ep_inwards_chk->GetValue());
    EXPECT_FALSE(win->effectpropertiespanel->ep_specified_chk->GetValue());
    // A line: no grid y, no arc, the traversal settings in reach.
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_gridx));
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_gridy));
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_ellipsearc));
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_distancesetbylife_chk));
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_kill_rb));

    // Opening another library greys the page.
    ReplaceLibrary(win->session, std::make_shared<tEffectslibrary>());
    // The library was replaced through the session alone, so the test asks for the greying itself.
    win->DisablePropertyTabs();
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_effect_type));
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_loop));
    // An emitter chosen first shows its effect on a usable page.
    ReplaceLibrary(win->session, f.lib);
    Select(f.smoke->node);
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_loop));
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_effect_type));
}

// A type change gives the preview a new copy of the effect, while an arc edit goes into the copy
// already playing. Comparing the copy's address tells the two apart.
TEST_F(EffectTabGuiTest, ALiveEditReachesThePreviewTheTitleAndTheHistoryTab) {
    Open();
    Select(f.fire->node);
    ASSERT_EQ(win->dirty, 0);
    const veEffect* copy = win->PreviewPane->effect.get();
    ASSERT_NE(copy, nullptr);
    const size_t snapshots = Snapshots();
    // The clock moves on before the type change and each of the two arc edits, and each of them
    // adds one snapshot: 1, then 2, then 3 above the starting count.
    clock.Advance(1000);
    trace.clear();
    ChooseType(3);
    ASSERT_EQ(f.fire->getclass(), SpawnType::Ellipse);
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_ellipsearc));
    EXPECT_NE(win->PreviewPane->effect.get(), copy) << "a type change restarts the preview";
    // Fetched again because the restart put another copy in place; the arc edits below must arrive
    // in this one.
    copy = win->PreviewPane->effect.get();

    clock.Advance(1000);
    // 400 is above the limit, so the effect gets 360 and the field is rewritten as 360.000000.
    // That rewrite must not count as a second edit, hence one handler call.
    Type(win->effectpropertiespanel->ep_ellipsearc, "400");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "onEllipseArc"), 1) << "the rewritten text runs nothing";
    EXPECT_EQ(win->effectpropertiespanel->ep_ellipsearc->GetValue(), "360.000000");
    EXPECT_EQ(f.fire->GetEllipseArc(), 360);
    EXPECT_EQ(win->PreviewPane->effect.get(), copy);
    EXPECT_EQ(copy->GetEllipseArc(), 360);
    EXPECT_EQ(win->dirty, 1);
    EXPECT_NE(win->GetTitle().Find('*'), wxNOT_FOUND);
    EXPECT_EQ(Snapshots(), snapshots + 2);
    EXPECT_EQ(LastRow(), "Ellipse Arc changed to 360.000000degrees");

    clock.Advance(1000);
    Type(win->effectpropertiespanel->ep_ellipsearc, "90");
    // A value within range leaves the text as typed. The history row still formats the number to
    // nine digits, so 90 gets seven decimals where 360 got six.
    EXPECT_EQ(win->effectpropertiespanel->ep_ellipsearc->GetValue(), "90");
    EXPECT_EQ(copy->GetEllipseArc(), 90);
    EXPECT_EQ(Snapshots(), snapshots + 3);
    EXPECT_EQ(LastRow(), "Ellipse Arc changed to 90.0000000degrees");

    // An emission box: the clicked one stays ticked, the others follow the type.
    clock.Advance(1000);
    Click(win->effectpropertiespanel->ep_specified_chk);
    EXPECT_EQ(f.fire->getemissiontype(), 2);
    EXPECT_FALSE(win->effectpropertiespanel->ep_inwards_chk->GetValue());
    // A click on a ticked wxCheckBox unticks it, so the page has to tick it again: the emission
    // boxes behave like radio buttons, with one type in force.
    Click(win->effectpropertiespanel->ep_specified_chk);
    EXPECT_TRUE(win->effectpropertiespanel->ep_specified_chk->GetValue());
    EXPECT_EQ(LastRow(), "Effect emission type set to specified");
}

// Follows one effect through a chain of switches. Later steps rely on what earlier ones left
// behind, so their order matters.
TEST_F(EffectTabGuiTest, TypeTraversalAndDistanceSwitchTheGroups) {
    Open();
    Select(f.fire->node);
    clock.Advance(1000);
    // A point has no extent, so grid, emission direction and edge traversal all go out of reach
    // together.
    ChooseType(0);
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_gridemission_chk));
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_inwards_chk));
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_useedgetraversal_chk));
    EXPECT_EQ(LastRow(), "Type of effect changed to point");

    clock.Advance(1000);
    // Back to a line: traversal is still on from SetUp, so its end behaviour buttons are usable
    // again without another click.
    ChooseType(2);
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_gridx));
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_gridy));
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_useedgetraversal_chk));
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_looparound_rb));

    clock.Advance(1000);
    // Distance set by life rules out the end behaviour buttons, but its own box must stay usable
    // or it could not be switched off again.
    Click(win->effectpropertiespanel->ep_distancesetbylife_chk);
    EXPECT_EQ(f.fire->getdistancesetbylife(), 1);
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_kill_rb));
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_distancesetbylife_chk));
    EXPECT_EQ(LastRow(), "Effect distance set by life set to on");

    clock.Advance(1000);
    // With traversal off, everything that depends on it greys, the distance box included.
    Click(win->effectpropertiespanel->ep_useedgetraversal_chk);
    EXPECT_EQ(f.fire->gettraverseedge(), 0);
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_distancesetbylife_chk));
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_letfree_rb));

    clock.Advance(1000);
    // Distance set by life is still on from the earlier click, so two clicks are needed: traversal
    // on, then distance off. After that the end behaviours can be reached.
    Click(win->effectpropertiespanel->ep_useedgetraversal_chk);
    Click(win->effectpropertiespanel->ep_distancesetbylife_chk);
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_letfree_rb));
    clock.Advance(1000);
    Click(win->effectpropertiespanel->ep_letfree_rb);
    // End behaviour 1 is loop around, as SetUp chose; 2 lets the particles go free.
    EXPECT_EQ(f.fire->getendbehaviour(), 2);
    EXPECT_EQ(LastRow(), "Effect line traversal end behaviour set to free");

    // The page filled again shows the same.
    Select(f.rain->node);
    // Visiting rain fills the page with other values, so what shows afterwards comes from fire and
    // not from leftover control states.
    Select(f.fire->node);
    EXPECT_TRUE(Usable(win->effectpropertiespanel->ep_letfree_rb));
    EXPECT_TRUE(win->effectpropertiespanel->ep_letfree_rb->GetValue());
    EXPECT_FALSE(Usable(win->effectpropertiespanel->ep_gridy));
}

TEST_F(EffectTabGuiTest, TheLoopLengthMovesTheMarkerOfAnyGraphShown) {
    Open();
    Select(f.smoke->node);
    // An over-lifetime graph of the emitter.
    const auto codes = AttributeCodes();
    // The iterator points into the local codes list, which must therefore outlive it.
    const auto over = std::find_if(codes.begin(), codes.end(), [](const AttributeCodeInfo& c) {
        return c.owner == AttributeOwner::Emitter && c.kind == AttributeKind::OverLifetime;
    });
    ASSERT_NE(over, codes.end());
    ASSERT_TRUE(win->propertygraphpanel->propertygraph->OpenAttribute(over->code, over->text));
    // Opening the graph leaves the marker at 0 although fire loops at 3000, so the 1500 further
    // down can come from the edit alone.
    EXPECT_EQ(win->propertygraphpanel->propertygraph->graphgadget->loopmarker, 0);
    clock.Advance(1000);
    // One edit has to reach three places: the effect that owns the selected emitter, the marker of
    // the open graph and the preview's copy.
    Type(win->effectpropertiespanel->ep_loop, "1500");
    EXPECT_EQ(f.fire->getEffectlength(), 1500);
    EXPECT_EQ(win->propertygraphpanel->propertygraph->graphgadget->loopmarker, 1500);
    EXPECT_EQ(win->PreviewPane->effect->getEffectlength(), 1500);
    EXPECT_EQ(LastRow(), "Effect length before looping set to 1500");
}

TEST_F(EffectTabGuiTest, ScreenshotOfThePage) {
    // On a display that is not private the test returns early and counts as passed.
    if (!InPrivateDisplay()) return;
    Open();
    Select(f.fire->node);
    PumpEvents(20);
    // Raised so that no other window covers the page, then repainted at once, since Update does
    // not wait for the event loop to paint.
    win->Raise();
    win->effectpropertiespanel->Update();
    const wxImage image = SaveWindowShot(win, "effect_tab.png");
    ASSERT_TRUE(image.IsOk());
    // Every box of the page lies inside the page.
    const wxRect page = win->effectpropertiespanel->GetScreenRect();
    // The controls have different classes, so each is cast to wxWindow* to give the braced list
    // one element type.
    for (const wxWindow* w : {static_cast<wxWindow*>(win->effectpropertiespanel->ep_effect_type), static_cast<wxWindow*>(win->effectpropertiespanel->ep_handley),
                              static_cast<wxWindow*>(win->effectpropertiespanel->ep_ellipsearc),
                              static_cast<wxWindow*>(win->effectpropertiespanel->ep_letfree_rb), static_cast<wxWindow*>(win->effectpropertiespanel->ep_loop)}) {
        const wxRect r = w->GetScreenRect();
        EXPECT_TRUE(page.Contains(r)) << w->GetName();
        // A control laid out with no width could still lie within the page, so the width is
        // checked too.
        EXPECT_GT(r.width, 0);
    }
}

}  // namespace
