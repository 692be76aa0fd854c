#pragma once
// Display tests that drive the whole main window. Each test runs in a fresh
// working folder (the window reads and writes "config.ini" there) with the
// embedded resources, prompts that only a script answers, a shut-down that
// is recorded instead of ending the process, and no wx assert allowed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/library_tree.h"
#include "support/fake_clock.h"
#include "support/scripted_prompts.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

class MainWindow;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxSlider;
class wxTextCtrl;

class MainWindowTest : public ::testing::Test {
public:
    // The codes the shut-down ended the process with.
    static std::vector<int>& Exits();

protected:
    explicit MainWindowTest(std::string folder) : prefix_(std::move(folder)) {}
    void SetUp() override;
    void TearDown() override;

    // A new window, not shown. The tests pump events and draw when they
    // choose: the preview's redraw timer waits a minute between passes.
    MainWindow* NewWindow();
    // Records the handler of every event the window's table runs in trace.
    void TraceHandlers();
    // Closes the window as the user does; the shut-down destroys it.
    void Close();
    // The text of the History tab's rows, and of its last row ("" if none).
    std::vector<std::string> Rows() const;
    std::string LastRow() const;

    std::unique_ptr<TempWorkingFolder> folder_;
    ScriptedPrompts prompts;
    MainWindow* win = nullptr;
    std::vector<std::string> trace;

private:
    std::string prefix_;
    int asserts_ = 0;
};

// The window over the small library of session_rig.h, time on a fake clock.
// After each test that opened the library, the window's tree must still
// mirror it.
class LibraryWindowTest : public MainWindowTest {
protected:
    using MainWindowTest::MainWindowTest;
    void SetUp() override;
    void TearDown() override;

    // A new window, not shown, that never replays the preview by itself:
    // autoplay runs on wall-clock time, which a busy machine stretches.
    MainWindow* NewQuietWindow();
    // The library opened in the window's session.
    void OpenLibrary();
    // A quiet window with the library open on a page of the properties
    // notebook (-1: as it starts), shown at 1100 x 800.
    void Open(int page = -1);
    // A click on the item in the tree control.
    void Select(TreeItemId item);

    FakeClock clock;
    FixtureLibrary f;

private:
    bool opened_ = false;
};

// A user's change of a control: its new state, then its event, then a pump.
void Click(wxCheckBox* box);  // toggles it
void Tick(wxCheckBox* box, bool on);
void Click(wxRadioButton* button);
void Click(wxButton* button);
void Slide(wxSlider* slider, int value);
void Type(wxTextCtrl* field, const char* text);  // the change event runs as typing's does
