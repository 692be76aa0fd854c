/*
 * Carries out the commands that create, read, import, write and export effect libraries, and opens
 * libraries at start-up. Questions and file dialogs go through GetPrompts(), and results are shown
 * through the session's frameview and the file window. A library is loaded in full before it
 * replaces the open one, after which the preview is cleared, the dirty flag lowered and the title
 * set. Saving and exporting share WriteLibrary, but only saving changes the library's name and the
 * dirty flag. The session's dirty flag and the library's name decide when a command asks first and
 * whether a save needs a dialog.
 */
#include "app/file_commands.h"

#include <filesystem>

#include "document/library_commands.h"
#include "document/library_files.h"
#include "engine/particle_manager.h"

namespace {

// The library file a dialog asks for: an existing one to read, or one to
// write (the dialog asks before overwriting). Not ok when cancelled or empty.
FileAnswer AskLibraryFile(const char* title, const std::string& folder, const char* filter, bool save) {
    FileRequest request;
    request.title = title;
    request.folder = folder;
    request.filter = filter;
    request.save = save;
    // Both checks follow from the one flag: writing asks before overwriting, and reading insists
    // that the file exists.
    request.overwritePrompt = save;
    request.mustExist = !save;
    FileAnswer answer = GetPrompts().AskFile(request);
    // An accepted dialog without a path counts as cancelled, so callers need to test only ok.
    if (answer.path.empty()) answer.ok = false;
    return answer;
}

// Only Yes goes on; No and Cancel both stop the command.
bool AskGoOn(const char* question) {
    return GetPrompts().AskYesNoCancel(question, kCaptionConfirm) == PromptAnswer::Yes;
}

void ClearPreviewManager(EditorSession& s) {
    if (veParticleManager* pm = s.previewManager()) pm->ClearAll();
}

// A library read from the file at path is the open one from now on: the
// file's folder is where the next Open and Save start, and it heads the
// recent files.
void LibraryOpened(FileSession& f, const std::string& path) {
    EditorSession& s = f.session;
    f.settings.effectsfolder = PathFolder(path);
    ClearPreviewManager(s);
    s.dirty = 0;
    s.frameview.SetTitleName();
    s.frameview.ShowStatus("");
    // The list changes before the menu is rebuilt from it.
    f.settings.NewRecent(path);
    f.window.UpdateRecentMenu();
}

// Reads the library at path and, when it opens, puts it in place of the
// open one. A failure changes nothing but the status text.
bool OpenLibraryAt(FileSession& f, const std::string& path) {
    EditorSession& s = f.session;
    s.frameview.ShowStatus(kStatusLoading);
    tEffectslibraryPtr library = loadeffectslibrary(s, path);
    if (!library) {
        s.frameview.ShowStatus("");
        return false;
    }
    UseLoadedLibrary(s, library);
    LibraryOpened(f, path);
    return true;
}

bool WriteLibrary(tEffectslibrary& library, const std::string& path) {
    // The box lives until the function returns, and the return expression is evaluated before it
    // is destroyed, so it stays up during the whole write.
    std::unique_ptr<BusyBox> busy = GetPrompts().ShowBusy(kBusySaving);
    return SaveEffectsLibrary(library, path, PathExtension(path));
}

// A library at start-up: the steps are the same whether it opened or not.
// Arguments of the command line become the library folder and the most
// recent file; the example library does not.
bool OpenAtStartup(FileSession& f, const std::string& path, bool remember) {
    EditorSession& s = f.session;
    AutoSavePause pause(f.window);
    s.frameview.ShowStatus(kStatusLoading);
    tEffectslibraryPtr library = loadeffectslibrary(s, path);
    if (library) UseLoadedLibrary(s, library);
    if (remember) f.settings.effectsfolder = PathFolder(path);
    ClearPreviewManager(s);
    s.dirty = 0;
    s.frameview.SetTitleName();
    s.frameview.ShowStatus("");
    if (remember) {
        f.settings.NewRecent(path);
        f.window.UpdateRecentMenu();
    }
    f.window.DisableRename();
    // The session is reset either way, so this result alone tells the caller whether a library was
    // opened.
    return library != nullptr;
}

}  // namespace

// --- texts ---------------------------------------------------------------------

