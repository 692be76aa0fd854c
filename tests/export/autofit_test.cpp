// Autofit and seamless tiling over the recorded frames: the sample area, the
// box of visible pixels and the fit it gives, the copies across the frame
// edges, the wrap and its undoing, and the biggest frame.
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "anim_test_rig.h"
#include "export/autofit.h"
#include "export/seamless_copies.h"

namespace {

// --- autofit's arithmetic ---------------------------------------------------------------

TEST(AutofitArithmetic, SampleAreaHasALargerSideOf256UnlessASmallSquare) {
    struct Case {
        int w, h;
        double sw, sh, zoomTimesD;
    };
    const double d = 50;
    const Case cases[] = {
        {128, 64, 256, 128, 128},
        {512, 512, 256, 256, 256},
        {100, 100, 100, 100, 100},
        {256, 256, 256, 256, 256},
        {300, 200, 256, 256 * 2 / 3.0, 256 * 2 / 3.0},
        {64, 128, 128, 256, 128},  // tall: 256 high, the width follows
        {2, 8192, 0.0625, 256, 0.0625},
    };
    for (const Case& c : cases) {
        const AutofitSample s = AutofitSampleArea(c.w, c.h, d);
        EXPECT_DOUBLE_EQ(s.sw, c.sw) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(s.sh, c.sh) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(s.zoom * d, c.zoomTimesD) << c.w << " x " << c.h;
    }
}

Pixmap Visible(int w, int h, std::initializer_list<std::pair<int, int>> pixels, uint8_t alpha = 255) {
    Pixmap p(w, h);
    p.Clear(0x00FFFFFF);  // white, fully transparent
    for (const auto& [x, y] : pixels) p.WritePixel(x, y, uint32_t(alpha) << 24 | 0xFFFFFF);
    return p;
}

TEST(AutofitArithmetic, TheBoxGrowsByEveryFramesVisiblePixels) {
    PixelBox box;
    WidenPixelBox(Visible(10, 8, {{2, 3}, {7, 5}}), 0, box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 7);
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.bottom, 5);
    // Another frame only widens it; an empty one leaves it.
    WidenPixelBox(Visible(10, 8, {{4, 1}}), 0, box);
    WidenPixelBox(Visible(10, 8, {}), 0, box);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 7);
    EXPECT_EQ(box.bottom, 5);
    // Only alpha above the threshold counts.
    PixelBox faint;
    WidenPixelBox(Visible(10, 8, {{0, 0}, {9, 7}}, 5), 5, faint);
    EXPECT_EQ(faint.left, kBoxUnset);
    EXPECT_EQ(faint.top, kBoxUnset);
    WidenPixelBox(Visible(10, 8, {{0, 0}, {9, 7}}, 6), 5, faint);
    EXPECT_EQ(faint.left, 0);
    EXPECT_EQ(faint.bottom, 7);
}

