// Shapes in the library through the session: the import filters, the image
// lists' order, the import commands over real files, the Shapes tab's pop-up
// commands, and what the two shape views show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/anim_shape_file.h"
#include "document/shape_commands.h"
#include "document/shape_views.h"
#include "document/working_file.h"
#include "platform/resources.h"
#include "platform/zip_archive.h"
#include "resources/resource_table.h"
#include "support/scripted_prompts.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A picture of `frames` frames of fw x fh in rows of `columns`, frame f
// filled with colour 0xFF000000 + f * 0x101010 + base.
Pixmap Sheet(int fw, int fh, int frames, int columns, uint32_t base = 0x202020) {
    // Rounds up, so a partly filled last row still gets its full height: 8 frames in 4 columns
    // need (8 + 3) / 4 = 2 rows.
    const int rows = (frames + columns - 1) / columns;
    Pixmap p(fw * columns, fh * rows);
    // Cells after the last frame stay fully transparent when the frames do not fill the last row.
    p.Clear(0);
    // Each frame is one grey step lighter, which tells the frames apart. With the default base,
    // frame 3 is 0x505050; from frame 14 on, the sum 0x20 + 14 * 0x10 no longer fits a channel and
    // carries into the next one.
    for (int f = 0; f < frames; ++f)
        p.Window((f % columns) * fw, (f / columns) * fh, fw, fh).Clear(0xFF000000u + base + uint32_t(f) * 0x101010u);
    return p;
}

// Runs the shape commands on the fixture library with real files in a temporary folder. Questions
// and messages land in the scripted prompts, and the resource table supplies the fixed icons, so a
// test can check the library, the working file and the dialogs together.
class ShapesTabTest : public SessionTest {
protected:
    // The folder is checked before anything is written. A failed ASSERT here makes gtest skip the
    // test body but still run TearDown.
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_TRUE(dir_.ok());
        SetPrompts(&messages);
        RegisterResources(EmbeddedResourceTable());
        ASSERT_TRUE(CreateWorkingFile());
    }
    // The prompts are registered by address, so they are reset here, before the messages member is
    // destroyed.
    void TearDown() override {
        ResetPrompts();
        ClearResources();
        SessionTest::TearDown();
    }

    // A file in the test's folder; returns its path.
    std::string Png(const std::string& name, const Pixmap& p) {
        const std::string path = (dir_.path() / "in" / name).string();
        fs::create_directories(dir_.path() / "in");
        // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
        // return void.
        EXPECT_TRUE(p.SavePNG(path));
        return path;
    }
    std::string Copy(const std::string& from, const std::string& name) {
        const std::string path = (dir_.path() / "in" / name).string();
        fs::create_directories(dir_.path() / "in");
        fs::copy_file(from, path, fs::copy_options::overwrite_existing);
        return path;
    }
    // Passing the frame count as the column count too puts all frames in a single row: 4 frames
    // make a 256 x 64 sheet.
    std::string Vpa(const std::string& name, int frames) {
        const std::string path = (dir_.path() / "in" / name).string();
        fs::create_directories(dir_.path() / "in");
        EXPECT_TRUE(SaveAnimationShapeFile(path, Sheet(64, 64, frames, frames), 64, 64, frames));
        return path;
    }
    // Keeps the order of the library's list, so comparisons check the order as well as the
    // content.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const TAnimImagePtr& shape : f.lib->shapelist) out.push_back(shape->name);
        return out;
    }
    // Lists the entries in archive order. A working file that cannot be opened gives an empty
    // list, which then fails the comparison in the test.
    std::vector<std::string> WorkingEntries() const {
        auto zip = ZipReader::OpenFile(kWorkingFile);
        return zip ? zip->Names() : std::vector<std::string>{};
    }
    // The folder the import commands are expected to write back after reading files made by the
    // helpers above.
    std::string Folder() const { return (dir_.path() / "in").string(); }

    TempWorkingFolder dir_{"ve_shapes"};
    ScriptedPrompts messages;
    // Starts with a value no import would produce, so a test can tell whether a command wrote the
    // folder back or left it alone.
    std::string folder = "start";
};

// --- import filters ----------------------------------------------------------------

