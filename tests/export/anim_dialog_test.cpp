// The animation dialog's commands over its state: opening, the field rules,
// frame navigation and playback, dragging, backgrounds, the render pass and
// what closing stores in the effect.
#include <string>
#include <vector>

#include "anim_test_rig.h"
#include "engine/effect.h"

namespace {

// These tests drive the dialog's state object as the window would: they put text or values into
// the form, call the matching handler, then read back the form, the viewer, the particle manager
// and the effect. No window is involved, so a form value reaches the viewer only through a handler
// call. The stored effect and the viewer's preview copy are separate objects. Handlers change the
// copy at once, while the stored effect changes only when WriteBack runs. The base fixture closes
// the dialog after each test.
class AnimDialogTest : public AnimTest {
protected:
    // The base set-up must come first: it installs the recording renderer and makes the manager
    // that opening the dialog relies on.
    void SetUp() override {
        AnimTest::SetUp();
        fx_ = animfix::BusyEffect(20, 600);
    }
    // The seed is always 1 and looping stays off, because Open writes all four settings into the
    // effect before it opens the dialog. A test that wants another stored seed or loop flag must
    // call Open itself.
    void OpenBusy(int frames = 8, int offset = 0) { Open(fx_, frames, offset, 1); }
    AnimForm& form() { return dialog_.form; }

