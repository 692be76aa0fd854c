// The working file and the files of one shape: a save copies a shape's PNG
// from the working file only when that shape is known to be stored there under
// exactly its name, and a save that cannot write leaves the old file whole.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "document/anim_shape_file.h"
#include "document/working_file.h"
#include "library_fixture.h"
#include "platform/resources.h"

namespace {

namespace fs = std::filesystem;

// Gives 0 for bytes that do not decode. The tests expect opaque colours, whose top byte is 0xFF,
// so a missing or broken picture cannot pass for one of them.
uint32_t CentrePixel(const std::vector<uint8_t>& png) {
    const Pixmap p = Pixmap::LoadPNGMemory(png.data(), png.size());
    return p.IsNull() ? 0 : p.ReadPixel(p.Width() / 2, p.Height() / 2);
}

class WorkingFileTest : public LibraryFilesTest {
protected:
    // The library shares the shape objects with the caller, so what a test or a save changes in a
    // shape is seen on both sides. Each largeindex is set to the shape's place in the list.
    tEffectslibraryPtr Library(const std::vector<TAnimImagePtr>& shapes) {
        auto lib = std::make_shared<tEffectslibrary>();
        lib->Create();
        lib->shapelist = shapes;
        for (size_t i = 0; i < shapes.size(); ++i) shapes[i]->largeindex = int(i);
        return lib;
    }
    // Fetches an entry as stored, without unpacking it. Equal data in two archives shows that a
    // picture was copied across, where comparing pixels would also accept one that was encoded
    // again. An archive that cannot be opened gives a default entry.
    static ZipRawEntry Raw(const std::string& archive, const std::string& name) {
        ZipRawEntry raw;
        if (auto zip = ZipReader::OpenFile(archive)) zip->ReadRaw(name, raw, 1 << 24, ZipMatch::Exact);
        return raw;
    }
};

TEST_F(WorkingFileTest, ANewWorkingFileHoldsOnlyTmp) {
    ASSERT_TRUE(CreateWorkingFile());
    EXPECT_EQ(EntryNames(kWorkingFile), std::vector<std::string>{"tmp"});
    EXPECT_EQ(Entry(kWorkingFile, "tmp"), (std::vector<uint8_t>{1, 0, 0, 0}));
}

// Two fields record the outcome of adding a shape: workingname holds the name it was stored under,
// and freshsave marks a picture that was not stored because its name was taken.
TEST_F(WorkingFileTest, ImportedShapesAreAddedOnceByName) {
    TAnimImagePtr red = SolidShape("spark.png", 8, 8, 1, 0xFFFF0000);
    AddShapeToWorkingFile(*red);  // no working file: nothing happens
    EXPECT_FALSE(fs::exists(kWorkingFile));
    EXPECT_EQ(red->freshsave, 0);

    ASSERT_TRUE(CreateWorkingFile());
    AddShapeToWorkingFile(*red);
    EXPECT_EQ(EntryNames(kWorkingFile), (std::vector<std::string>{"tmp", "spark.png"}));
    EXPECT_EQ(CentrePixel(Entry(kWorkingFile, "spark.png")), 0xFFFF0000u);
    EXPECT_EQ(red->workingname, "spark.png");

    // A second picture under the same name, in another case.
    TAnimImagePtr green = SolidShape("SPARK.png", 8, 8, 1, 0xFF00FF00);
    AddShapeToWorkingFile(*green);
    // Names in the working file are compared without regard to case, so "SPARK.png" finds
    // "spark.png" and is not added. The mark makes a later save write the green pixels from memory
    // instead of copying the red entry.
    EXPECT_EQ(green->freshsave, 1);
    EXPECT_EQ(EntryNames(kWorkingFile), (std::vector<std::string>{"tmp", "spark.png"}));
    ASSERT_TRUE(SaveEffectsLibrary(*Library({green}), "lib.eff", "eff"));
    EXPECT_EQ(CentrePixel(Entry("lib.eff", "SPARK.png")), 0xFF00FF00u);

    // The first one is copied as stored.
    ASSERT_TRUE(SaveEffectsLibrary(*Library({red}), "red.eff", "eff"));
    EXPECT_EQ(Raw("red.eff", "spark.png").data, Raw(kWorkingFile, "spark.png").data);
}

// A shape's workingname must equal its current name before a save may copy from the working file.
// The steps here break that match by a rename and then by reading a library that never became the
// working file.
TEST_F(WorkingFileTest, ASaveCopiesOnlyShapesKnownToBeStoredUnderTheirName) {
    TAnimImagePtr a = SolidShape("a.png", 8, 8, 1, 0xFF00FF00), b = SolidShape("b.png", 8, 8, 1, 0xFFFF0000);
    ASSERT_TRUE(SaveEffectsLibrary(*Library({a, b}), "lib.eff", "eff"));

    // The last argument 1 makes the opened file the working file and ties its shapes to it; 0
    // further down only reads the library.
    tEffectslibraryPtr open = OpenEffectsLibrary("lib.eff", nullptr, 1);
    ASSERT_TRUE(open);
    std::vector<uint8_t> file, copy;
    ASSERT_TRUE(ReadFileBytes("lib.eff", file));
    ASSERT_TRUE(ReadFileBytes(kWorkingFile, copy));
    EXPECT_EQ(copy, file);  // the working file is a byte copy of the file opened

    ASSERT_TRUE(SaveEffectsLibrary(*open, "same.eff", "eff"));
    EXPECT_EQ(Raw("same.eff", "a.png").data, Raw("lib.eff", "a.png").data);

    // b is deleted and a takes its name: the working file's b.png is not a's.
    open->shapelist.pop_back();
    // The shape is now called "b.png" while its workingname is still "a.png". The mismatch makes
    // the save encode its own green pixels; a lookup by the new name alone would have found the
    // deleted shape's red picture.
    open->shapelist[0]->name = "b.png";
    ASSERT_TRUE(SaveEffectsLibrary(*open, "renamed.eff", "eff"));
    EXPECT_EQ(CentrePixel(Entry("renamed.eff", "b.png")), 0xFF00FF00u);

    // A library read for the import is not the working file's.
    tEffectslibraryPtr imported = OpenEffectsLibrary("renamed.eff", nullptr, 0);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->shapelist[0]->workingname, "");
    // The import read a file whose b.png is green. Red here shows that the working file still
    // belongs to the library opened before.
    EXPECT_EQ(CentrePixel(Entry(kWorkingFile, "b.png")), 0xFFFF0000u);
}