TEST(ShapeWildcards, AreBuiltFromTheFormatsInTheirOrder) {
    const std::vector<AllowedImageFormat> two = {
        {ImageFormat::JPEG, "JPEG - JFIF Compliant", {"jpg", "jif", "jpeg", "jpe"}},
        {ImageFormat::PNG, "Portable Network Graphics", {"png"}},
    };
    // A format's label names just its first extension, while its pattern lists them all. The
    // combined group ends with a semicolon; the single groups do not.
    EXPECT_EQ(ImportShapeWildcard(two),
              "All formats|*.jpg;*.jif;*.jpeg;*.jpe;*.png;|"
              "JPEG - JFIF Compliant (*.jpg)|*.jpg;*.jif;*.jpeg;*.jpe|"
              "Portable Network Graphics (*.png)|*.png");
    // The animation filter adds vpa twice: at the end of the combined group and as a group of its
    // own after the picture formats.
    EXPECT_EQ(ImportAnimationWildcard(two),
              "All formats|*.jpg;*.jif;*.jpeg;*.jpe;*.png;*.vpa;|"
              "JPEG - JFIF Compliant (*.jpg)|*.jpg;*.jif;*.jpeg;*.jpe|"
              "Portable Network Graphics (*.png)|*.png|VPA File (*.vpa)|*.vpa");
    // With no picture formats both vpa groups remain, so the filter is still well formed.
    EXPECT_EQ(ImportAnimationWildcard({}), "All formats|*.vpa;|VPA File (*.vpa)|*.vpa");

    // The real filters offer what the image gate takes, and nothing else.
    const std::string real = ImportShapeWildcard();
    // The semicolon makes the search match whole extensions: "*.jpe;" is not found inside
    // "*.jpeg;". Each extension has one after it in the combined group, even the last.
    for (const AllowedImageFormat& format : AllowedImageFormats())
        for (const std::string& ext : format.extensions) EXPECT_NE(real.find("*." + ext + ";"), std::string::npos) << ext;
    // Searched without the semicolon, so longer spellings that begin the same way, such as
    // "*.tiff", would be caught too.
    for (const char* refused : {"*.xpm", "*.gif", "*.tif", "*.psd", "*.vpa"})
        EXPECT_EQ(real.find(refused), std::string::npos) << refused;
}

// --- image lists ---------------------------------------------------------------------

// Keeps the pictures given to it.
class KeptImageList final : public ParticleImageList {
public:
    std::vector<Pixmap> large, small;
    // Clears the kept pictures together with the base lists, so positions in these vectors go on
    // matching the indices the base class hands out.
    void ClearLists() override {
        ParticleImageList::ClearLists();
        large.clear();
        small.clear();
    }

protected:
    // Records the picture and leaves the numbering to the base class, whose return value is the
    // index the shape receives.
    int AddLargeImage(const Pixmap& p) override {
        large.push_back(p);
        return ParticleImageList::AddLargeImage(p);
    }
    int AddSmallImage(const Pixmap& p) override {
        small.push_back(p);
        return ParticleImageList::AddSmallImage(p);
    }
};

TEST_F(ShapesTabTest, ImageListsHoldShapesThenFixedImagesThenLaterShapes) {
    KeptImageList lists;
    // A still of two colours side by side, an animated sheet, a second still.
    Pixmap halves(64, 16);
    // Opaque red on the left and half-transparent blue on the right, so the thumbnails show
    // scaling, inversion and alpha separately.
    halves.Window(0, 0, 32, 16).Clear(0xFFFF0000);
    halves.Window(32, 0, 32, 16).Clear(0x800000FF);
    std::vector<TAnimImagePtr> shapes = {LoadEditorShape(ShapeSource(halves), 0, 0, 1, 0, "PASSTHROUGH"),
                                         LoadEditorShape(ShapeSource(Sheet(8, 8, 4, 4)), 8, 8, 4, 0, "PASSTHROUGH"),
                                         FixtureLibrary::Shape("dot.png", 0)};
    for (const TAnimImagePtr& s : shapes) ASSERT_NE(s, nullptr);
    // Values that no slot in these short lists could have, so an index that was not rewritten
    // would be noticed.
    shapes[0]->largeindex = shapes[0]->smallindex = 42;  // stale indices are replaced

    lists.initImagelist(shapes);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shapes[size_t(i)]->smallindex, i);
        EXPECT_EQ(shapes[size_t(i)]->largeindex, i);
    }
    // The six fixed images follow the three shapes in the small list, at 3 to 8. They have no
    // large version, which is why the large list ends at 3 pictures and the small one at 9.
    EXPECT_EQ(lists.folder_icon, 3);
    EXPECT_EQ(lists.effect_icon, 4);
    EXPECT_EQ(lists.supereffect_icon, 5);
    EXPECT_EQ(lists.particle_icon, 6);
    EXPECT_EQ(lists.checkbox_checked_icon, 7);
    EXPECT_EQ(lists.checkbox_unchecked_icon, 8);
    // Building the lists also updates the icon numbers the tree uses, which are shared state
    // outside this object.
    EXPECT_EQ(TreeEffectIcon(), 4);
    EXPECT_EQ(TreeSuperEffectIcon(), 5);
    ASSERT_EQ(lists.large.size(), 3u);
    ASSERT_EQ(lists.small.size(), 9u);

    // Stills are stretched on both axes; animated shapes show the movie icon.
    const Pixmap& still = lists.large[0];
    // The 64 x 16 picture is halved across and doubled down, ignoring its proportions. Pixel (4,
    // 30) therefore comes from about (8, 15) in the red half, and (28, 2) from about (56, 1) in
    // the blue half.
    ASSERT_EQ(still.Width(), 32);
    ASSERT_EQ(still.Height(), 32);
    EXPECT_EQ(still.ReadPixel(4, 30), 0xFFFF0000u);
    EXPECT_EQ(still.ReadPixel(28, 2), 0x800000FFu);
    const Pixmap movie = Pixmap::Load(ResourcePath("movie.png")).Convert(PixelFormat::RGBA8);
    ASSERT_EQ(movie.Width(), 32);
    // Compares a grid of every fifth pixel with the movie picture, which is enough to tell it from
    // the plain grey frames of the sheet.
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 32; x += 5) EXPECT_EQ(lists.large[1].ReadPixel(x, y), movie.ReadPixel(x, y)) << x << "," << y;
    // Small ones: reduced and inverted, alpha kept.
    EXPECT_EQ(lists.small[0].Width(), 16);
    // The halves meet at x = 8 in the 16 pixel wide thumbnail. Red 0xFF0000 turns into 0x00FFFF
    // and blue 0x0000FF into 0xFFFF00, while the alpha values 0xFF and 0x80 stay.
    EXPECT_EQ(lists.small[0].ReadPixel(2, 8), 0xFF00FFFFu);
    EXPECT_EQ(lists.small[0].ReadPixel(14, 8), 0x80FFFF00u);
    const Pixmap folder = Pixmap::Load(ResourcePath("folder16.png")).Convert(PixelFormat::RGBA8);
    // The fixed icons go in as they are; inversion is for shape thumbnails.
    EXPECT_EQ(lists.small[3].ReadPixel(8, 8), folder.ReadPixel(8, 8));

    // Later shapes and icons come after the fixed images.
    const ParticleImageList::Indices at = lists.addImage(*shapes[2]);
    // The two indices drift apart from here on: 3 large pictures came before this one, but 9 small
    // ones. Code must not use one index for the other list.
    EXPECT_EQ(at.largeindex, 3);
    EXPECT_EQ(at.smallindex, 9);
    EXPECT_EQ(lists.addIcon(Pixmap(16, 16)), 10);

    // Built again, the order starts over.
    lists.initImagelist(shapes);
    // The large list had grown to 4 with the added shape, so a count of 3 proves the rebuild
    // cleared it first.
    EXPECT_EQ(lists.large.size(), 3u);
    EXPECT_EQ(lists.folder_icon, 3);
    // Puts the shared tree icons back to the fixture's numbers, since the lists built here changed
    // them for the tests that follow.
    SetTreeEffectIcons(FixtureLibrary::kEffectIcon, FixtureLibrary::kSuperEffectIcon);
}

