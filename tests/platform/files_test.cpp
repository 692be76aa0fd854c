// Atomic saves: the old file stays whole on failure, keeps its mode, and a link
// keeps pointing at the file it names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class AtomicSave : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Save(const fs::path& path, const std::string& text) {
        return WriteFileAtomic(path.string(), text.data(), text.size());
    }
    static mode_t Mode(const fs::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // Every entry of the folder: no temporary file may be left behind.
    static int Entries(const fs::path& folder) {
        return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    TempWorkingFolder folder_{"ve_save"};
};

TEST_F(AtomicSave, KeepsTheModeOfTheFileItReplaces) {
    for (mode_t mode : {0600, 0640, 0755, 0444}) {
        SCOPED_TRACE(mode);
        fs::remove("config.ini");
        std::ofstream("config.ini") << "old";
        ASSERT_EQ(::chmod("config.ini", mode), 0);
        ASSERT_TRUE(Save("config.ini", "new"));
        EXPECT_EQ(Read("config.ini"), "new");
        EXPECT_EQ(Mode("config.ini"), mode);
        EXPECT_EQ(Entries("."), 1);
    }
    // A new file gets what a plain create gives.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(Save("fresh.ini", "x"));
    ::umask(mask);
    EXPECT_EQ(Mode("fresh.ini"), mode_t(0644));
}

TEST_F(AtomicSave, WritesThroughSymbolicLinksToTheirTarget) {
    fs::create_directories("real/deeper");
    std::ofstream("real/deeper/config.ini") << "old";
    ASSERT_EQ(::chmod("real/deeper/config.ini", 0600), 0);
    const struct {
        const char* what;
        fs::path link, to;
    } cases[] = {
        {"relative link", "rel.ini", "real/deeper/config.ini"},
        {"absolute link", "abs.ini", fs::current_path() / "real/deeper/config.ini"},
        {"link in another folder", "real/up.ini", "deeper/config.ini"},
        {"chain of links", "chain.ini", "rel.ini"},
    };
    for (const auto& c : cases) fs::create_symlink(c.to, c.link);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = "saved " + std::to_string(++n);
        ASSERT_TRUE(Save(c.link, text));
        EXPECT_TRUE(fs::is_symlink(c.link)) << "the link stays a link";
        EXPECT_EQ(fs::read_symlink(c.link), c.to);
        EXPECT_EQ(Read("real/deeper/config.ini"), text) << "the target is written";
        EXPECT_EQ(Mode("real/deeper/config.ini"), mode_t(0600));
        EXPECT_EQ(Entries("real/deeper"), 1);
    }

    // A link to a file not made yet makes it; a loop of links saves nothing.
    fs::create_symlink("later.ini", "dangling.ini");
    EXPECT_TRUE(Save("dangling.ini", "made"));
    EXPECT_TRUE(fs::is_symlink("dangling.ini"));
    EXPECT_EQ(Read("later.ini"), "made");
    fs::create_symlink("loop2.ini", "loop1.ini");
    fs::create_symlink("loop1.ini", "loop2.ini");
    EXPECT_FALSE(Save("loop1.ini", "never"));
    EXPECT_TRUE(fs::is_symlink("loop1.ini"));
    EXPECT_TRUE(fs::is_symlink("loop2.ini"));
}

TEST_F(AtomicSave, AFailedSaveLeavesNothingBehind) {
    EXPECT_FALSE(Save("missing/config.ini", "x"));
    fs::create_directory("config.ini");  // a folder where the file should be
    EXPECT_FALSE(Save("config.ini", "x"));
    EXPECT_TRUE(fs::is_directory("config.ini"));
    EXPECT_EQ(Entries("."), 1);
}

}  // namespace