// Both archives hold an "a.png" of the same size, differing only in colour. Green in the final
// file means the pixels came from the library, red that they came from the old working file.
TEST_F(WorkingFileTest, AFailedWorkingCopyIsNeverCopiedFrom) {
    // A stale working file whose a.png is red; the library's a.png is green.
    ASSERT_TRUE(SaveEffectsLibrary(*Library({SolidShape("a.png", 8, 8, 1, 0xFFFF0000)}), "stale.eff", "eff"));
    // Opened only for its side effect: it leaves the red picture in the working file.
    ASSERT_TRUE(OpenEffectsLibrary("stale.eff", nullptr, 1));
    ASSERT_TRUE(SaveEffectsLibrary(*Library({SolidShape("a.png", 8, 8, 1, 0xFF00FF00)}), "lib.eff", "eff"));
    fs::create_directory("out");
    ::chmod(".", 0755);
    ::chmod("out", 0777);
    ::chmod("tmp", 0555);  // the copy cannot be written, nor the stale file removed
    // The child runs without the owner's rights, so the files it has to read must be readable by
    // everyone.
    for (const char* f : {"lib.eff", "stale.eff", kWorkingFile}) ::chmod(f, 0644);

    // A privileged user is not held back by permission bits, so the refusal can be provoked only
    // in a child that has given up its privileges. Its exit code, 0 for success, is all that comes
    // back.
    EXPECT_EQ(InChildWithoutPrivileges([] {
                  tEffectslibraryPtr lib = OpenEffectsLibrary("lib.eff", nullptr, 1);
                  // The library must open even though its working copy failed, and the save must
                  // then succeed without that copy.
                  return lib && SaveEffectsLibrary(*lib, "out/out.eff", "eff") ? 0 : 1;
              }),
              0);
    ::chmod("tmp", 0755);
    EXPECT_EQ(CentrePixel(Entry("out/out.eff", "a.png")), 0xFF00FF00u);
}

