// The File menu's commands over a session of fakes, with scripted answers:
// what each writes, reads, asks, and leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/file_commands.h"
#include "document/library_commands.h"
#include "document/library_files.h"
#include "document/working_file.h"
#include "engine/error_image.h"
#include "platform/zip_archive.h"
#include "support/scripted_prompts.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Kind = ScriptedPrompts::Kind;

// The window around the commands: counts what they change and answers the
// import dialog by checking the effects named in `check` (all with checkAll).
class FakeFileWindow : public FileCommandsPort {
public:
    // Keeps a reference to the prompts, which must outlive this window; the timer records below
    // are positions in their list.
    explicit FakeFileWindow(ScriptedPrompts& p) : prompts(p) {}

    // Notes how many prompts came before the stop, which is the index of the next one. A stop at
    // 0, one dialog and a restart at 1 put prompt 0 inside the stopped span.
    void StopAutoSaveTimer() override {
        running = false;
        stoppedAt.push_back(prompts.asked.size());
    }
    void RestartAutoSaveTimer() override {
        running = true;
        restartedAt.push_back(prompts.asked.size());
    }
    void UpdateRecentMenu() override { ++recentmenus; }
    void DisableRename() override { ++renamesoff; }
    void CheckExampleLibrary(bool checked) override { examplechecks.push_back(checked); }
    // Plays the import dialog. Names are copied at once because importing may rename the effects
    // later, and the effects are kept so that a test can inspect them after the command. A cancel
    // returns false and leaves the checked list empty. Each effect it checks also gets its shapes
    // marked as used.
    bool SelectEffectsToImport(tEffectslibrary& other, std::vector<tEffectPtr>& checked) override {
        offered = ImportableEffects(other);
        offeredNames.clear();
        for (const tEffectPtr& e : offered) offeredNames.push_back(e->GetName());
        runningAtDialog = running;
        if (!importok) return false;
        for (const tEffectPtr& e : offered) {
            if (!checkAll && std::find(check.begin(), check.end(), e->GetName()) == check.end()) continue;
            checked.push_back(e);
            setusedshapes(*e);
        }
        return true;
    }

    ScriptedPrompts& prompts;
    // The timer counts as running before any command, so a command that never touches it still
    // leaves it running.
    bool running = true;
    bool runningAtDialog = true;
    std::vector<size_t> stoppedAt, restartedAt;  // prompts asked so far at each stop and restart
    int recentmenus = 0, renamesoff = 0;
    std::vector<bool> examplechecks;
    bool importok = true, checkAll = false;
    std::vector<std::string> check;
    std::vector<tEffectPtr> offered;
    std::vector<std::string> offeredNames;  // as the dialog listed them
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// list rather than an error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Names come in library order. A folder gives its own name, and the effects inside it are not
// listed.
std::vector<std::string> TopLevelNames(const tEffectslibrary& lib) {
    std::vector<std::string> out;
    for (const LibraryItem& item : lib.effects) out.push_back(item.effect ? item.effect->GetName() : item.folder->name);
    return out;
}

// The order matters to callers, since a shape's place in this list is compared with its image
// index.
std::vector<std::string> ShapeNames(const tEffectslibrary& lib) {
    std::vector<std::string> out;
    for (const TAnimImagePtr& s : lib.shapelist) out.push_back(s->name);
    return out;
}

class FileCommandsTest : public EngineTest {
protected:
    // The prompts and the error image are installed before any library is opened, so nothing that
    // runs from here on can reach a real dialog.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir_.ok());
        SetPrompts(&prompts);
        SetErrorImage(FixtureLibrary::Shape("errorimage.png", 0, 0xFF00FF));
        CreateWorkingFile();
        OpenFixture(f);
    }
    // Rules checked after each test in this fixture, whatever it did: the tree matches the
    // library, the tree saw no misuse, and each stop of the timer had its restart.
    void TearDown() override {
        EXPECT_TRUE(TreeMirrorsLibrary(rig.tree, *s.effectslib));
        // googletest evaluates the streamed message on failure alone, so front() is not called on
        // an empty list.
        EXPECT_TRUE(rig.tree.faults.empty()) << rig.tree.faults.front();
        EXPECT_EQ(window.stoppedAt.size(), window.restartedAt.size()) << "the auto-save timer was left stopped";
        // The prompts are a member of this fixture, destroyed after TearDown, so the global
        // pointer to them is withdrawn here.
        ResetPrompts();
        ResetErrorImage();
        EngineTest::TearDown();
    }

    // The fixture library open as a file read makes it: image lists over its
    // shapes, whose indices saved files refer to.
    void OpenFixture(FixtureLibrary& fixture) {
        // The image lists are filled before the library goes into the session, because saving
        // depends on the shape indices they assign.
        fixture.lib->imagelist->initImagelist(fixture.lib->shapelist);
        rig.Open(fixture);
    }
    // A fresh copy of the fixture library open (the tests' own is cleared by New).
    void OpenFreshFixture() {
        // Held through pointers, so earlier fixtures stay alive and keep their addresses while a
        // loop over cases adds more.
        fresh_.push_back(std::make_unique<FixtureLibrary>());
        OpenFixture(*fresh_.back());
    }

