/*
 * Checks that embedded resources are found by their incbin path, read as bytes and decoded, and
 * that plain files go through the same byte reader. The fixture registers the embedded table
 * before each of its tests and clears it afterwards, because lookups go through shared
 * registration. The plain file test runs without the fixture and needs no table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/pixmap.h"
#include "platform/resources.h"
#include "resources/resource_table.h"
#include "support/temp_folder.h"

class Resources : public ::testing::Test {
protected:
    void SetUp() override { RegisterResources(EmbeddedResourceTable()); }
    void TearDown() override { ClearResources(); }
};

TEST_F(Resources, EveryNameResolvesAndEveryPngDecodes) {
    const char* names[] = {
        "splash.png", "errorimage.png", "checker.png", "movie.png", "arial.ttf", "new.png", "open.png",
        "import.png", "save.png", "export.png", "cut.png", "copy.png", "paste.png", "clone.png", "delete.png",
        "uparrow.png", "downarrow.png", "new16.png", "open16.png", "import16.png", "save16.png", "export16.png",
        "importanimshape16.png", "exit16.png", "undo16.png", "redo16.png", "cut16.png", "copy16.png",
        "paste16.png", "clone16.png", "delete16.png", "movie16.png", "uparrow16.png", "downarrow16.png",
        "particle.png", "effect.png", "supereffect.png", "folder16.png", "checkbox_checked.png",
        "checkbox_unchecked.png", "graph.png", "graphgreen.png", "graphmagenta.png", "graphorange.png",
        "shape.png", "history16.png", "about.png", "help.png", "camera.png", "play.png", "pause.png",
        "record.png"};
    // Each name passes through lookup, byte reading and, for a PNG, decoding from the same path,
    // so a failure shows which stage broke. A missing entry stops the test, since the next line
    // reads through the pointer.
    for (const char* name : names) {
        std::string path = std::string("incbin::resources\\") + name;
        const EmbeddedResource* r = FindResource(path);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_GT(r->size, 0u) << name;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadFileBytes(path, bytes)) << name;
        if (std::string(name).ends_with(".png")) {
            Pixmap p = Pixmap::Load(path);
            EXPECT_FALSE(p.IsNull()) << name;
        } else {
            EXPECT_EQ(bytes[0], 0) << "a TrueType font starts with 00 01 00 00";
        }
    }
    EXPECT_EQ(Pixmap::Load("incbin::resources\\checker.png").Width(), 32);
}

TEST_F(Resources, OnlyTheIncbinResourcesFolderResolves) {
    EXPECT_NE(FindResource("incbin::resources/splash.png"), nullptr);
    // Either slash may follow the folder, but the rest must match exactly. Refused are a path
    // without the prefix, one without the folder, an empty name, a step up to the parent, a folder
    // name that merely begins alike, and a name in another case.
    for (const char* bad : {"resources\\splash.png", "incbin::splash.png", "incbin::resources\\",
                            "incbin::resources\\..\\splash.png", "incbin::resourcesX\\splash.png",
                            "incbin::resources\\SPLASH.PNG"})
        EXPECT_EQ(FindResource(bad), nullptr) << bad;
}

TEST(ReadFileBytes, ReadsPlainFilesUpToTheCap) {
    TempWorkingFolder folder("ve_read");
    ASSERT_TRUE(folder.ok());
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the read below.
    std::ofstream("five.bin", std::ios::binary) << "12345";
    std::filesystem::create_directory("folder.png");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes("five.bin", bytes));
    EXPECT_EQ(bytes.size(), 5u);
    // A file over the cap is refused whole, not cut to its first 4 bytes.
    EXPECT_FALSE(ReadFileBytes("five.bin", bytes, 4)) << "larger than the cap";
    EXPECT_FALSE(ReadFileBytes("folder.png", bytes)) << "a folder is not a file";
    EXPECT_FALSE(ReadFileBytes("missing.png", bytes));
    // The first read left 5 bytes here, so a failed read must empty the vector.
    EXPECT_TRUE(bytes.empty());
}
