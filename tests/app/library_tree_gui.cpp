// The library tree and the History tab in the main window: selections made in
// the tree control play in the preview, Undo and Redo walk the history
// through the menu, and the tree mirrors the library after every step.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/evtloop.h>
#include <wx/wx.h>

#include <memory>
#include <string>

#include "app/effect_preview.h"
#include "app/history_list.h"
#include "app/history_panel.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "document/library_files.h"
#include "document/property_edit.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/scripted_prompts.h"
#include "support/session_rig.h"
#include "support/tree_mirror.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace {

class LibraryTreeGuiTest : public LibraryWindowTest {
protected:
    LibraryTreeGuiTest() : LibraryWindowTest("ve_tree") {}
    void SetUp() override {
        LibraryWindowTest::SetUp();
        NewQuietWindow();
        win->PreviewPane->statustimer.Stop();
    }

    void Open() { OpenLibrary(); }
    // One edit of the selected effect's global amount, a second after the last.
    void Edit(float amount) {
        clock.Advance(1000);
        win->session.ef->amount_keys[0]->value = amount;
        FinishLiveEdit(win->session, "Effect amount " + std::to_string(int(amount)));
    }
    static float Amount(const veEffect& e) { return e.amount_keys[0]->value; }
    // The editor's own event loop for ms of real time, the preview playing
    // on its 1 ms timer with the fake clock following the real one. Unlike
    // the pumps, it gives the toolkit's idle time only when nothing else is due.
    void RunEditorLoop(int ms) {
        wxStopWatch watch;
        const int64_t start = clock.Millisecs();
        wxTimer realtime, stop;
        realtime.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { clock.Set(start + watch.Time()); });
        wxGUIEventLoop loop;
        stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
        realtime.Start(1);
        stop.StartOnce(ms);
        win->PreviewPane->SetRedrawInterval(1);
        loop.Run();
        win->PreviewPane->timer.Stop();
    }
    // The library open in the shown window, Fire selected and playing.
    void ShowFire() {
        Open();
        win->SetSize(1100, 800);
        win->Show();
        ASSERT_TRUE(WaitShown(win, 800, 600));
        Select(f.fire->node);
    }
    void ShowBusyFire();
    // Edits from other pages refill the History list while it is hidden. The
    // page was looked at before: it has its size and shows again without a
    // new one.
    void EditWithHistoryHidden() {
        win->propertiesNotebook->SetSelection(4);
        PumpEvents(5);
        for (int page : {1, 1, 0}) {
            win->propertiesNotebook->SetSelection(size_t(page));
            Edit(float(800 + Rows().size()));
        }
        ASSERT_EQ(Rows().size(), 4u);
    }
    // A real click at a point of the screen, answered inside the editor's loop.
    void ClickAt(const wxPoint& screen) {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        sim.MouseClick();
        RunEditorLoop(800);
    }
    // A strip at the right end of a History row, clear of its text, in a
    // shot of the window.
    wxRect RowStrip(int row) const {
        wxRect r;
        EXPECT_TRUE(win->historypanel->h_historylist->GetItemRect(row, r));
        const wxPoint at = win->historypanel->h_historylist->ClientToScreen(r.GetTopLeft()) - win->GetScreenRect().GetTopLeft();
        return wxRect(at.x + r.width - 30, at.y + 3, 20, r.height - 6);
    }
};

