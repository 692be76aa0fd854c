// The Preview menu's commands over a session of fakes: what each item sets in
// the preview, the manager, the engine and the settings, and which check
// marks it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/effect_preview.h"
#include "app/preview_commands.h"
#include "engine/engine_state.h"
#include "support/scripted_prompts.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Kind = ScriptedPrompts::Kind;

// The window around the commands: its check marks and timers as plain values.
class FakePreviewWindow : public PreviewMenuPort {
public:
    void CheckMenuItem(int id, bool checked) override { checks[id] = checked; }
    // An item that was never set counts as unchecked, and the lookup does not add it to the map.
    bool MenuItemChecked(int id) const override {
        const auto it = checks.find(id);
        return it != checks.end() && it->second;
    }
    void SetRedrawInterval(int ms) override { redrawinterval = ms; }
    void RunStatusTimer(bool run) override { statusrunning = run; }
    void SetAutoplayTimer(int ms) override { autoplayinterval = ms; }
    // Stops and restarts are only counted; the fixture compares the two when a test ends.
    void StopAutoSaveTimer() override { ++autosavestops; }
    void RestartAutoSaveTimer() override { ++autosaverestarts; }
    Pixmap GrabPreviewFrame() override {
        ++grabs;
        return frame;
    }
    void RedrawPreview() override { ++redraws; }

    // The items of a group that are checked.
    template <size_t N>
    std::vector<int> Checked(const std::array<int, N>& group) const {
        // The result follows the order of the group, not the order in which items were checked, so
        // it can be compared with a plain list.
        std::vector<int> out;
        for (int id : group)
            if (MenuItemChecked(id)) out.push_back(id);
        return out;
    }
    // Tests check a whole group before running a command. Only a command that unchecks the others
    // can then leave a single mark; starting from none, a forgotten one would go unnoticed.
    template <size_t N>
    void CheckAll(const std::array<int, N>& group) {
        for (int id : group) checks[id] = true;
    }

    std::map<int, bool> checks;
    // The starting values stand for a running window: the tweening interval, the status timer on
    // and a replay every 5000 ms.
    int redrawinterval = kPreviewTweenInterval;
    bool statusrunning = true;
    int autoplayinterval = 5000;  // 0: stopped
    int autosavestops = 0, autosaverestarts = 0, grabs = 0, redraws = 0;
    // Empty by default, which is also how a canvas without pixels is played.
    Pixmap frame;  // what a grab reads
};

// Runs the Preview menu's commands without a window. The commands are free functions that take the
// menu object m; m ties together the session, the settings, the preview state and the fake window,
// and the tests read the results from those. Selecting through the rig and the recorded plays show
// what reached the preview.
class PreviewCommandsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The prompts are installed by address and live in the fixture, so they must be taken out
        // again before it is destroyed.
        SetPrompts(&prompts);
    }
    void TearDown() override {
        // Runs after each test of this fixture: a command that stops the auto-save timer has to
        // restart it on each way out, including Cancel and a failed load.
        EXPECT_EQ(window.autosavestops, window.autosaverestarts) << "the auto-save timer was left stopped";
        ResetPrompts();
        SessionTest::TearDown();
    }
    veParticleManager& pm() { return rig.preview.pm; }
    // Needs at least one recorded play, since back() on an empty list is undefined. Tests that may
    // have none check the size first.
    const FakePreview::Played& LastPlay() { return rig.preview.plays.back(); }

    ScriptedPrompts prompts;
    tAppSettings settings;
    PreviewState preview{clock};
    FakePreviewWindow window;
    // Declared last because members are constructed in order, and this one is built from the three
    // above it.
    PreviewMenu m{s, settings, preview, window};
};