    std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
    // Writes the library as a file in the test's folder; returns its path.
    std::string Write(tEffectslibrary& lib, const std::string& name) {
        const std::string path = Path(name);
        // The extension decides the form written. A failed write is reported but the path is still
        // returned, so the calling test carries on.
        EXPECT_TRUE(SaveEffectsLibrary(lib, path, PathExtension(path)));
        return path;
    }
    // A library of these entries and shapes, each shape's index its position.
    static tEffectslibraryPtr Library(const LibraryItemList& entries, const std::vector<TAnimImagePtr>& shapes) {
        // Emitters are saved with the index of their shape, so each index has to match the shape's
        // place in the list, or a reload would pair emitters with the wrong pictures.
        auto lib = std::make_shared<tEffectslibrary>();
        lib->Create();
        lib->effects = entries;
        lib->shapelist = shapes;
        for (size_t i = 0; i < shapes.size(); ++i) shapes[i]->largeindex = int(i);
        return lib;
    }
    // Returns copies in the order asked, so a result stays usable after prompts.asked is cleared.
    std::vector<ScriptedPrompts::Asked> Asked(Kind kind) const {
        std::vector<ScriptedPrompts::Asked> out;
        for (const auto& a : prompts.asked)
            if (a.kind == kind) out.push_back(a);
        return out;
    }
    // The one file dialog asked since the prompts were last cleared.
    void ExpectOneFileDialog(const std::string& title, const std::string& folder, const std::string& filter,
                             bool save) const {
        // An ASSERT in a helper leaves the helper and not the test. Here it guards the element
        // accesses that follow.
        const auto asked = Asked(Kind::File);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, title);
        EXPECT_EQ(asked[0].file.folder, folder);
        EXPECT_EQ(asked[0].file.filter, filter);
        EXPECT_EQ(asked[0].file.save, save);
        EXPECT_EQ(asked[0].file.overwritePrompt, save) << "a save dialog asks before overwriting";
        EXPECT_EQ(asked[0].file.mustExist, !save) << "an open dialog takes existing files only";
    }
    // Every file dialog was asked while the auto-save timer was stopped.
    void ExpectDialogsWithTimerStopped() {
        // Prompt i is inside when some pair has stopped <= i < restarted. Prompts other than file
        // dialogs are skipped. Clearing prompts.asked restarts the numbering, so a call covers the
        // prompts asked since the last clear.
        for (size_t i = 0; i < prompts.asked.size(); ++i) {
            if (prompts.asked[i].kind != Kind::File) continue;
            bool inside = false;
            for (size_t k = 0; k < window.stoppedAt.size() && k < window.restartedAt.size(); ++k)
                inside = inside || (window.stoppedAt[k] <= i && i < window.restartedAt[k]);
            EXPECT_TRUE(inside) << "\"" << prompts.asked[i].text << "\" was asked with the timer running";
        }
        EXPECT_TRUE(window.running);
    }

    // The order of these members matters: the window refers to prompts, s and view to the rig, and
    // files to s, settings and window, so each comes after what it refers to. The folder is made
    // first and removed last.
    TempWorkingFolder dir_{"ve_filecmds"};
    ScriptedPrompts prompts;
    FakeFileWindow window{prompts};
    FixtureLibrary f;
    std::vector<std::unique_ptr<FixtureLibrary>> fresh_;
    SessionRig rig;
    EditorSession& s = rig.session;
    FakeView& view = rig.view;
    tAppSettings settings;
    FileSession files{s, settings, window};
};

// --- saving ----------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveDialogPathsChooseTheFileAndItsForm) {
    // The ending of the chosen name decides the form, and the selected filter supplies an ending
    // when there is none. Thus "lib" with filter 1 becomes lib.zip, but "lib.eff" stays .eff even
    // under filter 1. Endings are compared by case, so "lib.EFF" becomes lib.EFF.eff. A name that
    // is empty or "Untitled" counts as no file yet, so a plain Save asks for one.
    const struct {
        bool saveas;
        const char* name;  // the library's name before
        const char* chosen;
        int filter;
        const char* written;
        bool exportForm;
    } cases[] = {
        {true, "", "lib", 0, "lib.eff", false},          {true, "mine.eff", "lib.EFF", 0, "lib.EFF.eff", false},
        {false, "Untitled", "lib.zip", 1, "lib.zip", true}, {false, "Untitled", "lib", 1, "lib.zip", true},
        {false, "", "lib.zip", 0, "lib.zip", true},       {false, "", "lib.eff", 1, "lib.eff", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + (c.saveas ? " in Save As" : " in Save"));
        // Several cases write lib.zip, so the file of an earlier case is removed or it could pass
        // for this one's.
        fs::remove(Path(c.written));
        prompts.asked.clear();
        settings.effectsfolder = "/start";
        settings.Recent1 = "older.eff";
        s.effectslib->name = c.name;
        s.dirty = 1;
        // A scripted file answer holds whether the dialog was accepted, the path and the index of
        // the chosen filter.
        prompts.files = {{true, Path(c.chosen), c.filter}};

        EXPECT_EQ(SaveLibrary(files, c.saveas), SaveOutcome::Saved);
        // The zip form is offered by Save alone; Save As lists the .eff form and nothing else.
        ExpectOneFileDialog("Save Effect Library as...", "/start",
                            c.saveas ? "Effects Lib (*.eff)|*.eff" : "Effects Lib (*.eff)|*.eff|Zip File (*.zip)|*.zip",
                            true);

        std::unique_ptr<ZipReader> zip = ZipReader::OpenFile(Path(c.written));
        ASSERT_TRUE(zip) << c.written << " was not written";
        EXPECT_TRUE(zip->Has("data.xml"));
        EXPECT_EQ(zip->Has("ICONS"), !c.exportForm) << "the full form keeps the tree icons";
        EXPECT_EQ(s.effectslib->name, Path(c.written));
        EXPECT_EQ(settings.effectsfolder, dir_.path().string());
        // The new file takes the first slot and pushes the older one down to the second.
        EXPECT_EQ(settings.Recent1, Path(c.written));
        EXPECT_EQ(settings.Recent2, "older.eff");
        EXPECT_EQ(s.dirty, 0);
    }
    ExpectDialogsWithTimerStopped();
}

