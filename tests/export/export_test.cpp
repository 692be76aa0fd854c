// The animation export without a display: the pixel functions, the layouts,
// the file names and writers, the options dialog's rules, and whole exports
// through the recording renderer (whose grabs return a known pixel) into a
// temporary folder, read back.
#include <FreeImage.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "anim_test_rig.h"
#include "document/anim_shape_file.h"
#include "export/export_layout.h"
#include "export/export_options.h"
#include "export/export_pixels.h"
#include "platform/image_gate.h"
#include "platform/resources.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One pixel with its channels apart, so that cases can be written as (r, g, b, a) and failures
// print as four numbers. At() and Argb() convert from and to the packed word, which has alpha in
// the top byte, then red, green and blue.
struct Rgba {
    uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
// The casts matter: a uint8_t sent to a stream prints as a character and not as a number.
std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

Rgba At(const Pixmap& p, int x, int y) {
    const uint32_t v = p.ReadPixel(x, y);
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
}
// Widened before the shift: a uint8_t is promoted to int, and an alpha of 128 or more shifted by
// 24 would reach the sign bit.
uint32_t Argb(Rgba p) { return uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b; }

// --- pixel functions --------------------------------------------------------------------

TEST(ExportPixels, ColourModesAndStraightAlpha) {
    struct Case {
        Rgba in;
        int mode;  // 0: RestorePixmapColour
        Rgba out;
    };
    // The last group is a plain division by alpha, channel by channel: (200, 10, 1) at alpha 100
    // gives 510, 25.5 and 2.55, which become 255, 25 and 2. The 255 shows the upper limit at work,
    // for input brighter than its alpha allows.
    const Case cases[] = {
        // L = min(0.2126 x 255, 128) = 54.2: grey, white, white with alpha L, grey with alpha L.
        {{255, 0, 0, 128}, kColourGreyScale, {54, 54, 54, 128}},
        {{255, 0, 0, 128}, kColourOneColour, {255, 255, 255, 128}},
        {{255, 0, 0, 128}, kColourOneColourAlpha, {255, 255, 255, 54}},
        {{255, 0, 0, 128}, kColourGreyscaleAlpha, {54, 54, 54, 54}},
        // The luminance never exceeds the alpha (and white's weights add up to more than 1).
        {{255, 255, 255, 100}, kColourGreyScale, {100, 100, 100, 100}},
        {{255, 255, 255, 255}, kColourGreyscaleAlpha, {255, 255, 255, 255}},
        // Green weighs 0.7172: 100 x 0.7172 = 71.72 rounds to 72.
        {{0, 100, 0, 255}, kColourGreyScale, {72, 72, 72, 255}},
        // Fully transparent pixels stay as they are in every mode.
        {{10, 20, 30, 0}, kColourGreyScale, {10, 20, 30, 0}},
        {{10, 20, 30, 0}, kColourOneColourAlpha, {10, 20, 30, 0}},
        {{10, 20, 30, 0}, 0, {10, 20, 30, 0}},
        // Premultiplied to straight: c x 255 / a, truncated, at most 255.
        {{64, 0, 0, 128}, 0, {127, 0, 0, 128}},
        {{128, 128, 128, 128}, 0, {255, 255, 255, 128}},
        {{200, 10, 1, 100}, 0, {255, 25, 2, 100}},
        {{7, 7, 7, 255}, 0, {7, 7, 7, 255}},
    };
    for (const Case& c : cases) {
        // A 3 x 2 window of a larger pixmap: only its own pixels change.
        Pixmap big(5, 4);
        big.Clear(0x11223344);
        // The window covers columns 1 to 3 and rows 1 to 2 of the larger pixmap. Its rows are
        // therefore not adjacent in memory, and a function that ran through the pixels without
        // regard to the row length would touch the background colour.
        Pixmap window = big.Window(1, 1, 3, 2);
        window.Clear(Argb(c.in));
        // Restoring straight alpha is a function over a whole pixmap, while the colour modes are
        // applied pixel by pixel; the case value 0 picks between the two and is not itself passed
        // on.
        if (c.mode == 0) RestorePixmapColour(window);
        else ForEachPixel(window, ConvertPixelColourMode, c.mode);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(At(window, x, y), c.out) << c.in << " mode " << c.mode;
        // Opposite corners of the pixmap, one before and one after the window, still hold the
        // background.
        EXPECT_EQ(big.ReadPixel(0, 0), 0x11223344u);
        EXPECT_EQ(big.ReadPixel(4, 3), 0x11223344u);
    }
    EXPECT_EQ(MinDouble(2, 1), 1);
    EXPECT_EQ(MinDouble(1, 2), 1);
}

// A frame whose every pixel is different: (x, y, x + y, 255).
Pixmap Numbered(int w, int h) {
    // x and y are stored in 8 bits, so the pixels differ as long as neither side exceeds 256.
    // Alpha 255 keeps even the pixel at (0, 0) different from the 0 of a transparent border.
    Pixmap p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.WritePixel(x, y, Argb({uint8_t(x), uint8_t(y), uint8_t(x + y), 255}));
    return p;
}

TEST(ExportPixels, BordersOnSmallAndLargerFrames) {
    struct Case {
        int w, h;
    };
    // The sizes lie on both sides of the smallest frame with an inside, 3 x 3, and include frames
    // too small in one direction only.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{2, 5}, Case{5, 2}, Case{3, 3}, Case{6, 4}}) {
        const int w = c.w, h = c.h;
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Pixmap original = Numbered(w, h);
        // Below 3 pixels in either direction each pixel lies on an edge, so there is nothing
        // inside to copy a border from.
        const bool inner = w >= 3 && h >= 3;

        Pixmap transparent = original.Copy();
        // This border needs no inner pixels and applies at any size: a 1 x 1 or 2 x 2 frame
        // becomes wholly transparent.
        ApplyFrameBorder(transparent, "Transparent Border");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                EXPECT_EQ(transparent.ReadPixel(x, y), edge ? 0u : original.ReadPixel(x, y)) << x << "," << y;
            }

        Pixmap none = original.Copy();
        ApplyFrameBorder(none, "No Border");
        // A name that is not one of the borders leaves the frame alone, just as "No Border" does.
        // Both calls work on the same copy, so a change by either would show.
        ApplyFrameBorder(none, "Golden Border");
        EXPECT_EQ(std::memcmp(none.PixelPtr(), original.PixelPtr(), size_t(w * h * 4)), 0);

