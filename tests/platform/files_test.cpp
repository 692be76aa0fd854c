// Atomic saves: the old file stays whole on failure, keeps its mode, and a link
// keeps pointing at the file it names; a protected file is kept, and what a
// killed save left is cleared by the next save of that file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/child_process.h"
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
    std::vector<mode_t> modes = {0600, 0640, 0755};
    if (::geteuid() == 0) modes.push_back(0444);  // only root may replace a file it cannot write
    for (mode_t mode : modes) {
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

TEST_F(AtomicSave, KeepsAFileTheUserMayNotWrite) {
    // The folder is the user's, so only the file's own mode stands in the way.
    ASSERT_TRUE(GiveToUnprivileged("."));
    fs::create_symlink("protected.ini", "link.ini");
    const struct {
        const char* what;
        const char* path;
        const char* file;
        mode_t mode;
        bool saved;
    } cases[] = {
        {"a protected file", "protected.ini", "protected.ini", 0444, false},
        {"a protected file through a link", "link.ini", "protected.ini", 0444, false},
        {"a writable file", "open.ini", "open.ini", 0644, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(c.file) << "old";
        ASSERT_EQ(::chmod(c.file, c.mode), 0);
        ASSERT_TRUE(GiveToUnprivileged(c.file));
        EXPECT_EQ(InChildWithoutPrivileges([&] { return Save(c.path, "new") ? 1 : 0; }), c.saved ? 1 : 0);
        EXPECT_EQ(Read(c.file), c.saved ? "new" : "old");
        EXPECT_EQ(Mode(c.file), c.mode);
    }
    EXPECT_EQ(Entries("."), 3) << "no temporary file is left";
}

TEST_F(AtomicSave, TheNextSaveRemovesWhatAKilledSaveOfThatFileLeft) {
    std::ofstream("config.ini") << "old";
    std::ofstream("other.ini") << "other";
    // Saves stopped in the middle of writing: past the file size limit the
    // process is killed, as a crash or a power cut would stop it.
    const std::string big(64 * 1024, 'x');
    for (const char* name : {"config.ini", "other.ini"}) {
        const ChildOutcome killed = RunInChild([&] {
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit no_core{0, 0}, small{4096, 4096};
            ::setrlimit(RLIMIT_CORE, &no_core);
            ::setrlimit(RLIMIT_FSIZE, &small);
            return Save(name, big) ? 0 : 1;
        });
        ASSERT_EQ(killed.signal, SIGXFSZ) << name;
    }
    ASSERT_EQ(Entries("."), 4) << "each killed save left its temporary file";
    // Files of the user's that only look like ours.
    const char* const others[] = {"config.ini.bak", ".config.ini.swp", "config.ini.vetmp-Ab12Cd",
                                  ".config.ini.vetmp-Ab12C", ".config.ini.vetmp-Ab12Cde"};
    for (const char* name : others) std::ofstream(name) << "mine";
    fs::create_directory(".config.ini.vetmp-Ab12Cd");

    ASSERT_TRUE(Save("config.ini", "new"));
    EXPECT_EQ(Read("config.ini"), "new");
    EXPECT_EQ(Read("other.ini"), "other");
    for (const char* name : others) EXPECT_EQ(Read(name), "mine") << name;
    EXPECT_TRUE(fs::is_directory(".config.ini.vetmp-Ab12Cd"));
    // config.ini, other.ini, other.ini's leftover, the look-alikes and the folder.
    EXPECT_EQ(Entries("."), 3 + int(std::size(others)) + 1);
}

}  // namespace