TEST_F(PreviewCommandsTest, BackgroundItemsSetTheClearColourAndCheckOnlyThemselves) {
    const struct {
        int id, shade, checker;
    } cases[] = {
        {CmdId::BgBlack, 0, 0},     {CmdId::Bg25Grey, 64, 0}, {CmdId::Bg50Grey, 128, 0},
        {CmdId::Bg75Grey, 192, 0},  {CmdId::BgWhite, 255, 0},
        {CmdId::BgCheckered, 17, 1},  // the checker keeps the colour it had
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // 17 is none of the menu's shades, so a colour that was not written shows. For the
        // checkered item it is the expected result.
        preview.clsred = preview.clsgreen = preview.clsblue = 17;
        // Starts from the opposite of what the row expects: 1 before a plain colour, 0 before the
        // checker. The command has to write the flag in both cases.
        preview.usechecker = 1 - c.checker;
        preview.UsePicture = 1;
        window.CheckAll(kBackgroundIds);
        onBackground(m, c.id);
        EXPECT_EQ(preview.clsred, c.shade);
        EXPECT_EQ(preview.clsgreen, c.shade);
        EXPECT_EQ(preview.clsblue, c.shade);
        EXPECT_EQ(preview.usechecker, c.checker);
        EXPECT_EQ(preview.UsePicture, 0);
        EXPECT_EQ(window.Checked(kBackgroundIds), std::vector<int>{c.id});
    }
}

TEST_F(PreviewCommandsTest, ZoomUpdateRateAndAutoplayItems) {
    const struct {
        int id;
        float zoom;
    } zooms[] = {{CmdId::Zoom25, 0.25f}, {CmdId::Zoom50, 0.5f},  {CmdId::Zoom75, 0.75f}, {CmdId::Zoom100, 1.0f},
                 {CmdId::Zoom150, 1.5f}, {CmdId::Zoom200, 2.0f}, {CmdId::Zoom300, 3.0f}, {CmdId::Zoom500, 5.0f}};
    for (const auto& c : zooms) {
        SCOPED_TRACE(c.id);
        window.CheckAll(kZoomIds);
        onZoom(m, c.id);
        // Zoom is held as the manager's z origin, with 1.0 for 100 percent, so 25 percent reads
        // 0.25 and 500 percent reads 5.
        EXPECT_FLOAT_EQ(pm().GetOrigin_Z(), c.zoom);
        EXPECT_EQ(window.Checked(kZoomIds), std::vector<int>{c.id});
    }

    const struct {
        int id, frequency;
    } rates[] = {{CmdId::Ups60, 60}, {CmdId::Ups120, 120}, {CmdId::Ups200, 200}, {CmdId::Ups30, 30}};
    for (const auto& c : rates) {
        SCOPED_TRACE(c.id);
        window.CheckAll(kUpsIds);
        // One choice has to reach three places: the engine's frequency, the stage's step in
        // milliseconds and the saved setting. At 60 updates a second the step is 1000 / 60, about
        // 16.67 ms; at 30 it is about 33.33 ms.
        onUpdatesPerSecond(m, c.id);
        EXPECT_FLOAT_EQ(EngineUpdateFrequency(), float(c.frequency));
        EXPECT_DOUBLE_EQ(preview.Stage.GetUpdateTime(), 1000.0 / c.frequency);
        EXPECT_EQ(settings.updatefrequency, c.frequency);
        EXPECT_EQ(window.Checked(kUpsIds), std::vector<int>{c.id});
    }

    // Each replay choice plays the selected effect again from the centre.
    rig.Select(f.fire->node);
    // Moves the playing copy off the centre, so that a replay which kept its position would start
    // at 40 instead of 0.
    rig.preview.playing->SetX(40);
    const struct {
        int id, interval;
        const char* status;  // the end of the status text
    } autoplays[] = {
        {CmdId::Autoplay1s, 1000, "Interval: 1, Effect replaying every 1 Seconds"},
        {CmdId::Autoplay2s, 2000, "Interval: 1, Effect replaying every 2 Seconds"},
        {CmdId::Autoplay10s, 10000, "Interval: 1, Effect replaying every 10 Seconds"},
        {CmdId::Autoplay5s, 5000, "Interval: 1, Effect replaying every 5 Seconds"},
        {CmdId::AutoplayDisabled, 0, "Interval: 1"},
    };
    for (const auto& c : autoplays) {
        SCOPED_TRACE(c.id);
        window.CheckAll(kAutoplayIds);
        // Counted anew for each row, so the checks below see just the play this choice caused.
        const size_t plays = rig.preview.plays.size();
        onAutoplayChoice(m, c.id);
        EXPECT_EQ(window.autoplayinterval, c.interval);
        EXPECT_EQ(settings.autoplay, c.interval);
        EXPECT_EQ(window.Checked(kAutoplayIds), std::vector<int>{c.id});
        // Built from the stored setting, so a wrong interval would show in the text as well: 2000
        // ms has to read "every 2 Seconds". With 0 the text ends after the redraw interval.
        const std::string status = PreviewStatusText(3, 4, 60, kPreviewTweenInterval, settings.autoplay);
        EXPECT_TRUE(status.ends_with(c.status)) << status;
        if (c.interval == 0) {
            EXPECT_EQ(rig.preview.plays.size(), plays) << "no replay once autoplay is off";
        } else {
            ASSERT_EQ(rig.preview.plays.size(), plays + 1);
            EXPECT_EQ(LastPlay().x, 0.0f);
            EXPECT_EQ(LastPlay().y, 0.0f);
        }
    }
}