// A library that already has a file name is written there with no dialog, so neither the recent
// files nor their menu have a reason to change.
TEST_F(FileCommandsTest, SaveWritesStraightToTheLibrarysOwnFile) {
    s.effectslib->name = Path("opened.eff");
    settings.Recent1 = "other.eff";
    s.dirty = 1;
    const int titles = view.titles;
    onSave(files);
    EXPECT_TRUE(Asked(Kind::File).empty());
    EXPECT_TRUE(fs::exists(Path("opened.eff")));
    EXPECT_EQ(s.dirty, 0);
    // Saving clears the changed mark, so the title has to be refreshed; the count is compared with
    // the one taken before.
    EXPECT_GT(view.titles, titles);
    EXPECT_EQ(settings.Recent1, "other.eff") << "a save to the same file leaves the recent files alone";
    EXPECT_EQ(window.recentmenus, 0);
    // A busy box stands while the file is written.
    const auto busy = Asked(Kind::Busy);
    ASSERT_FALSE(busy.empty());
    EXPECT_EQ(busy[0].text, "Saving Library...");
    // The busy box must be closed again by the time the command returns.
    EXPECT_EQ(prompts.busyOpen, 0);
}

TEST_F(FileCommandsTest, CancelledOrFailedSaveKeepsTheChangedMark) {
    // The parent folder does not exist, so creating the file fails whatever rights the test runs
    // with.
    const std::string missing = (dir_.path() / "no such folder" / "lib.eff").string();
    const struct {
        const char* what;
        std::string name;
        std::vector<FileAnswer> answers;
        SaveOutcome outcome;
        bool message;
    } cases[] = {
        {"dialog cancelled", "Untitled", {}, SaveOutcome::Cancelled, false},
        {"empty path chosen", "", {{true, "", 0}}, SaveOutcome::Cancelled, false},
        {"own file cannot be written", missing, {}, SaveOutcome::Failed, true},
        {"chosen file cannot be written", "", {{true, missing, 0}}, SaveOutcome::Failed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.asked.clear();
        // With no scripted answer left, a file dialog counts as cancelled. Assigning also drops
        // answers left over from the case before.
        prompts.files.assign(c.answers.begin(), c.answers.end());
        s.effectslib->name = c.name;
        settings.Recent1 = "older.eff";
        s.dirty = 1;
        EXPECT_EQ(SaveLibrary(files, false), c.outcome);
        EXPECT_EQ(s.dirty, 1);
        // Even when a file was chosen the old name stays, so the library takes a new name after a
        // successful write and not before it.
        EXPECT_EQ(s.effectslib->name, c.name);
        EXPECT_EQ(settings.Recent1, "older.eff");
        EXPECT_EQ(Asked(Kind::Message).size(), c.message ? 1u : 0u);
        EXPECT_FALSE(fs::exists(missing));
        // Adding the default ending to an empty path would give a file called ".eff", so that name
        // is looked for.
        EXPECT_FALSE(fs::exists(Path(".eff"))) << "an empty answer names no file";
    }
}

// The result is true when the program may close. The question comes up when the library has
// content and is changed; both must hold. After a Yes the outcome depends on the save, so a
// cancelled dialog or a failed write keeps the program open.
TEST_F(FileCommandsTest, ShutDownQuestionSavesThroughTheOneSave) {
    const struct {
        const char* what;
        bool content;
        int dirty;
        std::string name;
        std::vector<PromptAnswer> answers;
        std::vector<FileAnswer> files;
        bool asks, ends, told;
        const char* written;  // "" when nothing
    } cases[] = {
        {"nothing in the library", false, 1, "", {}, {}, false, true, false, ""},
        {"no unsaved changes", true, 0, "", {}, {}, false, true, false, ""},
        {"No discards", true, 1, "", {PromptAnswer::No}, {}, true, true, false, ""},
        {"Cancel stays", true, 1, "", {PromptAnswer::Cancel}, {}, true, false, false, ""},
        {"Yes, dialog cancelled, stays", true, 1, "Untitled", {PromptAnswer::Yes}, {}, true, false, false, ""},
        {"Yes, dialog answered", true, 1, "Untitled", {PromptAnswer::Yes}, {{true, Path("quit"), 1}}, true, true, false,
         "quit.zip"},
        {"Yes, own file", true, 1, "own.eff", {PromptAnswer::Yes}, {}, true, true, false, "own.eff"},
        {"Yes, own file cannot be written, stays", true, 1, "no such folder/own.eff", {PromptAnswer::Yes}, {}, true,
         false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own library, since a save in one case changes the name and the
        // mark the next would see.
        if (c.content) OpenFreshFixture();
        else createnewlib(s);
        prompts.asked.clear();
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        prompts.files.assign(c.files.begin(), c.files.end());
        // Names ending in .eff are turned into paths in the test's folder, while "" and "Untitled"
        // go in as they are because they mean that no file was chosen yet.
        const std::string name = c.name.ends_with(".eff") ? Path(c.name) : c.name;
        s.effectslib->name = name;
        s.dirty = c.dirty;
        EXPECT_EQ(AskSaveBeforeShutDown(files), c.ends);
        const auto questions = Asked(Kind::Question);
        ASSERT_EQ(questions.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(questions[0].text, "Save current effects file first?");
            EXPECT_EQ(questions[0].caption, "Please Confirm");
        }
        EXPECT_EQ(Asked(Kind::Message).size(), c.told ? 1u : 0u);
        if (*c.written) {
            EXPECT_TRUE(fs::exists(Path(c.written)));
            EXPECT_EQ(s.effectslib->name, Path(c.written));
            EXPECT_EQ(s.dirty, 0);
            // Removed so that a later case cannot find it and take it for its own output.
            fs::remove(Path(c.written));
        } else {
            // Discarding with No changes neither the mark nor the name; the library is left as it
            // was.
            EXPECT_EQ(s.dirty, c.dirty);
            EXPECT_EQ(s.effectslib->name, name);
        }
    }
}

// An export is a copy on the side: the library keeps its file name, its changed mark, its title
// and its recent files. What it does remember is the folder, in a setting apart from the one Save
// uses. As in a save, endings are compared by case, so out.ZIP becomes out.ZIP.zip.
TEST_F(FileCommandsTest, ExportWritesTheStrippedFormAndLeavesTheDocumentAlone) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"out", "out.zip"}, {"out.zip", "out.zip"}, {"out.ZIP", "out.ZIP.zip"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        prompts.asked.clear();
        s.effectslib->name = Path("mine.eff");
        s.dirty = 1;
        settings.Recent1 = "older.eff";
        settings.exportfolder = "/exports";
        const int titles = view.titles;
        prompts.files = {{true, Path(c.chosen), 0}};
        onExport(files);
        ExpectOneFileDialog("Export Effect Library...", "/exports", "Stripped Down Zip File (*.zip)|*.zip", true);
        std::unique_ptr<ZipReader> zip = ZipReader::OpenFile(Path(c.written));
        ASSERT_TRUE(zip);
        // The tree icons are what tells the full form from the stripped one.
        EXPECT_FALSE(zip->Has("ICONS"));
        EXPECT_EQ(s.effectslib->name, Path("mine.eff"));
        EXPECT_EQ(s.dirty, 1);
        EXPECT_EQ(view.titles, titles);
        EXPECT_EQ(settings.Recent1, "older.eff");
        EXPECT_EQ(settings.exportfolder, dir_.path().string());
        fs::remove(Path(c.written));
    }
    ExpectDialogsWithTimerStopped();
}