        Pixmap plain = original.Copy();
        ApplyFrameBorder(plain, "Non-Seamless Border");
        Pixmap seamless = original.Copy();
        ApplyFrameBorder(seamless, "Seamless Border");
        if (!inner) {
            // Too small to have pixels inside a border: left alone.
            EXPECT_EQ(std::memcmp(plain.PixelPtr(), original.PixelPtr(), size_t(w * h * 4)), 0);
            EXPECT_EQ(std::memcmp(seamless.PixelPtr(), original.PixelPtr(), size_t(w * h * 4)), 0);
            continue;
        }
        // Maps an edge coordinate to its inner neighbour and leaves the others: with n = 6, 0
        // becomes 1 and 5 becomes 4. std::clamp needs 1 <= n - 2, which holds because smaller
        // frames have left the loop above.
        const auto inside = [&](int v, int n) { return std::clamp(v, 1, n - 2); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(plain.ReadPixel(x, y), original.ReadPixel(inside(x, w), inside(y, h))) << x << "," << y;

        // Each edge repeats the inner pixels of the opposite side (corners
        // take their inner diagonal neighbour), so tiles continue each other.
        for (int y = 1; y < h - 1; ++y) {
            EXPECT_EQ(seamless.ReadPixel(0, y), seamless.ReadPixel(w - 2, y)) << y;
            EXPECT_EQ(seamless.ReadPixel(w - 1, y), seamless.ReadPixel(1, y)) << y;
        }
        for (int x = 1; x < w - 1; ++x) {
            EXPECT_EQ(seamless.ReadPixel(x, 0), seamless.ReadPixel(x, h - 2)) << x;
            EXPECT_EQ(seamless.ReadPixel(x, h - 1), seamless.ReadPixel(x, 1)) << x;
        }
        EXPECT_EQ(seamless.ReadPixel(0, 0), seamless.ReadPixel(1, 1));
        EXPECT_EQ(seamless.ReadPixel(w - 1, h - 1), seamless.ReadPixel(w - 2, h - 2));
        // The inside is the whole frame shrunk: its corners are the frame's corners.
        const Pixmap shrunk = original.Resize(w - 2, h - 2);
        EXPECT_EQ(seamless.ReadPixel(1, 1), shrunk.ReadPixel(0, 0));
        EXPECT_EQ(seamless.ReadPixel(w - 2, h - 2), shrunk.ReadPixel(w - 3, h - 3));
    }
}

// --- layout --------------------------------------------------------------------------------

