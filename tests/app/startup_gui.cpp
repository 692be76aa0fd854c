// Start-up of the editor and the preview's render pass, on a real display.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/listctrl.h>
#include <wx/splash.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/effect_preview.h"
#include "app/event_table.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "app/process_exit.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/startup_values.h"
#include "document/library_files.h"
#include "editing/wx_attributes_list.h"
#include "engine/engine_state.h"
#include "engine/error_image.h"
#include "engine/particle_manager.h"
#include "platform/clock.h"
#include "platform/gl_renderer.h"
#include "platform/resources.h"
#include "platform/zip_archive.h"
#include "resources/resource_table.h"
#include "support/fake_clock.h"
#include "support/private_display.h"
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace fs = std::filesystem;

namespace {

// Every test runs in a fresh, empty working folder: the editor writes there.
class StartupGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TempWorkingFolder>("ve_startup");
        ASSERT_TRUE(folder_->ok());
        RegisterResources(EmbeddedResourceTable());
        asserts_ = WxTestAssertCount();
    }
    void TearDown() override {
        EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
        folder_.reset();
        ResetEngineState();
        ClearResources();
    }

    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs a shell command in the working folder; returns its exit code.
    static int Run(const std::string& command) {
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static fs::path Editor() { return fs::path(VE_ARTEFACT_DIR).parent_path() / "vantorel"; }

    std::unique_ptr<TempWorkingFolder> folder_;
    int asserts_ = 0;
};

TEST_F(StartupGuiTest, EditorWritesTheNineStartupLines) {
    ASSERT_TRUE(fs::exists(Editor())) << "build the vantorel target first: " << Editor();
    // The working folder holds the example library, as the run script's does.
    fs::copy_file(VE_EXAMPLE_LIBRARY, "LibraryExamples.eff");
    const struct {
        const char* what;
        const char* config;  // nullptr: no "config.ini"
    } cases[] = {{"no config.ini", nullptr}, {"stored settings", "examplelibrarystartup=0\r\nZoom=2\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("log.txt");
        fs::remove("config.ini");
        if (c.config) std::ofstream("config.ini", std::ios::binary) << c.config;
        const int rc = Run("VE_QUIT_AFTER_STARTUP=0 timeout 60 '" + Editor().string() + "' 2>stderr.txt");
        EXPECT_EQ(rc, 0) << ReadAll("stderr.txt");
        EXPECT_EQ(ReadAll("log.txt"),
                  "Init\r\nLoading icon resources\r\nInitialising preview pane\r\nInitialising graph\r\n"
                  "Initialising shape canvas\r\nInitialising colourbar\r\nCreating blank lib\r\nLoading settings\r\n"
                  "Init complete\r\n");
    }
}

TEST_F(StartupGuiTest, WithoutOpenGLTheEditorSaysSoAndFails) {
    ASSERT_TRUE(fs::exists(Editor())) << Editor();
    // An 8-bit screen has no GLX visual.
    int rc = Run("VE_QUIT_AFTER_STARTUP=0 timeout 60 xvfb-run -a -s '-screen 0 640x480x8' '" + Editor().string() +
                 "' 2>stderr.txt >/dev/null");
    EXPECT_NE(rc, 0);
    EXPECT_NE(ReadAll("stderr.txt").find("needs OpenGL"), std::string::npos) << ReadAll("stderr.txt");
    EXPECT_FALSE(fs::exists("log.txt"));
}

TEST_F(StartupGuiTest, MainWindowIsTitledAndShown) {
    ASSERT_TRUE(BuildStartupValues());
    // No library is opened: the title names none.
    std::ofstream("config.ini", std::ios::binary) << "examplelibrarystartup=0\r\n";
    wxWeakRef<wxSplashScreen> splash;
    MainWindow* win = StartMainWindow({}, &splash);
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->PreviewPane, nullptr);
    EXPECT_TRUE(win->PreviewPane->timer.IsRunning());
    EXPECT_EQ(win->PreviewPane->timer.GetInterval(), 1);
    EXPECT_TRUE(win->PreviewPane->statustimer.IsRunning());
    EXPECT_EQ(win->PreviewPane->statustimer.GetInterval(), 100);
    win->PreviewPane->timer.Stop();  // keeps the event pumps below short
    EXPECT_TRUE(WaitShown(win));
    EXPECT_EQ(win->GetTitle(), "Vantorel Editor v1.34 - ");
    ASSERT_NE(win->GetStatusBar(), nullptr);
    EXPECT_EQ(win->GetStatusBar()->GetFieldsCount(), 2);
    EXPECT_EQ(win->PreviewPane->session, &win->session);
    EXPECT_TRUE(splash);
    EXPECT_NE(ErrorImage(), nullptr);
    EXPECT_NE(CheckerImage(), nullptr);
    if (splash) splash->Destroy();
    win->Destroy();
    PumpEvents();
    ResetStartupValues();
}

