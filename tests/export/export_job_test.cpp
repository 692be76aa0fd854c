// An export job run end to end without the animation dialog: a busy effect
// recorded into a manager, its frames drawn in tiles by a frame source over
// that manager, laid out, converted and written, and the file read back.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "anim_test_rig.h"
#include "document/editor_copies.h"
#include "export/export_job.h"
#include "platform/image_gate.h"
#include "support/temp_folder.h"

namespace {

// Alpha is the top byte and red the next: 0x80 is 128 and 0x40 is 64. Converted to straight alpha,
// red becomes 64 x 255 / 128 = 127, which gives the 0x807F0000 the first test expects.
constexpr uint32_t kSplat = 0x80400000;  // premultiplied (64, 0, 0) with alpha 128

// A grab shows where the particles were drawn: every shape drawn since the
// last grab lights the 2 x 2 pixels from its position.
class SplatRecorder : public ExtRecorder {
public:
    struct Grab {
        int w, h;
    };
    std::vector<Grab> grabs;
    // Draws are kept in surface coordinates, so taking off (x, y) gives the pixel within the grab.
    // Splats that cross its edge are cut there, and a later splat replaces an earlier one instead
    // of blending with it.
    Pixmap GrabPixmap(int x, int y, int w, int h) override {
        grabs.push_back({w, h});
        Pixmap p(w, h);
        for (size_t i = drawn_; i < draws.size(); ++i) {
            if (draws[i].kind != RecordedDraw::SubImage) continue;
            // Rounded down before the cast: int(-0.5) would be 0 and would move a particle just
            // left of the grab one pixel into it.
            const int px = int(std::floor(draws[i].x)) - x, py = int(std::floor(draws[i].y)) - y;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (px + dx >= 0 && px + dx < w && py + dy >= 0 && py + dy < h)
                        p.WritePixel(px + dx, py + dy, kSplat);
        }
        // What has been grabbed is used up. Without this the next tile would show the shapes of
        // this one again.
        drawn_ = draws.size();
        return p;
    }

private:
    // Index in draws of the first shape no grab has seen. It relies on draws growing: after a
    // clear, new shapes below the index would be skipped.
    size_t drawn_ = 0;
};

// The recorded frames of a manager, drawn on a surface of a fixed size.
class ManagerFrames : public ExportFrameSource {
public:
    explicit ManagerFrames(AnimationManager& m) : m_(m) {}
    // Larger than 256 pixels both ways, so the surface does not cut the tiles smaller than the
    // first test expects.
    ExportSurface MakeTarget() override { return {640, 480}; }
    bool DrawTile(const ExportJob& job, int frame, int left, int top, bool transparent) override {
        DrawRecordedTile(m_, job, frame, left, top, transparent);
        return true;
    }

private:
    // Not owned; the manager must outlive the frame source.
    AnimationManager& m_;
};

// Fixture that records a short run before each test and lets the test export from the snapshots.
// The states stay readable in the manager, so a written picture can be compared with what was
// recorded.
class ExportJobTest : public HeadlessDrawTest<SplatRecorder> {
protected:
    void SetUp() override {
        HeadlessDrawTest::SetUp();
        folder_ = std::make_unique<TempWorkingFolder>("ve_export_job");
        ASSERT_TRUE(folder_->ok());
        Record(6);
    }
    void TearDown() override {
        // m_ is a member and lives on after TearDown, so what it holds is released by hand here,
        // before the base class takes down what its SetUp built.
        m_.clearsnapshots();
        m_.destroy();
        folder_.reset();
        HeadlessDrawTest::TearDown();
    }

    // A copy of the busy effect run from a seed in the manager, one snapshot per frame.
    void Record(int frames) {
        m_.Create(kRecordingParticles, 1);
        m_.SetUpdateMode(UpdateMode::Interpolated);
        // The fixed seed repeats the same run each time, which the counts of visible states in the
        // tests depend on.
        SeedRnd(3);
        const tEffectPtr fx = animfix::BusyEffect(600, 900);
        const tEffectPtr copy = CopyEditorEffect(*fx, &m_, 0);
        copy->assignParticleManager(&m_);
        m_.AddEffect(copy, 0);
        // The updates come before the snapshot, so snapshot 0 already shows one frame of running
        // time and not the empty start.
        for (int f = 0; f < frames; ++f) {
            for (int u = 0; u < UpdatesPerRecordedFrame(); ++u) m_.Update();
            m_.makesnapshot(f);
        }
        // The live particles go, the snapshots stay: drawing and Drawn() both read the snapshots
        // after this point.
        m_.ClearInUse();
        m_.ClearAll();
    }

