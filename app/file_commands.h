#pragma once
// The File menu's commands over the editor session, the settings and the
// window around them: New, Open, Open Recent, Import, Save, Save As, Export,
// "Load Examples on Startup", the save question at shut-down and the
// libraries opened at start-up. Every question and file dialog goes through
// the prompts; the wx handlers only call these.
#include <string>
#include <vector>

#include "app/settings.h"
#include "document/editor_session.h"

// What the file commands change in the window besides the session's view.
class FileCommandsPort {
public:
    virtual ~FileCommandsPort() = default;
    // The auto-save timer stops while a file dialog is open, and starts again
    // with the interval it had.
    virtual void StopAutoSaveTimer() = 0;
    virtual void RestartAutoSaveTimer() = 0;
    // The "Recent Files" submenu follows the settings.
    virtual void UpdateRecentMenu() = 0;
    // "Rename" waits for an item to be selected.
    virtual void DisableRename() = 0;
    // "Load Examples on Startup" shows the setting.
    virtual void CheckExampleLibrary(bool checked) = 0;
    // The import dialog lists the other library's effects; on OK, true with
    // the checked effects, whose shapes are then marked (setusedshapes).
    virtual bool SelectEffectsToImport(tEffectslibrary& other, std::vector<tEffectPtr>& checked) = 0;
};

// The auto-save timer is stopped for the life of a command that opens a
// file dialog (Window: any port with the two calls).
template <class Window>
class AutoSavePause {
public:
    explicit AutoSavePause(Window& window) : window_(window) { window_.StopAutoSaveTimer(); }
    ~AutoSavePause() { window_.RestartAutoSaveTimer(); }
    AutoSavePause(const AutoSavePause&) = delete;
    AutoSavePause& operator=(const AutoSavePause&) = delete;

private:
    Window& window_;
};

struct FileSession {
    EditorSession& session;
    tAppSettings& settings;
    FileCommandsPort& window;
};

// --- texts ---------------------------------------------------------------------

inline constexpr char kAskLoseChanges[] = "All changes will be lost, are you sure?";
inline constexpr char kAskSaveFirst[] = "Save current effects file first?";
inline constexpr char kStatusLoading[] = "Loading Library...";
inline constexpr char kStatusReading[] = "Please wait, reading file...";
inline constexpr char kBusySaving[] = "Saving Library...";
inline constexpr char kTitleOpen[] = "Open Effects Library";
inline constexpr char kTitleImport[] = "Import Effects Library";
inline constexpr char kTitleSave[] = "Save Effect Library as...";
inline constexpr char kTitleExport[] = "Export Effect Library...";
inline constexpr char kFilterOpen[] = "Effects Lib (*.eff,*.zip)|*.eff;*.zip";
inline constexpr char kFilterSave[] = "Effects Lib (*.eff)|*.eff|Zip File (*.zip)|*.zip";
inline constexpr char kFilterSaveAs[] = "Effects Lib (*.eff)|*.eff";
inline constexpr char kFilterExport[] = "Stripped Down Zip File (*.zip)|*.zip";
inline constexpr char kImportDialogTitle[] = "Select Effects to Import";
inline constexpr int kImportDialogWidth = 360;
inline constexpr int kImportDialogHeight = 455;

inline constexpr const char* kTitlePrefix = "Vantorel Editor v1.34 - ";
// The window title: kTitlePrefix + name, "*" while changed.
std::string TitleName(const std::string& name, int dirty);
// The label of recent-files slot n (1 to 4): "1. " + path.
std::string RecentLabel(int n, const std::string& path);
// The text after the last point of the file name; empty without one.
std::string PathExtension(const std::string& path);
// The folder part of a path ("" for a bare file name).
std::string PathFolder(const std::string& path);
// A path chosen in the save dialog as it is written: ".eff" (filter 0) or
// ".zip" (filter 1) appended when its extension is neither (compared with
// case). Empty for an empty path.
std::string SavePathFor(const std::string& chosen, int filterIndex);

// --- the one save ----------------------------------------------------------------

enum class SaveOutcome { Saved, Cancelled, Failed };

// Writes the open library: straight to its file when it has one (Save), or
// to the path the save dialog gives. Only a written file clears the changed
// mark; a file chosen in the dialog also names the library and heads the
// recent files. Save As always asks, with the ".eff" filter only.
SaveOutcome SaveLibrary(FileSession& f, bool saveas);

// --- commands ----------------------------------------------------------------------

void OnNew(FileSession& f);
void OnOpen(FileSession& f);
// Opens the library at path in place of the open one (Open Recent); true
// when it opened.
bool loadrecent(FileSession& f, const std::string& path);
// Open Recent of slot n (1 to 4).
void onRecent(FileSession& f, int n);
void OnImport(FileSession& f);
void onSave(FileSession& f);
void onSaveas(FileSession& f);
void onExport(FileSession& f);
void onExampleLibrary(FileSession& f);

// The question before the program ends: true when it may end now (no
// unsaved changes, No, or Yes and the library was saved). Cancel, a cancelled
// save dialog and a failed save keep it running.
bool AskSaveBeforeShutDown(FileSession& f);

// Start-up: each argument ending in ".eff" is opened in turn and becomes the
// most recent file whether it opened or not; when none opened and the
// settings ask for it, the example library is opened and its first item
// selected.
void OpenStartupLibraries(FileSession& f, const std::vector<std::string>& args);
// The arguments that name libraries to open at start-up, in order.
std::vector<std::string> StartupLibraryArguments(const std::vector<std::string>& args);