TEST(ExportLayoutTest, FramesTakenByStep) {
    struct Case {
        int frames, step, wantstep, count;
    };
    // The count is frames / step rounded up: 30 / 4 = 7.5 gives 8. A step below 1 becomes 1, and
    // one beyond the frames is cut to their number, so 3 frames at step 10 give step 3 and one
    // frame. Zero frames still count as 1.
    const Case cases[] = {
        {30, 4, 4, 8}, {30, 1, 1, 30}, {30, 0, 1, 30}, {30, -2, 1, 30}, {3, 10, 3, 1}, {32, 32, 32, 1}, {0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const ExportFrames f = ExportFrameCount(c.frames, c.step);
        EXPECT_EQ(f.step, c.wantstep) << c.frames << " / " << c.step;
        EXPECT_EQ(f.count, c.count) << c.frames << " / " << c.step;
    }
}

TEST(ExportLayoutTest, GifPagesKeepTheEffectsTimeInHundredths) {
    struct Case {
        const char* what;
        int frames, step;
        double framems;
        std::vector<int> delays;
    };
    // The delays are differences of rounded end times, so the rounding error does not add up. At
    // 33.3 ms the pages end at 3.33, 6.67, 10, 13.33, 16.67 and 20 hundredths, rounded to 3, 7,
    // 10, 13, 17 and 20, which gives 3, 4, 3, 3, 4, 3. At step 4 the ends are 13.33 and 20, hence
    // 13 and 7. A delay below 2 is raised to 2.
    const Case cases[] = {
        {"33.3 ms a frame: 3 and 4 in turn", 6, 1, 100 / 3.0, {3, 4, 3, 3, 4, 3}},
        {"step 2", 6, 2, 100 / 3.0, {7, 6, 7}},
        {"the last page stands for the frames left", 6, 4, 100 / 3.0, {13, 7}},
        {"30 ms a frame", 3, 1, 30, {3, 3, 3}},
        {"frames shorter than the least delay", 4, 1, 1000 / 59.0, {2, 2, 2, 2}},
        {"a step beyond the frames: one page", 3, 10, 30, {9}},
    };
    for (const Case& c : cases) EXPECT_EQ(GifPageDelays(c.frames, c.step, c.framems), c.delays) << c.what;
}

TEST(ExportLayoutTest, SheetsStripsAndSingleFrames) {
    struct Case {
        SaveMode mode;
        int w, h, n, columns;
        bool specify;
        int wantcolumns, wantrows;
        int64_t width, height;
        int texw, texh;
    };
    // With specified columns the texture sides are the next powers of two, 300 x 150 in 512 x 256,
    // while the automatic layout may keep a height such as 400. A strip ignores the column
    // settings and puts all frames in one row. Separate frames and GIF pages are pictures of one
    // frame, whatever the count. Neither they nor strips get a texture size.
    const Case cases[] = {
        // The sheet layout decides; the sheet is columns x w wide, not the texture's width.
        {SaveMode::SpriteSheet, 128, 128, 30, 0, false, 8, 4, 1024, 512, 1024, 512},
        {SaveMode::SpriteSheet, 100, 100, 30, 0, false, 10, 4, 1000, 400, 1024, 400},
        {SaveMode::SpriteSheet, 64, 64, 16, 0, false, 4, 4, 256, 256, 256, 256},
        // Frames wider than the square sheet: one column, done at once.
        {SaveMode::SpriteSheet, 512, 16, 8, 0, false, 1, 8, 512, 128, 512, 128},
        // Specified columns: at most the frame count, and at least 1.
        {SaveMode::SpriteSheet, 128, 128, 8, 10, true, 8, 1, 1024, 128, 1024, 128},
        {SaveMode::SpriteSheet, 100, 50, 7, 3, true, 3, 3, 300, 150, 512, 256},
        {SaveMode::SpriteSheet, 100, 50, 7, 0, true, 1, 7, 100, 350, 128, 512},
        {SaveMode::Strip, 128, 64, 8, 3, true, 8, 1, 1024, 64, 0, 0},
        {SaveMode::Frames, 128, 64, 8, 3, false, 1, 1, 128, 64, 0, 0},
        {SaveMode::Gif, 128, 64, 8, 3, false, 1, 1, 128, 64, 0, 0},
    };
    for (const Case& c : cases) {
        const ExportLayout l = LayoutExport(c.mode, c.w, c.h, c.n, c.columns, c.specify);
        SCOPED_TRACE(std::to_string(int(c.mode)) + ": " + std::to_string(c.n) + " of " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        EXPECT_TRUE(l.ok);
        EXPECT_EQ(l.columns, c.wantcolumns);
        EXPECT_EQ(l.rows, c.wantrows);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.texturewidth, c.texw);
        EXPECT_EQ(l.textureheight, c.texh);
        // The last cell lies inside the picture.
        const int last = l.cells - 1;
        EXPECT_LE(l.CellX(last, c.w) + c.w, l.width);
        EXPECT_LE(l.CellY(last, c.h) + c.h, l.height);
    }
    // Cells fill row by row: in 3 columns cell 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, so with
    // 10 x 20 frames it starts at (10, 20). In a strip the same cell starts at 4 x 10 = 40.
    const ExportLayout sheet = LayoutExport(SaveMode::SpriteSheet, 10, 20, 7, 3, true);
    EXPECT_EQ(sheet.CellX(4, 10), 10);
    EXPECT_EQ(sheet.CellY(4, 20), 20);
    EXPECT_EQ(LayoutExport(SaveMode::Strip, 10, 20, 7, 3, true).CellX(4, 10), 40);
}

TEST(ExportLayoutTest, LayoutsBeyondTheLimitAreRefused) {
    EXPECT_FALSE(LayoutExport(SaveMode::Strip, 8192, 8192, 1024, 0, false).ok);
    EXPECT_FALSE(LayoutExport(SaveMode::SpriteSheet, 8192, 8192, 1024, 0, false).ok);
    EXPECT_FALSE(LayoutExport(SaveMode::SpriteSheet, 8192, 8192, 1024, 256, true).ok);
    // Only 70000 pixels in all, yet refused: the length of a side is limited as well as the area.
    EXPECT_FALSE(LayoutExport(SaveMode::Strip, 70000, 1, 1, 0, false).ok);
    // Four frames fit as 2 x 2, 16384 pixels each way, which is exactly the largest size accepted
    // below.
    EXPECT_TRUE(LayoutExport(SaveMode::SpriteSheet, 8192, 8192, 4, 0, false).ok);
    // Separate frames are judged by the size of one frame, so their number does not count against
    // the limit.
    EXPECT_TRUE(LayoutExport(SaveMode::Frames, 8192, 8192, 1024, 0, false).ok);
    // A single row beyond 16384 x 16384 is too much, which pins the limit to the pixel.
    EXPECT_FALSE(ExportSizeFits(16384, 16385));
    EXPECT_TRUE(ExportSizeFits(16384, 16384));
}

// --- names and writers -------------------------------------------------------------------

TEST(ExportNames, FrameFilesSheetExtensionsAndWriters) {
    struct Frame {
        const char* path;
        int filter, k;
        const char* name;
        ExportWriter writer;
    };
    // The number goes between name and extension with at least four digits. It is the frame's
    // place in the export, k, and not its number in the animation.
    const Frame frames[] = {
        {"/a/anim.png", kFilterPNG, 3, "/a/anim0003.png", ExportWriter::PNG},
        {"/a/anim", kFilterPNG, 7, "/a/anim0007.png", ExportWriter::PNG},
        {"/a/anim.jpg", kFilterJPG, 12, "/a/anim0012.jpg", ExportWriter::JPEG},
        {"/a/anim.tga", kFilterTGA, 1023, "/a/anim1023.tga", ExportWriter::TGA},
        // Case-sensitive: a capital extension gets the filter's appended.
        {"/a/anim.PNG", kFilterPNG, 0, "/a/anim.PNG0000.png", ExportWriter::PNG},
        // A dot in a folder's name is not an extension.
        {"/a.b/anim", kFilterJPG, 2, "/a.b/anim0002.jpg", ExportWriter::JPEG},
        // The VPA filter keeps the name's own extension, which decides.
        {"/a/anim.vpa", kFilterVPA, 1, "/a/anim0001.vpa", ExportWriter::None},
        {"/a/anim.png", kFilterVPA, 1, "/a/anim0001.png", ExportWriter::PNG},
        // Nothing of the name reaches another folder.
        {"/a/..", kFilterPNG, 0, "/a/0000.png", ExportWriter::PNG},
        {"/a/x..y.png", kFilterPNG, 5, "/a/xy0005.png", ExportWriter::PNG},
        {"anim.png", kFilterPNG, 4, "anim0004.png", ExportWriter::PNG},
    };
    // The writer is chosen from the finished name and not from the path typed, so an extension
    // that was appended counts. The folder must come through unchanged even where dots are dropped
    // from the name.
    for (const Frame& f : frames) {
        const std::string name = FrameFileName(f.path, f.filter, f.k);
        EXPECT_EQ(name, f.name) << f.path;
        EXPECT_EQ(FrameWriterFor(name), f.writer) << f.path;
        EXPECT_EQ(PathFolder(name), PathFolder(f.path)) << f.path;
    }

    struct Sheet {
        const char* path;
        int filter;
        const char* name;
        ExportWriter writer;
    };
    // For one file holding all frames, the filter's extension is appended unless the name already
    // ends in exactly that. An extension of another type is kept as part of the name: "fire.png"
    // saved as JPEG becomes "fire.png.jpg".
    const Sheet sheets[] = {
        {"/a/fire", kFilterPNG, "/a/fire.png", ExportWriter::PNG},
        {"/a/fire.png", kFilterPNG, "/a/fire.png", ExportWriter::PNG},
        {"/a/fire.PNG", kFilterPNG, "/a/fire.PNG.png", ExportWriter::PNG},
        {"/a/fire.png", kFilterJPG, "/a/fire.png.jpg", ExportWriter::JPEG},
        {"/a/fire", kFilterVPA, "/a/fire.vpa", ExportWriter::VPA},
        {"/a/fire", kFilterGIF, "/a/fire.gif", ExportWriter::GIF},
        {"/a/fire.tga", kFilterTGA, "/a/fire.tga", ExportWriter::TGA},
    };
    for (const Sheet& s : sheets) {
        const std::string name = WithExtension(s.path, SheetExtension(s.filter));
        EXPECT_EQ(name, s.name) << s.path;
        EXPECT_EQ(SheetWriterFor(name), s.writer) << s.path;
    }
    // An extension without a writer gives None, which a caller has to handle before it writes.
    EXPECT_EQ(SheetWriterFor("/a/fire.bmp"), ExportWriter::None);
    EXPECT_EQ(PathFolder("/a/b/c.png"), "/a/b");
    // The root keeps its slash, since an empty result would mean a bare file name without a
    // folder, as in the next line.
    EXPECT_EQ(PathFolder("/c.png"), "/");
    EXPECT_EQ(PathFolder("c.png"), "");
}

// --- the options dialog ---------------------------------------------------------------------

TEST(ExportOptionsTest, SaveChoiceAndSpecifyColumnsEnableTheirControls) {
    ExportOptionsForm f;
    // The control states are set up here, from the values the form holds at that moment.
    f.OnInit();
    EXPECT_FALSE(f.columnsEnabled);
    EXPECT_EQ(f.framestep, 1);
    struct Step {
        int save;
        bool specify;
        bool transparency, specifyenabled, columns;
    };
    // Each row: the choice or box changed, then what is enabled.
    const Step steps[] = {
        {0, true, true, true, true},     // ticking "Specify Columns" enables the columns
        {1, true, true, false, false},   // a strip has no columns
        {3, true, false, false, false},  // a GIF is opaque; the rest stays as it was
        {2, true, true, false, false},
        {0, true, true, true, true},
        {0, false, true, true, false},
    };
    // The rows build on each other, as clicks in an open dialog would. A handler is called only
    // when its value differs from the form's, so the GIF row runs OnSaveChoice alone and finds the
    // column controls as the strip row left them, disabled.
    for (const Step& s : steps) {
        if (s.save != f.save) {
            f.save = s.save;
            f.OnSaveChoice();
        }
        if (s.specify != f.specifycolumns) {
            f.specifycolumns = s.specify;
            f.OnSpecifyColumns();
        }
        EXPECT_EQ(f.transparencyEnabled, s.transparency) << s.save;
        EXPECT_EQ(f.specifyColumnsEnabled, s.specifyenabled) << s.save;
        EXPECT_EQ(f.columnsEnabled, s.columns) << s.save;
    }
    // The same choice again changes nothing.
    f.transparencyEnabled = false;
    // The flag was switched off by hand just above. It would come back on if the handler worked
    // without first checking that the choice had changed.
    f.OnSaveChoice();
    EXPECT_FALSE(f.transparencyEnabled);

    f.colour = 4;
    f.save = 3;
    f.border = 2;
    // The form stores positions in its lists, and the export works with these names; a list in
    // another order would change what a stored number means.
    EXPECT_EQ(f.getcolourOption(), "Greyscale Alpha");
    EXPECT_EQ(f.getSaveOption(), "Save as gif");
    EXPECT_EQ(f.getborder(), "Non-Seamless Border");

    // Stored values the controls cannot hold are shown within their ranges.
    f.colour = 9;
    f.save = -1;
    f.framestep = 0;
    f.columns = 999;
    // Choices and numbers are bounded differently. A choice outside its list falls back to entry
    // 0, as 9 and -1 do here, while a number goes to the nearest end of its range: 0 becomes 1 and
    // 999 becomes 256.
    f.Bound();
    EXPECT_EQ(f.colour, 0);
    EXPECT_EQ(f.save, 0);
    EXPECT_EQ(f.framestep, 1);
    EXPECT_EQ(f.columns, 256);
}

// --- whole exports, headless ---------------------------------------------------------------

// Grabs return every pixel premultiplied red at half alpha, and are recorded.
class GrabRecorder : public ExtRecorder {
public:
    struct Grab {
        int x, y, w, h;
    };
    std::vector<Grab> grabs;
    // With alpha 128 the red 64 becomes 127 in a straight-alpha file, so a test can tell from one
    // pixel whether the conversion took place.
    Rgba pixel{64, 0, 0, 128};
    // What was drawn does not matter here; the tests look at where and how large the grabs are,
    // and at what becomes of a known pixel.
    Pixmap GrabPixmap(int x, int y, int w, int h) override {
        grabs.push_back({x, y, w, h});
        Pixmap p(w, h);
        p.Clear(Argb(pixel));
        return p;
    }
};

// A viewer whose dialogs are answered by the test. The options callback and the queue of files
// decide what the user "does", and each request is logged on the way, so a test can check what was
// asked as well as what was written.
class ScriptedViewer : public AnimViewerState {
public:
    std::function<bool(ExportOptionsForm&, int)> options;  // none: OK as shown
    // Copies taken before the callback changes the form, so they show what the user would have
    // seen on opening.
    std::vector<ExportOptionsForm> shown;
    std::deque<ExportSaveAnswer> files;
    std::vector<ExportSaveRequest> asked;
    // Values from the progress boxes of successive exports, one after another. Nothing here
    // empties it, so front() belongs to the first export and back() to the latest.
    std::vector<int> progress;
    int progressmax = -1;

    bool ShowExportOptions(ExportOptionsForm& form, int record) override {
        shown.push_back(form);
        return options ? options(form, record) : true;
    }
    ExportSaveAnswer AskExportFile(const ExportSaveRequest& request) override {
        asked.push_back(request);
        // With no answer queued a default one is returned, which the export takes as Cancel. Tests
        // that leave out Answer() rely on this.
        if (files.empty()) return {};
        ExportSaveAnswer a = files.front();
        files.pop_front();
        return a;
    }
    std::unique_ptr<ProgressBox> ShowExportProgress(int maximum) override {
        // The box only refers to the viewer's list and must not outlive the viewer.
        struct P : ProgressBox {
            std::vector<int>& to;
            explicit P(std::vector<int>& t) : to(t) {}
            void Update(int value) override { to.push_back(value); }
        };
        progressmax = maximum;
        return std::make_unique<P>(progress);
    }
};

// Clear colours sent to OpenGL, with their alpha.
std::vector<float>& ClearAlphas() {
    // The ClearColor hook in SetUp captures nothing and so cannot reach the fixture; it writes
    // here instead. The list lasts from test to test, which is why SetUp empties it.
    static std::vector<float> alphas;
    return alphas;
}

// Fixture for exports started as a user would start them. A test opens the effect with Open(),
// sets the options with Choose(), queues a file with Answer(), calls recordanimation() and then
// reads the folder back. The order matters, since the dialogs are answered from what was prepared
// beforehand.
class ExportRunTest : public AnimTestOf<ScriptedViewer, GrabRecorder> {
protected:
    void SetUp() override {
        AnimTestOf::SetUp();
        GLState().ClearColor = [](GLclampf, GLclampf, GLclampf, GLclampf a) { ClearAlphas().push_back(a); };
        ClearAlphas().clear();
        // The viewer reads and changes the start folder of the save dialog through this pointer,
        // so a test can follow it in animfolder_.
        dialog_.settings.animationsfolder = &animfolder_;
        folder_ = std::make_unique<TempWorkingFolder>("ve_export");
        ASSERT_TRUE(folder_->ok());
        fx_ = animfix::BusyEffect(30, 600);
    }
    void TearDown() override {
        AnimTestOf::TearDown();
        folder_.reset();
    }

    void Open(int frames, int w = 32, int h = 32) {
        // The size is put into the effect before the dialog opens, as the dialog takes it from
        // there.
        fx_->setanimwidth(w);
        fx_->setanimheight(h);
        AnimTestOf::Open(fx_, frames, 0, 5);
    }
    // Chooses the options and the file; returns the path asked for.
    std::string Answer(const std::string& name, int filter) {
        const std::string path = (folder_->path() / name).string();
        // One answer serves one save dialog. An answer that is never asked for stays queued and
        // would go to the next recording.
        viewer_.files.push_back({true, path, filter});
        return path;
    }
    std::string In(const std::string& name) const { return (folder_->path() / name).string(); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_->path())) names.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        // A file that cannot be opened gives an empty vector and no error; the callers see it as a
        // wrong size or page count.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Choose(std::function<void(ExportOptionsForm&)> change) {
        // The change is captured by value because the callback runs after Choose() has returned.
        // It also stays in force for later recordings until it is replaced.
        viewer_.options = [change](ExportOptionsForm& f, int) {
            change(f);
            return true;
        };
    }

    std::unique_ptr<TempWorkingFolder> folder_;
    // Only a marker to compare with: it must arrive in the save dialog, and it must still be there
    // after exports that failed.
    std::string animfolder_ = "/start/here";
    tEffectPtr fx_;
};