TEST(ShapeThumbnails, InvertKeepsAlphaInEveryFormat) {
    const struct {
        PixelFormat format;
        uint32_t in, out;
    } cases[] = {
        {PixelFormat::RGBA8, 0x280A141Eu, 0x28F5EBE1u},
        {PixelFormat::BGRA8, 0x280A141Eu, 0x28F5EBE1u},
        {PixelFormat::RGB8, 0xFF0A141Eu, 0xFFF5EBE1u},
    };
    // Each colour channel becomes 255 minus itself: 0x0A gives 0xF5, 0x14 gives 0xEB and 0x1E
    // gives 0xE1. RGB8 stores no alpha, so its pixels read back as opaque. Reading the last pixel
    // of the last row shows that the loop covers the whole picture.
    for (const auto& c : cases) {
        Pixmap p(3, 2, c.format);
        p.Clear(c.in);
        ParticleImageList::invertimage(p);
        EXPECT_EQ(p.ReadPixel(2, 1), c.out) << int(c.format);
    }
    // A shape without a picture still gets a place in the lists.
    TAnimImage empty;
    // One frame but no picture. The thumbnail must come out transparent and not fail, because
    // leaving it out would shift the index of each later shape.
    empty.frames = 1;
    EXPECT_EQ(ParticleImageList::LargeThumbnail(empty).ReadPixel(5, 5), 0u);
}

// --- import commands -------------------------------------------------------------------------