    // 6 recorded frames of 300 x 120 at zoom 1.5, every second one on a sheet.
    ExportJob Job(int scale, const std::string& name, int filter) const {
        ExportJob job;
        job.width = 300;
        job.height = 120;
        job.scale = scale;
        job.zoom = 1.5f;
        job.frames = 6;
        job.options.framestep = 2;
        // No extension here: the export appends the one of the filter, so the tests read path +
        // ".png" or path + ".vpa".
        job.path = (folder_->path() / name).string();
        job.filter = filter;
        return job;
    }

    // Where the states of a recorded frame are drawn in a w x h frame, in pixels.
    std::vector<std::pair<float, float>> Drawn(int frame, const ExportJob& job) {
        // States without an avatar are left out, and so are black ones in Light blending, which
        // add nothing to the picture. A position is zoomed and then moved to the frame's centre:
        // wx = -20 at zoom 1.5 in a frame 300 wide gives -30 + 150 = 120. The scale plays no part,
        // so the result is in pixels of the final cell.
        std::vector<std::pair<float, float>> at;
        for (const auto& layer : m_.Snapshot(frame)->layer)
            for (const tParticleState& s : layer)
                if (s.avatar && !(s.Red == 0 && s.Green == 0 && s.Blue == 0 && s.blendmode == BlendMode::Light))
                    at.emplace_back(job.zoom * s.wx + float(job.width) / 2, job.zoom * s.wy + float(job.height) / 2);
        return at;
    }

    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::unique_ptr<TempWorkingFolder> folder_;
    AnimationManager m_;
};

TEST_F(ExportJobTest, RecordedFramesAreDrawnInTilesLaidOutOnASheetAndWritten) {
    struct Case {
        int scale;
        std::vector<int> tilewidths;
        int tileheight;
    };
    for (const Case& c : {Case{1, {256, 44}, 120}, Case{2, {256, 256, 88}, 240}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        const ExportJob job = Job(c.scale, "sheet" + std::to_string(c.scale), kFilterPNG);
        ManagerFrames frames(m_);
        rec_.grabs.clear();
        ExportRun run(job, frames);
        EXPECT_EQ(run.Run(), nullptr);
        ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
        EXPECT_EQ(run.SavedFolder(), folder_->path().string());

        // Frames 0, 2 and 4 (the first drawn three times) in tiles of the render size.
        ASSERT_EQ(rec_.grabs.size(), 5 * c.tilewidths.size());
        // Checks the first drawing of the first frame: 300 = 256 + 44 pixels at scale 1, 600 = 256
        // + 256 + 88 at scale 2, with one row of tiles in both.
        for (size_t i = 0; i < c.tilewidths.size(); ++i) {
            EXPECT_EQ(rec_.grabs[i].w, c.tilewidths[i]);
            EXPECT_EQ(rec_.grabs[i].h, c.tileheight);
        }

        const Pixmap sheet = DecodeImageFile(job.path + ".png");
        ASSERT_FALSE(sheet.IsNull());
        // Laid out from the frame size and not the render size: the picture rendered at scale 2 is
        // back at 300 x 120 in its cell.
        const ExportLayout layout = LayoutExport(SaveMode::SpriteSheet, 300, 120, 3, 0, false);
        ASSERT_EQ(sheet.Width(), layout.width);
        ASSERT_EQ(sheet.Height(), layout.height);
        for (int k = 0; k < 3; ++k) {
            const int cx = int(layout.CellX(k, 300)), cy = int(layout.CellY(k, 120));
            const auto drawn = Drawn(2 * k, job);
            const auto near = [&](float x, float y, float by) {
                for (const auto& [dx, dy] : drawn)
                    if (std::abs(dx - x) <= by && std::abs(dy - y) <= by) return true;
                return false;
            };
            int lit = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 300; ++x) {
                    const uint32_t p = sheet.ReadPixel(cx + x, cy + y);
                    if (p >> 24 == 0) continue;
                    ++lit;
                    // A splat reaches 2 pixels from its floored position; the rest of the 2.5 is
                    // slack, which the shrink from scale 2 needs as well.
                    ASSERT_TRUE(near(float(x), float(y), 2.5f)) << "frame " << 2 * k << " pixel " << x << "," << y;
                    // Full Colour on black: straight alpha.
                    if (c.scale == 1) {
                        // Splats replace each other, so one colour is enough here. At scale 2 the
                        // shrink mixes lit and empty pixels, and no exact value is expected.
                        ASSERT_EQ(p, 0x807F0000u) << x << "," << y;
                    }
                }
            int inside = 0, lasttile = 0;
            for (const auto& [x, y] : drawn) {
                // Keeps the 3 x 3 search below inside the cell: x from 2 to 297 reads columns 1 to
                // 298, so a neighbouring cell cannot supply the lit pixel.
                if (x < 2 || y < 2 || x > 297 || y > 117) continue;
                ++inside;
                // The last tile starts at 256 in cell pixels at both scales (512 / 2 at scale 2).
                // The count shows that particles reach it, so a misplaced last tile would be
                // noticed.
                lasttile += x > 258;
                bool found = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        found |= sheet.ReadPixel(cx + int(x) + dx, cy + int(y) + dy) >> 24 != 0;
                EXPECT_TRUE(found) << "frame " << 2 * k << " state at " << x << "," << y;
            }
            // Without these lower bounds an empty recording would pass, since the loops above
            // would have nothing to check.
            EXPECT_GT(inside, 20) << "frame " << 2 * k;
            EXPECT_GT(lasttile, 0) << "frame " << 2 * k;
            EXPECT_GT(lit, inside) << "frame " << 2 * k;
        }
    }
}

TEST_F(ExportJobTest, TheSameCellsGoToAVpaFileAndToAPreview) {
    ManagerFrames frames(m_);
    ExportRun(Job(1, "sheet", kFilterPNG), frames).Run();
    const Pixmap sheet = DecodeImageFile(Job(1, "sheet", kFilterPNG).path + ".png");
    ASSERT_FALSE(sheet.IsNull());

    const ExportJob vpa = Job(1, "shape", kFilterVPA);
    ExportRun(vpa, frames).Run();
    ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    const std::vector<uint8_t> bytes = Bytes(vpa.path + ".vpa");
    ASSERT_GT(bytes.size(), 16u);
    const int32_t header[3] = {300, 120, 3};  // frame width, height and count
    EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof header), 0);
    // Skips the three header numbers and the 4 bytes after them; the rest is an encoded picture.
    const Pixmap inside = DecodeImage(std::span(bytes).subspan(16));
    ASSERT_EQ(inside.Width(), sheet.Width());
    ASSERT_EQ(inside.Height(), sheet.Height());
    // PNG loses nothing, so the two pictures must agree in every byte and not just look alike.
    EXPECT_EQ(std::memcmp(inside.PixelPtr(), sheet.PixelPtr(), size_t(sheet.Width() * sheet.Height() * 4)), 0);

    ExportJob preview = Job(1, "", kFilterPNG);
    // With record off, Run() returns the picture as an image; with it on, the first test gets
    // nullptr.
    preview.record = false;
    const RendererImagePtr image = ExportRun(preview, frames).Run();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Frames(), 3);
    const ExportLayout layout = LayoutExport(SaveMode::SpriteSheet, 300, 120, 3, 0, false);
    for (int k = 0; k < 3; ++k) {
        const Pixmap& cell = image->FramePixmap(k);
        ASSERT_EQ(cell.Width(), 300);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(cell.ReadPixel(x, y), sheet.ReadPixel(int(layout.CellX(k, 300)) + x,
                                                                int(layout.CellY(k, 120)) + y))
                    << k << ": " << x << "," << y;
    }
    // The preview wrote nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_->path()), {}), 2);
}

}  // namespace