int GifPages(const std::vector<uint8_t>& bytes) {
    // The stream reads straight from the vector's memory, so the bytes have to stay alive until it
    // is closed. The cast is needed because the function takes a pointer to non-const data.
    FIMEMORY* mem = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()));
    int pages = 0;
    if (FIMULTIBITMAP* gif = FreeImage_LoadMultiBitmapFromMemory(FIF_GIF, mem, 0)) {
        pages = FreeImage_GetPageCount(gif);
        // Closed before the memory stream, from which the pages are read. Data that does not load
        // as a GIF leaves the count at 0.
        FreeImage_CloseMultiBitmap(gif);
    }
    FreeImage_CloseMemory(mem);
    return pages;
}

// The delay of each page's Graphic Control Extension, in hundredths of a
// second, read from the file's own blocks.
std::vector<int> GifDelays(const std::vector<uint8_t>& b) {
    std::vector<int> delays;
    // 13 bytes are the signature (6) and the screen descriptor (7); the first block or colour
    // table follows them.
    if (b.size() < 13) return delays;
    size_t i = 13;
    // Bit 7 says that a table is there and the low three bits n give 2^(n + 1) entries of 3 bytes:
    // n = 7 makes 3 << 8 = 768 bytes to skip.
    if (b[10] & 0x80) i += size_t(3) << ((b[10] & 7) + 1);  // the global colour table
    // Data comes as a length byte and that many bytes, repeated until a length of 0. The final
    // step passes that 0, so the position ends on the next block.
    const auto skip_sub_blocks = [&] {
        while (i < b.size() && b[i] != 0) i += b[i] + size_t(1);
        ++i;
    };
    // Two bytes must be left because an extension's label is read right after its introducer.
    while (i + 1 < b.size()) {
        const uint8_t block = b[i++];
        if (block == 0x21) {
            const uint8_t label = b[i++];
            // Here i is at the extension's size byte, followed by a flags byte and then the delay,
            // low byte first: 4 and 0 give 4 hundredths. i is not moved, since the skip below has
            // to start at the size byte.
            if (label == 0xF9 && i + 3 < b.size()) delays.push_back(b[i + 2] | b[i + 3] << 8);
            skip_sub_blocks();
        } else if (block == 0x2C && i + 9 <= b.size()) {
            // i is just past the 0x2C. Four 16-bit numbers for position and size take 8 bytes, so
            // the flags are at offset 8 and the descriptor ends after 9.
            const uint8_t flags = b[i + 8];
            i += 9;
            if (flags & 0x80) i += size_t(3) << ((flags & 7) + 1);
            ++i;  // the LZW code size
            skip_sub_blocks();
        } else {
            break;  // the trailer
        }
    }
    return delays;
}