TEST_F(ShapesTabTest, ImportRefusesTheNameAPictureWouldBeStoredUnder) {
    // Pictures are stored as PNG, so spark.jpg would take the name spark.png and clashes with the
    // file imported just before it.
    const std::string png = Png("spark.png", Sheet(16, 16, 1, 1));
    const std::string jpg = Copy(fs::path(VE_SOURCE_DIR) / "tests/data/images/baseline.jpg", "spark.jpg");
    const std::string other = Png("glow.png", Sheet(16, 16, 1, 1));
    const std::string broken = (dir_.path() / "in" / "broken.png").string();
    std::ofstream(broken) << "not a picture";

    // The order matters: the JPEG and the repeated spark.png arrive after the first one is in, and
    // the unreadable file sits in the middle to show that it does not stop the rest.
    ImportShapeFiles(s, {png, jpg, broken, other, png}, "FULLCOLOUR", folder);
    EXPECT_EQ(Names(), (std::vector<std::string>{"dot.png", "puff.png", "spark.png", "glow.png"}));
    // The two messages belong to the JPEG and the repeated PNG. The broken file is dropped without
    // a message.
    EXPECT_EQ(messages.Shown(), (std::vector<std::string>{"Error: spark.png already exists in the library",
                                                        "Error: spark.png already exists in the library"}));
    const TAnimImagePtr spark = f.lib->shapelist[2];
    EXPECT_EQ(spark->url, (dir_.path() / "in" / "spark.png").string());
    EXPECT_EQ(spark->frames, 1);
    EXPECT_EQ(spark->width, 16);
    EXPECT_GT(spark->Max_Radius, 0);  // measured
    EXPECT_EQ(spark->importoption, "FULLCOLOUR");
    // The view is told about accepted shapes alone, and its number counts them from 0 without gaps
    // for the refused files.
    EXPECT_EQ(view.listed, (std::vector<std::string>{"spark.png 0", "glow.png 1"}));
    EXPECT_EQ(spark->smallindex, 9);
    // Only accepted pictures are written to the working file, after the "tmp" entry that is there
    // from its creation.
    EXPECT_EQ(WorkingEntries(), (std::vector<std::string>{"tmp", "spark.png", "glow.png"}));
    EXPECT_EQ(folder, Folder());
    EXPECT_EQ(s.dirty, 1);
    // The name is checked before the busy box opens, so the two duplicates never show one: five
    // files, three boxes.
    EXPECT_EQ(messages.Busy().size(), 3u);  // the readable, the broken and glow.png

    // A JPEG under a new name is stored as PNG.
    const std::string flare = Copy(fs::path(VE_SOURCE_DIR) / "tests/data/images/baseline.jpg", "flare.jpeg");
    // The url gets the new extension too: it is the source folder plus the stored name, not the
    // path of the JPEG that was read.
    ImportShapeFiles(s, {flare}, "GREYSCALE", folder);
    EXPECT_EQ(f.lib->shapelist.back()->name, "flare.png");
    EXPECT_EQ(f.lib->shapelist.back()->url, (dir_.path() / "in" / "flare.png").string());
}

