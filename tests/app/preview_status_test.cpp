// The preview's status-bar text and redraw pace, and the start-up argument filter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/effect_preview.h"
#include "app/file_commands.h"
#include "app/startup_log.h"
#include "support/temp_folder.h"

namespace {

TEST(PreviewStatusTest, Text) {
    struct Case {
        int inuse, unused, fps, interval, autoplay;
        const char* text;
    };
    // The last number is in milliseconds and is cut to whole seconds: 2500 gives 2 and 999 gives
    // 0. The replay part depends on the delay being above zero, not on the seconds shown, so 999
    // still prints it while 0 and -1000 leave it out.
    const Case cases[] = {
        {120, 9880, 60, 1, 5000, "In Use: 120, Un Used: 9880, FPS: 60, Interval: 1, Effect replaying every 5 Seconds"},
        {0, 10000, 0, 30, 0, "In Use: 0, Un Used: 10000, FPS: 0, Interval: 30"},
        // Whole seconds only.
        {1, 2, 3, 1, 2500, "In Use: 1, Un Used: 2, FPS: 3, Interval: 1, Effect replaying every 2 Seconds"},
        {1, 2, 3, 1, 999, "In Use: 1, Un Used: 2, FPS: 3, Interval: 1, Effect replaying every 0 Seconds"},
        {1, 2, 3, 1, -1000, "In Use: 1, Un Used: 2, FPS: 3, Interval: 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewStatusText(c.inuse, c.unused, c.fps, c.interval, c.autoplay), c.text);
}

TEST(PreviewPaceTest, TheTimerRestsWhileNothingPlaysOnScreen) {
    const PreviewActivity playing{true, false, false, true};
    // Changes one flag on a copy of the playing state, so each resting row below has a single
    // cause.
    auto with = [&](auto change) {
        PreviewActivity a = playing;
        change(a);
        return a;
    };
    const struct Case {
        const char* what;
        PreviewActivity activity;
        int chosen, interval;
    } cases[] = {
        {"playing, tweened", playing, kPreviewTweenInterval, kPreviewTweenInterval},
        {"playing, plain", playing, kPreviewPlainInterval, kPreviewPlainInterval},
        {"nothing playing", with([](PreviewActivity& a) { a.playing = false; }), 1, kPreviewRestInterval},
        {"paused", with([](PreviewActivity& a) { a.paused = true; }), 1, kPreviewRestInterval},
        {"stopped", with([](PreviewActivity& a) { a.stopped = true; }), 30, kPreviewRestInterval},
        {"off screen", with([](PreviewActivity& a) { a.onscreen = false; }), 1, kPreviewRestInterval},
        // Resting never ticks faster than the interval chosen.
        {"slow and idle", with([](PreviewActivity& a) { a.playing = false; }), 60000, 60000},
    };
    for (const Case& c : cases) EXPECT_EQ(RedrawTimerInterval(c.activity, c.chosen), c.interval) << c.what;
}

TEST(StartupTest, LibraryArgumentsEndInLowerCaseEff) {
    // The match is on the exact ending: ".eff" alone counts, "eff" lacks the dot and "x.effx" goes
    // on after it. The order of the arguments is kept.
    const std::vector<std::string> args = {"a.eff", "B.EFF", "c.Eff", "-v", "dir/d.eff", ".eff", "eff", "x.effx"};
    EXPECT_EQ(StartupLibraryArguments(args), (std::vector<std::string>{"a.eff", "dir/d.eff", ".eff"}));
}

TEST(StartupTest, LogIsLatin1WithCrLfAndStartsEmpty) {
    namespace fs = std::filesystem;
    TempWorkingFolder folder("ve_log");
    ASSERT_TRUE(folder.ok());
    const fs::path path = folder.path() / "log.txt";
    {
        // The inner scope closes this stream before the log is opened, so the old text is really
        // in the file and opening has to empty it.
        std::ofstream old(path, std::ios::binary);
        old << "old content\n";
    }
    WriteStartupLog("dropped: no log open");
    ASSERT_TRUE(OpenStartupLog(path.string()));
    WriteStartupLog("Init");
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // \xA4 escape.
    WriteStartupLog("Fl\xC3\xA4" "che \xE2\x82\xAC");  // a-umlaut fits in a byte, the euro sign does not
    CloseStartupLog();
    WriteStartupLog("dropped: closed");
    EXPECT_FALSE(StartupLogIsOpen());
    // Read in binary so that the CR LF pairs are compared as written. The two bytes of the umlaut
    // become the single byte E4, the three of the euro sign one "?", and neither dropped line
    // appears.
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes, "Init\r\nFl\xE4" "che ?\r\n");

    // "log.txt" is a file, so no path below it can be opened. Writing and closing must still work
    // after that failure.
    EXPECT_FALSE(OpenStartupLog((path / "no" / "such" / "folder").string()));
    WriteStartupLog("Init");  // nowhere to go: dropped without harm
    CloseStartupLog();
}

}  // namespace