TEST_F(PreviewCommandsTest, UpdateModesMarkAndRecompileTheSelectedEffect) {
    // Without a selection there is no effect to mark or replay, but the setting, the manager and
    // both check marks still have to change together.
    onInterpolatedMode(m);  // nothing selected: only the mode changes
    EXPECT_EQ(settings.UpdateMode, 1);
    EXPECT_EQ(pm().GetUpdateMode(), UpdateMode::Interpolated);
    EXPECT_TRUE(window.MenuItemChecked(CmdId::Precise));
    EXPECT_FALSE(window.MenuItemChecked(CmdId::Fast));
    EXPECT_TRUE(rig.preview.plays.empty());

    // Selected in the interpolated mode, the effect's tables are marked stale.
    rig.Select(f.rain->node);
    EXPECT_EQ(f.rain->needsrecompile, 1);
    // A position away from the centre tells a restart in place from one at the origin.
    rig.preview.playing->SetX(30);
    rig.preview.playing->SetY(-20);

    // Fast compiles once, clears the mark and restarts where the copy played.
    const veEmitterArray* before = f.rain->c_life.get();
    onCompiledMode(m);
    const veEmitterArray* compiled = f.rain->c_life.get();
    EXPECT_NE(compiled, before) << "not compiled";
    EXPECT_EQ(f.rain->needsrecompile, 0);
    EXPECT_EQ(settings.UpdateMode, 0);
    EXPECT_EQ(pm().GetUpdateMode(), UpdateMode::Compiled);
    EXPECT_TRUE(window.MenuItemChecked(CmdId::Fast));
    EXPECT_FALSE(window.MenuItemChecked(CmdId::Precise));
    EXPECT_EQ(LastPlay().name, "Rain");
    EXPECT_EQ(LastPlay().x, 30.0f);
    EXPECT_EQ(LastPlay().y, -20.0f);

    // Fast again: no second compile, still mode 0.
    onCompiledMode(m);
    // The first call cleared needsrecompile, so the second finds nothing stale and leaves the
    // tables alone.
    EXPECT_EQ(f.rain->c_life.get(), compiled) << "compiled twice";
    EXPECT_EQ(settings.UpdateMode, 0);

    // With no copy playing the restart is at the centre.
    rig.preview.Play(nullptr, 0, 0);
    rig.preview.plays.clear();
    onInterpolatedMode(m);
    EXPECT_EQ(f.rain->needsrecompile, 1);
    ASSERT_EQ(rig.preview.plays.size(), 1u);
    EXPECT_EQ(LastPlay().x, 0.0f);
    EXPECT_EQ(LastPlay().y, 0.0f);
}