TEST_F(ExportRunTest, SheetOfThirtyFramesIsLaidOutByTheSheetLayoutAndReadsBack) {
    Open(30, 128, 128);
    const std::string path = Answer("fire", kFilterPNG);
    // The first argument asks for a recording to a file, where 0 makes a preview; a second
    // argument of 1 would skip the options dialog.
    viewer_.recordanimation(1, 0);

    ASSERT_EQ(viewer_.asked.size(), 1u);
    EXPECT_EQ(viewer_.asked[0].title, "Save Animation as...");
    EXPECT_EQ(viewer_.asked[0].folder, "/start/here");
    EXPECT_EQ(viewer_.asked[0].filter, std::string(kAnimationFilter));
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    const Pixmap sheet = DecodeImageFile(path + ".png");
    ASSERT_FALSE(sheet.IsNull());
    EXPECT_EQ(sheet.Width(), 8 * 128);
    EXPECT_EQ(sheet.Height(), 4 * 128);
    // Full Colour on black: straight alpha; cells past the 30th stay empty.
    EXPECT_EQ(At(sheet, 5, 5), (Rgba{127, 0, 0, 128}));
    // The 30th frame is cell 29: column 29 % 8 = 5, row 29 / 8 = 3. The next check reads column 6
    // of the same row, the first cell without a frame.
    EXPECT_EQ(At(sheet, 5 * 128 + 1, 3 * 128 + 1), (Rgba{127, 0, 0, 128}));
    EXPECT_EQ(At(sheet, 7 * 128 - 1, 4 * 128 - 1), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(animfolder_, folder_->path().string()) << "the next save starts where this one went";
    EXPECT_EQ(messages_.BusyCount("Please wait, saving animation..."), 1u);
    // Progress up to the frame count; the first frame three times.
    EXPECT_EQ(viewer_.progressmax, 30);
    // 30 frames plus two more drawings of the first. A frame of 128 x 128 fits into one tile, so
    // the grabs below come to the same number.
    ASSERT_EQ(viewer_.progress.size(), 32u);
    EXPECT_EQ(viewer_.progress.front(), 1);
    EXPECT_EQ(viewer_.progress.back(), 30);
    EXPECT_EQ(viewer_.rendering, 0);
    EXPECT_EQ(rec_.grabs.size(), 32u);
    for (float a : ClearAlphas()) EXPECT_EQ(a, 0.0f) << "transparent frames are cleared with alpha 0";
}

TEST_F(ExportRunTest, FramesSeparatelyAtStepFourAreNumberedAndGifHasAPagePerFrame) {
    Open(30);
    // Step 4 takes frames 0, 4, 8 and so on up to 28, which makes 8 files; they are numbered 0 to
    // 7 without gaps.
    Choose([](ExportOptionsForm& f) {
        f.save = 2;
        f.framestep = 4;
    });
    Answer("spark.png", kFilterPNG);
    viewer_.recordanimation(1, 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"spark0000.png", "spark0001.png", "spark0002.png", "spark0003.png",
                                                 "spark0004.png", "spark0005.png", "spark0006.png", "spark0007.png"}));
    EXPECT_TRUE(messages_.Shown().empty());

    Choose([](ExportOptionsForm& f) {
        f.save = 3;
        f.framestep = 4;
        f.transparency = true;
    });
    // The export of separate frames has filled the list, and only the clears of the GIF export are
    // of interest below.
    ClearAlphas().clear();
    // The capital extension does not count as the type's own, so the file is written as
    // "spark.GIF.gif".
    const std::string gif = Answer("spark.GIF", 0);
    viewer_.recordanimation(1, 0);
    EXPECT_EQ(viewer_.asked.back().filter, "GIF Files (*.gif)|*.gif");
    EXPECT_EQ(GifPages(Bytes(gif + ".gif")), 8);
    EXPECT_TRUE(ClearAlphas().empty()) << "GIF frames are opaque, ticked Transparency or not";
}