TEST(AutofitArithmetic, FitFillsTheFrameOrRefusesABoxItCannotUse) {
    struct Case {
        const char* what;
        int w, h;
        PixelBox box;
        bool centred;
        bool ok;
        float zoom;
        int x, y;
    };
    // A 128 x 64 frame samples 256 x 128; a diameter of 128 starts at zoom 1.
    const Case cases[] = {
        // Box 40 x 40 at (100, 40): moved to the sample's centre, 64 / 40 fills the height.
        {"box centred", 128, 64, {100, 140, 40, 80}, false, true, 1.6f, 8, 4},
        {"wide box fills the width", 128, 64, {0, 200, 60, 70}, false, true, 0.64f, 28, -1},
        // The origin stays: the nearer side of the box decides. dx = 100, dy = 40;
        // 64 / 24 <= 128 / 28, so the zoom is 64 / (128 - 40).
        {"origin kept", 128, 64, {100, 140, 40, 80}, true, true, 64.0f / 88, 0, 0},
        {"nothing visible", 128, 64, {}, false, false, 0, 0, 0},
        {"nothing visible, centred", 128, 64, {}, true, false, 0, 0, 0},
        {"a single column", 128, 64, {100, 100, 40, 80}, false, false, 0, 0, 0},
        {"a single row", 128, 64, {100, 140, 40, 40}, false, false, 0, 0, 0},
        // A 2 x 4 frame samples 128 x 256: 2 - 50 is no frame width to divide by.
        {"centred margin wider than the frame", 2, 4, {50, 78, 100, 156}, true, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const AutofitSample sample = AutofitSampleArea(c.w, c.h, 128);
        const AutofitResult r = FitBoxToFrame(c.w, c.h, sample, c.box, c.centred);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        if (!c.ok || !r.ok) continue;
        EXPECT_NEAR(r.zoom, c.zoom, 1e-5) << c.what;
        EXPECT_EQ(r.x, c.x) << c.what;
        EXPECT_EQ(r.y, c.y) << c.what;
    }
    // A fit beyond the zoom field's range is shown at its limit.
    const AutofitResult tiny = FitBoxToFrame(512, 512, AutofitSampleArea(512, 512, 0.01), {127, 128, 127, 128}, false);
    ASSERT_TRUE(tiny.ok);
    EXPECT_FLOAT_EQ(tiny.zoom, 9.99f);
}

// --- copies across the frame edges ---------------------------------------------------------

std::vector<std::pair<float, float>> Copies(float x, float y, float r, int w, int h, size_t* records = nullptr) {
    std::vector<tWrapCopy> made;
    MakeWrapCopies(x, y, r, 7, w, h, made);
    if (records) *records = made.size();
    std::vector<std::pair<float, float>> at;
    for (const tWrapCopy& c : made) {
        EXPECT_EQ(c.state, 7u);
        ForEachWrapCopy(c, x, y, r, w, h, [&](float dx, float dy) { at.emplace_back(x + dx, y + dy); });
    }
    return at;
}

using At = std::vector<std::pair<float, float>>;

TEST(SeamlessCopies, EachCrossedEdgeAndCornerIsCopiedOnTheOtherSide) {
    struct Case {
        const char* edges;
        int w, h;
        float x, y, r;
        At copies;
    };
    // In a 100 x 100 frame a radius of 10 crosses an edge within 40 of the centre's 50.
    const Case cases[] = {
        {"none", 100, 100, 0, 0, 10, {}},
        {"none, touching", 100, 100, 40, -40, 10, {}},
        {"left", 100, 100, -45, 0, 10, {{55, 0}}},
        {"right", 100, 100, 45, 0, 10, {{-55, 0}}},
        {"top", 100, 100, 0, -45, 10, {{0, 55}}},
        {"bottom", 100, 100, 0, 45, 10, {{0, -55}}},
        {"left, top", 100, 100, -45, -45, 10, {{55, 55}, {55, -45}, {-45, 55}}},
        {"right, top", 100, 100, 45, -45, 10, {{-55, 55}, {-55, -45}, {45, 55}}},
        {"left, bottom", 100, 100, -45, 45, 10, {{55, -55}, {55, 45}, {-45, -55}}},
        {"right, bottom", 100, 100, 45, 45, 10, {{-55, -55}, {-55, 45}, {45, -55}}},
        // Wider than a narrow frame, not taller than a high one.
        {"left, right", 64, 256, 0, 0, 40, {{-64, 0}, {64, 0}}},
        {"left, right, top", 64, 256, 0, -100, 40, {{-64, -100}, {64, -100}, {0, 156}, {-64, 156}, {64, 156}}},
        {"left, right, bottom", 64, 256, 0, 100, 40, {{-64, 100}, {64, 100}, {0, -156}, {-64, -156}, {64, -156}}},
        {"top, bottom", 256, 64, 0, 0, 40, {{0, -64}, {0, 64}}},
        {"left, top, bottom", 256, 64, -100, 0, 40, {{-100, -64}, {-100, 64}, {156, 0}, {156, -64}, {156, 64}}},
        {"right, top, bottom", 256, 64, 100, 0, 40, {{100, -64}, {100, 64}, {-156, 0}, {-156, -64}, {-156, 64}}},
        // Wrapped positions reach almost a frame from the centre: the copy comes back in.
        {"right, wrapped far", 128, 128, 60, 0, 10, {{-68, 0}}},
        {"left, wrapped beyond the edge", 128, 128, -120, 0, 10, {{8, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Copies(c.x, c.y, c.r, c.w, c.h), c.copies) << c.edges;
}

TEST(SeamlessCopies, BigParticlesGetAGridKeptAsOneRecord) {
    // Radius 300 in 128 x 128: three frames each way, 7 x 7 - 1 copies.
    size_t records = 0;
    At grid = Copies(0, 0, 300, 128, 128, &records);
    EXPECT_EQ(records, 1u);
    ASSERT_EQ(grid.size(), 48u);
    EXPECT_EQ(grid.front(), (std::pair<float, float>{-384, -384}));  // i, then j, from -n
    EXPECT_EQ(grid[1], (std::pair<float, float>{-384, -256}));
    EXPECT_EQ(grid.back(), (std::pair<float, float>{384, 384}));

    // Radius 90 in 100 x 100: one frame each way; 90 mod 100 is past the
    // half, so a copy wholly past an edge folds over to the other side.
    grid = Copies(0, 45, 90, 100, 100);
    ASSERT_EQ(grid.size(), 8u);
    EXPECT_EQ(grid[3], (std::pair<float, float>{0, -55})) << "-55 + 90 reaches into the frame";
    EXPECT_EQ(grid[4], (std::pair<float, float>{0, -155})) << "145 - 90 > 50: moved up by three frames";
    // Radius 140 in 100 x 100 reaches two frames but not past the half of the
    // last one: no copy folds.
    grid = Copies(0, 45, 140, 100, 100);
    EXPECT_EQ(grid.size(), 24u);
    for (const auto& [x, y] : grid) EXPECT_TRUE(std::fabs(x) <= 200 && std::fabs(y - 45) <= 200) << x << "," << y;

    // A huge radius in a small frame: the grid stops at 20 frames, still one record.
    EXPECT_EQ(Copies(0, 0, 1e9f, 16, 16, &records).size(), size_t(41 * 41 - 1));
    EXPECT_EQ(records, 1u);
    std::vector<tWrapCopy> made;
    MakeWrapCopies(0, 0, 1e9f, 0, 16, 16, made);
    EXPECT_EQ(WrapCopyCount(made.at(0)), 41 * 41 - 1);
    static_assert(sizeof(tWrapCopy) <= 8, "a copy stays small");

    // No radius a number, or no frame: no copies.
    EXPECT_TRUE(Copies(0, 0, std::nanf(""), 100, 100).empty());
    EXPECT_TRUE(Copies(0, 0, 10, 0, 100).empty());
}

// --- the viewer over hand-made snapshots ------------------------------------------------------

// Grabs return the next of the given frames (transparent when none is left).
class BoxRecorder : public ExtRecorder {
public:
    struct Grab {
        int w, h;
        int screenw;  // the manager's centre x 2 when grabbed
    };
    std::deque<Pixmap> frames;
    std::vector<Grab> grabs;
    const AnimViewerState* viewer = nullptr;
    Pixmap GrabPixmap(int, int, int w, int h) override {
        grabs.push_back({w, h, viewer && viewer->pm ? int(viewer->pm->center_x * 2) : 0});
        Pixmap p(w, h);
        if (!frames.empty()) {
            p.Paste(frames.front(), 0, 0);
            frames.pop_front();
        }
        return p;
    }
};

class ViewerTest : public AnimTestOf<AnimViewerState, BoxRecorder> {
protected:
    void SetUp() override {
        AnimTestOf::SetUp();
        rec_.viewer = &viewer_;
        shape_ = animfix::DotShape("dot.png");
        viewer_.currentframes = 3;
    }
    tParticleState& Add(int frame, float x, float y, float radius, int z = 0) {
        auto& slot = pm().snapshots[size_t(frame)];
        if (!slot) slot = AnimationManager::CreateSnapShot();
        tParticleState s;
        s.avatar = shape_;
        s.wx = x;
        s.wy = y;
        s.image_radius = radius;
        s.scalex = s.scaley = s.z = 1;
        s.Red = s.Green = s.Blue = 255;
        s.Alpha = 1;
        auto& layer = slot->layer[size_t(z)];
        layer.push_back(s);
        return layer.back();
    }
    std::vector<std::pair<float, float>> Drawn(int frame) {
        rec_.draws.clear();
        pm().drawsnapshot(frame, 0, 1);
        std::vector<std::pair<float, float>> at;
        for (const RecordedDraw& d : rec_.draws) at.emplace_back(d.x - 64, d.y - 64);
        return at;
    }
    TAnimImagePtr shape_;
};

TEST_F(ViewerTest, TheBiggestFrameIsTheFirstWithTheLargestRadius) {
    EXPECT_EQ(viewer_.GetBiggestFrame(), 0) << "no snapshots";
    viewer_.currentframes = 5;
    const float radii[] = {1, 5, 3, 5, 0, 9};
    for (int i = 0; i < 6; ++i) {
        pm().snapshots[size_t(i)] = AnimationManager::CreateSnapShot();
        pm().snapshots[size_t(i)]->Effect_Radius = radii[i];
    }
    EXPECT_EQ(viewer_.GetBiggestFrame(), 1) << "frame 5 is beyond the frame count";
    for (int i = 0; i < 6; ++i) pm().snapshots[size_t(i)]->Effect_Radius = 0;
    viewer_.currentframe = 2;
    EXPECT_EQ(viewer_.GetBiggestFrame(), 0);
    EXPECT_EQ(viewer_.FitEffectToFrame(), 0);
    EXPECT_EQ(viewer_.currentframe, 0) << "the shown frame becomes the biggest one";
    EXPECT_TRUE(rec_.grabs.empty()) << "nothing is drawn without a radius";
}

TEST_F(ViewerTest, AutofitDrawsEveryFrameInTheSampleAreaAndFitsTheirBox) {
    viewer_.currentwidth = 300;
    viewer_.currentheight = 200;
    viewer_.currentzoom = 0.5f;
    viewer_.currentx = 7;
    viewer_.currenty = -3;
    Add(0, 0, 0, 8);
    Add(1, 5, 0, 8);
    Add(2, 0, 5, 8);
    pm().Snapshot(0)->Effect_Radius = 100;
    pm().Snapshot(1)->Effect_Radius = 200;
    pm().Snapshot(2)->Effect_Radius = 200;
    // The frames' visible pixels: together the box (100, 60) - (180, 100).
    rec_.frames = {Visible(256, 170, {{100, 60}, {120, 70}}), Visible(256, 170, {{180, 100}}),
                   Visible(256, 170, {})};

    ASSERT_EQ(viewer_.FitEffectToFrame(), 1);
    EXPECT_EQ(viewer_.currentframe, 1) << "the first frame of the largest radius";
    // Drawn and scanned as 256 x 170, with the effect's origin at its centre.
    ASSERT_EQ(rec_.grabs.size(), 3u);
    for (const auto& g : rec_.grabs) {
        EXPECT_EQ(g.w, 256);
        EXPECT_EQ(g.h, 170);
        EXPECT_EQ(g.screenw, 256);
    }
    EXPECT_EQ(messages_.Busy(), (std::vector<std::string>{kAutofitBusy}));
    EXPECT_EQ(messages_.busyOpen, 0);
    // Starting zoom 170.67 / 400; the box 80 x 40 moves to the centre and
    // 300 / 80 fills the width (200 / 40 would overflow it).
    const double z = 256 * 2 / 3.0 / 400;
    EXPECT_NEAR(viewer_.currentzoom, z * 3.75, 1e-5);
    EXPECT_EQ(viewer_.currentx, int((88 - 100) / z));
    EXPECT_EQ(viewer_.currenty, int((65.3333 - 60) / z));
    EXPECT_EQ(pm().x, float(viewer_.currentx));
    EXPECT_EQ(pm().y, float(viewer_.currenty));

    // Keeping the origin centred (the extra setting) fits by the nearer margins.
    int centred = 1;
    dialog_.settings.autofitcentered = &centred;
    rec_.frames = {Visible(256, 170, {{100, 60}, {180, 100}})};
    ASSERT_EQ(viewer_.FitEffectToFrame(), 1);
    EXPECT_EQ(viewer_.currentx, 0);
    EXPECT_EQ(viewer_.currenty, 0);
    // Margins 76 and 60: 200 / 140 > 300 / 224, so the width decides, 300 / (256 - 76).
    EXPECT_NEAR(viewer_.currentzoom, z * 300 / 180, 1e-5);
    dialog_.settings.autofitcentered = nullptr;
}

TEST_F(ViewerTest, AutofitThatFindsNothingChangesNothingAndTheDialogSaysSo) {
    Add(0, 0, 0, 8);
    pm().Snapshot(0)->Effect_Radius = 10;
    viewer_.currentframes = 1;
    viewer_.currentzoom = 0.75f;
    viewer_.currentx = 12;
    viewer_.currenty = 34;
    pm().x = 12;
    pm().y = 34;
    const std::vector<Pixmap> frames[] = {{}, {Visible(128, 128, {{10, 10}, {10, 90}})}};
    for (const auto& shown : frames) {
        rec_.frames.assign(shown.begin(), shown.end());
        messages_.asked.clear();
        dialog_.OnAutoFit();
        EXPECT_EQ(messages_.Shown(), (std::vector<std::string>{std::string(": ") + kAutofitFailed}));
        EXPECT_EQ(viewer_.currentzoom, 0.75f);
        EXPECT_EQ(viewer_.currentx, 12);
        EXPECT_EQ(viewer_.currenty, 34);
        EXPECT_EQ(pm().x, 12);
        EXPECT_EQ(pm().y, 34);
        EXPECT_EQ(dialog_.form.x, "0") << "the fields are left as they were";
    }
}

TEST_F(ViewerTest, SeamlessWrapsIntoTheFrameCopiesAcrossEdgesAndRestores) {
    viewer_.currentwidth = 128;
    viewer_.currentheight = 128;
    viewer_.currentzoom = 1;
    viewer_.currentframes = 2;
    pm().SetScreenSize(128, 128);
    Add(0, 60, 0, 10);     // crosses the right edge
    Add(0, 0, 0, 10);      // inside
    Add(1, 200, -300, 5);  // beyond the frame: wrapped
    Add(1, 0, 0, 300);     // bigger than the frame

    pm().x = 4;
    viewer_.currentx = 4;
    viewer_.MakeSeamless();
    EXPECT_EQ(pm().NormalRender, 0);
    EXPECT_EQ(messages_.Busy(), (std::vector<std::string>{kSeamlessBusy}));
    EXPECT_EQ(messages_.busyOpen, 0);
    const auto& f0 = pm().Snapshot(0)->layer[0];
    EXPECT_EQ(f0[0].wx, 64);
    EXPECT_EQ(f0[0].oldwx, 60);
    const auto& f1 = pm().Snapshot(1)->layer[0];
    EXPECT_EQ(f1[0].wx, 76);   // fmod(204, 128)
    EXPECT_EQ(f1[0].wy, -44);  // fmod(-300, 128) keeps the sign
    EXPECT_EQ(pm().lastx, 4);

    // Copies are drawn just before their state, at wrapped positions around the centre.
    EXPECT_EQ(Drawn(0), (At{{-64, 0}, {64, 0}, {4, 0}}));
    EXPECT_EQ(Drawn(1).size(), 2u + 1u + 48u);

    // Unticking restores the recorded positions, drawn with the offset again;
    // the copies are skipped.
    viewer_.RestoreParticleCoords();
    EXPECT_EQ(pm().NormalRender, 1);
    EXPECT_EQ(f0[0].wx, 60);
    EXPECT_EQ(f1[0].wx, 200);
    EXPECT_EQ(f1[0].wy, -300);
    EXPECT_EQ(Drawn(0), (At{{64, 0}, {4, 0}}));
    EXPECT_EQ(pm().lastx, 0);
    // Undoing again (Seamless ticked and unticked without a pre-render) keeps them.
    viewer_.RestoreParticleCoords();
    EXPECT_EQ(f1[0].wx, 200);

    // The zoom multiplies the positions and the radius before wrapping.
    viewer_.currentzoom = 2;
    viewer_.MakeSeamless();
    EXPECT_EQ(f0[0].wx, 0);  // fmod(128, 128)
    EXPECT_EQ(pm().Snapshot(0)->copies[0].size(), 0u);
    viewer_.MakeSeamless();
    EXPECT_EQ(f0[0].wx, 0) << "made seamless twice, wrapped once";
    EXPECT_EQ(f0[0].oldwx, 60);
}

TEST_F(ViewerTest, AutoFitInTheDialogStopsPlaybackAndShowsTheFit) {
    Open(animfix::BusyEffect(20, 600), 6, 2, 1);
    const int biggest = viewer_.GetBiggestFrame();
    ASSERT_GT(pm().Snapshot(biggest)->Effect_Radius, 0);
    rec_.frames = {Visible(128, 128, {{30, 40}, {90, 70}})};
    dialog_.OnPlay();
    dialog_.OnAutoFit();
    EXPECT_FALSE(viewer_.playing);
    ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    EXPECT_EQ(rec_.grabs.size(), 6u) << "every frame is drawn once";
    EXPECT_EQ(viewer_.currentframe, biggest);
    EXPECT_EQ(dialog_.form.frameslider, biggest + 2) << "the slider counts from the offset";
    EXPECT_EQ(dialog_.form.zoom, ZoomText(viewer_.currentzoom));
    EXPECT_EQ(dialog_.form.zoomslider, ZoomPercent(viewer_.currentzoom));
    EXPECT_EQ(dialog_.form.x, std::to_string(viewer_.currentx));
    EXPECT_EQ(dialog_.form.y, std::to_string(viewer_.currenty));
    EXPECT_EQ(pm().x, float(viewer_.currentx));
    // The box (30, 40) - (90, 70) lies left of and above the centre (64, 64): moved right and down.
    EXPECT_GT(viewer_.currentx, 0);
    EXPECT_GT(viewer_.currenty, 0);
}

TEST_F(ViewerTest, AutoFitFitsASuperEffectByTheRadiusOfItsPlayingCopy) {
    // The members' particles hang below the super effect: theirs is no radius of its own.
    tEffectPtr group = CreateEditorEffect(nullptr);
    group->setname("Group");
    group->MakeSuper();
    group->AddGroupedEffect(animfix::BusyEffect(20, 600));
    group->AddGroupedEffect(animfix::BusyEffect(10, 400));
    Open(group, 6, 0, 1);
    const int biggest = viewer_.GetBiggestFrame();
    const float radius = pm().Snapshot(biggest)->Effect_Radius;
    ASSERT_GT(radius, 0);

    rec_.frames = {Visible(128, 128, {{30, 40}, {90, 70}})};
    dialog_.OnAutoFit();
    ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    // The diameter first fills the 128 x 128 frame; then the box, 60 wide, fills its width.
    EXPECT_NEAR(viewer_.currentzoom, 128.0 / (2 * radius) * 128 / 60, 1e-4);
    EXPECT_EQ(dialog_.form.zoom, ZoomText(viewer_.currentzoom));
}

TEST_F(ViewerTest, AfterAutoFitTheFrameSliderAndFieldBothShowTheShownFrame) {
    Open(animfix::BusyEffect(20, 600), 6, 2, 1);
    const int biggest = viewer_.GetBiggestFrame();
    ASSERT_GT(biggest, 0) << "a frame other than the one the field shows";
    rec_.frames = {Visible(128, 128, {{30, 40}, {90, 70}})};
    dialog_.OnAutoFit();
    ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    EXPECT_EQ(viewer_.currentframe, biggest);
    EXPECT_EQ(dialog_.form.frameslider, biggest + 2) << "the slider counts from the offset";
    EXPECT_EQ(dialog_.form.currentframe, std::to_string(biggest + 1));

    // Nothing to fit: the first frame is shown, and both say so.
    dialog_.form.frameslider = 5;
    dialog_.OnFrameSlider();
    ASSERT_EQ(viewer_.currentframe, 3);
    for (int i = 0; i < 6; ++i) pm().Snapshot(i)->Effect_Radius = 0;
    dialog_.OnAutoFit();
    EXPECT_EQ(messages_.Shown(), (std::vector<std::string>{std::string(": ") + kAutofitFailed}));
    EXPECT_EQ(viewer_.currentframe, 0);
    EXPECT_EQ(dialog_.form.frameslider, 2);
    EXPECT_EQ(dialog_.form.currentframe, "1");
}

}  // namespace