TEST_F(PreviewCommandsTest, TogglesOfTweeningStatsPauseAndSync) {
    // Tweening starts switched on, so the first call turns it off. The redraw interval follows it:
    // 30 ms without tweening, 1 ms with it.
    onTween(m);
    EXPECT_EQ(preview.use_tween, 0);
    EXPECT_EQ(window.redrawinterval, 30);
    EXPECT_FALSE(window.MenuItemChecked(CmdId::Tween));
    onTween(m);
    EXPECT_EQ(preview.use_tween, 1);
    EXPECT_EQ(window.redrawinterval, 1);
    EXPECT_TRUE(window.MenuItemChecked(CmdId::Tween));

    // Given a text beforehand because the timer that refreshes it is stopped by the command; if
    // the command did not clear it, the old numbers would stay on screen.
    view.previewstatus = "In Use: 3";
    onHideStatus(m);
    EXPECT_EQ(settings.hidestatus, 1);
    EXPECT_TRUE(window.MenuItemChecked(CmdId::HideStats));
    EXPECT_FALSE(window.statusrunning);
    EXPECT_EQ(view.previewstatus, "") << "cleared at once";
    onHideStatus(m);
    EXPECT_EQ(settings.hidestatus, 0);
    EXPECT_FALSE(window.MenuItemChecked(CmdId::HideStats));
    EXPECT_TRUE(window.statusrunning);

    // While paused the manager's clock stands still.
    onPause(m);
    EXPECT_EQ(preview.paused, 1);
    EXPECT_TRUE(window.MenuItemChecked(CmdId::Pause));
    const auto time = pm().CURRENT_TIME;
    // The manager is updated directly, so the pause has to be known to the manager itself and not
    // just to the preview's flag.
    pm().Update();
    EXPECT_EQ(pm().CURRENT_TIME, time);
    onPause(m);
    EXPECT_EQ(preview.paused, 0);
    EXPECT_FALSE(window.MenuItemChecked(CmdId::Pause));
    pm().Update();
    EXPECT_GT(pm().CURRENT_TIME, time);

    // Sync follows the item's check mark, which the toolkit toggled.
    window.CheckMenuItem(CmdId::SyncRefreshRate, true);
    OnSyncRefreshRate(m);
    EXPECT_EQ(settings.syncrefreshrate, 1);
    window.CheckMenuItem(CmdId::SyncRefreshRate, false);
    OnSyncRefreshRate(m);
    EXPECT_EQ(settings.syncrefreshrate, 0);
}