// A background picture from "config.ini" that the image gate refuses is one
// that failed to load: the editor starts on black and its next shut-down stores
// UsePicture=0, so a hostile picture cannot stop every later start.
struct BackgroundCase {
    const char* file;  // under tests/data/images
    bool loads;
};
void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.file; }

class BackgroundPictureTest : public StartupGuiTest, public ::testing::WithParamInterface<BackgroundCase> {
protected:
    void SetUp() override {
        StartupGuiTest::SetUp();
        SetExitFunction([](int code) { Exits().push_back(code); });
        Exits().clear();
    }
    void TearDown() override {
        ResetExitFunction();
        StartupGuiTest::TearDown();
    }
    static std::vector<int>& Exits() {
        static std::vector<int> exits;
        return exits;
    }
    std::string Picture() const {
        const char* data = std::getenv("VE_TEST_DATA");
        return data ? (fs::path(data) / "images" / GetParam().file).string() : std::string();
    }
    void WriteConfig() const {
        std::ofstream("config.ini", std::ios::binary)
            << "UsePicture=1\r\nBackgroundShade=128\r\nBackgroundPicture=" << Picture()
            << "\r\nexamplelibrarystartup=0\r\n";
    }
    // UsePicture and BackgroundPicture as the shut-down stored them.
    static std::pair<int, std::string> Stored() {
        tAppSettings stored;
        EXPECT_EQ(stored.LoadConfig("config.ini"), 1);
        return {stored.UsePicture, stored.BackgroundPicture};
    }
};