    tEffectPtr fx_;
};

TEST_F(AnimDialogTest, OpeningShowsTheStoredSettingsWithinTheDialogsLimits) {
    struct Case {
        int width, height;
        float zoom;
        const char *shownwidth, *shownheight, *shownzoom;
        int slider;
    };
    // Sizes are brought into 1 to 8192 and the zoom into 1% to 999%, so 9000 shows as 8192 and
    // 50.0 as 999%. The last row guards the rounding: 0.29f is stored slightly below 0.29, and a
    // percentage cut off in double precision would read 28%.
    const Case cases[] = {
        {128, 64, 1.0f, "128", "64", "100%", 100},
        {0, 9000, 0.0f, "1", "8192", "1%", 1},
        {-3, 8192, 50.0f, "1", "8192", "999%", 999},
        {300, 200, 0.29f, "300", "200", "29%", 29},
    };
    for (const Case& c : cases) {
        fx_->setanimwidth(c.width);
        fx_->setanimheight(c.height);
        fx_->setzoom(c.zoom);
        fx_->setanimx(-12);
        fx_->setanimy(34);
        fx_->SetSeamless(1);
        OpenBusy(30, 10);
        EXPECT_EQ(form().width, c.shownwidth);
        EXPECT_EQ(form().height, c.shownheight);
        EXPECT_EQ(form().zoom, c.shownzoom);
        EXPECT_EQ(form().zoomslider, c.slider);
        EXPECT_EQ(form().x, "-12");
        EXPECT_EQ(form().y, "34");
        EXPECT_EQ(pm().x, -12);
        EXPECT_EQ(pm().y, 34);
        EXPECT_TRUE(form().seamless);
        EXPECT_FALSE(form().loopanimation);
        EXPECT_EQ(form().rndseed, "1");
        EXPECT_EQ(form().frameoffset, "10");
        EXPECT_EQ(form().frameslidermin, 10);
        // The slider counts from the offset: 30 frames from 10 end at 10 + 30 - 1 = 39.
        EXPECT_EQ(form().frameslidermax, 39);
        EXPECT_EQ(form().frameslider, 10);
        EXPECT_FALSE(form().updateEnabled) << "the pre-render has just run";
    }
    // Closing stores the values as the dialog showed them.
    dialog_.WriteBack(*fx_);
    // 300 is the width of the last row, the one the dialog was opened on most recently.
    EXPECT_EQ(fx_->getanimwidth(), 300);
    // A value only brought into the dialog's range is no edit: it stays as stored.
    fx_->setanimwidth(0);
    fx_->setframes(-4);
    OpenBusy(-4);
    EXPECT_FALSE(dialog_.WriteBack(*fx_));
    EXPECT_EQ(fx_->getanimwidth(), 0);
    EXPECT_EQ(fx_->getframes(), -4);
    // The stored width is 0 but was shown as 1, so entering 1 equals the shown value and is no
    // edit. The frame count is then changed as well, which makes WriteBack return true and proves
    // that each field is judged on its own.
    form().width = "1";
    dialog_.OnWidthEnter();
    form().frames = "2";
    EXPECT_TRUE(dialog_.WriteBack(*fx_));
    EXPECT_EQ(fx_->getanimwidth(), 0) << "1 is what the dialog showed";
    EXPECT_EQ(fx_->getframes(), 2);
}

TEST_F(AnimDialogTest, ClosingStoresTheDialogsSettingsInTheEffect) {
    OpenBusy(30);
    EXPECT_FALSE(dialog_.WriteBack(*fx_)) << "nothing changed";

    // A new frame count without Update is stored too.
    form().frames = "45";
    dialog_.OnFramesKillFocus();
    // No handler runs for the seed and the offset, so WriteBack has to read them from the form
    // itself.
    form().rndseed = "99";
    form().frameoffset = "3";
    form().loopanimation = true;
    dialog_.OnLoopAnimation();
    form().width = "64";
    dialog_.OnWidthEnter();
    // The save option and the background colour live in the viewer, not in the form, and WriteBack
    // collects them from there.
    viewer_.exportoptions.save = 2;
    viewer_.onWhite();
    EXPECT_TRUE(dialog_.WriteBack(*fx_));
    EXPECT_EQ(fx_->getframes(), 45);
    EXPECT_EQ(fx_->getseed(), 99);
    EXPECT_EQ(fx_->getframeoffset(), 3);
    EXPECT_EQ(fx_->getlooped(), 1);
    EXPECT_EQ(fx_->getanimwidth(), 64);
    EXPECT_EQ(fx_->saveoption, 2);
    EXPECT_EQ(fx_->clsred + fx_->clsgreen + fx_->clsblue, 3 * 255);
}

TEST_F(AnimDialogTest, ChoicesMadeInTheViewerSurviveAnotherPreRender) {
    fx_->colouroption = 2;
    fx_->clsred = 10;
    OpenBusy();
    EXPECT_EQ(viewer_.exportoptions.colour, 2);
    EXPECT_EQ(viewer_.exportoptions.getcolourOption(), "1 Colour");
    EXPECT_EQ(viewer_.clsred, 10);

    viewer_.exportoptions.colour = 4;
    viewer_.on50Grey();
    // The stored effect still holds 2 and 10 at this point. A pre-render that read the options
    // from it again would undo the choices just made in the viewer.
    dialog_.UpdateEffectPreview();
    form().rndseed = "3";
    dialog_.OnRndSeedDClick();
    EXPECT_EQ(viewer_.exportoptions.colour, 4);
    EXPECT_EQ(viewer_.clsred, 128);
    dialog_.WriteBack(*fx_);
    EXPECT_EQ(fx_->colouroption, 4);
    EXPECT_EQ(fx_->clsgreen, 128);
}

TEST_F(AnimDialogTest, FrameSizeFields) {
    OpenBusy();
    struct Case {
        const char* typed;
        const char* shown;
        int width;
    };
    // The refused texts come first and must bring back 128, the width in use. The two limits, 1
    // and 8192, are accepted themselves.
    for (const Case c : {Case{"8193", "128", 128}, Case{"0", "128", 128}, Case{"wide", "128", 128},
                         Case{"300", "300", 300}, Case{"8192", "8192", 8192}, Case{"1", "1", 1}}) {
        viewer_.currentwidth = 128;
        form().width = c.typed;
        form().focus = AnimControl::None;
        dialog_.OnWidthEnter();
        EXPECT_EQ(form().width, c.shown) << c.typed;
        EXPECT_EQ(viewer_.currentwidth, c.width) << c.typed;
        // No accepted row has a width of 128, so any other expected width means the text was
        // taken.
        const bool took = c.width != 128;
        EXPECT_EQ(form().focus, took ? AnimControl::Height : AnimControl::None) << c.typed;
        // The copy is compared only after an accepted width, because resetting currentwidth by
        // hand at the top of the loop does not touch it.
        if (took) {
            EXPECT_EQ(viewer_.EffectPreview->getanimwidth(), c.width);
        }
    }
    // Without Seamless a new size needs no pre-render; with it, it does.
    EXPECT_FALSE(form().updateEnabled);
    // The flag is set without calling OnSeamless, which would enable Update by itself and hide
    // whether the height change did it.
    form().seamless = true;
    form().height = "50";
    // The focus is still on Height from the last accepted width above, so finding it there shows
    // that this handler left it alone.
    dialog_.OnHeightKillFocus();
    EXPECT_EQ(viewer_.currentheight, 50);
    EXPECT_EQ(form().focus, AnimControl::Height) << "lost focus moves nothing";
    EXPECT_TRUE(form().updateEnabled);
    form().height = "51";
    dialog_.OnHeightEnter();
    EXPECT_EQ(form().focus, AnimControl::X);
}

TEST_F(AnimDialogTest, HalfAndDoubleSize) {
    OpenBusy();
    struct Case {
        int w, h;
        bool half;
        int autoscale;
        int neww, newh;
        float zoom;
        const char* shownzoom;  // what the zoom text and slider show after it
    };
    // Halves round to the even number: 3 / 2 = 1.5 and 5 / 2 = 2.5 both give 2. A doubled side
    // stops at 8192, yet with autoscale on the zoom still doubles in full: 5000 becomes 8192 while
    // the zoom goes to 2, not to 8192 / 5000.
    const Case cases[] = {
        {3, 5, true, 0, 2, 2, 1, "100%"},          {128, 64, true, 1, 64, 32, 0.5f, "50%"},
        {5000, 100, false, 1, 8192, 200, 2, "200%"}, {4096, 4097, false, 0, 8192, 8192, 1, "100%"},
        {8192, 8192, false, 1, 8192, 8192, 2, "200%"},
    };
    for (const Case& c : cases) {
        // The settings hold a pointer to this variable, so each row's value counts without
        // reopening the dialog.
        autoscale_ = c.autoscale;
        viewer_.currentwidth = c.w;
        viewer_.currentheight = c.h;
        viewer_.currentzoom = 1;
        // The zoom text and slider start at 100% in every row, so rows without autoscale also show
        // that they are left alone.
        form().zoom = "100%";
        form().zoomslider = 100;
        if (c.half) {
            dialog_.OnHalfSize();
        } else {
            dialog_.OnDoubleSize();
        }
        EXPECT_EQ(viewer_.currentwidth, c.neww) << c.w;
        EXPECT_EQ(viewer_.currentheight, c.newh) << c.w;
        EXPECT_EQ(form().width, std::to_string(c.neww)) << c.w;
        EXPECT_EQ(form().height, std::to_string(c.newh)) << c.w;
        EXPECT_EQ(viewer_.EffectPreview->getanimheight(), c.newh) << c.w;
        EXPECT_FLOAT_EQ(viewer_.currentzoom, c.zoom) << c.w;
        EXPECT_EQ(form().zoom, c.shownzoom) << c.w;
        // std::stoi stops at the percent sign, so "50%" is compared as 50.
        EXPECT_EQ(form().zoomslider, std::stoi(c.shownzoom)) << c.w;
    }
}

TEST_F(AnimDialogTest, PositionZoomAndOffsetFields) {
    OpenBusy();
    // Cleared by hand so that the check below can tell that a new position switches normal
    // rendering back on.
    pm().NormalRender = 0;
    form().x = "999999";
    dialog_.OnXEnter();
    EXPECT_EQ(viewer_.currentx, 999999);
    EXPECT_EQ(pm().x, 999999);
    EXPECT_EQ(pm().NormalRender, 1);
    EXPECT_EQ(form().focus, AnimControl::Y);
    // One step beyond six digits is refused and the field returns to 0, the position in use.
    form().y = "-1000000";
    dialog_.OnYEnter();
    EXPECT_EQ(form().y, "0");
    form().y = "-20";
    dialog_.OnYEnter();
    EXPECT_EQ(pm().y, -20);
    EXPECT_EQ(form().focus, AnimControl::Seed);
    EXPECT_EQ(viewer_.EffectPreview->getanimy(), -20);

    struct Zoom {
        const char* typed;
        const char* shown;
        int slider;
    };
    // 0 and 1000 lie outside 1 to 999 and bring back the last good zoom. A leading space and a
    // missing percent sign are accepted, and the text is rewritten in the usual form.
    for (const Zoom z : {Zoom{"250%", "250%", 250}, Zoom{"0", "250%", 250}, Zoom{"1000", "250%", 250},
                         Zoom{" 7", "7%", 7}}) {
        form().zoom = z.typed;
        dialog_.OnZoomEnter();
        EXPECT_EQ(form().zoom, z.shown) << z.typed;
        EXPECT_EQ(form().zoomslider, z.slider) << z.typed;
    }
    EXPECT_FLOAT_EQ(viewer_.currentzoom, 0.07f);
    EXPECT_EQ(form().focus, AnimControl::FrameOffset);

    // The spin buttons step a percent, within 1% and 999%.
    struct Spin {
        int from;
        bool up;
        const char* shown;
    };
    // Hundredths such as 0.29 and 0.57 have no exact float value, so these steps would skip or
    // repeat a percent if the zoom were cut off instead of rounded.
    for (const Spin s : {Spin{29, true, "30%"}, Spin{30, false, "29%"}, Spin{1, false, "1%"},
                         Spin{999, true, "999%"}, Spin{57, true, "58%"}}) {
        form().zoomslider = s.from;
        // The slider handler makes the row's percentage the current zoom, which the spin step then
        // starts from.
        dialog_.OnZoomSlider();
        if (s.up) dialog_.OnSpinUp();
        else dialog_.OnSpinDown();
        EXPECT_EQ(form().zoom, s.shown) << s.from;
        EXPECT_EQ(form().zoomslider, std::stoi(s.shown)) << s.from;
        EXPECT_FLOAT_EQ(viewer_.EffectPreview->getzoom(), viewer_.currentzoom);
    }

    // Fields whose change needs a pre-render.
    form().updateEnabled = false;
    // A negative offset ends up as 0, and leaving the field still asks for a pre-render.
    form().frameoffset = "-7";
    dialog_.OnFrameOffsetKillFocus();
    EXPECT_EQ(form().frameoffset, "0");
    EXPECT_TRUE(form().updateEnabled);
    form().updateEnabled = false;
    dialog_.OnPositionText();
    EXPECT_FALSE(form().updateEnabled) << "only with Seamless ticked";
    dialog_.OnRerenderText();
    EXPECT_TRUE(form().updateEnabled);
}

TEST_F(AnimDialogTest, FrameNavigationAndPlayback) {
    OpenBusy(30, 10);
    // Three countings meet here: the slider runs from the offset, 10 to 39, the field from 1 to 30
    // and the viewer's index from 0 to 29. Slider 12 is therefore index 2 and field 3.
    form().frameslider = 12;
    dialog_.OnFrameSlider();
    EXPECT_EQ(form().currentframe, "3");
    EXPECT_EQ(viewer_.currentframe, 2);

    form().currentframe = "3";
    // The slider is moved away first, so its return to 10 + 3 - 1 = 12 must come from the field's
    // handler.
    form().frameslider = 30;
    dialog_.OnCurrentFrameEnter();
    EXPECT_EQ(form().frameslider, 12);
    form().currentframe = "31";
    dialog_.OnCurrentFrameEnter();
    EXPECT_EQ(form().currentframe, "3") << "out of range: the shown frame again";

    // Playback: the last frame is followed by the first.
    dialog_.UpdateEffectPreview();
    dialog_.OnPlay();
    EXPECT_TRUE(viewer_.playing);
    // 29 is the last index of 30 frames. The tick wraps it to 0, which the field shows as 1 and
    // the slider as 10.
    viewer_.currentframe = 29;
    dialog_.ontick();
    EXPECT_EQ(viewer_.currentframe, 0);
    EXPECT_EQ(form().currentframe, "1");
    EXPECT_EQ(form().frameslider, 10);
    dialog_.ontick();
    EXPECT_EQ(form().frameslider, 11);
    // The slider and the field are ignored while playing.
    form().frameslider = 20;
    dialog_.OnFrameSlider();
    // Slider 20 would mean index 10; the index stays at 1, where the second tick left it.
    EXPECT_EQ(viewer_.currentframe, 1);
    dialog_.OnPause();
    EXPECT_FALSE(viewer_.playing);
}

TEST_F(AnimDialogTest, DraggingPutsTheEffectUnderThePointer) {
    OpenBusy(3);
    // A state at the effect's origin in frame 0.
    pm().clearsnapshots();
    // With the recording cleared, this one state is the only sprite a render can draw, and since
    // it sits at the origin its drawn position is the effect's position on screen.
    tParticleState s;
    s.avatar = animfix::DotShape("o.png", 0xFFFFFF, 1);
    s.z = s.scalex = s.scaley = s.Alpha = 1;
    s.Red = s.Green = s.Blue = 255;
    s.blendmode = BlendMode::Alpha;
    pm().snapshots[0]->layer[0].push_back(s);
    viewer_.currentframe = 0;

    struct Case {
        int canvaszoom;
        float zoom;
        int scroll;
        int mx, my;
    };
    // The rows mix canvas zoom and effect zoom, because the drag has to divide by both. In the
    // third, one effect pixel covers 2 * 400 / 100 = 8 screen pixels, which is also the tolerance
    // allowed there.
    for (const Case c : {Case{100, 1, 0, 400, 300}, Case{200, 0.5f, 0, 100, 50}, Case{400, 2, 700, 320, 240},
                         Case{50, 4, 0, 20, 460}}) {
        viewer_.currentwidth = viewer_.currentheight = 512;
        form().animzoom = c.canvaszoom;
        dialog_.OnCanvasZoom();
        form().zoom = std::to_string(int(c.zoom * 100)) + "%";
        dialog_.OnZoomEnter();
        // The bar is enabled only when the zoomed frame is wider than the 640 canvas: 512 at 200%
        // is 1024, but at 100% or 50% it fits.
        if (viewer_.hscroll.enabled) dialog_.OnHScroll(c.scroll);
        dialog_.OnLeftDown();
        dialog_.OnDrag(c.mx, c.my);
        dialog_.OnLeftUp();
        rec_.draws.clear();
        viewer_.render();
        const RecordedDraw* drawn = nullptr;
        // A render also draws the background, so only sub-image draws count as the particle.
        for (const RecordedDraw& d : rec_.draws)
            if (d.kind == RecordedDraw::SubImage) drawn = &d;
        ASSERT_NE(drawn, nullptr);
        // Positions are whole effect pixels: within one of them on screen.
        const float pixel = c.zoom * float(c.canvaszoom) / 100;
        EXPECT_NEAR(drawn->x, float(c.mx), pixel) << c.canvaszoom;
        EXPECT_NEAR(drawn->y, float(c.my), pixel) << c.canvaszoom;
        EXPECT_EQ(form().x, std::to_string(viewer_.currentx));
    }
    // Without the button held nothing moves.
    const int x = viewer_.currentx;
    dialog_.OnDrag(0, 0);
    EXPECT_EQ(viewer_.currentx, x);
}

TEST_F(AnimDialogTest, CanvasGeometry) {
    OpenBusy(2);
    struct Case {
        int width, height, canvaszoom;
        int canvaswidth, canvasheight;
        AnimScrollBar h, v;
    };
    // The canvas is 640 x 480.
    const Case cases[] = {
        {128, 128, 100, 128, 128, {}, {}},
        {1000, 200, 100, 640, 200, {true, 180, 640, 1000, 640}, {}},
        {512, 512, 200, 640, 480, {true, 192, 640, 1024, 640}, {true, 272, 480, 1024, 480}},
        {300, 301, 5, 15, 15, {}, {}},
    };
    // A side that fits keeps its zoomed size, and its bar stays at the disabled default: 301 at 5%
    // is 15.05, cut to 15. A side that doesn't fit is held to the canvas, with the thumb in the
    // middle: (1000 - 640) / 2 = 180, and (1024 - 480) / 2 = 272 for the height.
    for (const Case& c : cases) {
        viewer_.currentwidth = c.width;
        viewer_.currentheight = c.height;
        form().animzoom = c.canvaszoom;
        dialog_.OnCanvasZoom();
        EXPECT_EQ(form().animzoomlvl, std::to_string(c.canvaszoom) + "%");
        EXPECT_EQ(viewer_.canvaswidth, c.canvaswidth) << c.width;
        EXPECT_EQ(viewer_.canvasheight, c.canvasheight) << c.width;
        EXPECT_EQ(viewer_.hscroll, c.h) << c.width;
        EXPECT_EQ(viewer_.vscroll, c.v) << c.width;
    }
    // The centred thumb shows the frame's centre.
    viewer_.currentwidth = 1000;
    form().animzoom = 100;
    dialog_.OnCanvasZoom();
    dialog_.OnHScroll(viewer_.hscroll.position);
    EXPECT_EQ(pm().Origin_X, 0);
    // The origin is the thumb's distance from its centred position, here 0 - 180.
    dialog_.OnHScroll(0);
    EXPECT_FLOAT_EQ(pm().Origin_X, -180);
}

TEST_F(AnimDialogTest, ARenderPassDrawsEdgesFrameAreaAndTheShownFrame) {
    OpenBusy(6);
    viewer_.checker = animfix::DotShape("checker.png", 0xFFFFFF, 1)->Image;
    viewer_.currentwidth = viewer_.currentheight = 200;
    // The width and height were assigned directly, so the canvas size has to be worked out again
    // before rendering.
    viewer_.SetCanvasSize();
    viewer_.currentframe = 5;
    // The order matters: choosing a colour turns the checker off, so the checker has to be chosen
    // last.
    viewer_.on75Grey();
    viewer_.onCheckered();
    rec_.draws.clear();
    rec_.flips = 0;
    viewer_.render();
    // The checks below index the first draws directly, so the test must stop here if there are too
    // few.
    ASSERT_GE(rec_.draws.size(), 5u);
    EXPECT_EQ(rec_.draws[0].kind, RecordedDraw::Cls);
    EXPECT_EQ(rec_.draws[1].kind, RecordedDraw::Rect);
    EXPECT_EQ(rec_.draws[1].color.r, 196);
    EXPECT_EQ(rec_.draws[1].w, 640);
    EXPECT_EQ(rec_.draws[1].blend, BlendMode::Solid);
    EXPECT_EQ(rec_.draws[2].kind, RecordedDraw::Cls);
    // 192 is the chosen 75% grey of the frame area; the 196 above belongs to the edges around it
    // and does not follow the choice.
    EXPECT_EQ(rec_.ClsColor().r, 192);
    EXPECT_EQ(rec_.draws[3].kind, RecordedDraw::Tile);
    size_t sprites = 0;
    for (const RecordedDraw& d : rec_.draws) sprites += d.kind == RecordedDraw::SubImage;
    EXPECT_GT(sprites, 5u);
    EXPECT_EQ(rec_.flips, 1);
    EXPECT_EQ(pm().Origin_Z, viewer_.currentzoom);

    // Choosing a colour turns the checker off and reaches the copy.
    viewer_.onWhite();
    EXPECT_EQ(viewer_.usechecker, 0);
    EXPECT_EQ(viewer_.EffectPreview->clsblue, 255);
    rec_.draws.clear();
    viewer_.render();
    for (const RecordedDraw& d : rec_.draws) EXPECT_NE(d.kind, RecordedDraw::Tile);

    // While an export renders, the viewer draws nothing of its own.
    viewer_.rendering = 1;
    rec_.draws.clear();
    viewer_.render();
    EXPECT_TRUE(rec_.draws.empty());
}

TEST_F(AnimDialogTest, SeedLoopAndSeamlessNeedAnotherPreRender) {
    OpenBusy(4);
    // Frame 3 is the last of the four, so a radius there shows that the pre-render recorded the
    // effect up to the end.
    const float radius = pm().Snapshot(3)->Effect_Radius;
    EXPECT_GT(radius, 0);

    dialog_.OnRndSeedDClick();
    const int seed = std::stoi(form().rndseed);
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, 10000);
    EXPECT_EQ(form().focus, AnimControl::LoopAnimation);
    EXPECT_FALSE(form().updateEnabled) << "the double click pre-renders at once";

