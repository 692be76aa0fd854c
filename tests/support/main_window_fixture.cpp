/*
 * Drives the main window with its process-wide services replaced. SetUp swaps them in before a
 * window exists, and TearDown destroys the window before it takes prompts, exit function and
 * resources away. A test makes its window through NewWindow or Open, then works it with the
 * control helpers, which change a control, let its event run and pump. Exit codes land in one
 * static list, emptied by each SetUp.
 */
#include "support/main_window_fixture.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include "app/effect_preview.h"
#include "app/event_table.h"
#include "app/history_list.h"
#include "app/history_panel.h"
#include "app/main_window.h"
#include "app/process_exit.h"
#include "document/editor_session.h"
#include "engine/attribute_names.h"
#include "engine/engine_state.h"
#include "platform/resources.h"
#include "resources/resource_table.h"
#include "support/tree_mirror.h"
#include "support/wx_test.h"

namespace {
void RecordExit(int code) { MainWindowTest::Exits().push_back(code); }
}  // namespace

std::vector<int>& MainWindowTest::Exits() {
    static std::vector<int> codes;
    return codes;
}

void MainWindowTest::SetUp() {
    folder_ = std::make_unique<TempWorkingFolder>(prefix_);
    ASSERT_TRUE(folder_->ok());
    RegisterResources(EmbeddedResourceTable());
    // The static makes the call run once per process, so later tests don't add the image handlers
    // again.
    static const bool handlers = (wxInitAllImageHandlers(), true);
    (void)handlers;
    // TearDown expects this same count, so asserts from earlier tests don't fail this one.
    asserts_ = WxTestAssertCount();
    SetExitFunction(RecordExit);
    Exits().clear();
    SetPrompts(&prompts);
}

void MainWindowTest::TearDown() {
    ResetEventTrace();
    if (win) {
        win->Destroy();
        // Destroy only schedules a top-level window for deletion; the pump lets it happen before
        // the resets below.
        PumpEvents();
    }
    ResetPrompts();
    ResetExitFunction();
    EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
    ResetEngineState();
    ResetAttributeNames();
    ClearResources();
    folder_.reset();
}

MainWindow* MainWindowTest::NewWindow() {
    win = new MainWindow(nullptr, wxID_ANY, wxEmptyString);
    win->PreviewPane->SetRedrawInterval(60000);
    return win;
}

void MainWindowTest::TraceHandlers() {
    SetEventTrace([this](const EventRow& row) { trace.emplace_back(row.handler); });
}

void MainWindowTest::Close() {
    win->Close();
    // Cleared so that TearDown doesn't destroy the window a second time.
    win = nullptr;
    PumpEvents();
}

std::vector<std::string> MainWindowTest::Rows() const {
    std::vector<std::string> rows;
    for (long i = 0; i < win->historypanel->h_historylist->GetItemCount(); ++i)
        rows.push_back(win->historypanel->h_historylist->GetItemText(i).utf8_string());
    return rows;
}

std::string MainWindowTest::LastRow() const {
    const long n = win->historypanel->h_historylist->GetItemCount();
    return n ? win->historypanel->h_historylist->GetItemText(n - 1).utf8_string() : "";
}

void LibraryWindowTest::SetUp() {
    MainWindowTest::SetUp();
    // A failed ASSERT in the base only leaves that function, so the failure has to be checked
    // here.
    if (HasFatalFailure()) return;
    BuildAttributeNames();
    SetSystemClock(&clock);
    clock.Set(10000);
}

void LibraryWindowTest::TearDown() {
    // Compared while the window still exists, since the base class destroys it next. After Close
    // win is null and the check is skipped.
    if (win && opened_) {
        EXPECT_TRUE(TreeMirrorsLibrary(win->librarytree, *f.lib));
    }
    MainWindowTest::TearDown();
    // Comes after the base so that the window is gone before its clock, a member of this test, is
    // taken away.
    SetSystemClock(nullptr);
}

MainWindow* LibraryWindowTest::NewQuietWindow() {
    NewWindow();
    win->settings.autoplay = 0;
    win->autoplaytimer->Stop();
    return win;
}

void LibraryWindowTest::OpenLibrary() {
    ReplaceLibrary(win->session, f.lib);
    opened_ = true;
}

void LibraryWindowTest::Open(int page) {
    NewQuietWindow();
    OpenLibrary();
    win->SetSize(1100, 800);
    if (page >= 0) win->propertiesNotebook->SetSelection(size_t(page));
    win->Show();
    ASSERT_TRUE(WaitShown(win, 800, 600));
}

void LibraryWindowTest::Select(TreeItemId item) {
    win->EffectsLibTree->SelectItem(WxLibraryTree::Wx(item));
    PumpEvents();
}

namespace {
void Send(wxWindow* control, wxCommandEvent& e) {
    e.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(e);
    PumpEvents(1);
}
}  // namespace

void Click(wxCheckBox* box) { Tick(box, !box->GetValue()); }

void Tick(wxCheckBox* box, bool on) {
    // In wx, setting a checkbox from code sends no event, so one is built and sent by hand.
    box->SetValue(on);
    wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
    e.SetInt(on);
    Send(box, e);
}

void Click(wxRadioButton* button) {
    button->SetValue(true);
    wxCommandEvent e(wxEVT_RADIOBUTTON, button->GetId());
    e.SetInt(1);
    Send(button, e);
}

void Click(wxButton* button) {
    wxCommandEvent e(wxEVT_BUTTON, button->GetId());
    Send(button, e);
}

void Slide(wxSlider* slider, int value) {
    slider->SetValue(value);
    wxScrollEvent e(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), value);
    e.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(e);
    PumpEvents(1);
}

void Type(wxTextCtrl* field, const char* text) {
    // A text field's SetValue sends the change event itself, so none is built here.
    field->SetValue(text);
    PumpEvents(1);
}