TEST_F(ShapesTabTest, AnimationDimensionsAreCheckedBeforeCutting) {
    // A strip of 8 frames of 64 x 64 in a 256 x 128 picture.
    const std::string strip = Png("strip.png", Sheet(64, 64, 8, 4));
    // Eight frames of 64 x 64 cover 32768 pixels, exactly the area of the 256 x 128 picture; a
    // ninth needs 36864 and is refused. The 300 x 64 frame would fit by area (19200) but is wider
    // than the picture. Zero, negative and non-numeric entries are refused as well.
    const struct {
        AnimationDimensions dims;
        bool taken;
    } cases[] = {
        {{"64", "64", "8"}, true},  {{"64", "64", "9"}, false}, {{"0", "64", "1"}, false},
        {{"64", "0", "1"}, false},  {{"64", "64", "0"}, false}, {{"-64", "64", "1"}, false},
        {{"abc", "64", "1"}, false}, {{"300", "64", "1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dims.width + " x " + c.dims.height + " x " + c.dims.frames);
        // Takes the strip out of the library again. Otherwise the next case would be turned down
        // for its name before the dimensions were checked.
        f.lib->shapelist = {f.dot, f.puff};
        messages.asked.clear();
        messages.dimensions = {c.dims};
        ImportAnimationFiles(s, {strip}, "GREYSCALE", folder);
        EXPECT_EQ(messages.Texts(ScriptedPrompts::Kind::Dimensions), std::vector<std::string>{"strip.png"});
        if (c.taken) {
            ASSERT_EQ(f.lib->shapelist.size(), 3u);
            const TAnimImage& shape = *f.lib->shapelist.back();
            EXPECT_EQ(shape.frames, 8);
            EXPECT_EQ(shape.width, 64);
            // With four frames to a row, frame 5 is the second one in the second row, so its top
            // edge is at 64.
            EXPECT_EQ(shape.sy[5], 64);
            EXPECT_EQ(shape.name, "strip.png");
            EXPECT_TRUE(messages.Shown().empty());
        } else {
            EXPECT_EQ(f.lib->shapelist.size(), 2u);
            EXPECT_EQ(messages.Shown(), std::vector<std::string>{"Error: Error - check dimensions and try loading strip.png again"});
        }
    }

    // Cancelling skips the file but still notes its folder and marks the library changed.
    f.lib->shapelist = {f.dot, f.puff};
    // Cleared after the loop, which has already set both, so the cancelled import alone accounts
    // for the values checked below.
    s.dirty = 0;
    folder = "start";
    messages.dimensions = {std::nullopt};
    ImportAnimationFiles(s, {strip}, "GREYSCALE", folder);
    EXPECT_EQ(f.lib->shapelist.size(), 2u);
    EXPECT_EQ(folder, Folder());
    EXPECT_EQ(s.dirty, 1);
}

TEST_F(ShapesTabTest, AnimationFilesKeepTheirExtensionAndNeedNoQuestion) {
    const std::string vpa = Vpa("burst.vpa", 4);
    const std::string upper = Vpa("BURST2.VPA", 4);  // not ".vpa": asked for like a picture
    // More answers than the one question expected. Any extra question would be cancelled and then
    // show up in the list of dimension prompts.
    messages.dimensions = {std::nullopt, std::nullopt, std::nullopt};
    ImportAnimationFiles(s, {vpa, upper, vpa}, "FULLCOLOUR", folder);
    EXPECT_EQ(messages.Texts(ScriptedPrompts::Kind::Dimensions), std::vector<std::string>{"BURST2.VPA"});
    ASSERT_EQ(Names(), (std::vector<std::string>{"dot.png", "puff.png", "burst.vpa"}));
    const TAnimImage& burst = *f.lib->shapelist.back();
    EXPECT_EQ(burst.url, vpa);
    EXPECT_EQ(burst.frames, 4);
    EXPECT_EQ(messages.Shown(), std::vector<std::string>{"Error: burst.vpa already exists in the library"});
    // One box for three files: the cancelled picture and the duplicate are both turned away before
    // loading starts.
    EXPECT_EQ(messages.Busy(), std::vector<std::string>{"Please wait, Loading animation..."});
    EXPECT_EQ(view.listed, std::vector<std::string>{"burst.vpa 0"});
}

TEST_F(ShapesTabTest, DroppedFilesArePngAndVpaOnlyWithTheirOwnNames) {
    const std::string png = Png("spark.png", Sheet(16, 16, 1, 1));
    const std::string capital = Png("SPARK2.PNG", Sheet(16, 16, 1, 1));
    const std::string jpg = Copy(fs::path(VE_SOURCE_DIR) / "tests/data/images/baseline.jpg", "photo.jpg");
    const std::string vpa = Vpa("burst.vpa", 4);
    s.dirty = 0;
    // The extension test is case-sensitive, so SPARK2.PNG is turned away just like the JPEG. When
    // no file qualifies, the drop leaves the change mark and the folder alone, unlike a cancelled
    // import, which updates both.
    DropShapeFiles(s, {capital, jpg}, "GREYSCALE", folder);
    EXPECT_EQ(f.lib->shapelist.size(), 2u);
    EXPECT_EQ(s.dirty, 0);
    EXPECT_EQ(folder, "start");

    DropShapeFiles(s, {png, vpa, png}, "GREYSCALE", folder);
    ASSERT_EQ(Names(), (std::vector<std::string>{"dot.png", "puff.png", "spark.png", "burst.vpa"}));
    EXPECT_EQ(f.lib->shapelist[2]->url, png);
    // An import from the menu measures the radius, while a drop leaves it at 0.
    EXPECT_EQ(f.lib->shapelist[2]->Max_Radius, 0);  // not measured
    EXPECT_EQ(f.lib->shapelist[3]->url, vpa);
    EXPECT_EQ(f.lib->shapelist[3]->frames, 4);
    EXPECT_EQ(messages.Shown(), std::vector<std::string>{"Error: spark.png already exists in the library"});
    // Dropped files reach the working file under their own names, the animation file included.
    EXPECT_EQ(WorkingEntries(), (std::vector<std::string>{"tmp", "spark.png", "burst.vpa"}));
    EXPECT_EQ(folder, Folder());
    EXPECT_EQ(s.dirty, 1);
}

// --- pop-up commands ---------------------------------------------------------------------

TEST_F(ShapesTabTest, PopupOffersWhatTheSelectionAllows) {
    // Assigning a shape needs both an item and a selected emitter. Creating an effect and deleting
    // need just the item, and clearing needs only a library that is not empty. The last row has an
    // emitter but neither item nor shapes, and everything is off.
    const struct {
        bool item, emitter, shapes;
        ShapeMenuState state;
    } cases[] = {
        {false, false, true, {false, false, true, false}},
        {true, false, true, {false, true, true, true}},
        {true, true, true, {true, true, true, true}},
        {false, true, false, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        if (c.emitter) rig.Select(f.flame->node);
        else rig.Select(f.fire->node);
        f.lib->shapelist = c.shapes ? std::vector<TAnimImagePtr>{f.dot} : std::vector<TAnimImagePtr>{};
        const ShapeMenuState got = ShapePopupState(s, c.item);
        EXPECT_EQ(got.assignshape, c.state.assignshape);
        EXPECT_EQ(got.createeffect, c.state.createeffect);
        EXPECT_EQ(got.clearunused, c.state.clearunused);
        EXPECT_EQ(got.deleteshape, c.state.deleteshape);
    }
    // The last case left the library without shapes, so the fixture's two are put back before
    // teardown.
    f.lib->shapelist = {f.dot, f.puff};
}

TEST_F(ShapesTabTest, AssignShapeRestartsTheFrameAndRecordsOnTheEffect) {
    onAssignShape(s, f.puff);  // no emitter selected: nothing
    EXPECT_EQ(f.flame->image, f.dot);

    rig.Select(f.flame->node);
    // A frame other than 0, since the new shape may have fewer frames than the old one and the
    // test must see the reset happen.
    f.flame->setframe(3);
    s.dirty = 0;
    onAssignShape(s, f.puff);
    EXPECT_EQ(f.flame->image, f.puff);
    EXPECT_EQ(f.flame->getframe(), 0);
    // The tree shows an emitter by its shape's small thumbnail, so the node's picture has to
    // follow the assignment.
    EXPECT_EQ(rig.tree.GetItemImage(f.flame->node), f.puff->smallindex);
    EXPECT_EQ(view.emittershapes, 1);
    EXPECT_EQ(s.dirty, 1);
    // The playing copy draws the new shape.
    auto* copy = dynamic_cast<veEmitter*>(rig.preview.playing->children.front());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->image, f.puff);
    const HistoryTab tab = updateHistoryTab(s, 1);
    // Fire's starting snapshot plus one for the assignment. The change is made on an emitter but
    // recorded on the effect that holds it.
    ASSERT_EQ(tab.rows.size(), 2u);
    EXPECT_EQ(tab.rows[1].text, "Flame emitter particle shape changed to puff.png");
}

TEST_F(ShapesTabTest, CreateEffectFromShapePlaysTheWholeNewEffect) {
    rig.Select(f.weather->node);  // a folder: the new effect goes to the top level
    onCreateEffectFromShape(s, f.puff);
    onCreateEffectFromShape(s, f.dot);
    // The fixture has three top-level entries, so the new effects land at positions 3 and 4. The
    // second finds "New Effect" taken and gets the suffix 1.
    ASSERT_EQ(f.lib->effects.size(), 5u);
    const tEffectPtr first = f.lib->effects[3].effect, second = f.lib->effects[4].effect;
    EXPECT_EQ(first->GetName(), "New Effect");
    EXPECT_EQ(second->GetName(), "New Effect1");
    ASSERT_EQ(second->children.size(), 1u);
    const tEmitter* m = AsEditorEmitter(second->children.front());
    EXPECT_EQ(m->GetName(), "New Emitter");
    EXPECT_EQ(m->image, f.dot);
    EXPECT_EQ(rig.tree.GetItemImage(m->node), f.dot->smallindex);
    EXPECT_EQ(s.ef, second);
    EXPECT_EQ(s.dirty, 1);
    // The preview plays it with its emitter, and its first snapshot holds it too.
    EXPECT_EQ(rig.preview.playing->GetName(), "New Effect1");
    EXPECT_EQ(rig.preview.playing->children.size(), 1u);
    const HistoryTab tab = updateHistoryTab(s, 1);
    // A single row that already contains the emitter shows that the first snapshot is taken after
    // the emitter is added. Taken earlier, going back to it would give an empty effect.
    ASSERT_EQ(tab.rows.size(), 1u);
    EXPECT_EQ(tab.rows[0].snapshot->children.size(), 1u);

    // Under a selected emitter it becomes a sub-effect, named among its siblings.
    rig.Select(f.flame->node);
    // Names are compared among siblings only, so "New Effect" is free again here although the top
    // level already has one. Flame had one sub-effect before, which puts the new one at position
    // 1.
    onCreateEffectFromShape(s, f.puff);
    ASSERT_EQ(f.flame->effects.size(), 2u);
    EXPECT_EQ(f.flame->effects[1]->GetName(), "New Effect");
    EXPECT_EQ(s.ef.get(), f.flame->effects[1].get());
    EXPECT_EQ(rig.tree.GetItemParent(s.ef->node), f.flame->node);
}

TEST_F(ShapesTabTest, DeletingAShapeInUseAsksWithTheCount) {
    // Answering No must leave the library, the list and the change mark as they were.
    messages.answers = {PromptAnswer::No};
    s.dirty = 0;
    EXPECT_FALSE(onDeleteShape(s, f.dot));  // Flame, Glint and Halo draw it
    EXPECT_EQ(messages.Questions(), std::vector<std::string>{
                                  "Please Confirm: dot.png is used by 3 emitters, which will lose it when the "
                                  "library is saved. Delete it anyway?"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"dot.png", "puff.png"}));
    EXPECT_EQ(s.dirty, 0);

    messages.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(onDeleteShape(s, f.dot));
    EXPECT_EQ(Names(), std::vector<std::string>{"puff.png"});
    EXPECT_EQ(view.unlisted, std::vector<std::string>{"dot.png"});
    // Emitters hold the shape by shared pointer, so removing it from the library's list leaves
    // them drawing it for now.
    EXPECT_EQ(f.flame->image, f.dot);  // kept until the library is saved
    EXPECT_EQ(s.dirty, 1);

    // An unused shape goes without a question; one not in the library stays out.
    const TAnimImagePtr spare = FixtureLibrary::Shape("spare.png", 2);
    // Added straight to the list with no emitter using it, which makes the user count 0 and skips
    // the question.
    f.lib->shapelist.push_back(spare);
    messages.asked.clear();
    EXPECT_TRUE(onDeleteShape(s, spare));
    EXPECT_TRUE(messages.Questions().empty());
    // The first call already removed it, so the second finds nothing and returns false; a null
    // shape gets the same result.
    EXPECT_FALSE(onDeleteShape(s, spare));
    EXPECT_FALSE(onDeleteShape(s, nullptr));
    EXPECT_EQ(CountShapeUsers(f.puff.get(), *f.lib), 3);  // Smoke, Breeze, Drops
}

TEST_F(ShapesTabTest, ClearUnusedKeepsShapesUsedDeepDown) {
    // Only a member of the super effect draws "member"; only an emitter of a
    // sub-effect three levels below Fire draws "deep".
    const TAnimImagePtr member = FixtureLibrary::Shape("member.png", 2);
    const TAnimImagePtr deep = FixtureLibrary::Shape("deep.png", 3);
    const TAnimImagePtr unused = FixtureLibrary::Shape("unused.png", 4);
    f.halo->setimage(member);
    // Starts at Glint, and each pass hangs a new sub-effect with one emitter under the current
    // emitter and then steps down into it. After two passes level is the deepest emitter, and the
    // raw pointer stays valid because the effects above own it.
    tEmitter* level = f.glint.get();
    for (int depth = 0; depth < 2; ++depth) {
        tEffectPtr sub = CreateEditorEffect(level);
        level->addeffect(sub);
        level = FixtureLibrary::Emitter(*sub, "Level" + std::to_string(depth), f.dot).get();
    }
    level->setimage(deep);
    // Breeze, Drops and Smoke are the three emitters that draw puff; moving all of them to dot
    // leaves it without a user.
    f.breeze->setimage(f.dot);
    f.drops->setimage(f.dot);
    f.smoke->setimage(f.dot);  // "puff" is now used nowhere
    // The unused shapes stand between used ones, so the result also shows that the remaining
    // shapes keep their order.
    f.lib->shapelist = {f.dot, unused, f.puff, member, deep};
    s.dirty = 0;

    onClearUnusedShapes(s);
    EXPECT_EQ(Names(), (std::vector<std::string>{"dot.png", "member.png", "deep.png"}));
    // The whole list is redrawn once, not once for each shape removed.
    EXPECT_EQ(view.shapelists, 1);
    // Clearing removed two shapes here, yet the change mark stays at 0, unlike deleting a shape,
    // which sets it.
    EXPECT_EQ(s.dirty, 0);
    ReplaceLibrary(s, f.lib);  // the tree shows the new sub-effects too
}

// --- shape views ----------------------------------------------------------------------

TEST(ShapeBox, StretchesTheFrameAndMapsTheHandleBothWays) {
    // Four 32 x 64 frames in a row.
    const TAnimImagePtr shape = LoadEditorShape(ShapeSource(Sheet(32, 64, 4, 4)), 32, 64, 4, 0, "PASSTHROUGH");
    ASSERT_NE(shape, nullptr);
    const auto held = std::make_shared<veEmitter>();
    veEmitter& em = *held;
    em.setimage(shape);
    em.sethandlecenter(0);
    em.SetHandleX(16);
    em.SetHandleY(32);
    em.setframe(2);

    // The 32 x 64 frame fills the 128 x 128 box, so it is scaled by 4 across and 2 down. The
    // handle at (16, 32) therefore appears at (64, 64), while x, y, w and h stay in sheet pixels:
    // frame 2 starts at 2 * 32 = 64.
    ShapeBoxPicture pic = LayoutShapeBox(&em, 128, 128);
    EXPECT_TRUE(pic.paint && pic.emitter && pic.frame && pic.cross);
    EXPECT_EQ(pic.shown, 2);
    EXPECT_EQ(pic.x, 64);
    EXPECT_EQ(pic.y, 0);
    EXPECT_EQ(pic.w, 32);
    EXPECT_EQ(pic.h, 64);
    EXPECT_EQ(pic.hx, 64);
    EXPECT_EQ(pic.hy, 64);
    // The reverse of the mapping above: 64 * 32 / 128 = 16 across and 64 * 64 / 128 = 32 down.
    const std::optional<HandlePoint> back = ShapeBoxHandle(*shape, 128, 128, 64, 64);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 16);
    EXPECT_EQ(back->y, 32);

    // A frame from a file beyond the shape's frames shows the last one.
    em.setframe(99);
    // The frame number is limited to 0 to 3 for drawing: 99 shows frame 3, at 3 * 32 = 96, and -5
    // shows frame 0.
    pic = LayoutShapeBox(&em, 128, 128);
    EXPECT_EQ(pic.shown, 3);
    EXPECT_EQ(pic.x, 96);
    em.setframe(-5);
    EXPECT_EQ(LayoutShapeBox(&em, 128, 128).shown, 0);

    // Centred handles are not marked; huge ones stay in range.
    em.sethandlecenter(1);
    EXPECT_FALSE(LayoutShapeBox(&em, 128, 128).cross);
    em.sethandlecenter(0);
    em.SetHandleX(2147483647);
    // Scaling this handle by 4 would not fit a 32-bit int, so the box position is capped at
    // 1000000.
    EXPECT_EQ(LayoutShapeBox(&em, 128, 128).hx, 1000000);

    // A box without size paints nothing; without an emitter only the face.
    EXPECT_FALSE(LayoutShapeBox(&em, 0, 128).paint);
    // A box with no height gives no scale to map back with, so there is no handle point instead of
    // a made-up one.
    EXPECT_FALSE(ShapeBoxHandle(*shape, 128, 0, 5, 5));
    pic = LayoutShapeBox(nullptr, 128, 128);
    EXPECT_TRUE(pic.paint);
    EXPECT_FALSE(pic.emitter);
}