TEST_F(LibraryTreeGuiTest, SelectingPlaysACopyAndUndoRedoWalkTheHistory) {
    Open();
    EXPECT_TRUE(TreeMirrorsLibrary(win->librarytree, *f.lib));
    Select(f.flame->node);
    EXPECT_EQ(win->em, f.flame);
    EXPECT_EQ(win->ef, f.fire);
    EXPECT_EQ(win->rootef, f.fire);
    ASSERT_NE(win->PreviewPane->effect, nullptr);
    EXPECT_NE(win->PreviewPane->effect, f.fire);
    EXPECT_EQ(win->PreviewPane->effect->GetName(), "Fire");
    EXPECT_EQ(win->GetStatusBar()->GetStatusText(0), "Fire > Flame");
    EXPECT_FALSE(win->edit_menu_addparticle->IsEnabled());
    EXPECT_TRUE(win->edit_menu_rename->IsEnabled());
    historylist* list = win->historypanel->h_historylist;
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0), "Original Effect");
    EXPECT_FALSE(win->edit_menu_undo->IsEnabled());

    Edit(2);
    Edit(3);
    Edit(4);
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(3), "Effect amount 4");
    EXPECT_TRUE(win->edit_menu_undo->IsEnabled());
    EXPECT_FALSE(win->edit_menu_redo->IsEnabled());
    EXPECT_FLOAT_EQ(Amount(*win->PreviewPane->effect), 4);

    EXPECT_TRUE(win->ProcessCommand(CmdId::Undo));
    EXPECT_TRUE(win->ProcessCommand(CmdId::Undo));
    EXPECT_EQ(list->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    EXPECT_EQ(list->GetItemBackgroundColour(1), *wxBLUE);
    EXPECT_EQ(list->GetItemTextColour(1), *wxWHITE);
    EXPECT_EQ(list->GetItemTextColour(2), *wxLIGHT_GREY);
    EXPECT_EQ(list->GetItemBackgroundColour(0), wxColour(245, 245, 245));
    EXPECT_TRUE(win->edit_menu_redo->IsEnabled());
    ASSERT_NE(win->rootef, f.fire);
    EXPECT_FLOAT_EQ(Amount(*win->rootef), 2);
    EXPECT_FLOAT_EQ(Amount(*win->PreviewPane->effect), 2);
    ASSERT_NE(win->em, nullptr);  // the emitter selected when the snapshot was taken
    EXPECT_EQ(win->em->GetName(), "Flame");
    EXPECT_EQ(WxLibraryTree::Doc(win->EffectsLibTree->GetSelection()), win->em->node);
    EXPECT_TRUE(TreeMirrorsLibrary(win->librarytree, *f.lib));

    EXPECT_TRUE(win->ProcessCommand(CmdId::Redo));
    EXPECT_FLOAT_EQ(Amount(*win->rootef), 3);
    EXPECT_EQ(list->GetItemBackgroundColour(2), *wxBLUE);

    // Selecting a row puts its snapshot back.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_FLOAT_EQ(Amount(*win->rootef), 1);
    EXPECT_FALSE(win->edit_menu_undo->IsEnabled());
    // An Undo item left enabled by mistake takes no step that is not there.
    const tEffectPtr at = win->rootef;
    win->edit_menu_undo->Enable(true);
    EXPECT_TRUE(win->ProcessCommand(CmdId::Undo));
    EXPECT_EQ(win->rootef, at);
}

TEST_F(LibraryTreeGuiTest, UndoAfterTheItemsWereMadeAgainUsesTheLiveItems) {
    Open();
    Select(f.smoke->node);
    Edit(2);
    ASSERT_TRUE(MoveLinkUp(*f.fire, f.smoke.get()));
    ASSERT_TRUE(MoveTreeItemUp(win->librarytree, f.smoke->node));
    ASSERT_TRUE(MoveLinkDown(f.lib->effects, LibraryItem(f.fire)));
    ASSERT_TRUE(MoveTreeItemDown(win->librarytree, f.fire->node));
    EXPECT_TRUE(TreeMirrorsLibrary(win->librarytree, *f.lib));
    EXPECT_TRUE(win->ProcessCommand(CmdId::Undo));
    const tEffectPtr restored = f.lib->effects[1].effect;
    EXPECT_EQ(win->rootef, restored);
    EXPECT_EQ(WxLibraryTree::Doc(win->EffectsLibTree->GetSelection()), restored->node);
    EXPECT_EQ(win->selectedtreenode, restored->node);
    Edit(3);
    EXPECT_TRUE(win->ProcessCommand(CmdId::Undo));
    PumpEvents();
}

TEST_F(LibraryTreeGuiTest, RenamingInPlaceIsVetoedOnAClash) {
    ScriptedPrompts prompts;
    SetPrompts(&prompts);
    Open();
    auto endEdit = [&](TreeItemId item, const char* label) {
        wxTreeEvent e(wxEVT_TREE_END_LABEL_EDIT, win->EffectsLibTree, WxLibraryTree::Wx(item));
        e.SetLabel(label);
        win->EffectsLibTree->GetEventHandler()->ProcessEvent(e);
        return e.IsAllowed();
    };
    EXPECT_FALSE(endEdit(f.rain->node, "FIRE"));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "That effect name already exists.");
    EXPECT_EQ(prompts.asked[0].caption, "");
    EXPECT_EQ(f.rain->GetName(), "Rain");
    EXPECT_TRUE(endEdit(f.rain->node, "Drizzle"));
    EXPECT_EQ(f.rain->GetName(), "Drizzle");
    EXPECT_EQ(win->dirty, 1);
    ResetPrompts();
}