    form().seamless = true;
    dialog_.OnSeamless();
    EXPECT_FALSE(form().autofitEnabled);
    EXPECT_TRUE(form().updateEnabled);
    EXPECT_EQ(viewer_.EffectPreview->GetSeamless(), 1);
    form().seamless = false;
    // Zero is the state that wrapping leaves behind. Ticking alone does not wrap anything before
    // the next pre-render, so the test sets it by hand to see that unticking restores it.
    pm().NormalRender = 0;
    dialog_.OnSeamless();
    EXPECT_TRUE(form().autofitEnabled);
    EXPECT_EQ(pm().NormalRender, 1);

    // Opening with Seamless stored greys Auto Fit as the tick does.
    fx_->SetSeamless(1);
    OpenBusy(4);
    EXPECT_FALSE(form().autofitEnabled);
    fx_->SetSeamless(0);
    OpenBusy(4);
    EXPECT_TRUE(form().autofitEnabled);
}

TEST_F(AnimDialogTest, AutoFitShowsTheBiggestFrameOrSaysItCannot) {
    OpenBusy(6);
    // Playback is started only so that Auto Fit has something to stop.
    dialog_.OnPlay();
    dialog_.OnAutoFit();
    EXPECT_FALSE(viewer_.playing);
    // The biggest frame is shown even though the fit itself fails.
    EXPECT_EQ(viewer_.currentframe, viewer_.GetBiggestFrame());
    // The recording renderer reads back no pixel: nothing to fit by (a fit
    // of pixels that show is autofit_test's).
    EXPECT_EQ(messages_.Shown(), (std::vector<std::string>{std::string(": ") + kAutofitFailed}));
    // The messages add up over the test, so the first one is dropped before the second failure is
    // checked.
    messages_.asked.clear();

    // Nothing ever shows: nothing to fit.
    Open(CreateEditorEffect(nullptr), 3);
    dialog_.OnAutoFit();
    EXPECT_EQ(messages_.Shown(), (std::vector<std::string>{std::string(": ") + kAutofitFailed}));
}

TEST_F(AnimDialogTest, ClosingLetsGoOfTheRecording) {
    OpenBusy(3);
    // A weak pointer watches the copy without keeping it alive. It expires only when the last
    // owner has let go, so it also catches a reference left behind outside the viewer.
    std::weak_ptr<tEffect> copy = viewer_.EffectPreview;
    dialog_.OnPlay();
    dialog_.onClose();
    EXPECT_FALSE(viewer_.playing);
    // The manager is gone after closing, so pm() must not be called any more. The fixture's
    // tear-down closes the dialog a second time, which onClose has to allow.
    EXPECT_EQ(viewer_.pm, nullptr);
    EXPECT_TRUE(copy.expired());
}

}  // namespace