TEST_F(ExportRunTest, GifPagesShowForTheEffectTimeTheyStandFor) {
    struct Case {
        const char* what;
        float rate;  // updates per second
        int step;
        std::vector<int> delays;
    };
    // A frame lasts a whole number of updates. At 200 per second six updates make 30 ms, an even 3
    // hundredths; at 60 two updates make the same 33.3 ms as one update at 30, and so the same
    // delays.
    const Case cases[] = {
        {"30 updates per second: 33.3 ms a frame", 30, 1, {3, 4, 3, 3, 4, 3}},
        {"step 2", 30, 2, {7, 6, 7}},
        {"60 updates per second: two a frame", 60, 1, {3, 4, 3, 3, 4, 3}},
        {"200 updates per second: six of 5 ms a frame", 200, 1, {3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before Open(), since the frames are recorded at the rate in force then.
        SetUpdateFrequency(c.rate);
        Open(6, 16, 16);
        Choose([&c](ExportOptionsForm& f) {
            f.save = 3;
            f.framestep = c.step;
        });
        const std::string gif = Answer("timed.gif", 0);
        viewer_.recordanimation(1, 0);
        EXPECT_EQ(GifDelays(Bytes(gif)), c.delays);
    }
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
}

TEST_F(ExportRunTest, EveryFileTypeIsWrittenAndReadsBack) {
    Open(4, 16, 8);
    struct Case {
        int save, filter;
        const char* name;
        const char* file;
        int width, height;
    };
    // Four frames of 16 x 8 make a sheet of 2 x 2 cells, 32 x 16, or a strip of 64 x 8. The names
    // have no extension, so the filter alone decides the type.
    const Case cases[] = {
        {0, kFilterPNG, "a", "a.png", 32, 16},   {1, kFilterJPG, "b", "b.jpg", 64, 8},
        {1, kFilterTGA, "c", "c.tga", 64, 8},    {0, kFilterVPA, "d", "d.vpa", 32, 16},
        // The GIF type in a sheet mode writes an animated GIF, one page per frame.
        {0, kFilterGIF, "e", "e.gif", 16, 8},
    };
    for (const Case& c : cases) {
        Choose([&](ExportOptionsForm& f) { f.save = c.save; });
        Answer(c.name, c.filter);
        viewer_.recordanimation(1, 0);
        const std::string path = In(c.file);
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(fs::exists(path));
        const std::vector<uint8_t> bytes = Bytes(path);
        if (c.filter == kFilterVPA) {
            // 16, 8, 4 frames, then the length of the PNG that follows.
            const int32_t want[3] = {16, 8, 4};
            ASSERT_GT(bytes.size(), 16u);
            EXPECT_EQ(std::memcmp(bytes.data(), want, 12), 0);
            int32_t n;
            // Copied out because the number lies in a byte buffer that need not be aligned for an
            // int32_t.
            std::memcpy(&n, bytes.data() + 12, 4);
            EXPECT_EQ(size_t(n), bytes.size() - 16);
            // Read back through the loader for animation shapes too, so the file is usable as a
            // shape and not just well formed.
            const TAnimImagePtr shape = LoadAnimationShapeFile(path, "FULLCOLOUR");
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->frames, 4);
            continue;
        }
        if (c.filter == kFilterGIF) {
            EXPECT_EQ(GifPages(bytes), 4);
            continue;
        }
        const Pixmap back = DecodeImage(bytes);
        ASSERT_FALSE(back.IsNull());
        EXPECT_EQ(back.Width(), c.width);
        EXPECT_EQ(back.Height(), c.height);
        // The other pictures carry straight alpha, where this pixel would be red 127. A TGA file
        // holds the grabbed value 64 again.
        if (c.filter == kFilterTGA) {
            EXPECT_EQ(At(back, 1, 1), (Rgba{64, 0, 0, 128})) << "premultiplied again";
        }
        // JPEG stores no alpha, so the picture comes back opaque.
        if (c.filter == kFilterJPG) {
            EXPECT_EQ(At(back, 1, 1).a, 255);
        }
    }
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
}

TEST_F(ExportRunTest, StoredZeroStepAndColumnsExportAsOne) {
    Open(5, 8, 8);
    fx_->framestep = 0;
    // Zeros in the viewer's own options, put there after Open() so that opening the effect cannot
    // replace them.
    viewer_.exportoptions.framestep = 0;
    viewer_.exportoptions.columns = 0;
    viewer_.exportoptions.specifycolumns = true;
    // The dialog shows 1, the spin controls' least value.
    Answer("zero", kFilterPNG);
    viewer_.recordanimation(1, 0);
    ASSERT_EQ(viewer_.shown.size(), 1u);
    EXPECT_EQ(viewer_.shown[0].framestep, 1);
    EXPECT_EQ(viewer_.shown[0].columns, 1);
    // Bypassing the dialog: the same.
    viewer_.exportoptions.framestep = 0;
    viewer_.exportoptions.columns = 0;
    Answer("bypass", kFilterPNG);
    // The dialog is skipped, and with it the step that brings the form into range. The export
    // itself has to cope with the zeros, and the count of shown dialogs stays at 1.
    viewer_.recordanimation(1, 1);
    EXPECT_EQ(viewer_.shown.size(), 1u);
    for (const char* name : {"zero.png", "bypass.png"}) {
        const Pixmap sheet = DecodeImageFile(In(name));
        ASSERT_FALSE(sheet.IsNull()) << name;
        // One column of 5 frames, 8 x 40. A column count left at 0 could not be divided by, nor
        // could a step of 0 move on.
        EXPECT_EQ(sheet.Width(), 8) << name;
        EXPECT_EQ(sheet.Height(), 5 * 8) << name;
    }
}

TEST_F(ExportRunTest, ClosingStoresOnlyWhatWasEditedNotWhatTheDialogBroughtIntoRange) {
    // Stored values the dialog shows within its ranges, as a file may hold them.
    const auto store = [this] {
        fx_->framestep = 0;
        fx_->sheetcolumns = 0;
        fx_->colouroption = 7;
        fx_->saveoption = -1;
        fx_->borderoption = 9;
        fx_->transparencyoption = 2;
        fx_->specifycolumns = 5;
        // NaN does not equal itself, so the tuple below keeps std::isnan(zoom); comparing the zoom
        // directly would fail even when nothing had changed.
        fx_->setzoom(std::nanf(""));
        // Zero frames and zero width are out of range too, and the controls show them otherwise
        // than the effect holds them.
        Open(0, 0, 8);
    };
    const auto stored = [](const tEffect& e) {
        return std::make_tuple(e.framestep, e.sheetcolumns, e.colouroption, e.saveoption, e.borderoption,
                               e.transparencyoption, e.specifycolumns, std::isnan(e.zoom), e.getframes(),
                               e.getanimwidth());
    };
    store();
    const auto before = stored(*fx_);
    // Record, OK in "Export Options" as shown, Escape in the save dialog.
    viewer_.recordanimation(1, 0);
    ASSERT_EQ(viewer_.shown.size(), 1u);
    EXPECT_EQ(viewer_.shown[0].framestep, 1);
    // The viewer's options take the value as shown, while the effect keeps its stored 0: the two
    // are allowed to differ until something is edited.
    EXPECT_EQ(viewer_.exportoptions.framestep, 1);
    EXPECT_FALSE(dialog_.WriteBack(*fx_)) << "nothing was edited";
    EXPECT_EQ(stored(*fx_), before);

    // A real edit is stored; the values only brought into range stay as they were.
    store();
    // Set up afresh and with one real change, so that a write-back of this field can be told from
    // one of the whole form.
    Choose([](ExportOptionsForm& f) { f.framestep = 3; });
    viewer_.recordanimation(1, 0);
    EXPECT_TRUE(dialog_.WriteBack(*fx_));
    EXPECT_EQ(fx_->framestep, 3);
    EXPECT_EQ(fx_->sheetcolumns, 0);
    EXPECT_EQ(fx_->colouroption, 7);
    EXPECT_EQ(fx_->transparencyoption, 2);
    EXPECT_EQ(fx_->getframes(), 0);
}

TEST_F(ExportRunTest, TilesNeverReachPastTheCanvasAndAntiAliasingRendersTwiceTheSize) {
    struct Case {
        int w, h, cw, ch;
        bool aa;
        std::vector<int> widths, heights;
    };
    // A tile is at most 256 square and never larger than the canvas: 600 = 256 + 256 + 88, and on
    // a canvas of 100 x 80 the shorter side counts, so 128 = 80 + 48 both ways. Anti-aliasing
    // doubles 128 to 256, which still fits into one tile.
    const Case cases[] = {
        {600, 300, 640, 480, false, {256, 256, 88}, {256, 44}},
        {128, 128, 640, 480, true, {256}, {256}},
        {256, 256, 640, 480, false, {256}, {256}},
        {128, 128, 100, 80, false, {80, 48}, {80, 48}},
    };
    for (const Case& c : cases) {
        Open(1, c.w, c.h);
        viewer_.cw = c.cw;
        viewer_.ch = c.ch;
        Choose([&](ExportOptionsForm& f) {
            f.aa = c.aa;
            f.save = 1;  // a strip of one frame is the frame
        });
        const std::string path = Answer("tiles" + std::to_string(c.w), kFilterPNG);
        rec_.grabs.clear();
        viewer_.recordanimation(1, 0);
        // Tiles are expected row by row, left to right within a row. Each is grabbed from the
        // canvas origin, so the drawing has to be moved for each tile and not the grab.
        std::vector<GrabRecorder::Grab> want;
        for (int h : c.heights)
            for (int w : c.widths) want.push_back({0, 0, w, h});
        // The one frame is rendered three times.
        ASSERT_EQ(rec_.grabs.size(), 3 * want.size()) << c.w;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(rec_.grabs[i].x, 0);
            EXPECT_EQ(rec_.grabs[i].y, 0);
            EXPECT_EQ(rec_.grabs[i].w, want[i].w) << c.w << " tile " << i;
            EXPECT_EQ(rec_.grabs[i].h, want[i].h) << c.w << " tile " << i;
        }
        const Pixmap sheet = DecodeImageFile(path + ".png");
        ASSERT_FALSE(sheet.IsNull());
        EXPECT_EQ(sheet.Width(), c.w) << "cells keep the frame size";
        EXPECT_EQ(sheet.Height(), c.h);
        // An anti-aliased export changes the viewer's size while it renders; whatever is displayed
        // afterwards depends on getting the old size and zoom back.
        EXPECT_EQ(viewer_.currentwidth, c.w) << "the size is restored";
        EXPECT_EQ(viewer_.currentzoom, 1.0f);
    }
}