// --- New and Open ------------------------------------------------------------------

TEST_F(FileCommandsTest, NewAsksEveryTimeAndOnlyYesEmptiesTheEditor) {
    rig.Select(f.fire->node);
    s.effectclip = f.spark;
    // This second reference keeps the replaced library alive, so the test can see below that it
    // was emptied and not merely dropped.
    const tEffectslibraryPtr before = s.effectslib;
    // No and Cancel have the same effect here: library, selection and clipboard all stay.
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Cancel}) {
        prompts.answers = {answer};
        OnNew(files);
        EXPECT_EQ(s.effectslib, before);
        EXPECT_EQ(s.ef, f.fire);
        EXPECT_EQ(s.effectclip, f.spark);
    }
    s.dirty = 0;  // unchanged: still asked
    prompts.answers = {PromptAnswer::Yes};
    OnNew(files);
    const auto questions = Asked(Kind::Question);
    // Two refusals and one Yes make three questions; the last one is examined.
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[2].text, "All changes will be lost, are you sure?");
    EXPECT_EQ(questions[2].caption, "Please Confirm");

    EXPECT_NE(s.effectslib, before);
    EXPECT_EQ(s.effectslib->name, "Untitled");
    EXPECT_TRUE(s.effectslib->effects.empty());
    EXPECT_TRUE(s.effectslib->shapelist.empty());
    EXPECT_TRUE(before->effects.empty()) << "the old library was cleared";
    EXPECT_EQ(s.ef, nullptr);
    EXPECT_EQ(s.effectclip, nullptr);
    EXPECT_EQ(s.emitterclip, nullptr);
    EXPECT_EQ(s.dirty, 0);
    EXPECT_EQ(rig.preview.playing, nullptr);
    EXPECT_GT(view.nothingselected, 0);
    EXPECT_GT(view.graphpaneloff, 0);
    // A fresh working file: one entry "tmp" holding the integer 1.
    std::unique_ptr<ZipReader> working = ZipReader::OpenFile(kWorkingFile);
    ASSERT_TRUE(working);
    EXPECT_EQ(working->Names(), std::vector<std::string>{"tmp"});
    std::vector<uint8_t> one;
    EXPECT_EQ(working->Read("tmp", one, 16), ZipResult::Ok);
    // The integer is stored in four bytes with the lowest first.
    EXPECT_EQ(one, (std::vector<uint8_t>{1, 0, 0, 0}));
}