TEST_F(WorkingFileTest, ASaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    fs::create_directory("ro");
    auto lib = Library({SolidShape("a.png", 8, 8, 1, 0xFF00FF00)});
    ASSERT_TRUE(SaveEffectsLibrary(*lib, "ro/lib.eff", "eff"));
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadFileBytes("ro/lib.eff", before));
    ::chmod(".", 0755);
    ::chmod("ro", 0555);
    ::chmod("ro/lib.eff", 0644);
    // The new name would change the bytes of a successful save, so the comparison at the end
    // cannot pass by writing the same content again.
    lib->shapelist[0]->name = "changed.png";

    // The prompts are set inside the child because the message is raised there and would not reach
    // a recorder in the parent.
    EXPECT_EQ(InChildWithoutPrivileges([&] {
                  ScriptedPrompts child;
                  SetPrompts(&child);
                  const bool saved = SaveEffectsLibrary(*lib, "ro/lib.eff", "eff");
                  return !saved && child.Messages().size() == 1 && child.Messages()[0].caption == "Error" ? 0 : 1;
              }),
              0);
    ::chmod("ro", 0755);
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadFileBytes("ro/lib.eff", after));
    EXPECT_EQ(after, before);
    // Only the old library may be left in the folder: a failed save must not leave a partly
    // written file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("ro"), fs::directory_iterator()), 1);
}

// --- ".vpa" files ---------------------------------------------------------------------

TEST_F(WorkingFileTest, AnAnimationShapeFileHoldsTheSheetAndItsFrames) {
    Pixmap sheet(256, 64);
    // Window gives a view into the sheet, so clearing it paints that frame. The green values are
    // 0, 60, 120 and 180, which makes each frame recognisable.
    for (int f = 0; f < 4; ++f) sheet.Window(f * 64, 0, 64, 64).Clear(0xFF000000u | uint32_t(f * 60) << 8);
    ASSERT_TRUE(SaveAnimationShapeFile("anim.vpa", sheet, 64, 64, 4));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes("anim.vpa", bytes));
    ASSERT_GE(bytes.size(), 16u);
    int32_t header[4];
    // The file starts with four 32-bit integers: frame width, frame height, frame count and the
    // number of bytes that follow. Copying them out avoids reading integers through a byte
    // pointer.
    std::memcpy(header, bytes.data(), 16);
    EXPECT_EQ(header[0], 64);
    EXPECT_EQ(header[1], 64);
    EXPECT_EQ(header[2], 4);
    EXPECT_EQ(size_t(header[3]), bytes.size() - 16);

    TAnimImagePtr shape = LoadAnimationShapeFile("anim.vpa", "PASSTHROUGH");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->frames, 4);
    EXPECT_EQ(shape->width, 64);
    EXPECT_EQ(shape->height, 64);
    EXPECT_EQ(shape->url, "");
    // x is 3 * 64 + 5 = 197, inside the last frame, where green is 180. This shows that the whole
    // sheet was stored and not just its first frame.
    EXPECT_EQ(shape->original.ReadPixel(3 * 64 + 5, 5), sheet.ReadPixel(3 * 64 + 5, 5));

    EXPECT_FALSE(SaveAnimationShapeFile("missing/anim.vpa", sheet, 64, 64, 4));
    EXPECT_FALSE(SaveAnimationShapeFile("null.vpa", Pixmap(), 64, 64, 4));
    // A null picture has to be refused before the file is created, or an empty file would remain.
    EXPECT_FALSE(fs::exists("null.vpa"));
}

TEST_F(WorkingFileTest, UnsoundAnimationShapeFilesGiveNoShape) {
    // The first file is sound and must load, which shows that the path and the loader work and
    // that the other rows fail because of their content.
    const std::pair<const char*, bool> cases[] = {
        {"four_frames.vpa", true},      {"length_zero.vpa", false},     {"length_past_end.vpa", false},
        {"length_negative.vpa", false}, {"frames_minus_1.vpa", false},  {"frames_too_many.vpa", false},
        {"frame_width_0.vpa", false},   {"bmp_inside.vpa", false},      {"png_65535.vpa", false},
        {"header_only.vpa", false},     {"no_such_file.vpa", false},
    };
    for (const auto& [file, loads] : cases) {
        // VE_TEST_DATA has to be set to the test data folder before the run, as a std::string
        // cannot be built from the null pointer getenv returns for an unset name.
        const std::string path = std::string(std::getenv("VE_TEST_DATA")) + "/vpa/" + file;
        EXPECT_EQ(LoadAnimationShapeFile(path, "FULLCOLOUR") != nullptr, loads) << file;
    }
}

}  // namespace