TEST_F(ExportRunTest, CancelAndRefusalsWriteNothingAndSayWhy) {
    Open(3, 16, 16);
    // Cancel in the options dialog: no file asked, nothing rendered.
    viewer_.options = [](ExportOptionsForm&, int) { return false; };
    viewer_.recordanimation(1, 0);
    EXPECT_TRUE(viewer_.asked.empty());
    // Cancel in the save dialog: nothing rendered, but the options stay.
    Choose([](ExportOptionsForm& f) { f.colour = 1; });
    // No file is queued, so the save dialog answers as if cancelled. By then the options have been
    // accepted, and they are kept.
    viewer_.recordanimation(1, 0);
    EXPECT_EQ(viewer_.asked.size(), 1u);
    EXPECT_EQ(viewer_.exportoptions.colour, 1);
    EXPECT_EQ(viewer_.exportoptions.getcolourOption(), "Grey Scale");
    EXPECT_TRUE(rec_.grabs.empty());
    EXPECT_TRUE(messages_.Shown().empty());

    struct Case {
        int save, filter;
        std::string path;
        std::string message;  // what the "Error" box says
    };
    // None of these folders is created, so opening a file there fails whatever the type.
    const std::string missing = In("no/such/folder/out");
    // The first case is refused for its type and names the first file it would have written. The
    // others fail in the writer, and the message carries the full name, with the number or
    // extension added.
    const Case cases[] = {
        // Frames are not written as ".vpa" files.
        {2, kFilterVPA, In("frames.vpa"),
         "Error: Couldn't save frames as " + In("frames0000.vpa") + ": frames are saved as .png, .jpg or .tga files"},
        // A folder that does not exist: the write fails and names the file.
        {0, kFilterPNG, missing, "Error: Couldn't save the animation to " + missing + ".png"},
        {2, kFilterTGA, missing, "Error: Couldn't save the animation to " + missing + "0000.tga"},
        {3, 0, missing, "Error: Couldn't save the animation to " + missing + ".gif"},
    };
    for (const Case& c : cases) {
        // Drops the messages of the previous case, so that exactly one box can be expected for
        // this one.
        messages_.asked.clear();
        Choose([&](ExportOptionsForm& f) { f.save = c.save; });
        viewer_.files.push_back({true, c.path, c.filter});
        viewer_.recordanimation(1, 0);
        ASSERT_EQ(messages_.Shown().size(), 1u) << c.path;
        EXPECT_EQ(messages_.Shown()[0], c.message);
        // A failed export must reset the flag as well, or the viewer would still count as
        // rendering.
        EXPECT_EQ(viewer_.rendering, 0);
    }
    EXPECT_TRUE(Files().empty()) << Files()[0];
    // The start folder moves only with an export that worked.
    EXPECT_EQ(animfolder_, "/start/here");

    // Too large: refused before anything is rendered or allocated.
    Open(8, 8192, 8192);
    rec_.grabs.clear();
    messages_.asked.clear();
    Choose([](ExportOptionsForm& f) { f.save = 1; });
    Answer("huge", kFilterPNG);
    viewer_.recordanimation(1, 0);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0], "Error: The animation is too large to export: 65536 x 8192 pixels");
    EXPECT_TRUE(rec_.grabs.empty());
}