std::string TitleName(const std::string& name, int dirty) {
    // The star needs a dirty value of exactly 1: "fire.eff" with 1 ends in "fire.eff*", with 0 in
    // "fire.eff".
    return std::string(kTitlePrefix) + name + (dirty == 1 ? "*" : "");
}

std::string RecentLabel(int n, const std::string& path) { return std::to_string(n) + ". " + path; }

// The folder is cut off first, so a dot in it does not count: "v1.2/fire" gives an empty string,
// and "v1.2/fire.old.zip" gives "zip", without the dot.
std::string PathExtension(const std::string& path) {
    const std::string file = std::filesystem::path(path).filename().string();
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

// A bare file name has no parent, so the result is empty.
std::string PathFolder(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// With filter 0, "fire" becomes "fire.eff" and "fire.txt" becomes "fire.txt.eff", while "fire.zip"
// stays as typed because a known extension wins over the filter.
std::string SavePathFor(const std::string& chosen, int filterIndex) {
    if (chosen.empty()) return {};
    const std::string ext = PathExtension(chosen);
    if (ext == "eff" || ext == "zip") return chosen;
    if (filterIndex == 0) return chosen + ".eff";
    if (filterIndex == 1) return chosen + ".zip";
    return chosen;
}

// --- the one save ----------------------------------------------------------------

SaveOutcome SaveLibrary(FileSession& f, bool saveas) {
    EditorSession& s = f.session;
    // The session must hold a library here; the pointer is not tested.
    tEffectslibrary& library = *s.effectslib;
    AutoSavePause pause(f.window);
    // Only a library with a real name is written without a dialog. An empty name or the untitled
    // one, which OnNew sets, leads to the question below even for a plain save.
    if (!saveas && !library.name.empty() && library.name != kUntitledName) {
        if (!WriteLibrary(library, library.name)) return SaveOutcome::Failed;
        s.dirty = 0;
        s.frameview.SetTitleName();
        return SaveOutcome::Saved;
    }

    const FileAnswer answer =
        AskLibraryFile(kTitleSave, f.settings.effectsfolder, saveas ? kFilterSaveAs : kFilterSave, true);
    const std::string path = answer.ok ? SavePathFor(answer.path, answer.filterIndex) : std::string();
    if (path.empty()) return SaveOutcome::Cancelled;
    if (!WriteLibrary(library, path)) return SaveOutcome::Failed;
    // The new name is taken only after the write succeeded. A failed save leaves the library tied
    // to its earlier file, with its changes still marked unsaved.
    library.name = path;
    f.settings.effectsfolder = PathFolder(path);
    s.dirty = 0;
    s.frameview.SetTitleName();
    f.settings.NewRecent(path);
    f.window.UpdateRecentMenu();
    return SaveOutcome::Saved;
}

// --- commands ----------------------------------------------------------------------

void OnNew(FileSession& f) {
    EditorSession& s = f.session;
    if (!AskGoOn(kAskLoseChanges)) return;
    createnewlib(s);
    s.effectslib->name = kUntitledName;
    ClearPreviewManager(s);
    s.effectclip = nullptr;
    s.emitterclip = nullptr;
    s.dirty = 0;
    s.frameview.SetTitleName();
}

void OnOpen(FileSession& f) {
    AutoSavePause pause(f.window);
    // The question appears only when there is something to lose, and it comes before the file
    // dialog.
    if (HasUnsavedChanges(f.session) && !AskGoOn(kAskLoseChanges)) return;
    const FileAnswer answer = AskLibraryFile(kTitleOpen, f.settings.effectsfolder, kFilterOpen, false);
    if (!answer.ok) return;
    OpenLibraryAt(f, answer.path);
    f.window.DisableRename();
}

bool loadrecent(FileSession& f, const std::string& path) { return OpenLibraryAt(f, path); }

void onRecent(FileSession& f, int n) {
    const std::string* slots[] = {&f.settings.Recent1, &f.settings.Recent2, &f.settings.Recent3,
                                  &f.settings.Recent4};
    // Slots count from 1, so this test has to come before the array is indexed with n - 1.
    if (n < 1 || n > 4) return;
    if (HasUnsavedChanges(f.session) && !AskGoOn(kAskLoseChanges)) return;
    // A copy: opening moves the slots.
    const std::string path = *slots[n - 1];
    // Nothing is selected in the library opened: Rename waits, as after Open.
    if (loadrecent(f, path)) f.window.DisableRename();
}

void OnImport(FileSession& f) {
    EditorSession& s = f.session;
    AutoSavePause pause(f.window);
    const FileAnswer answer = AskLibraryFile(kTitleImport, f.settings.importfolder, kFilterOpen, false);
    if (!answer.ok) return;

    s.frameview.ShowStatus(kStatusReading);
    if (tEffectslibraryPtr other = OpenEffectsLibrary(answer.path, nullptr, 0)) {
        std::vector<tEffectPtr> checked;
        // Declining the selection leaves the open library and its dirty flag alone, yet the other
        // library is still cleared below.
        if (f.window.SelectEffectsToImport(*other, checked)) {
            importeffects(s, checked, other->shapelist);
            s.dirty = 1;
            s.frameview.SetTitleName();
            // Imported effects now belong to the open library: clearing the
            // other one leaves them whole.
            for (const tEffectPtr& effect : checked)
                if (effect) effect->imported = 1;
        }
        other->ClearAll(0);
    }
    s.frameview.ShowStatus("");
    // The folder is remembered even when the file did not open or nothing was imported; only a
    // cancelled dialog keeps the old one.
    f.settings.importfolder = PathFolder(answer.path);
}

void onSave(FileSession& f) { SaveLibrary(f, false); }

void onSaveas(FileSession& f) { SaveLibrary(f, true); }

void onExport(FileSession& f) {
    AutoSavePause pause(f.window);
    const FileAnswer answer = AskLibraryFile(kTitleExport, f.settings.exportfolder, kFilterExport, true);
    if (!answer.ok) return;
    std::string path = answer.path;
    // The extension is added only under the first filter: "fire" becomes "fire.zip" there, and
    // stays "fire" under another.
    if (PathExtension(path) != "zip" && answer.filterIndex == 0) path += ".zip";
    // An export is not a save: the library keeps its name and its unsaved mark.
    WriteLibrary(*f.session.effectslib, path);
    f.settings.exportfolder = PathFolder(path);
}

void onExampleLibrary(FileSession& f) {
    // The setting is read by OpenStartupLibraries, so it takes effect at the next start.
    f.settings.examplelibrarystartup = f.settings.examplelibrarystartup ? 0 : 1;
    f.window.CheckExampleLibrary(f.settings.examplelibrarystartup != 0);
}

bool AskSaveBeforeShutDown(FileSession& f) {
    if (!HasUnsavedChanges(f.session)) return true;
    switch (GetPrompts().AskYesNoCancel(kAskSaveFirst, kCaptionConfirm)) {
        case PromptAnswer::Yes:
            // A save that failed or was cancelled answers false, so the program does not close
            // over unsaved work.
            return SaveLibrary(f, false) == SaveOutcome::Saved;
        case PromptAnswer::No:
            return true;
        default:
            return false;
    }
}

std::vector<std::string> StartupLibraryArguments(const std::vector<std::string>& args) {
    // The size test in the loop guards the subtraction: for "eff", 3 - 4 would wrap to a huge
    // position and compare would throw.
    std::vector<std::string> out;
    for (const std::string& arg : args)
        if (arg.size() >= 4 && arg.compare(arg.size() - 4, 4, ".eff") == 0) out.push_back(arg);
    return out;
}


void OpenStartupLibraries(FileSession& f, const std::vector<std::string>& args) {
    bool opened = false;
    // The call stands left of the || so that it runs for each argument. The other way round, the
    // first success would skip the rest. The last one that opens remains the open library.
    for (const std::string& arg : StartupLibraryArguments(args)) opened = OpenAtStartup(f, arg, true) || opened;
    if (opened || f.settings.examplelibrarystartup == 0) return;
    if (!OpenAtStartup(f, kExampleLibraryFile, false)) return;
    EditorSession& s = f.session;
    const std::vector<TreeItemId> items = s.tree.GetChildren(s.tree.GetRootItem());
    // Only the example library gets its first tree item selected; an empty tree selects nothing.
    if (!items.empty()) s.tree.SelectItem(items.front(), true);
}