TEST_F(PreviewCommandsTest, BackgroundPictureIsAskedForLoadedAndRefused) {
    // The pictures are written under relative names, so the working folder has to be the temporary
    // one before they are saved and before their absolute paths are taken.
    TempWorkingFolder dir("ve_picture");
    ASSERT_TRUE(dir.ok());
    Pixmap picture(8, 8);
    picture.Clear(0xFF336699);
    ASSERT_TRUE(picture.SavePNG("sky.png"));
    { std::ofstream("broken.png") << "not a picture"; }
    const std::string sky = fs::absolute("sky.png").string(), broken = fs::absolute("broken.png").string();
    settings.backgroundpicturefolder = "/pictures";

    // The toolkit checked "Use Picture" before the command ran; Cancel takes it off.
    window.CheckMenuItem(CmdId::BgBlack, true);
    window.CheckMenuItem(CmdId::BgUsePicture, true);
    // No file answer is scripted, so the question is cancelled. The mark set by the toolkit has to
    // go, while the one on Black stays.
    onUsePicture(m);
    ASSERT_EQ(prompts.asked.size(), 1u);
    const FileRequest& asked = prompts.asked[0].file;
    EXPECT_EQ(asked.title, "Load Background Picture");
    EXPECT_EQ(asked.folder, "/pictures");
    EXPECT_EQ(asked.filter, kLoadPictureFilter);
    EXPECT_TRUE(asked.mustExist);
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(window.Checked(kBackgroundIds), std::vector<int>{CmdId::BgBlack});
    EXPECT_EQ(window.autosavestops, 1);

    // A file that is no picture: the message, the item unchecked, no picture.
    window.CheckMenuItem(CmdId::BgUsePicture, true);
    prompts.asked.clear();
    prompts.files = {{true, broken, 0}};
    onUsePicture(m);
    // Two prompts, in order: the file question, then the message. The failed path must not reach
    // the settings either.
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].kind, Kind::Message);
    EXPECT_EQ(prompts.asked[1].text, "Error loading Picture");
    EXPECT_EQ(prompts.asked[1].caption, "Error");
    EXPECT_EQ(window.Checked(kBackgroundIds), std::vector<int>{CmdId::BgBlack});
    EXPECT_EQ(preview.BackgroundPicture, nullptr);
    EXPECT_EQ(preview.UsePicture, 0);
    EXPECT_EQ(settings.BackgroundPicture, "");

    // A picture: shown alone, remembered with its folder.
    preview.usechecker = 1;
    prompts.files = {{true, sky, 0}};
    onUsePicture(m);
    ASSERT_NE(preview.BackgroundPicture, nullptr);
    EXPECT_EQ(preview.UsePicture, 1);
    EXPECT_EQ(preview.usechecker, 0);
    EXPECT_EQ(settings.BackgroundPicture, sky);
    // The folder is taken from the chosen file and replaces "/pictures", which makes it the
    // starting folder of the next question.
    EXPECT_EQ(settings.backgroundpicturefolder, dir.path().string());
    EXPECT_EQ(window.Checked(kBackgroundIds), std::vector<int>{CmdId::BgUsePicture});

    // Back to it from another background: no question.
    onBackground(m, CmdId::BgWhite);
    prompts.asked.clear();
    onUsePicture(m);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(preview.UsePicture, 1);
    EXPECT_EQ(window.Checked(kBackgroundIds), std::vector<int>{CmdId::BgUsePicture});

    // Load Picture always asks; Cancel changes nothing, a broken file drops the picture.
    onLoadPicture(m);
    // The list was empty before this call, so the one entry is its own question, and the scripted
    // answers are used up, which means Cancel.
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(preview.UsePicture, 1);
    EXPECT_NE(preview.BackgroundPicture, nullptr);
    prompts.files = {{true, broken, 0}};
    onLoadPicture(m);
    EXPECT_EQ(preview.UsePicture, 0);
    EXPECT_EQ(preview.BackgroundPicture, nullptr);
    // The loaded picture is gone and no other background is chosen in its place, so the whole
    // group is left without a mark.
    EXPECT_TRUE(window.Checked(kBackgroundIds).empty());
    // Six picture commands ran, the one that asked nothing included, and the timer was stopped six
    // times.
    EXPECT_EQ(window.autosavestops, 6);
}

