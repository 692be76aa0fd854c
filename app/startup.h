#pragma once
// The program's entry: the application object that builds and shows the main
// window, and the steps of its start-up.
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

class MainWindow;
class wxSplashScreen;

// --- the application ---------------------------------------------------------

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

// Opens the libraries of the command line or, failing that, the example
// library (OpenStartupLibraries of app/file_commands.h).
void OpenStartupLibraries(MainWindow& window, const std::vector<std::string>& args);

// Runs the whole program once; later calls return at once. Returns the exit code.
int RunApplication(int argc, char** argv);
int ApplicationMain(int argc, char** argv);
