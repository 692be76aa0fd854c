// The main window under a real window manager, which maps a frame in steps
// a bare X server never takes: the toolkit first asks the manager for the
// size of its decorations, and the frame passes through a size with no room
// for its client area before it gets its own. Runs only where the manager
// (openbox) is installed, in an X server of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/statusbr.h>
#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/main_window.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/wx_test.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::error_code ec;
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && fs::is_regular_file(fs::path(folder) / program, ec)) return true;
    return false;
}

// Pumps events until done() holds, for about five seconds at most.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        wxTheApp->Yield(true);
        if (done()) return true;
        wxMilliSleep(1);
    }
    return false;
}

std::string SizeText(const wxSize& size) { return std::to_string(size.x) + " x " + std::to_string(size.y); }

class WindowManagerGuiTest : public MainWindowTest {
protected:
    WindowManagerGuiTest() : MainWindowTest("ve_wm") {}
    void TearDown() override {
        MainWindowTest::TearDown();
        if (manager_ > 0) {
            ::kill(manager_, SIGTERM);
            ::waitpid(manager_, nullptr, 0);
        }
    }
    // Starts the manager on this test's display; true once it runs.
    bool StartWindowManager() {
        const std::string ready = (folder_->path() / "manager-ready").string();
        const std::string startup = "touch '" + ready + "'";
        const char* argv[] = {"openbox", "--startup", startup.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&manager_, "openbox", &quiet, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (failed) {
            manager_ = -1;
            return false;
        }
        return WaitFor([&] {
            std::error_code ec;
            return fs::exists(ready, ec);
        });
    }

    pid_t manager_ = -1;
};

// Started without "config.ini", the window is sized 1024 x 768 and
// maximised: brought back from maximised, it has that size again, with room
// for the status line (a window back at the passing size left the status
// line a field of negative height to redraw at each tick).
TEST_F(WindowManagerGuiTest, TheWindowComesBackFromMaximisedAtItsOwnSize) {
    if (!OnPath("openbox")) GTEST_SKIP() << "openbox is not installed";
    if (!InPrivateDisplay()) return;
    ASSERT_TRUE(StartWindowManager());
    NewWindow();
    const wxSize own = win->GetSize();
    ASSERT_EQ(SizeText(own), "1024 x 768");
    win->Show(true);
    // Maximised, and the manager has given it the screen.
    ASSERT_TRUE(WaitFor([&] {
        const wxSize size = win->GetSize();
        return win->IsMaximized() && size.x > own.x && size.y > own.y;
    })) << SizeText(win->GetSize());

    win->Maximize(false);
    EXPECT_TRUE(WaitFor([&] { return !win->IsMaximized() && win->GetSize() == own; }))
        << "back from maximised at " << SizeText(win->GetSize());
    wxRect field;
    ASSERT_TRUE(win->GetStatusBar()->GetFieldRect(1, field));
    EXPECT_FALSE(field.IsEmpty()) << SizeText(field.GetSize());
}

}  // namespace