TEST_F(PreviewCommandsTest, CreateIconMakesTheThumbnailAndTheTreeIcon) {
    // Neither square nor of the target sizes, so the grab has to be scaled to 16 by 16 and 64 by
    // 64. The single colour survives any scaling, so one pixel of each result can be compared
    // exactly.
    window.frame = Pixmap(120, 90, PixelFormat::RGB8);
    window.frame.Clear(0xFF404040);
    onCreateIcon(m);
    EXPECT_EQ(window.grabs, 0) << "nothing selected, nothing grabbed";
    EXPECT_EQ(s.dirty, 0);

    rig.Select(f.fire->node);
    // The number of images so far is also the index the next one gets, so the effect, the image
    // list and the tree item can all be checked against it.
    const int next = f.lib->imagelist->smallimages;
    onCreateIcon(m);
    tEffect& fire = *f.fire;
    ASSERT_FALSE(fire.iconpixmap.IsNull());
    ASSERT_FALSE(fire.ThumbNail.IsNull());
    EXPECT_EQ(fire.iconpixmap.Width(), 16);
    EXPECT_EQ(fire.iconpixmap.Height(), 16);
    EXPECT_EQ(fire.ThumbNail.Width(), 64);
    EXPECT_EQ(fire.ThumbNail.Height(), 64);
    EXPECT_EQ(fire.iconpixmap.ReadPixel(7, 9), 0xFF404040u);
    EXPECT_EQ(fire.ThumbNail.ReadPixel(63, 0), 0xFF404040u);
    EXPECT_EQ(fire.icon, next);
    EXPECT_EQ(f.lib->imagelist->smallimages, next + 1);
    EXPECT_EQ(rig.tree.GetItemImage(fire.node), next);
    EXPECT_EQ(s.dirty, 1) << "a close would drop the new icon without asking";

    // A canvas without pixels gives nothing: the icon stays.
    window.frame = Pixmap();
    // An empty grab must neither replace the icon nor add an image to the list, or the tree's
    // indexes would move on for nothing.
    onCreateIcon(m);
    EXPECT_EQ(fire.icon, next);
    EXPECT_EQ(f.lib->imagelist->smallimages, next + 1);
}

TEST_F(PreviewCommandsTest, AutoplayTimerAndIconizeRestartTheSelectedEffect) {
    // With nothing selected neither call plays anything, yet coming back from an iconized window
    // still redraws the preview once.
    onAutoPlay(s);
    onIconize(m);
    EXPECT_TRUE(rig.preview.plays.empty());
    EXPECT_EQ(window.redraws, 1);

    rig.Select(f.rain->node);
    // The timer replays at the effect's own position, here (12, 34), while the iconize command
    // restarts at the centre. The different numbers tell the two paths apart.
    f.rain->SetX(12);
    f.rain->SetY(34);
    onAutoPlay(s);
    EXPECT_EQ(LastPlay().name, "Rain");
    EXPECT_EQ(LastPlay().x, 12.0f);
    EXPECT_EQ(LastPlay().y, 34.0f);
    // Read after the timer's replay, so the one added below can come only from the iconize
    // command.
    const int autoplays = view.autoplays;
    onIconize(m);
    EXPECT_EQ(LastPlay().x, 0.0f);
    EXPECT_EQ(LastPlay().y, 0.0f);
    EXPECT_EQ(window.redraws, 2);
    EXPECT_EQ(view.autoplays, autoplays + 1) << "a restart puts the next replay a full interval away";
}

TEST_F(PreviewCommandsTest, AutoSaveWritesOnlyWhenSwitchedOnAndThereIsAnEffect) {
    TempWorkingFolder dir("ve_autosave");
    ASSERT_TRUE(dir.ok());
    // A copy of the list, because the rows below replace the library's entries.
    const LibraryItemList all = f.lib->effects;
    // The row that writes comes last. Nothing deletes the file between rows, so an earlier write
    // would make the later checks for a missing file fail.
    const struct {
        const char* what;
        int autosave;
        LibraryItemList entries;
        bool writes;
    } cases[] = {
        {"switched off", 0, all, false},
        {"only a folder of effects", 1, {f.weather}, false},
        {"empty library", 1, {}, false},
        {"switched on with an effect", 1, all, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.lib->effects = c.entries;
        EXPECT_EQ(onAutoSave(s, c.autosave), c.writes);
        // The path is relative and so lands in the temporary folder. The spelling is the name the
        // code writes, and the test has to match it.
        EXPECT_EQ(fs::exists("tmp/auotsave.eff"), c.writes);
        if (!c.writes) {
            // Not even the folder may appear when there is nothing to save.
            EXPECT_FALSE(fs::exists("tmp"));
        }
    }
    // Puts the full list back, so the library ends the test with the entries it was set up with.
    f.lib->effects = all;
}

}  // namespace