// The number of pixels of the rectangle that differ from the colour by more
// than a few levels.
int PixelsOff(const wxImage& image, const wxRect& r, const wxColour& c) {
    int off = 0;
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x) {
            const int d = std::abs(image.GetRed(x, y) - c.Red()) + std::abs(image.GetGreen(x, y) - c.Green()) +
                          std::abs(image.GetBlue(x, y) - c.Blue());
            if (d > 12) ++off;
        }
    return off;
}

TEST_F(LibraryTreeGuiTest, ScreenshotOfTheTreeTheHistoryAndThePreview) {
    if (!InPrivateDisplay()) return;
    // The tree's images in the fixture's order: dot, puff, folder, effect, super effect.
    auto* images = new wxImageList(16, 16, true, 5);
    for (const char* name : {"particle.png", "movie16.png", "folder16.png", "effect.png", "supereffect.png"})
        images->Add(LoadResourceBitmap(name));
    win->EffectsLibTree->AssignImageList(images);
    // Fire sprays small sparks and larger, slower smoke.
    f.fire->Keys(kEffectEmissionRange)[0]->value = 40;
    const struct {
        tEmitter* em;
        float amount, size, speed;
    } looks[] = {{f.flame.get(), 12, 8, 120}, {f.smoke.get(), 5, 20, 60}};
    for (const auto& l : looks) {
        l.em->Keys(kEmitterAmount)[0]->value = l.amount;
        l.em->Keys(kEmitterSizex)[0]->value = l.size;
        l.em->Keys(kEmitterSizey)[0]->value = l.size;
        l.em->Keys(kEmitterBaseSpeed)[0]->value = l.speed;
        l.em->Keys(kEmitterVelocity)[0]->value = 1;
    }
    f.fire->compile_all();
    Open();
    win->EffectsLibTree->SetItemImage(WxLibraryTree::Wx(f.weather->node), FixtureLibrary::kFolderIcon);
    for (TreeItemId item : win->librarytree.GetChildren(win->librarytree.GetRootItem()))
        win->EffectsLibTree->ExpandAllChildren(WxLibraryTree::Wx(item));
    win->SetSize(1100, 800);
    win->Show();
    ASSERT_TRUE(WaitShown(win, 800, 600));

    Select(f.fire->node);
    for (float amount : {1.0f, 2.0f, 3.0f, 4.0f}) Edit(amount);
    win->ProcessCommand(CmdId::Undo);
    win->ProcessCommand(CmdId::Undo);
    // Showing the History page refills it: undo, current and redo rows, none selected.
    win->propertiesNotebook->SetSelection(4);
    PumpEvents(10);
    historylist* list = win->historypanel->h_historylist;
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_GT(list->GetColumnWidth(0), 100);
    for (int i = 0; i < 60; ++i) {
        clock.Advance(33);
        win->PreviewPane->render();
    }
    PumpEvents(10);
    const wxImage image = SaveWindowShot(win, "library_tree_history.png");
    ASSERT_TRUE(image.IsOk());
    const wxRect rect = win->GetScreenRect();

    EXPECT_EQ(PixelsOff(image, RowStrip(2), *wxBLUE), 0) << "the current row is blue";
    EXPECT_EQ(PixelsOff(image, RowStrip(0), wxColour(245, 245, 245)), 0) << "undo rows are light";
    EXPECT_GT(PixelsOff(image, RowStrip(3), *wxBLUE), 0) << "redo rows are not current";
    // The preview plays the selected effect: it is not all background.
    const wxRect pane(win->PreviewPane->GetScreenPosition() - rect.GetTopLeft(), win->PreviewPane->GetSize());
    EXPECT_GT(PixelsOff(image, pane, *wxBLACK), 100);
}

