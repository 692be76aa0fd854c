#pragma once
// The program's entry: the process-wide values every part of the editor may
// use, the start-up log, the one OpenGL context of all canvases, and the
// application object that builds and shows the main window.
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shapes.h"
#include "platform/renderer.h"

class MainWindow;
class wxGLCanvas;
class wxGLContext;
class wxSplashScreen;

// --- process-wide values -----------------------------------------------------

// The chequered background tile of the previews.
const RendererImagePtr& CheckerImage();
// The developer list of the about box.
const std::vector<std::string>& DeveloperNames();
// Loads and builds all of the above, the engine's error image and the
// attribute names (engine/error_image.h, engine/attribute_names.h), and
// connects the document's messages to the prompts; the embedded
// resources must be registered. Returns false when an embedded picture could
// not be loaded (the value then stays null).
bool BuildStartupValues();
// Forgets them all again; for tests.
void ResetStartupValues();

// --- start-up log ("log.txt"): 8-bit text, lines ended by CR LF ---------------

// Creates or empties the file; false when it cannot (lines are then dropped).
bool OpenStartupLog(const std::string& path = "log.txt");
// Writes one line when the log is open; otherwise does nothing.
void WriteStartupLog(std::string_view line);
void CloseStartupLog();
bool StartupLogIsOpen();

// --- OpenGL ------------------------------------------------------------------

// RGBA, double buffer, alpha and depth: the same for every canvas, so that one
// context fits them all.
extern const int kCanvasGLAttribs[];
// The one context shared by every canvas, made with the first canvas that asks.
wxGLContext* SharedGLContext(wxGLCanvas* canvas);
// Hidden 1x1 host canvas that makes the shared context at start-up, before any
// window is shown. False, with the reason, when no pixel format or context can
// be made.
bool CreateHiddenGLHost(std::string& error);
// Destroys the host and the shared context; for shut-down and tests.
void DestroySharedGLContext();

// --- the application ---------------------------------------------------------

inline constexpr const char* kTitlePrefix = "Vantorel Editor v1.34 - ";

class VP_App : public wxApp {
public:
    MainWindow* mainwin = nullptr;
    ~VP_App() override;
    bool OnInit() override;

private:
    wxWeakRef<wxSplashScreen> splash_;
    std::unique_ptr<wxTimer> quit_timer_;  // VE_QUIT_AFTER_STARTUP
};

// The steps of VP_App::OnInit up to opening the libraries: builds the main
// window, titles and shows it with the splash picture and opens the libraries
// named by args (the command line without the program name). The splash, when
// asked for, is left in *splash.
MainWindow* StartMainWindow(const std::vector<std::string>& args, wxWeakRef<wxSplashScreen>* splash = nullptr);

// The arguments that name libraries to open at start-up, in order.
std::vector<std::string> StartupLibraryArguments(const std::vector<std::string>& args);
// Opens the libraries of the command line or, failing that, the example
// library (OpenStartupLibraries of app/file_commands.h).
void OpenStartupLibraries(MainWindow& window, const std::vector<std::string>& args);

// Runs the whole program once; later calls return at once. Returns the exit code.
int RunApplication(int argc, char** argv);
int ApplicationMain(int argc, char** argv);
