// The rendered-animation preview's playback and drawing, and the extra
// settings' clicks, without a window.
#include <algorithm>
#include <vector>

#include "anim_test_rig.h"
#include "export/seamless_view.h"

namespace {

// The position is passed by reference and carries the playback from one call to the next. The
// expected list fits a half-frame step that wraps on reaching the last frame: 0.5 shows 0, 1.0 and
// 1.5 show 1, and so on to 7, after which 0 follows at once.
TEST(SeamlessPlayback, EachFrameShowsTwiceExceptTheLast) {
    float position = 0;
    std::vector<int> shown;
    for (int i = 0; i < 17; ++i) shown.push_back(NextSeamlessFrame(position, 8));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 0, 0, 1}));
    // One frame stays; no frames at all stay at 0 too.
    position = 0;
    // Repeated calls matter here: a single frame must still be 0 after the position has had a
    // chance to move.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NextSeamlessFrame(position, 1), 0);
    position = 0;
    EXPECT_EQ(NextSeamlessFrame(position, 0), 0);
}

class SeamlessCanvasTest : public ::testing::Test {
protected:
    // render() draws through the current renderer, so its calls end up in rec_.draws. TearDown
    // takes the pointer away again before rec_ is destroyed with the fixture.
    void SetUp() override { SetCurrentRenderer(&rec_); }
    void TearDown() override { SetCurrentRenderer(nullptr); }
    RendererImagePtr Frames(int n) {
        // The strip keeps room for one frame even when n is 0, so the pixmap has a real size while
        // LoadAnim is still told to cut no frames. Three frames give 90 x 20.
        Pixmap strip(30 * std::max(n, 1), 20);
        strip.Clear(0xFF336699);
        return RendererImage::LoadAnim(strip, 30, 20, 0, n);
    }
    RecordingRenderer rec_;
    SeamlessCanvasState canvas_;
};

TEST_F(SeamlessCanvasTest, SeamlessTilesFromTheTopLeftOtherwiseOnceCentred) {
    // Odd sizes pin down the rounding of the centre: 101 / 2 is 50 and 51 / 2 is 25, as checked
    // below.
    canvas_.cw = 101;
    canvas_.ch = 51;
    canvas_.anim = Frames(3);
    // A handle other than 0 makes the later checks for 0 prove that the tiling moved it.
    canvas_.anim->SetHandle(7, 7);
    canvas_.seamless = 1;
    canvas_.render();
    canvas_.render();
    ASSERT_EQ(rec_.draws.size(), 4u);  // a clear and a tiling each
    EXPECT_EQ(rec_.draws[0].kind, RecordedDraw::Cls);
    const RecordedDraw& tile = rec_.draws[3];
    EXPECT_EQ(tile.kind, RecordedDraw::Tile);
    EXPECT_EQ(tile.x, 0);
    EXPECT_EQ(tile.y, 0);
    EXPECT_EQ(canvas_.anim->HandleX(), 0) << "tiles start at the corner, not at the handle";
    EXPECT_EQ(canvas_.anim->HandleY(), 0);
    EXPECT_EQ(tile.frame, 1);
    EXPECT_EQ(tile.blend, BlendMode::Alpha);
    EXPECT_EQ(rec_.flips, 2);

    rec_.draws.clear();
    canvas_.seamless = 0;
    // The third render of a three-frame strip shows frame 1 for the second time (0, 1, 1). The
    // handle is now half of 30 x 20.
    canvas_.render();
    ASSERT_EQ(rec_.draws.size(), 2u);
    const RecordedDraw& once = rec_.draws[1];
    EXPECT_EQ(once.kind, RecordedDraw::Image);
    EXPECT_EQ(once.x, 50);
    EXPECT_EQ(once.y, 25);
    EXPECT_EQ(once.hx, 15);
    EXPECT_EQ(once.hy, 10);
    EXPECT_EQ(once.frame, 1);
    EXPECT_EQ(once.scale_x, 1);
    EXPECT_EQ(once.rotation, 0);

    // Nothing to show, no image or a strip cut into no frames: only the clear.
    for (int seamless : {0, 1}) {
        for (const RendererImagePtr& none : {RendererImagePtr(), Frames(0)}) {
            rec_.draws.clear();
            canvas_.seamless = seamless;
            canvas_.anim = none;
            canvas_.render();
            ASSERT_EQ(rec_.draws.size(), 1u);
            EXPECT_EQ(rec_.draws[0].kind, RecordedDraw::Cls);
        }
    }
}

TEST_F(AnimTest, ExtraSettingsFlipAtOnceAndTwoClicksRestore) {
    int centred = 0;
    dialog_.settings.autofitcentered = &centred;
    autoscale_ = 1;
    dialog_.OnAutoScale();
    EXPECT_EQ(autoscale_, 0);
    EXPECT_FALSE(dialog_.settings.AutoScale());
    dialog_.OnAutoScale();
    EXPECT_EQ(autoscale_, 1);
    dialog_.OnCenterAutofit();
    EXPECT_EQ(centred, 1);
    EXPECT_TRUE(dialog_.settings.AutofitCentered());
    dialog_.OnCenterAutofit();
    EXPECT_EQ(centred, 0);
    // Any value other than 0 counts as on and flips to 0.
    centred = 5;
    dialog_.OnCenterAutofit();
    EXPECT_EQ(centred, 0);
    // Without settings to change, a click changes nothing.
    dialog_.settings = {};
    // With empty settings the clicks have no value to write to, and the getters fall back to
    // autoscale on and centring off.
    dialog_.OnAutoScale();
    dialog_.OnCenterAutofit();
    EXPECT_TRUE(dialog_.settings.AutoScale());
    EXPECT_FALSE(dialog_.settings.AutofitCentered());
}

}  // namespace