TEST_F(ExportRunTest, ChosenOptionsSurviveTheSeamlessPreRenderOfAnAntiAliasedExport) {
    Open(4, 32, 32);
    dialog_.form.seamless = true;
    // Setting the form's field alone does nothing; the handler is what applies it, as after a
    // click.
    dialog_.OnSeamless();
    // The effect stores other options; the user chooses these.
    fx_->colouroption = 0;
    fx_->borderoption = 0;
    // A background colour set by hand, to show that the pre-renders do not put it back either.
    viewer_.clsred = 64;
    Choose([](ExportOptionsForm& f) {
        f.aa = true;
        f.colour = 1;
        f.border = 2;
        f.transparency = false;
    });
    Answer("seam", kFilterPNG);
    // Counted after the setup, which may have pre-rendered already, so that the difference belongs
    // to the export alone.
    const size_t prerenders = messages_.BusyCount(kPreRenderBusy);
    viewer_.recordanimation(1, 0);
    EXPECT_EQ(messages_.BusyCount(kPreRenderBusy), prerenders + 2)
        << "at twice the size, then at the normal size again";
    EXPECT_TRUE(viewer_.exportoptions.aa);
    EXPECT_EQ(viewer_.exportoptions.colour, 1);
    EXPECT_EQ(viewer_.exportoptions.getborder(), "Non-Seamless Border");
    EXPECT_FALSE(viewer_.exportoptions.transparency);
    EXPECT_EQ(viewer_.clsred, 64);
    EXPECT_EQ(viewer_.currentwidth, 32);
    // The grabs are one even colour, so shrinking from twice the size leaves the values as they
    // were. The border copies inner pixels and changes nothing here either.
    const Pixmap sheet = DecodeImageFile(In("seam.png"));
    ASSERT_FALSE(sheet.IsNull());
    // Grey Scale of the grabbed pixel: L = min(0.2126 x 64, 128).
    EXPECT_EQ(At(sheet, 3, 3), (Rgba{14, 14, 14, 128}));
}

// The seamless pre-render of an anti-aliased export reads the Frames field
// again; the export still takes the frames there were when Record was pressed.
TEST_F(ExportRunTest, FramesTypedWithoutUpdateDoNotReachAnExportUnderWay) {
    Open(4, 16, 16);
    dialog_.form.seamless = true;
    dialog_.OnSeamless();
    // The field holds 6 but has not been applied, so the animation open at this moment still has 4
    // frames.
    dialog_.form.frames = "6";
    dialog_.OnFramesKillFocus();
    Choose([](ExportOptionsForm& f) {
        f.aa = true;
        f.save = 3;
    });
    const std::string gif = Answer("typed.gif", 0);
    viewer_.recordanimation(1, 0);
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    // The count is fixed at the start of the recording. Taking it anew after the pre-render would
    // give 6 pages and run the progress up to 6.
    EXPECT_EQ(GifPages(Bytes(gif)), 4);
    EXPECT_EQ(viewer_.progress.back(), 4);
    EXPECT_EQ(viewer_.currentframes, 6) << "the pre-render after the export takes the new count";
}

TEST_F(ExportRunTest, PreviewRendersIntoMemoryOnly) {
    Open(6, 16, 16);
    Choose([](ExportOptionsForm& f) { f.framestep = 2; });
    // A preview asks for options and so follows the step, 6 / 2 = 3 frames, but it asks for no
    // file.
    const RendererImagePtr image = viewer_.recordanimation(0, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Frames(), 3);
    EXPECT_EQ(image->Width(), 16);
    EXPECT_TRUE(viewer_.asked.empty());
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(viewer_.recordanimation(1, 1), nullptr) << "recording gives no image";
}

}  // namespace
