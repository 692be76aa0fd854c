#include "app/startup.h"

#include <dlfcn.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/splash.h>
#include <wx/timer.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/main_window.h"
#include "app/menu_tables.h"
#include "app/prompts.h"
#include "engine/attribute_names.h"
#include "engine/copies.h"
#include "engine/error_image.h"
#include "platform/fatal.h"
#include "platform/gl_renderer.h"
#include "platform/resources.h"
#include "platform/xml_document.h"
#include "resources/resource_table.h"

const int kCanvasGLAttribs[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_MIN_ALPHA, 1, WX_GL_DEPTH_SIZE, 16, 0};

namespace {

struct StartupValues {
    RendererImagePtr checkerImage;
    std::vector<std::string> developerNames;
};

StartupValues& Values() {
    static StartupValues values;
    return values;
}

std::ofstream& LogStream() {
    static std::ofstream log;
    return log;
}

constexpr int kSplashMilliseconds = 5000;

// A frame that is never shown and must not keep the program alive.
class HiddenGLHost : public wxFrame {
public:
    HiddenGLHost() : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(1, 1), wxFRAME_NO_TASKBAR) {}
    bool ShouldPreventAppExit() const override { return false; }
};

struct GLState {
    wxGLContext* context = nullptr;
    wxWeakRef<HiddenGLHost> host;  // wx closes it with the last window
};

GLState& SharedGL() {
    static GLState state;
    return state;
}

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

// --- process-wide values -----------------------------------------------------

const RendererImagePtr& CheckerImage() { return Values().checkerImage; }
const std::vector<std::string>& DeveloperNames() { return Values().developerNames; }

bool BuildStartupValues() {
    StartupValues& v = Values();
    SetErrorImage(LoadShapeImage(ResourcePath("errorimage.png"), 0, 0, 1, 0));
    v.checkerImage = RendererImage::Load(ResourcePath("checker.png"), kDefaultImageFlags);
    v.developerNames = {"Vantorel Editor team"};
    BuildAttributeNames();
    ConnectDocumentMessages();
    return ErrorImage() && v.checkerImage;
}

void ResetStartupValues() {
    Values() = StartupValues{};
    ResetErrorImage();
    ResetAttributeNames();
    SetDocumentMessages(nullptr);
}

// --- start-up log --------------------------------------------------------------

bool OpenStartupLog(const std::string& path) {
    std::ofstream& log = LogStream();
    if (log.is_open()) log.close();
    log.clear();
    log.open(path, std::ios::binary | std::ios::trunc);
    return log.is_open();
}

void WriteStartupLog(std::string_view line) {
    std::ofstream& log = LogStream();
    if (!log.is_open()) return;
    // One byte per character: Latin-1, '?' for characters beyond it.
    std::string bytes;
    bytes.reserve(line.size() + 2);
    for (wxUniChar c : wxString::FromUTF8(line.data(), line.size()))
        bytes.push_back(c.GetValue() < 256 ? char(c.GetValue()) : '?');
    bytes += "\r\n";
    log.write(bytes.data(), std::streamsize(bytes.size()));
    log.flush();
}

void CloseStartupLog() {
    if (LogStream().is_open()) LogStream().close();
}

bool StartupLogIsOpen() { return LogStream().is_open(); }

// --- OpenGL --------------------------------------------------------------------

wxGLContext* SharedGLContext(wxGLCanvas* canvas) {
    GLState& gl = SharedGL();
    if (!gl.context && canvas) {
        gl.context = new wxGLContext(canvas);
        if (!gl.context->IsOK()) {
            delete gl.context;
            gl.context = nullptr;
        }
    }
    return gl.context;
}

bool CreateHiddenGLHost(std::string& error) {
    GLState& gl = SharedGL();
    if (gl.context) return true;
    if (!wxGLCanvas::IsDisplaySupported(kCanvasGLAttribs)) {
        error = "No OpenGL pixel format with RGBA, double buffering, alpha and a depth buffer is available.";
        return false;
    }
    gl.host = new HiddenGLHost;
    auto* canvas = new wxGLCanvas(gl.host.get(), wxID_ANY, kCanvasGLAttribs, wxDefaultPosition, wxSize(1, 1));
    if (!SharedGLContext(canvas)) {
        error = "No OpenGL context could be created.";
        gl.host->Destroy();
        gl.host.Release();
        return false;
    }
    // The background picture is read before any canvas draws: realise the
    // hidden canvas (without showing it) to learn the driver's largest texture.
    using RealizeFunction = void (*)(void*);
    if (auto realize = reinterpret_cast<RealizeFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_realize"))) {
        realize(canvas->GetHandle());
        if (canvas->GetXWindow() && gl.context->SetCurrent(*canvas)) LimitImagesToTextureSize();
    }
    return true;
}

void DestroySharedGLContext() {
    GLState& gl = SharedGL();
    delete gl.context;
    gl.context = nullptr;
    if (gl.host) gl.host->Destroy();
    gl.host.Release();
}

// --- the application -------------------------------------------------------------

std::vector<std::string> StartupLibraryArguments(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (const std::string& arg : args)
        if (arg.size() >= 4 && arg.compare(arg.size() - 4, 4, ".eff") == 0) out.push_back(arg);
    return out;
}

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
    wxEntryCleanup();
    return code;
}