// The file is written from the fixture library itself, so the names match after the load while the
// library object must be another one. The changed mark is set, which is why a Yes is scripted
// ahead of the file answer.
TEST_F(FileCommandsTest, OpenReplacesTheLibraryAndClearsTheSelection) {
    const std::string path = Write(*f.lib, "fixture.eff");
    rig.Select(f.fire->node);
    s.effectclip = f.spark;
    s.dirty = 1;
    settings.effectsfolder = "/start";
    prompts.answers = {PromptAnswer::Yes};
    prompts.files = {{true, path, 0}};
    OnOpen(files);

    ExpectOneFileDialog("Open Effects Library", "/start", "Effects Lib (*.eff,*.zip)|*.eff;*.zip", false);

    EXPECT_NE(s.effectslib, f.lib);
    EXPECT_EQ(s.effectslib->name, path);
    EXPECT_EQ(TopLevelNames(*s.effectslib), (std::vector<std::string>{"Fire", "Duo", "Weather"}));
    EXPECT_EQ(s.ef, nullptr);
    EXPECT_EQ(s.em, nullptr);
    EXPECT_EQ(s.folder, nullptr);
    // The clipboard goes together with the selection, since both refer to effects of the library
    // that was replaced.
    EXPECT_EQ(s.effectclip, nullptr);
    EXPECT_EQ(rig.preview.playing, nullptr);
    EXPECT_EQ(s.dirty, 0);
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(settings.effectsfolder, dir_.path().string());
    EXPECT_EQ(settings.Recent1, path);
    EXPECT_EQ(window.recentmenus, 1);
    EXPECT_EQ(window.renamesoff, 1);
    EXPECT_EQ(ReadBytes(kWorkingFile), ReadBytes(path)) << "the opened file is the working file";
    // Image lists of its own: shape i has images i, the folder image follows.
    ASSERT_EQ(s.effectslib->shapelist.size(), 2u);
    // The two shapes take images 0 and 1, so the folder image has index 2.
    EXPECT_EQ(s.effectslib->shapelist[1]->smallindex, 1);
    EXPECT_EQ(s.effectslib->imagelist->folder_icon, 2);
    ExpectDialogsWithTimerStopped();
}

TEST_F(FileCommandsTest, FailedOpenKeepsTheLibraryItsMarkAndTheRecentFiles) {
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the command reads it.
    std::ofstream(Path("notzip.eff"), std::ios::binary) << "not a library";
    // A file that is absent and one that is no archive give different messages, but in both cases
    // the library object, its mark and the recent files have to survive.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {{"missing.eff", kMsgNoFile}, {"notzip.eff", kMsgNotZip}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        prompts.asked.clear();
        s.dirty = 1;
        settings.Recent1 = "older.eff";
        prompts.answers = {PromptAnswer::Yes};
        prompts.files = {{true, Path(c.file), 0}};
        OnOpen(files);
        const auto messages = Asked(Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(s.effectslib, f.lib);
        EXPECT_EQ(s.dirty, 1);
        EXPECT_EQ(settings.Recent1, "older.eff");
        EXPECT_EQ(view.status, "");
    }
}

// Losing something takes both content and a changed mark, so an empty library opens another
// without a question even when it is marked as changed.
TEST_F(FileCommandsTest, OpenAsksOnlyWhenSomethingWouldBeLost) {
    const struct {
        const char* what;
        bool content;
        int dirty;
        bool asks;
    } cases[] = {{"changed library", true, 1, true},
                 {"unchanged library", true, 0, false},
                 {"empty library, changed", false, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.content) OpenFreshFixture();
        else createnewlib(s);
        s.dirty = c.dirty;
        prompts.asked.clear();
        // The No is used up in the first case alone, where it ends the command before the file
        // dialog. In the others it stays unused and the dialog, having no answer, is cancelled.
        prompts.answers = {PromptAnswer::No};
        OnOpen(files);  // the file dialog is cancelled
        EXPECT_EQ(Asked(Kind::Question).size(), c.asks ? 1u : 0u);
        EXPECT_EQ(Asked(Kind::File).size(), c.asks ? 0u : 1u) << "No ends the command";
    }
}

