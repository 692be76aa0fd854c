// An idle preview costs almost nothing: a pass that would show exactly the
// frame already on screen runs its updates but neither draws nor swaps, and
// the canvas stops asking for repaints and idle events. Anything that changes
// the picture (particles, background, camera, size, a repaint of the window)
// brings the drawing back.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>

#include "app/effect_preview.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "engine/engine_state.h"
#include "engine/particle_manager.h"
#include "platform/clock.h"
#include "platform/gl_renderer.h"
#include "support/fake_clock.h"
#include "support/main_window_fixture.h"
#include "support/wx_test.h"

namespace {

class CountingPreview : public EffectPreview {
public:
    CountingPreview(wxWindow* parent, Clock& clock) : EffectPreview(parent, wxID_ANY, wxDefaultPosition, wxSize(96, 64), clock) {}
    void Present() override {
        ++swaps;
        EffectPreview::Present();
    }
    int swaps = 0;
};

class PreviewIdleGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
        frame_ = new wxFrame(nullptr, wxID_ANY, "preview");
        preview_ = new CountingPreview(frame_, clock_);
        // Passes are run by the tests alone.
        preview_->timer.Stop();
        preview_->statustimer.Stop();
        frame_->SetClientSize(96, 64);
        frame_->Show();
        ASSERT_TRUE(WaitShown(preview_, 96, 64));
        ASSERT_TRUE(WaitSized(96));
        PumpEvents();
        asserts_ = WxTestAssertCount();
    }
    void TearDown() override {
        EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
        if (GLMax2D().Target() == preview_) GLMax2D().SetGraphics(nullptr);
        frame_->Destroy();
        PumpEvents();
        ResetEngineState();
    }

    // Until the canvas has had its size event (later than its size on GTK).
    bool WaitSized(int width) {
        for (int i = 0; i < 2000 && preview_->cw != width; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        return preview_->cw == width;
    }
    // Passes one update period apart; the number of them that swapped.
    int Passes(int n) {
        const int before = preview_->swaps;
        for (int i = 0; i < n; ++i) {
            clock_.Advance(34);
            preview_->render();
        }
        return preview_->swaps - before;
    }
    // Draws until nothing changes any more.
    void Settle() {
        for (int i = 0; i < 5 && Passes(1) > 0; ++i) {
        }
        ASSERT_EQ(Passes(3), 0) << "the preview does not settle";
    }

    FakeClock clock_{1000};
    wxFrame* frame_ = nullptr;
    CountingPreview* preview_ = nullptr;
    int asserts_ = 0;
};

TEST_F(PreviewIdleGuiTest, AnUnchangedFrameIsNeitherDrawnNorSwappedButTheUpdatesRun) {
    Passes(1);
    EXPECT_GE(preview_->swaps, 1) << "the first paint or pass draws";
    Settle();
    const float clock = preview_->pm->CURRENT_TIME;
    EXPECT_EQ(Passes(30), 0);
    EXPECT_GT(preview_->pm->CURRENT_TIME, clock + 900) << "the fixed-rate updates go on";
    EXPECT_FALSE(preview_->FrameChanges());
    wxIdleEvent idle;
    preview_->onIdle(idle);
    EXPECT_FALSE(idle.MoreRequested()) << "an idle preview lets the loop wait";
}

TEST_F(PreviewIdleGuiTest, WhatChangesThePictureIsDrawnOnce) {
    EffectPreview* p = preview_;
    // Content changes also bring back repaint requests; a repaint of the
    // window or an explicit request only has the next pass draw.
    const struct Case {
        const char* what;
        std::function<void()> change;
        bool content;
    } cases[] = {
        {"background colour", [p] { p->clsred = 90; }, true},
        {"checker", [p] { p->usechecker = 1; }, true},
        {"picture",
         [p] {
             Pixmap pixels(4, 4);
             pixels.Clear(0xFF336699);
             p->BackgroundPicture = RendererImage::FromPixmap(pixels);
             p->UsePicture = 1;
         },
         true},
        {"zoom", [p] { p->pm->SetOrigin_Z(2); }, true},
        {"camera", [p] { p->pm->SetOrigin(5, 0, 2); }, true},
        {"asked for", [p] { p->RedrawNextPass(); }, false},
        {"repainted",
         [p] {
             p->Refresh(false);
             p->Update();
             PumpEvents();
         },
         false},
        {"resized",
         [this] {
             frame_->SetClientSize(120, 80);
             EXPECT_TRUE(WaitSized(120));
         },
         true},
    };
    Passes(1);
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = preview_->swaps;
        c.change();
        // Drawn by the paint it brought, or else by the next pass.
        const int painted = preview_->swaps - before;
        if (!c.content || painted == 0) {
            EXPECT_EQ(preview_->FrameChanges(), c.content);
        }
        EXPECT_GE(painted + Passes(1), 1);
        Settle();
    }
}

TEST_F(PreviewIdleGuiTest, ParticlesAreDrawnEveryPassAndTheirEndOnce) {
    Passes(1);
    Settle();
    veParticle* particle = preview_->pm->GrabParticle(nullptr, 0, 0);
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(preview_->FrameChanges());
    wxIdleEvent idle;
    preview_->onIdle(idle);
    EXPECT_TRUE(idle.MoreRequested()) << "a playing preview keeps the loop running";
    EXPECT_EQ(Passes(5), 5);

    // The editor sends idle events only to the windows that ask (start-up);
    // the preview is one of them.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    int idles = 0;
    preview_->Bind(wxEVT_IDLE, [&idles](wxIdleEvent& e) {
        ++idles;
        e.Skip();
    });
    wxTheApp->ProcessIdle();
    wxIdleEvent::SetMode(wxIDLE_PROCESS_ALL);
    EXPECT_GT(idles, 0);

    preview_->pm->ReleaseParticle(particle);
    EXPECT_EQ(Passes(1), 1) << "the frame without them";
    EXPECT_EQ(Passes(5), 0);
}

