#include "app/startup.h"

#include <wx/image.h>
#include <wx/splash.h>
#include <wx/timer.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "app/startup_log.h"
#include "app/startup_values.h"
#include "engine/copies.h"
#include "gui/gl_context.h"
#include "gui/wx_prompts.h"
#include "platform/fatal.h"
#include "platform/resources.h"
#include "platform/xml_document.h"
#include "resources/resource_table.h"

namespace {

constexpr int kSplashMilliseconds = 5000;

void LogAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "wx assert %s:%d %s: %s %s\n", (const char*)file.utf8_str(), line,
                 (const char*)func.utf8_str(), (const char*)cond.utf8_str(), (const char*)msg.utf8_str());
}

std::string ToUtf8(const wxString& s) { return std::string(s.utf8_str()); }

// Milliseconds after start-up at which the editor closes itself, from
// VE_QUIT_AFTER_STARTUP (for scripted runs); -1 when unset.
int QuitAfterStartup() {
    const char* value = std::getenv("VE_QUIT_AFTER_STARTUP");
    if (!value || !*value) return -1;
    char* end = nullptr;
    long ms = std::strtol(value, &end, 10);
    if (end == value || ms < 0) return 0;
    return int(std::min(ms, 3600000L));
}

}  // namespace

// --- the application -------------------------------------------------------------

void OpenStartupLibraries(MainWindow& window, const std::vector<std::string>& args) {
    OpenStartupLibraries(window.files, args);
}

namespace {
constexpr long kUpdateUIInterval = 50;  // ms
}  // namespace

MainWindow* StartMainWindow(const std::vector<std::string>& args, wxWeakRef<wxSplashScreen>* splash) {
    wxInitAllImageHandlers();
    // The preview's 1 ms timer ends an idle round a thousand times a second:
    // idle events go only to the windows that ask for them (the preview), and
    // menus and tools are brought up to date at most every 50 ms, not through
    // every control of the main window each time.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetUpdateInterval(kUpdateUIInterval);
    auto* window = new MainWindow(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN);
    // No library is open yet: its name is empty.
    window->SetTitle(kTitlePrefix);
    window->Show(true);
    if (wxTheApp) wxTheApp->SetTopWindow(window);

    wxBitmap bitmap = LoadResourceBitmap("splash.png");
    if (bitmap.IsOk()) {
        auto* screen = new wxSplashScreen(bitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, kSplashMilliseconds,
                                          nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSIMPLE_BORDER | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR);
        screen->CentreOnScreen(wxBOTH);
        if (splash) *splash = screen;
    }

    OpenStartupLibraries(*window, args);
    return window;
}

VP_App::~VP_App() { mainwin = nullptr; }

bool VP_App::OnInit() {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(ToUtf8(argv[i]));
    mainwin = StartMainWindow(args, &splash_);
    WriteStartupLog("Init complete");
    CloseStartupLog();

    int quit_after = QuitAfterStartup();
    if (quit_after >= 0) {
        quit_timer_ = std::make_unique<wxTimer>(this);
        // Closed as a user closes it: the shut-down saves "config.ini".
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (splash_) splash_->Destroy();
            if (mainwin) mainwin->Close();
            mainwin = nullptr;
            ExitMainLoop();
        });
        quit_timer_->StartOnce(std::max(quit_after, 1));
    }
    return true;
}

int RunApplication(int argc, char** argv) {
    static bool ran = false;
    if (ran) return 0;
    ran = true;
    return ApplicationMain(argc, argv);
}

int ApplicationMain(int argc, char** argv) {
    static bool ran = false;
    if (ran) return 0;
    ran = true;

    // An assert must never open a dialog: the process may have no one to answer it.
    wxSetAssertHandler(LogAssert);

    RegisterResources(EmbeddedResourceTable());

    wxApp::SetInstance(new VP_App);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "Vantorel Editor could not start its user interface: no display?\n");
        return 1;
    }
    InitParticleEngineModule();
    InitXmlModule();

    BuildStartupValues();
    // Every question of the editor is put on the toolkit from here on.
    static WxPrompts prompts;
    SetPrompts(&prompts);

    std::string error;
    if (!CreateHiddenGLHost(error)) {
        std::fprintf(stderr, "Vantorel Editor needs OpenGL: %s\n", error.c_str());
        wxEntryCleanup();
        return 1;
    }

    OpenStartupLog("log.txt");
    WriteStartupLog("Init");

    int code = 1;
    if (wxTheApp->CallOnInit()) {
        struct CallOnExit {
            ~CallOnExit() { wxTheApp->OnExit(); }
        } on_exit;
        code = wxTheApp->OnRun();
    } else {
        CloseStartupLog();
    }
    DestroySharedGLContext();
    ResetPrompts();
    wxEntryCleanup();
    return code;
}