TEST(ShapeBox, ClipsFramesThatRunPastTheSheet) {
    // Three 100 x 100 frames fit a 150 x 200 picture by area, in one column:
    // the third lies below the picture.
    const TAnimImagePtr shape = LoadEditorShape(ShapeSource(Sheet(150, 200, 1, 1)), 100, 100, 3, 0, "PASSTHROUGH");
    ASSERT_NE(shape, nullptr);
    const auto held = std::make_shared<veEmitter>();
    veEmitter& em = *held;
    em.setimage(shape);
    // The picture is 150 wide, so just one 100 pixel column fits, and frame 1 covers rows 100 to
    // 199, the last ones in the picture.
    em.setframe(1);
    ShapeBoxPicture pic = LayoutShapeBox(&em, 64, 64);
    EXPECT_TRUE(pic.frame);
    EXPECT_EQ(pic.y, 100);
    EXPECT_EQ(pic.h, 100);
    // Frame 2 would begin at y = 200, right below the picture. Its number is valid, so it is still
    // reported as shown, but there is nothing to draw.
    em.setframe(2);
    pic = LayoutShapeBox(&em, 64, 64);
    EXPECT_EQ(pic.shown, 2);
    EXPECT_FALSE(pic.frame);
}

TEST_F(ShapesTabTest, DraggingTheHandleSwitchesCentringOff) {
    EXPECT_FALSE(DragShapeHandle(s, 10, 10, 128, 128));  // nothing selected
    rig.Select(f.flame->node);
    // Centring is switched on first so that the drag has something to switch off; a centred handle
    // would ignore the dragged position.
    f.flame->sethandlecenter(1);
    s.dirty = 0;
    const size_t rows = updateHistoryTab(s, 1).rows.size();
    // Box positions scale down to the shape: 64 * 16 / 128 = 8 and 32 * 16 / 128 = 4.
    ASSERT_TRUE(DragShapeHandle(s, 64, 32, 128, 128));  // a 16 x 16 shape
    EXPECT_EQ(f.flame->gethandlecenter(), 0);
    EXPECT_EQ(f.flame->GetHandleX(), 8);
    EXPECT_EQ(f.flame->GetHandleY(), 4);
    EXPECT_EQ(view.emitterhandles, 1);
    EXPECT_EQ(s.dirty, 1);
    auto* copy = dynamic_cast<veEmitter*>(rig.preview.playing->children.front());
    EXPECT_EQ(copy->GetHandleX(), 8);
    // A drag calls this again and again, so it updates the playing copy and the change mark but
    // leaves the history as it was.
    EXPECT_EQ(updateHistoryTab(s, 1).rows.size(), rows);  // no snapshot
}

TEST(ShapeFrames, StepAndWrap) {
    EXPECT_EQ(PreviousShapeFrame(0, 8), 7);
    EXPECT_EQ(NextShapeFrame(7, 8), 0);
    EXPECT_EQ(NextShapeFrame(3, 8), 4);
    EXPECT_EQ(NextShapeFrame(0, 1), 0);
    EXPECT_EQ(PreviousShapeFrame(0, 1), 0);
    // A frame beyond the end counts as past the last one: stepping forward wraps to 0, stepping
    // back goes to the last valid frame, 3.
    EXPECT_EQ(NextShapeFrame(99, 4), 0);
    EXPECT_EQ(PreviousShapeFrame(99, 4), 3);
    // A shape without frames gives 0 and not -1, so the result can still be used as a frame
    // number.
    EXPECT_EQ(PreviousShapeFrame(0, 0), 0);
    // Reversed from 7, the animation runs 7, 6, ..., 0, 7.
    std::vector<int> run{7};
    // Eight steps through eight frames must end where they began, visiting each frame once on the
    // way.
    for (int i = 0; i < 8; ++i) run.push_back(PreviousShapeFrame(run.back(), 8));
    EXPECT_EQ(run, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 7}));
}

}  // namespace