TEST_F(FileCommandsTest, OpenRecentOpensItsSlotAndMovesItToTheHead) {
    const std::string a = Write(*f.lib, "a.eff");
    settings.Recent1 = "first.eff";
    settings.Recent2 = a;
    s.dirty = 0;
    // Slots count from 1. The opened file leaves slot 2 for the head and first.eff moves down, so
    // no name is listed twice. The unchanged library means no question comes first.
    onRecent(files, 2);
    EXPECT_EQ(s.effectslib->name, a);
    EXPECT_EQ(settings.Recent1, a);
    EXPECT_EQ(settings.Recent2, "first.eff");
    EXPECT_TRUE(window.stoppedAt.empty()) << "Open Recent leaves the timer alone";
}

TEST_F(FileCommandsTest, ReplacingTheLibraryEmptiesTheAttributeListAndTheParticleCounts) {
    // Nothing refreshes them (or greys the graph panel) until something is selected and plays
    // again: left alone they show the replaced library's effect.
    const std::string path = Write(*f.lib, "again.eff");
    const struct {
        const char* what;
        PromptAnswer answer;
        std::string file;
        bool replaced;
        // A plain function pointer is enough because the lambdas capture nothing; each takes the
        // session as its argument.
        void (*command)(FileSession&);
    } cases[] = {
        {"New", PromptAnswer::Yes, "", true, [](FileSession& fs) { OnNew(fs); }},
        {"New, No", PromptAnswer::No, "", false, [](FileSession& fs) { OnNew(fs); }},
        {"Open", PromptAnswer::Yes, path, true, [](FileSession& fs) { OnOpen(fs); }},
        {"Open, failed", PromptAnswer::Yes, Path("missing.eff"), false, [](FileSession& fs) { OnOpen(fs); }},
        {"Open Recent", PromptAnswer::Yes, "", true, [](FileSession& fs) { onRecent(fs, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFreshFixture();
        rig.Select(s.effectslib->effects[0].effect->node);
        // Confirms that selecting filled the list; without rows at the start, finding none
        // afterwards would prove nothing.
        ASSERT_TRUE(view.attributerows);
        // Put in by hand, so that there is a text to be emptied.
        view.previewstatus = "In Use: 12, Un Used: 9988, FPS: 60, Interval: 1";
        s.dirty = 1;
        settings.Recent1 = path;
        prompts.answers = {c.answer};
        prompts.files = {{true, c.file, 0}};
        const int graphpaneloff = view.graphpaneloff;
        c.command(files);
        // All three comparisons work in both directions: a replaced library must clear them, and a
        // refused or failed command must leave them as they were.
        EXPECT_EQ(!view.attributerows, c.replaced);
        EXPECT_EQ(view.previewstatus.empty(), c.replaced);
        EXPECT_EQ(view.graphpaneloff > graphpaneloff, c.replaced) << "the graph panel greys";
    }
}

// --- Import --------------------------------------------------------------------------

class ImportTest : public FileCommandsTest {
protected:
    // Imports the file, checking the named effects (all when none are named).
    void Import(const std::string& path, std::vector<std::string> check = {}) {
        // The empty test has to come before the move, which takes the names out of check.
        window.checkAll = check.empty();
        window.check = std::move(check);
        prompts.files = {{true, path, 0}};
        OnImport(files);
    }
    // Looks at the top level alone and returns null when the name is missing, so callers assert
    // the result before using it.
    tEffectPtr TopLevel(const std::string& name) const {
        for (const LibraryItem& item : s.effectslib->effects)
            if (item.effect && item.effect->GetName() == name) return item.effect;
        return nullptr;
    }
    // The effect needs at least one child, since front() on an empty list is undefined.
    static tEmitter& FirstEmitter(const veEffect& e) { return *AsEditorEmitter(e.children.front()); }
};

// An imported effect takes the first free number after its name: Fire becomes Fire1, or Fire2 when
// Fire1 is taken. The effects already in the library keep their names.
TEST_F(ImportTest, ClashingNamesAreNumberedAfterTheName) {
    tEffectPtr fire1 = FixtureLibrary::Effect("Fire1");
    const struct {
        const char* what;
        bool fire1Exists;
        std::vector<std::string> expected;
    } cases[] = {{"Fire exists", false, {"Fire", "Duo", "Weather", "Fire1"}},
                 {"Fire and Fire1 exist", true, {"Fire", "Duo", "Weather", "Fire1", "Fire2"}}};
    auto other = Library({FixtureLibrary::Effect("Fire")}, {});
    const std::string path = Write(*other, "other.eff");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFreshFixture();
        if (c.fire1Exists) {
            s.effectslib->effects.push_back(fire1);
            // The effect was pushed straight into the list, past the tree. Setting the same
            // library again rebuilds the tree, which TearDown compares with the library.
            ReplaceLibrary(s, s.effectslib);
        }
        Import(path);
        EXPECT_EQ(TopLevelNames(*s.effectslib), c.expected);
        EXPECT_EQ(s.dirty, 1);
    }
}

// Both effects are called Cloud, one of them inside a folder. The first takes the free name and
// the second must see it and become Cloud1. The folder itself is not brought along; its effect
// lands at the top level.
TEST_F(ImportTest, NamesAreFreeAmongTheEffectsImportedTogether) {
    auto folder = std::make_shared<tFolder>();
    folder->Create("Sky");
    folder->addeffect(FixtureLibrary::Effect("Cloud"));
    auto other = Library({FixtureLibrary::Effect("Cloud"), folder}, {});
    Import(Write(*other, "other.eff"));
    // The dialog showed both under their old names, so the numbering happens after the choice.
    EXPECT_EQ(window.offeredNames, (std::vector<std::string>{"Cloud", "Cloud"}));
    EXPECT_EQ(TopLevelNames(*s.effectslib), (std::vector<std::string>{"Fire", "Duo", "Weather", "Cloud", "Cloud1"}));
}

TEST_F(ImportTest, ImportedEmittersUseTheLibrarysShapeOfTheSameName) {
    // The other library's "dot.png" is another picture; "spark.png" is new.
    TAnimImagePtr otherdot = FixtureLibrary::Shape("dot.png", 0, 0x00FF00);
    TAnimImagePtr spark = FixtureLibrary::Shape("spark.png", 1, 0xFFFFFF);
    tEffectPtr embers = FixtureLibrary::Effect("Embers");
    FixtureLibrary::Emitter(*embers, "Glow", otherdot);
    FixtureLibrary::Emitter(*embers, "Flash", spark);
    TAnimImagePtr never = FixtureLibrary::Shape("never.png", 2, 0x0000FF);
    tEffectPtr unused = FixtureLibrary::Effect("Unused");
    FixtureLibrary::Emitter(*unused, "Never", never);
    auto other = Library({embers, unused}, {otherdot, spark, never});
    // Unused stays unchecked, so never.png, the shape that it alone uses, has to stay behind.
    Import(Write(*other, "other.eff"), {"Embers"});

    EXPECT_EQ(ShapeNames(*s.effectslib), (std::vector<std::string>{"dot.png", "puff.png", "spark.png"}))
        << "only the shapes of checked effects that the library lacks are added";
    const tEffectPtr imported = TopLevel("Embers");
    ASSERT_TRUE(imported);
    // The same shape object as the library's own, so Glow now draws the fixture's picture and not
    // the green one it was saved with.
    EXPECT_EQ(FirstEmitter(*imported).image, f.dot) << "a shape of that name in the library wins";
    EXPECT_EQ(AsEditorEmitter(imported->children.back())->image, s.effectslib->shapelist[2]);
    // The new shape is in the image lists and the working file.
    EXPECT_EQ(s.effectslib->shapelist[2]->largeindex, 2);
    std::unique_ptr<ZipReader> working = ZipReader::OpenFile(kWorkingFile);
    ASSERT_TRUE(working);
    EXPECT_TRUE(working->Has("spark.png"));
}

TEST_F(ImportTest, AnEmitterWithoutAShapeKeepsTheErrorImage) {
    tEffectPtr bare = FixtureLibrary::Effect("Bare");
    tEmitterPtr em = CreateEditorEmitter(bare.get());
    em->SetName("Nothing");
    em->setimage(ErrorImage());
    bare->AddChild(em.get());
    // The file does hold a shape, at index 0. An emitter with no shape that was read as index 0
    // would pick up spare.png and bring it into the library.
    auto other = Library({bare}, {FixtureLibrary::Shape("spare.png", 0)});
    Import(Write(*other, "other.eff"));
    const tEffectPtr imported = TopLevel("Bare");
    ASSERT_TRUE(imported);
    EXPECT_EQ(FirstEmitter(*imported).image, ErrorImage());
    EXPECT_EQ(ShapeNames(*s.effectslib), (std::vector<std::string>{"dot.png", "puff.png"}));
}

// Shapes are reached through three routes: star.png by Twinkle's emitter and again by Halo's
// carrier, ring.png by the sub-effect below that carrier. A search that stopped at the grouped
// effects' own emitters would miss the ring.
TEST_F(ImportTest, ACheckedSuperEffectBringsItsMembersShapes) {
    TAnimImagePtr star = FixtureLibrary::Shape("star.png", 0, 0xFFFF00);
    TAnimImagePtr ring = FixtureLibrary::Shape("ring.png", 1, 0x00FFFF);
    tEffectPtr a = FixtureLibrary::Effect("Twinkle");
    FixtureLibrary::Emitter(*a, "Star", star);
    tEffectPtr b = FixtureLibrary::Effect("Halo");
    tEmitterPtr carrier = FixtureLibrary::Emitter(*b, "Carrier", star);
    tEffectPtr sub = CreateEditorEffect(carrier.get());
    sub->setname("Rings");
    carrier->addeffect(sub);
    FixtureLibrary::Emitter(*sub, "Ring", ring);
    tEffectPtr show = FixtureLibrary::Effect("Show");
    show->MakeSuper();
    show->AddGroupedEffect(a);
    show->AddGroupedEffect(b);
    auto other = Library({show}, {star, ring});
    Import(Write(*other, "other.eff"));

    // Two emitters share star.png, yet it is added once. The new shapes take places 2 and 3, which
    // the checks below use.
    EXPECT_EQ(ShapeNames(*s.effectslib), (std::vector<std::string>{"dot.png", "puff.png", "star.png", "ring.png"}));
    const tEffectPtr imported = TopLevel("Show");
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->effects.size(), 2u);
    const veEffect& halo = *imported->effects[1];
    const tEmitter& carried = FirstEmitter(halo);
    EXPECT_EQ(carried.image, s.effectslib->shapelist[2]);
    EXPECT_EQ(FirstEmitter(*carried.effects.front()).image, s.effectslib->shapelist[3])
        << "a member's sub-effect draws with the library's shape";
}

// The cancel comes in the second dialog, after a file was picked. The folder of that file is
// remembered all the same, while the library, its mark and the offered effect stay untouched.
TEST_F(ImportTest, CancelImportsNothingAndMarksNothing) {
    auto other = Library({FixtureLibrary::Effect("Spare")}, {});
    const std::string path = Write(*other, "other.eff");
    settings.importfolder = "/imports";
    s.dirty = 0;
    window.importok = false;
    prompts.files = {{true, path, 0}};
    OnImport(files);
    ExpectOneFileDialog("Import Effects Library", "/imports", "Effects Lib (*.eff,*.zip)|*.eff;*.zip", false);
    EXPECT_EQ(TopLevelNames(*s.effectslib), (std::vector<std::string>{"Fire", "Duo", "Weather"}));
    EXPECT_EQ(s.dirty, 0);
    ASSERT_EQ(window.offered.size(), 1u);
    EXPECT_EQ(window.offered[0]->imported, 0);
    EXPECT_EQ(settings.importfolder, dir_.path().string());
    EXPECT_EQ(view.status, "");
    // The timer is stopped over the choice of effects as well as over the file dialog.
    EXPECT_FALSE(window.runningAtDialog);
    ExpectDialogsWithTimerStopped();
}

TEST_F(ImportTest, UnreadableFileShowsTheReadersMessageAndNoDialog) {
    std::ofstream(Path("broken.eff"), std::ios::binary) << "broken";
    Import(Path("broken.eff"));
    const auto messages = Asked(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kMsgNotZip);
    // An empty list shows that the window was never asked to offer effects, as the window's fake
    // fills it on being called.
    EXPECT_TRUE(window.offered.empty());
    EXPECT_EQ(settings.importfolder, dir_.path().string());
}

// --- start-up and the example toggle --------------------------------------------------

TEST_F(FileCommandsTest, StartupOpensTheArgumentsThenTheExamples) {
    Write(*f.lib, "a.eff");
    Write(*f.lib, "b.eff");
    Write(*f.lib, "LibraryExamples.eff");
    const struct {
        const char* what;
        std::vector<std::string> args;
        int examples;  // examplelibrarystartup
        const char* open;  // name of the library open afterwards
        std::vector<std::string> recent;
        bool selected;  // the first item is selected and plays
    } cases[] = {
        {"two arguments", {"a.eff", "b.eff"}, 1, "b.eff", {"b.eff", "a.eff"}, false},
        {"capital extension", {"X.EFF"}, 1, "LibraryExamples.eff", {"", ""}, true},
        {"argument that fails", {"missing.eff"}, 1, "LibraryExamples.eff", {"missing.eff", ""}, true},
        {"examples off", {}, 0, "", {"", ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the library an empty name, which is what the last case expects to find when
        // nothing is opened.
        createnewlib(s);
        // Assigned in place, because files keeps a reference to this very object.
        settings = tAppSettings();
        settings.examplelibrarystartup = c.examples;
        // Cleared so that an effect left playing by the case before cannot satisfy the check
        // below.
        rig.preview.playing = nullptr;
        OpenStartupLibraries(files, c.args);
        EXPECT_EQ(s.effectslib->name, c.open);
        EXPECT_EQ(settings.Recent1, c.recent[0]);
        EXPECT_EQ(settings.Recent2, c.recent[1]);
        EXPECT_EQ(s.dirty, 0);
        EXPECT_EQ(s.ef != nullptr, c.selected);
        if (c.selected) {
            ASSERT_TRUE(rig.preview.playing);
            EXPECT_EQ(rig.preview.playing->GetName(), "Fire") << "the first example plays";
        }
    }
}

// Two calls take the setting from 1 to 0 and back to 1, and the menu's check follows the new value
// each time: first off, then on.
TEST_F(FileCommandsTest, ExampleLibraryToggleFlipsTheSettingAndItsCheck) {
    settings.examplelibrarystartup = 1;
    onExampleLibrary(files);
    onExampleLibrary(files);
    EXPECT_EQ(window.examplechecks, (std::vector<bool>{false, true}));
    EXPECT_EQ(settings.examplelibrarystartup, 1);
}

}  // namespace