// A real click on the History tab of a shown window refills the list inside
// the notebook's page change; the rows must paint without any later event.
TEST_F(LibraryTreeGuiTest, ClickingTheHistoryTabPaintsItsRows) {
    if (!InPrivateDisplay()) return;
    ASSERT_NO_FATAL_FAILURE(ShowFire());
    for (float amount : {1.0f, 2.0f, 3.0f}) Edit(amount);
    win->ProcessCommand(CmdId::Undo);
    ASSERT_EQ(win->propertiesNotebook->GetSelection(), 0);
    // The preview plays on its own timer, as in the editor.
    clock.Set(0);
    SetSystemClock(nullptr);
    win->PreviewPane->SetRedrawInterval(1);
    PumpEvents(10);

    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    ASSERT_TRUE(win->propertiesNotebook->FindTab(win->historypanel, &tabs, &index));
    const wxRect tab = tabs->GetPage(size_t(index)).rect;
    ASSERT_FALSE(tab.IsEmpty());
    wxUIActionSimulator sim;
    sim.MouseMove(tabs->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
    PumpEvents(5);
    sim.MouseClick();
    // Waits for the click to come back from the X server, up to 2 s on a busy machine.
    for (int i = 0; i < 2000 && win->propertiesNotebook->GetSelection() != 4; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    ASSERT_EQ(win->propertiesNotebook->GetSelection(), 4);
    for (int i = 0; i < 500; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    win->PreviewPane->timer.Stop();
    SetSystemClock(&clock);
    historylist* list = win->historypanel->h_historylist;
    ASSERT_EQ(list->GetItemCount(), 4);
    ASSERT_TRUE(list->IsShownOnScreen());

    const wxImage image = SaveWindowShot(win, "history_tab_clicked.png");
    ASSERT_TRUE(image.IsOk());
    const wxRect rect = win->GetScreenRect();
    EXPECT_EQ(PixelsOff(image, RowStrip(2), *wxBLUE), 0) << "the current row is blue";
    EXPECT_EQ(PixelsOff(image, RowStrip(0), wxColour(245, 245, 245)), 0) << "undo rows are light";
    // Below the rows the list is its own background, not the page's grey.
    const wxColour page = win->historypanel->GetBackgroundColour();
    const wxRect below(list->GetScreenPosition() - rect.GetTopLeft() + wxPoint(10, list->GetSize().y - 40),
                       wxSize(list->GetSize().x - 40, 20));
    EXPECT_EQ(PixelsOff(image, below, list->GetBackgroundColour()), 0) << "the list below its rows is painted";
    if (page != list->GetBackgroundColour()) {
        EXPECT_GT(PixelsOff(image, below, page), 0);
    }
}

// A preview whose passes take longer than its 1 ms tick: two busy emitters
// of Fire, shown and playing.
void LibraryTreeGuiTest::ShowBusyFire() {
    for (tEmitter* em : {f.flame.get(), f.smoke.get()}) {
        em->Keys(kEmitterAmount)[0]->value = 800;
        em->Keys(kEmitterSizex)[0]->value = 16;
        em->Keys(kEmitterSizey)[0]->value = 16;
    }
    f.fire->compile_all();
    ASSERT_NO_FATAL_FAILURE(ShowFire());
    for (int i = 0; i < 20 && win->PreviewPane->pm->GetParticlesInUse() <= 500; ++i) RunEditorLoop(300);
    ASSERT_GT(win->PreviewPane->pm->GetParticlesInUse(), 500) << "the preview is busy";
}

// The toolkit's idle time still comes while a busy preview plays: what waits
// for it (calls queued for later, the layout of lists and columns) runs, and
// the preview still draws.
TEST_F(LibraryTreeGuiTest, IdleTimeComesWhileABusyPreviewPlays) {
    if (!InPrivateDisplay()) return;
    ShowBusyFire();
    bool ran = false;
    win->CallAfter([&ran] { ran = true; });
    RunEditorLoop(1500);
    EXPECT_TRUE(ran);
    EXPECT_GT(win->PreviewPane->currentfps, 0);
}

// Edits on other pages refill the History list while it is hidden; the page
// is then shown while a busy preview plays. The rows are drawn at once, and a
// click below them puts nothing back (the list once drew no rows, yet a click
// there chose one).
TEST_F(LibraryTreeGuiTest, HistoryRowsShowWhileABusyPreviewPlays) {
    if (!InPrivateDisplay()) return;
    ShowBusyFire();
    ASSERT_NO_FATAL_FAILURE(EditWithHistoryHidden());
    RunEditorLoop(300);

    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    ASSERT_TRUE(win->propertiesNotebook->FindTab(win->historypanel, &tabs, &index));
    const wxRect tab = tabs->GetPage(size_t(index)).rect;
    ClickAt(tabs->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
    ASSERT_EQ(win->propertiesNotebook->GetSelection(), 4);
    // The screen as the loop left it: no pump has run since.
    const wxImage image = SaveWindowShot(win, "history_busy_preview.png");
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(PixelsOff(image, RowStrip(3), *wxBLUE), 0) << "the current row is drawn";
    EXPECT_EQ(PixelsOff(image, RowStrip(0), wxColour(245, 245, 245)), 0) << "an undo row is drawn";

    const tEffectPtr current = win->rootef;
    wxRect last;
    ASSERT_TRUE(win->historypanel->h_historylist->GetItemRect(3, last));
    ClickAt(win->historypanel->h_historylist->ClientToScreen(wxPoint(last.x + 40, last.GetBottom() + 3 * last.height)));
    EXPECT_EQ(win->rootef, current) << "a click below the rows restores nothing";
    EXPECT_FLOAT_EQ(Amount(*win->rootef), 803);
    ClickAt(win->historypanel->h_historylist->ClientToScreen(wxPoint(last.x + 40, last.y + last.height / 2 - 2 * last.height)));
    EXPECT_NE(win->rootef, current) << "a click on a row restores its snapshot";
    EXPECT_FLOAT_EQ(Amount(*win->rootef), 801);
}

// Edits on other pages refill the History list while it is hidden; the page
// is then shown and drawn before any idle time comes. The rows are drawn:
// the list once showed only its header until idle time came, while a click
// there already chose the row under it and put its snapshot back.
TEST_F(LibraryTreeGuiTest, HistoryRowsAreDrawnAsThePageShows) {
    if (!InPrivateDisplay()) return;
    ASSERT_NO_FATAL_FAILURE(ShowFire());
    ASSERT_NO_FATAL_FAILURE(EditWithHistoryHidden());
    PumpEvents(5);

    win->propertiesNotebook->SetSelection(4);
    {  // the toolkit shows and draws the page; no idle time is given
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        for (int i = 0; i < 20; ++i) loop.YieldFor(wxEVT_CATEGORY_UI);
    }
    const wxImage image = SaveWindowShot(win, "history_shown_at_once.png");
    ASSERT_TRUE(image.IsOk());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(PixelsOff(image, RowStrip(row), wxColour(245, 245, 245)), 0) << "undo row " << row << " is drawn";
    }
    EXPECT_EQ(PixelsOff(image, RowStrip(3), *wxBLUE), 0) << "the current row is drawn";
}

TEST_F(LibraryTreeGuiTest, TheExampleLibraryShowsAndItsFirstEffectPlays) {
    if (!InPrivateDisplay()) return;
    const tEffectslibraryPtr examples = OpenEffectsLibrary(VE_EXAMPLE_LIBRARY, nullptr, 0);
    ASSERT_NE(examples, nullptr);
    ReplaceLibrary(win->session, examples);
    EXPECT_TRUE(TreeMirrorsLibrary(win->librarytree, *examples));
    for (TreeItemId item : win->librarytree.GetChildren(win->librarytree.GetRootItem()))
        win->EffectsLibTree->Expand(WxLibraryTree::Wx(item));
    win->SetSize(1100, 800);
    win->Show();
    ASSERT_TRUE(WaitShown(win, 800, 600));

    const TreeItemId first = win->librarytree.GetChildren(win->librarytree.GetRootItem()).front();
    Select(first);
    ASSERT_NE(win->ef, nullptr);
    ASSERT_NE(win->PreviewPane->effect, nullptr);
    EXPECT_EQ(win->PreviewPane->effect->GetName(), win->ef->GetName());
    Edit(2);
    EXPECT_TRUE(win->ProcessCommand(CmdId::Undo));
    EXPECT_TRUE(TreeMirrorsLibrary(win->librarytree, *examples));
    for (int i = 0; i < 90; ++i) {
        clock.Advance(33);
        win->PreviewPane->render();
    }
    PumpEvents(10);
    const wxImage image = SaveWindowShot(win, "example_library_tree.png");
    ASSERT_TRUE(image.IsOk());
    const wxRect rect = win->GetScreenRect();
    const wxRect pane(win->PreviewPane->GetScreenPosition() - rect.GetTopLeft(), win->PreviewPane->GetSize());
    EXPECT_GT(PixelsOff(image, pane, *wxBLACK), 100) << "the first example plays";
}

}  // namespace