TEST_P(BackgroundPictureTest, StartsAndStoresWhetherThePictureLoaded) {
    ASSERT_FALSE(Picture().empty()) << "VE_TEST_DATA is not set";
    const bool loads = GetParam().loads;

    // In this process: the window as the settings leave it, then closed.
    WriteConfig();
    static const bool handlers = (wxInitAllImageHandlers(), true);
    (void)handlers;
    auto* win = new MainWindow(nullptr, wxID_ANY, wxEmptyString);
    EffectPreview* p = win->PreviewPane;
    p->timer.Stop();
    EXPECT_EQ(p->UsePicture, int(loads));
    EXPECT_EQ(p->BackgroundPicture != nullptr, loads);
    EXPECT_EQ(p->clsred + p->clsgreen + p->clsblue, loads ? 3 * 128 : 0) << "black when the picture failed";
    EXPECT_EQ(win->MenuItemChecked(CmdId::BgBlack), !loads);
    EXPECT_EQ(win->MenuItemChecked(CmdId::BgUsePicture), loads);
    win->Show();
    EXPECT_TRUE(WaitShown(p));
    p->render();
    win->Close();
    EXPECT_EQ(Exits(), std::vector<int>{0});
    PumpEvents();
    EXPECT_EQ(Stored(), std::make_pair(int(loads), Picture()));

    // The editor itself, under the sanitizers: it starts, closes and stores the same.
    ASSERT_TRUE(fs::exists(Editor())) << Editor();
    fs::remove("config.ini");
    WriteConfig();
    const int rc = Run("VE_QUIT_AFTER_STARTUP=0 timeout 60 '" + Editor().string() + "' 2>stderr.txt");
    EXPECT_EQ(rc, 0) << ReadAll("stderr.txt");
    EXPECT_EQ(Stored(), std::make_pair(int(loads), Picture()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BackgroundPictureTest,
    ::testing::Values(BackgroundCase{"rgba.png", true}, BackgroundCase{"hostile/xpm_colour_name.xpm", false},
                      BackgroundCase{"hostile/xpm_short_row.xpm", false}, BackgroundCase{"hostile/xpm_60000.xpm", false},
                      BackgroundCase{"hostile/tga_65535_rgba.tga", false},
                      BackgroundCase{"hostile/tga_65535_rle.tga", false}, BackgroundCase{"hostile/png_65535.png", false},
                      BackgroundCase{"hostile/png_20000.png", false}, BackgroundCase{"hostile/bmp_100000.bmp", false},
                      BackgroundCase{"hostile/jpeg_65500.jpg", false},
                      BackgroundCase{"hostile/jpeg_600_scans.jpg", false}, BackgroundCase{"hostile/empty.png", false},
                      BackgroundCase{"hostile/folder.png", false}),
    [](const ::testing::TestParamInfo<BackgroundCase>& info) {
        std::string name = fs::path(info.param.file).stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// A preview that keeps what each pass drew before the buffers are swapped.
class TestPreview : public EffectPreview {
public:
    TestPreview(wxWindow* parent, const wxSize& size, Clock& clock)
        : EffectPreview(parent, wxID_ANY, wxDefaultPosition, size, clock) {}
    void Present() override {
        ++presents;
        frame = GLMax2D().GrabPixmap(0, 0, PixelWidth(), PixelHeight());
        EffectPreview::Present();
    }
    int presents = 0;
    Pixmap frame;
};

class PreviewGuiTest : public StartupGuiTest {
protected:
    void SetUp() override {
        StartupGuiTest::SetUp();
        frame_ = new wxFrame(nullptr, wxID_ANY, "preview");
        preview_ = new TestPreview(frame_, wxSize(kW, kH), clock_);
        // The tests tick the preview themselves; a 1 ms timer would keep every
        // event pump busy.
        preview_->timer.Stop();
        preview_->statustimer.Stop();
        frame_->SetClientSize(kW, kH);
    }
    void TearDown() override {
        frame_->Destroy();
        PumpEvents();
        StartupGuiTest::TearDown();
    }
    void Show() {
        frame_->Show();
        ASSERT_TRUE(WaitShown(preview_, kW, kH));
        PumpEvents();
        ASSERT_EQ(preview_->cw, kW);
        ASSERT_EQ(preview_->ch, kH);
    }
    void Tick() {
        wxTimerEvent tick(preview_->timer);
        preview_->GetEventHandler()->ProcessEvent(tick);
    }
    // The manager clock after n more updates from t.
    static float After(float t, int n) {
        for (int i = 0; i < n; ++i) t += EngineUpdateTime();
        return t;
    }

    static constexpr int kW = 64, kH = 48;
    FakeClock clock_{100000};
    wxFrame* frame_ = nullptr;
    TestPreview* preview_ = nullptr;
};

TEST_F(PreviewGuiTest, RenderPassClearsToTheBackgroundColour) {
    Show();
    preview_->clsred = preview_->clsgreen = preview_->clsblue = 64;
    preview_->render();
    ASSERT_GE(preview_->presents, 1);
    ASSERT_FALSE(preview_->frame.IsNull());
    ASSERT_EQ(preview_->frame.Width(), kW);
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, kH - 1}, {kW / 2, kH / 2}}) {
        uint32_t argb = preview_->frame.ReadPixel(x, y);
        EXPECT_EQ(argb & 0xFFFFFF, 0x404040u) << x << "," << y << " " << std::hex << argb;
    }
}

TEST_F(PreviewGuiTest, HiddenCanvasUpdatesButDrawsNothing) {
    // Never shown: no size, no window to draw on.
    float t0 = preview_->pm->CURRENT_TIME;
    preview_->render();  // the first pass after creation runs one update
    EXPECT_EQ(preview_->presents, 0);
    EXPECT_FLOAT_EQ(preview_->pm->CURRENT_TIME, After(t0, 1));
}

TEST_F(PreviewGuiTest, StopDrawingFreezesTheManagerAndPausedDrawsNothing) {
    Show();
    const float t0 = preview_->pm->CURRENT_TIME;
    const int presents0 = preview_->presents;

    preview_->stopdrawing = 1;
    preview_->clsred = 80;  // a change meanwhile, drawn once drawing is back on
    clock_.Advance(500);
    for (int i = 0; i < 5; ++i) Tick();
    PumpEvents();
    EXPECT_EQ(preview_->pm->CURRENT_TIME, t0);
    EXPECT_EQ(preview_->presents, presents0);

    // Back on: the stall is caught up by 200 ms (6 updates at 30 per second)
    // in the pass of the paint the tick asks for.
    preview_->stopdrawing = 0;
    Tick();
    for (int i = 0; i < 2000 && preview_->presents == presents0; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    EXPECT_FLOAT_EQ(preview_->pm->CURRENT_TIME, After(t0, 6));
    EXPECT_GT(preview_->presents, presents0);

    preview_->paused = 1;
    const int presents1 = preview_->presents;
    clock_.Advance(100);
    Tick();
    PumpEvents();
    EXPECT_EQ(preview_->presents, presents1);
}

// A window closed over a paused or stopped canvas took its frame: the paint
// draws the last frame again and runs no update.
TEST_F(PreviewGuiTest, PausedOrStoppedCanvasRepaintsItsLastFrameWithoutAnUpdate) {
    Show();
    const struct {
        const char* what;
        int* flag;
    } cases[] = {{"paused", &preview_->paused}, {"stopped", &preview_->stopdrawing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        preview_->clsred = 200;
        preview_->render();
        *c.flag = 1;
        clock_.Advance(500);
        const float t0 = preview_->pm->CURRENT_TIME;
        const int presents = preview_->presents;
        preview_->frame = Pixmap();
        preview_->Refresh(false);
        preview_->Update();
        PumpEvents();
        EXPECT_GT(preview_->presents, presents);
        ASSERT_FALSE(preview_->frame.IsNull());
        EXPECT_EQ(preview_->frame.ReadPixel(kW / 2, kH / 2) & 0xFFFFFF, 0xC80000u);
        EXPECT_EQ(preview_->pm->CURRENT_TIME, t0) << "no update ran";
        *c.flag = 0;
    }
}

TEST_F(PreviewGuiTest, MouseMapsToEffectSpaceAndCaptures) {
    Show();
    preview_->pm->SetOrigin_Z(2);
    wxRealPoint p = preview_->EffectPosition(wxPoint(42, 4));
    EXPECT_DOUBLE_EQ(p.x, (42 - kW / 2) / 2.0);
    EXPECT_DOUBLE_EQ(p.y, (4 - kH / 2) / 2.0);

    // Nothing is selected: a click restarts nothing but still holds the mouse.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(preview_);
    preview_->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(preview_->Left_mouse_state, 1);
    EXPECT_TRUE(preview_->HasCapture());
    EXPECT_EQ(preview_->effect, nullptr);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(preview_);
    preview_->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(preview_->Left_mouse_state, 0);
    EXPECT_FALSE(preview_->HasCapture());
}

}  // namespace

// The libraries of the command line, or the example library, open at
// start-up; the window is then closed as a user closes it.
class StartupLibraryTest : public StartupGuiTest {
protected:
    void SetUp() override {
        StartupGuiTest::SetUp();
        SetExitFunction([](int code) { Exits().push_back(code); });
        Exits().clear();
        fs::copy_file(VE_EXAMPLE_LIBRARY, "LibraryExamples.eff");
    }
    void TearDown() override {
        ResetExitFunction();
        ResetStartupValues();
        StartupGuiTest::TearDown();
    }
    static std::vector<int>& Exits() {
        static std::vector<int> exits;
        return exits;
    }
    // The entries of a library file and their bytes.
    static std::map<std::string, std::vector<uint8_t>> Entries(const std::string& path) {
        std::map<std::string, std::vector<uint8_t>> out;
        std::unique_ptr<ZipReader> zip = ZipReader::OpenFile(path);
        EXPECT_TRUE(zip) << path;
        if (!zip) return out;
        for (const std::string& name : zip->Names())
            EXPECT_EQ(zip->Read(name, out[name], size_t(64) << 20), ZipResult::Ok) << name;
        return out;
    }
};

TEST_F(StartupLibraryTest, ArgumentsOpenInTurnElseTheExampleLibrary) {
    fs::copy_file(VE_EXAMPLE_LIBRARY, "a.eff");
    fs::copy_file(VE_EXAMPLE_LIBRARY, "b.eff");
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* config;
        const char* title;  // after "Vantorel Editor v1.34 - "
        const char* recent1;
        const char* recent2;
        const char* selected;  // the effect playing
    } cases[] = {
        {"two libraries", {"a.eff", "b.eff"}, "", "b.eff", "b.eff", "a.eff", ""},
        {"a capital extension", {"X.EFF"}, "", "LibraryExamples.eff", "", "", "Campfire"},
        {"a library that fails", {"missing.eff"}, "", "LibraryExamples.eff", "missing.eff", "", "Campfire"},
        {"examples off", {}, "examplelibrarystartup=0\r\n", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exits().clear();
        std::ofstream("config.ini", std::ios::binary) << c.config;
        ASSERT_TRUE(BuildStartupValues());
        ScriptedPrompts prompts;  // the reader's message for the missing file
        SetPrompts(&prompts);
        wxWeakRef<wxSplashScreen> splash;
        MainWindow* win = StartMainWindow(c.args, &splash);
        ASSERT_NE(win, nullptr);
        win->PreviewPane->timer.Stop();
        EXPECT_EQ(win->GetTitle().utf8_string(), std::string("Vantorel Editor v1.34 - ") + c.title);
        EXPECT_EQ(win->ef ? win->ef->GetName() : "", c.selected);
        EXPECT_EQ(win->PreviewPane->effect != nullptr, *c.selected != 0) << "the first example plays";
        // The attribute list's one column shows its whole header and every row's text.
        PumpEvents();
        const AttributesList* attributes = win->EffectsLibAttributesList;
        int needed = attributes->GetTextExtent("Attributes").x;
        for (long i = 0; i < attributes->GetItemCount(); ++i)
            needed = std::max(needed, attributes->GetTextExtent(attributes->GetItemText(i)).x + 16);
        EXPECT_GE(attributes->GetColumnWidth(0), needed + 8);
        if (splash) splash->Destroy();
        win->Close();
        EXPECT_EQ(Exits(), std::vector<int>{0});
        PumpEvents();
        ResetPrompts();
        tAppSettings stored;
        ASSERT_EQ(stored.LoadConfig("config.ini"), 1);
        EXPECT_EQ(stored.Recent1, c.recent1);
        EXPECT_EQ(stored.Recent2, c.recent2);
        ResetStartupValues();
    }
}

// As a user: the editor starts in a folder holding the example library, whose
// first effect plays; CTRL+S saves it and the window is closed. The file
// saved holds what the example library held.
TEST_F(StartupLibraryTest, ExampleLibraryPlaysAndSavesUnchanged) {
    // CTRL+S goes to whichever window has the focus: on a shared display a
    // test running beside this one can take it.
    if (!InPrivateDisplay()) return;
    FakeClock clock(1000);
    SetSystemClock(&clock);
    std::vector<std::string> handlers;
    SetEventTrace([&handlers](const EventRow& row) { handlers.emplace_back(row.handler); });
    ASSERT_TRUE(BuildStartupValues());
    wxWeakRef<wxSplashScreen> splash;
    MainWindow* win = StartMainWindow({}, &splash);
    ASSERT_NE(win, nullptr);
    if (splash) splash->Destroy();
    EffectPreview* p = win->PreviewPane;
    p->timer.Stop();  // the passes are run here, on the fake clock
    // Autoplay runs on real time: on a busy machine it would fire among the keys.
    win->autoplaytimer->Stop();
    win->SetSize(1024, 768);
    ASSERT_TRUE(WaitShown(p, 100, 100));
    PumpEvents(10);
    ASSERT_TRUE(win->ef);
    EXPECT_EQ(win->ef->GetName(), "Campfire");
    for (int i = 0; i < 60; ++i) {
        clock.Advance(34);
        p->render();
    }
    PumpEvents(5);
    EXPECT_GT(p->pm->GetParticlesInUse(), 20);
    const wxImage shot = SaveWindowShot(win, "editor_example_library.png");
    ASSERT_TRUE(shot.IsOk());
    // Pixels of the preview that are not its background.
    const wxRect r = p->GetScreenRect();
    const wxPoint at = r.GetPosition() - win->GetScreenPosition();
    int lit = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const int px = at.x + x, py = at.y + y;
            if (px < 0 || py < 0 || px >= shot.GetWidth() || py >= shot.GetHeight()) continue;
            lit += shot.GetRed(px, py) != p->clsred || shot.GetGreen(px, py) != p->clsgreen ||
                   shot.GetBlue(px, py) != p->clsblue;
        }
    EXPECT_GT(lit, 500) << "the first example draws in the preview";

    win->Raise();
    win->EffectsLibTree->SetFocus();
    PumpEvents(10);
    handlers.clear();
    wxUIActionSimulator sim;
    sim.MouseMove(win->EffectsLibTree->GetScreenRect().GetPosition() + wxPoint(20, 20));
    PumpEvents(5);
    sim.Char('s', wxMOD_CONTROL);
    // Waits for the key to come back from the X server, up to 5 s on a busy machine.
    for (int i = 0; i < 5000 && handlers.empty(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    EXPECT_EQ(handlers, std::vector<std::string>{"onSave"});
    win->Close();
    EXPECT_EQ(Exits(), std::vector<int>{0});
    PumpEvents();
    ResetEventTrace();
    SetSystemClock(nullptr);

    const auto saved = Entries("LibraryExamples.eff"), examples = Entries(VE_EXAMPLE_LIBRARY);
    EXPECT_FALSE(examples.empty());
    EXPECT_TRUE(saved == examples) << "the saved library differs from the example library";
    tEffectslibraryPtr reopened = OpenEffectsLibrary("LibraryExamples.eff", nullptr, 0);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->effects.size(), 5u);
}