TEST_F(PreviewIdleGuiTest, TicksAskForARepaintAndThePaintRunsOnePassForThemAll) {
    // A pass run inside the tick kept a 1 ms timer due all the time when a
    // pass took longer, and the toolkit then held back the mouse's motion
    // events (a key dragged in the graph editor did not move); drawing and
    // swapping outside the paint cycle kept other windows from their paint
    // (a notebook page just shown stayed grey).
    // Only the ticks ask for repaints here.
    ASSERT_TRUE(preview_->Unbind(wxEVT_IDLE, &EffectPreview::onIdle, static_cast<EffectPreview*>(preview_)));
    Passes(1);
    PumpEvents();  // the paints of the frame's showing
    veParticle* particle = preview_->pm->GrabParticle(nullptr, 0, 0);
    ASSERT_NE(particle, nullptr);
    int before = preview_->swaps;
    float updated = preview_->pm->CURRENT_TIME;
    wxTimerEvent tick(preview_->timer);
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock_.Advance(34);
            preview_->ProcessWindowEvent(tick);
        }
    };
    ticks(3);
    EXPECT_EQ(preview_->swaps, before) << "the tick itself draws nothing";
    EXPECT_EQ(preview_->pm->CURRENT_TIME, updated) << "the paint runs the pass";
    for (int i = 0; i < 2000 && preview_->swaps == before; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    EXPECT_GT(preview_->swaps, before) << "the paint draws";
    EXPECT_GT(preview_->pm->CURRENT_TIME, updated + 90) << "one pass for the ticks that came meanwhile";

    // Nothing on screen changes: the ticks run the updates and ask for no paint.
    preview_->pm->ReleaseParticle(particle);
    Settle();
    before = preview_->swaps;
    updated = preview_->pm->CURRENT_TIME;
    ticks(3);
    PumpEvents();
    EXPECT_EQ(preview_->swaps, before);
    EXPECT_GT(preview_->pm->CURRENT_TIME, updated + 90);
}

TEST_F(PreviewIdleGuiTest, APausedPreviewDrawsNothingWhateverChanges) {
    Passes(1);
    Settle();
    preview_->paused = 1;
    veParticle* particle = preview_->pm->GrabParticle(nullptr, 0, 0);
    preview_->clsgreen = 200;
    EXPECT_FALSE(preview_->FrameChanges());
    EXPECT_EQ(Passes(5), 0);
    preview_->paused = 0;
    EXPECT_EQ(Passes(2), 2);
    preview_->pm->ReleaseParticle(particle);
}

// In the editor the redraw timer rests while nothing plays on screen, and
// comes back to its interval at the next play, selection, resize or menu
// choice; the status bar goes on showing the interval chosen.
class IdleEditorGuiTest : public LibraryWindowTest {
protected:
    IdleEditorGuiTest() : LibraryWindowTest("ve_idle") {}
    // One tick of the redraw timer; its interval afterwards.
    int Tick() {
        wxTimerEvent tick(win->PreviewPane->timer);
        win->PreviewPane->ProcessWindowEvent(tick);
        return win->PreviewPane->timer.GetInterval();
    }
};

TEST_F(IdleEditorGuiTest, TheTimerRestsUntilAPlayASelectionAResizeOrAMenuChoice) {
    Open();
    EffectPreview* p = win->PreviewPane;
    // Nothing is selected: nothing plays.
    p->SetRedrawInterval(kPreviewTweenInterval);
    EXPECT_EQ(p->RedrawInterval(), kPreviewTweenInterval);
    EXPECT_EQ(p->timer.GetInterval(), kPreviewRestInterval);
    win->ProcessCommand(CmdId::BgWhite);
    EXPECT_EQ(p->timer.GetInterval(), kPreviewTweenInterval) << "a menu choice";
    EXPECT_EQ(Tick(), kPreviewRestInterval);
    wxSizeEvent resized(p->GetSize());
    p->ProcessWindowEvent(resized);
    EXPECT_EQ(p->timer.GetInterval(), kPreviewTweenInterval) << "a resize";
    EXPECT_EQ(Tick(), kPreviewRestInterval);
    Select(f.fire->node);
    EXPECT_EQ(p->timer.GetInterval(), kPreviewTweenInterval) << "a selection";
    EXPECT_EQ(Tick(), kPreviewTweenInterval) << "Fire plays";

    // Paused: the timer rests, the status bar still shows the interval chosen.
    p->paused = 1;
    EXPECT_EQ(Tick(), kPreviewRestInterval);
    wxTimerEvent status(p->statustimer);
    p->ProcessWindowEvent(status);
    EXPECT_NE(win->GetStatusBar()->GetStatusText(1).Find("Interval: 1"), wxNOT_FOUND)
        << win->GetStatusBar()->GetStatusText(1);
    p->paused = 0;
    p->restarteffect(0, 0);
    EXPECT_EQ(p->timer.GetInterval(), kPreviewTweenInterval) << "a play";

    // A stopped timer stays stopped (the animation dialog is open).
    p->timer.Stop();
    win->ProcessCommand(CmdId::BgBlack);
    EXPECT_FALSE(p->timer.IsRunning());
}

}  // namespace
