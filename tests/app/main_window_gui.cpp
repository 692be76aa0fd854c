// The main window as built: menus, toolbar, layout, event connections and the
// settings it applies and stores.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/aui/auibook.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/stockitem.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/effect_panel.h"
#include "app/effect_preview.h"
#include "app/event_table.h"
#include "app/graph_panel.h"
#include "app/history_panel.h"
#include "app/import_effects_dialog.h"
#include "app/library_panel.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "app/particle_panel.h"
#include "app/settings.h"
#include "app/shapes_panel.h"
#include "app/startup.h"
#include "editing/wx_attributes_list.h"
#include "engine/particle_manager.h"
#include "platform/resources.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/scripted_prompts.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace fs = std::filesystem;

namespace {

// A string_view need not end in a zero, so the length goes along with the pointer. The bytes are
// read as UTF-8, not in the locale's encoding.
wxString Wx(std::string_view s) { return wxString::FromUTF8(s.data(), s.size()); }

// Each test runs in a fresh, empty working folder: the window reads and
// writes "config.ini" there.
class MainWindowGuiTest : public MainWindowTest {
protected:
    MainWindowGuiTest() : MainWindowTest("ve_mainwin") {}
    void SetUp() override {
        MainWindowTest::SetUp();
        // From here the names of the handlers that run are gathered in `trace`, in the order they
        // run. It is switched on before a test opens its window.
        TraceHandlers();
    }

    // Building the window may itself run handlers. Clearing the trace afterwards leaves a test
    // with just the handlers it sets off itself.
    void Open() {
        NewWindow();
        trace.clear();
    }

    // Binary mode keeps line ends such as \r\n as the text has them. The stream closes as the
    // function returns, so the file is complete before a window is opened to read it.
    static void WriteFile(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
};

// Compares a built menu with its rows, recursing into submenus.
void ExpectMenuMatches(wxMenu* menu, std::span<const MenuRow> rows, const std::string& where) {
    // A failed ASSERT leaves just this call, so the caller still goes on to its next menu. The
    // equal counts asserted here keep rows[i] within the table in the loop below.
    ASSERT_NE(menu, nullptr) << where;
    const wxMenuItemList& items = menu->GetMenuItems();
    ASSERT_EQ(items.size(), rows.size()) << where;
    size_t i = 0;
    for (wxMenuItem* item : items) {
        const MenuRow& row = rows[i];
        const std::string at = where + " row " + std::to_string(i) + " \"" + std::string(row.label) + "\"";
        // Counted up before the switch, because separators and submenus leave the pass through
        // `continue`. `row` and `at` already hold the old index.
        ++i;
        switch (row.kind) {
            case MenuRowKind::Separator:
                EXPECT_TRUE(item->IsSeparator()) << at;
                continue;
            case MenuRowKind::Submenu:
                ASSERT_TRUE(item->IsSubMenu()) << at;
                // GetItemLabel returns the label with its mnemonic mark and the shortcut after the
                // tab, so a changed shortcut fails here as well as a changed word.
                EXPECT_EQ(item->GetItemLabel(), Wx(row.label)) << at;
                EXPECT_EQ(item->GetHelp(), Wx(row.help)) << at;
                // The place so far is passed down as the new prefix, so a failure deep in a
                // submenu reports the whole path of rows that leads to it.
                ExpectMenuMatches(item->GetSubMenu(), row.submenu, at);
                continue;
            case MenuRowKind::Normal:
            case MenuRowKind::Check:
                break;
        }
        EXPECT_EQ(item->GetId(), row.id) << at;
        EXPECT_EQ(item->GetItemLabel(), Wx(row.label)) << at;
        // The toolkit gives items of its own stock ids (Undo, Cut, About ...) its
        // stock help when the editor gives none.
        const wxString help = row.help.empty() && wxIsStockID(row.id) ? wxGetStockHelpString(row.id) : Wx(row.help);
        EXPECT_EQ(item->GetHelp(), help) << at;
        EXPECT_EQ(item->GetKind(), row.kind == MenuRowKind::Check ? wxITEM_CHECK : wxITEM_NORMAL) << at;
        EXPECT_EQ(item->IsEnabled(), row.enabled) << at;
        // Without "config.ini" the settings only add the greyscale import
        // check and the check of the example library, which loads by default.
        const bool checked = row.checked || row.id == CmdId::ImportGreyscale || row.id == CmdId::ExampleLibrary;
        // The check state belongs to check items alone; the toolkit complains when a plain item is
        // asked for it.
        if (item->IsCheckable()) {
            EXPECT_EQ(item->IsChecked(), checked) << at;
        }
        // An empty bitmap name in the row means the item must have no image. With a name, the
        // image must have loaded.
        EXPECT_EQ(item->GetBitmap().IsOk(), !row.bitmap.empty()) << at;
    }
}

TEST_F(MainWindowGuiTest, MenusAreBuiltFromTheTables) {
    Open();
    ASSERT_EQ(win->GetMenuBar(), win->appmenu);
    const auto entries = MenuBarEntries();
    ASSERT_EQ(win->appmenu->GetMenuCount(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(win->appmenu->GetMenuLabel(i), Wx(entries[i].title));
        ExpectMenuMatches(win->appmenu->GetMenu(i), entries[i].rows, std::string(entries[i].title));
    }
    // The two pop-up menus hang on no menu bar, so the loop above does not reach them.
    ExpectMenuMatches(win->edit_menu_popup, TreePopupMenuRows(), "tree pop-up");
    ExpectMenuMatches(win->history_menu, HistoryPopupMenuRows(), "History pop-up");

    // The fields name the items and submenus they stand for.
    EXPECT_EQ(win->file_menu, win->appmenu->GetMenu(0));
    EXPECT_EQ(win->help_menu, win->appmenu->GetMenu(3));
    ASSERT_NE(win->file_menu_importoptions->FindItem(CmdId::ImportGreyscale), nullptr);
    // The ids are written as numbers here and below, so renumbering a command constant by accident
    // fails even though the menu and its table would still agree with each other.
    EXPECT_EQ(win->file_menu_importoptions->FindItem(CmdId::ImportGreyscale)->GetId(), 6107);
    EXPECT_NE(win->edit_menu_popup->FindItem(6123), nullptr);
    EXPECT_EQ(win->preview_menu_createicon->GetId(), 6047);
    EXPECT_NE(win->preview_menu->FindItem(6113), nullptr);
    EXPECT_EQ(win->history_menu_neweffect->GetId(), 6127);
    ASSERT_NE(win->file_menu_recent, nullptr);
    EXPECT_EQ(win->file_menu_recent->GetMenuItemCount(), 0u);
    ASSERT_NE(win->preview_menu_zoom, nullptr);
    // The same item object is found through the field and through the menu bar. This shows that
    // the field points at the submenu in the bar and not at a second menu with equal rows.
    EXPECT_EQ(win->preview_menu_zoom->FindItem(CmdId::Zoom100), win->appmenu->FindItem(CmdId::Zoom100));
    EXPECT_EQ(win->file_menu_importoptions->FindItem(CmdId::ImportFullColour), win->appmenu->FindItem(CmdId::ImportFullColour));
}

// The ids of a menu's items, submenus' included.
void CollectIds(const wxMenu* menu, std::vector<int>& ids) {
    // Walks depth first and adds the ids to what `ids` already holds, so several menus can be
    // gathered in one list. A submenu's own id is left out, as choosing it opens a menu and runs
    // nothing. An id found in several menus is added again each time.
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) CollectIds(item->GetSubMenu(), ids);
        else if (!item->IsSeparator()) ids.push_back(item->GetId());
    }
}

TEST_F(MainWindowGuiTest, EveryMenuItemAndToolIsConnectedToItsCommandOnce) {
    Open();
    std::vector<int> ids;
    for (size_t i = 0; i < win->appmenu->GetMenuCount(); ++i) CollectIds(win->appmenu->GetMenu(i), ids);
    CollectIds(win->edit_menu_popup, ids);
    CollectIds(win->history_menu, ids);
    for (size_t i = 0; i < win->toolbar->GetToolsCount(); ++i) {
        // Tools join the same list because the toolkit sends one event type for a tool and a menu
        // item, so the Menu rows of the event table serve both.
        const wxToolBarToolBase* tool = win->toolbar->GetToolByPos(int(i));
        if (!tool->IsSeparator()) ids.push_back(tool->GetId());
    }
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        std::vector<std::string> handlers;
        for (const EventRow& row : MainWindowEventTable())
            if (row.kind == EventKind::Menu && row.id == id) handlers.emplace_back(row.handler);
        // Must stop the test here when no row matches, since front() below needs at least one
        // name.
        ASSERT_FALSE(handlers.empty()) << "nothing runs item " << id;
        // "Load Examples on Startup" alone is connected twice, to one command.
        EXPECT_EQ(handlers.size(), id == CmdId::ExampleLibrary ? 2u : 1u) << id;
        // All names must equal the first. For an item connected once this holds by itself; for the
        // one connected twice it shows that both rows name the same handler.
        EXPECT_EQ(std::count(handlers.begin(), handlers.end(), handlers.front()), long(handlers.size())) << id;
    }
}

TEST_F(MainWindowGuiTest, ToolbarHasTwelveToolsInThreeGroups) {
    Open();
    wxToolBar* tb = win->GetToolBar();
    ASSERT_EQ(tb, win->toolbar);
    const auto rows = ToolbarRows();
    ASSERT_EQ(size_t(tb->GetToolsCount()), rows.size());
    // One counter per group, starting with a group of zero tools. A separator opens the next
    // counter and a tool adds one to the last. The expected 5, 5 and 2 make twelve tools, and with
    // the two separators between them fourteen rows.
    std::vector<int> groups{0};
    for (size_t i = 0; i < rows.size(); ++i) {
        const wxToolBarToolBase* tool = tb->GetToolByPos(int(i));
        const std::string at = "tool " + std::to_string(i);
        ASSERT_NE(tool, nullptr) << at;
        if (rows[i].separator) {
            EXPECT_TRUE(tool->IsSeparator()) << at;
            groups.push_back(0);
            continue;
        }
        ++groups.back();
        EXPECT_EQ(tool->GetId(), rows[i].id) << at;
        // The row's tooltip serves twice, as the tool's label and as its short help; the status
        // bar text comes from longHelp.
        EXPECT_EQ(tool->GetLabel(), Wx(rows[i].tooltip)) << at;
        EXPECT_EQ(tool->GetShortHelp(), Wx(rows[i].tooltip)) << at;
        EXPECT_EQ(tool->GetLongHelp(), Wx(rows[i].longHelp)) << at;
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << at;
    }
    EXPECT_EQ(groups, (std::vector<int>{5, 5, 2}));
    EXPECT_EQ(win->toolbar_save, tb->FindById(CmdId::Save));
    EXPECT_EQ(win->toolbar_export, tb->FindById(CmdId::Export));
}

TEST_F(MainWindowGuiTest, ToolAndMenuItemReachTheSameHandlerOnce) {
    Open();
    const struct {
        int id;
        const char* handler;
    } cases[] = {{CmdId::Save, "onSave"}, {CmdId::Export, "onExport"}, {CmdId::Cut, "onCut"},
                 {CmdId::MoveDown, "onMoveDown"}};
    for (const auto& c : cases) {
        trace.clear();
        // OnLeftClick is the toolbar's own entry point for a click and sends the tool's command
        // event, so no pointer is needed. A handler connected twice by mistake would leave two
        // names in the trace and fail the comparison.
        win->toolbar->OnLeftClick(c.id, false);
        EXPECT_EQ(trace, std::vector<std::string>{c.handler}) << "tool " << c.id;
        trace.clear();
        EXPECT_TRUE(win->ProcessCommand(c.id));
        EXPECT_EQ(trace, std::vector<std::string>{c.handler}) << "menu " << c.id;
    }
    // Connected twice, run once: the setting in force and its check flip once.
    EXPECT_TRUE(win->file_menu_exampleeffects->IsChecked());
    trace.clear();
    win->ProcessCommand(CmdId::ExampleLibrary);
    EXPECT_EQ(trace, std::vector<std::string>{"onExampleLibrary"});
    EXPECT_EQ(win->settings.examplelibrarystartup, 0);
    EXPECT_FALSE(win->file_menu_exampleeffects->IsChecked());
}

// Sends an event of the row's kind from the row's id to `to`, where the row's
// table is bound.
void SendRowEvent(MainWindow* win, wxEvtHandler* to, const EventRow& row,
                  wxEventType scrollType = wxEVT_SCROLL_THUMBTRACK) {
    // A row for any id must answer whatever id comes, so an arbitrary number is sent for it. Other
    // rows get their own id.
    const int id = row.id == kAnyId ? 1234 : row.id;
    switch (row.kind) {
        case EventKind::CloseWindow:
            // Nothing is sent, so the trace stays empty. A caller that expects a handler must pass
            // over this kind itself.
            return;  // shut-down: its own test
        case EventKind::Iconize: {
            wxIconizeEvent e(id, true);
            to->ProcessEvent(e);
            return;
        }
        case EventKind::Timer: {
            // Any id but the auto-save one falls to the autoplay timer. The assertion then catches
            // a row for some third timer, which would otherwise be tested with the wrong sender,
            // as the event takes its id from the timer.
            wxTimer* timer = id == CtrlId::AutoSaveTimer ? win->autosavetimer : win->autoplaytimer;
            ASSERT_EQ(timer->GetId(), id);
            wxTimerEvent e(*timer);
            to->ProcessEvent(e);
            return;
        }
        case EventKind::AnyScroll: {
            // This is the one kind that uses scrollType; the others ignore it.
            wxScrollEvent e(scrollType, id, 3);
            to->ProcessEvent(e);
            return;
        }
        case EventKind::SpinCtrl: {
            wxSpinEvent e(wxEVT_SPINCTRL, id);
            to->ProcessEvent(e);
            return;
        }
        case EventKind::NotebookPageChanged: {
            wxAuiNotebookEvent e(wxEVT_AUINOTEBOOK_PAGE_CHANGED, id);
            to->ProcessEvent(e);
            return;
        }
        case EventKind::TreeSelChanged:
        case EventKind::TreeDeleteItem:
        case EventKind::TreeItemRightClick:
        case EventKind::TreeEndLabelEdit:
        case EventKind::TreeBeginDrag:
        case EventKind::TreeEndDrag:
        case EventKind::TreeStateImageClick: {
            // Indexed by the kind's distance from TreeSelChanged, so this list must keep the order
            // of the tree kinds in EventKind, with no gap between them. TreeItemRightClick, two
            // places after the first, picks entry 2, the right click. A new tree kind needs its
            // place in the enum, the cases and this list.
            const wxEventType types[] = {wxEVT_TREE_SEL_CHANGED,      wxEVT_TREE_DELETE_ITEM, wxEVT_TREE_ITEM_RIGHT_CLICK,
                                         wxEVT_TREE_END_LABEL_EDIT,  wxEVT_TREE_BEGIN_DRAG,  wxEVT_TREE_END_DRAG,
                                         wxEVT_TREE_STATE_IMAGE_CLICK};
            // The event takes its id from the tree control, not from the row, and names no item,
            // so the handlers run here with an invalid tree item.
            wxTreeEvent e(types[int(row.kind) - int(EventKind::TreeSelChanged)], win->EffectsLibTree);
            to->ProcessEvent(e);
            return;
        }
        case EventKind::Menu:
        case EventKind::Button:
        case EventKind::CheckBox:
        case EventKind::Text:
        case EventKind::RadioButton:
        case EventKind::RadioBox: {
            // Menu keeps this first value; the lines below replace it for the other five kinds.
            wxEventType type = wxEVT_MENU;
            if (row.kind == EventKind::Button) type = wxEVT_BUTTON;
            if (row.kind == EventKind::CheckBox) type = wxEVT_CHECKBOX;
            if (row.kind == EventKind::Text) type = wxEVT_TEXT;
            if (row.kind == EventKind::RadioButton) type = wxEVT_RADIOBUTTON;
            if (row.kind == EventKind::RadioBox) type = wxEVT_RADIOBOX;
            wxCommandEvent e(type, id);
            to->ProcessEvent(e);
            return;
        }
        default:
            // A kind newly used in one of the tables fails here until it gets a case of its own,
            // so that no connection goes untested in silence.
            ADD_FAILURE() << "the main window connects no event of kind " << int(row.kind);
            return;
    }
}

TEST_F(MainWindowGuiTest, EveryConnectionReachesItsHandlerOnce) {
    Open();
    // Each table with the window it is bound on: the frame's own, the tree
    // control's and the pages'.
    auto rowsOf = [](auto table) { return std::vector<EventRow>(table.begin(), table.end()); };
    // The rows are copied into vectors so that tables of different types fit one array. Each goes
    // with the window its events are sent to: a page's rows are tested on the page and not on the
    // frame.
    const struct {
        std::vector<EventRow> rows;
        wxEvtHandler* on;
    } tables[] = {
        {rowsOf(MainWindowEventTable()), win},
        {rowsOf(LibraryPanel::EventTable()), win->EffectsLibTree},
        {rowsOf(GraphPanel::EventTable()), win->propertygraphpanel},
        {rowsOf(ParticlePanel::EventTable()), win->particlepropertiespanel},
        {rowsOf(EffectPanel::EventTable()), win->effectpropertiespanel},
    };
    for (const auto& table : tables) {
        for (const EventRow& row : table.rows) {
            // SendRowEvent sends nothing for this kind, so the check for an empty trace below
            // would fail.
            if (row.kind == EventKind::CloseWindow) continue;
            std::vector<wxEventType> scrolls{wxEVT_SCROLL_THUMBTRACK};
            // An any-scroll row must answer each scroll event type, so three different ones are
            // tried: a step, a drag of the thumb and the final change. Other rows make a single
            // pass.
            if (row.kind == EventKind::AnyScroll) scrolls = {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED};
            for (wxEventType scroll : scrolls) {
                trace.clear();
                SendRowEvent(win, table.on, row, scroll);
                // The row's handler runs first and once; the tree events a command
                // sets off (an item it selects, deletes or stops editing) may follow.
                ASSERT_FALSE(trace.empty()) << row.id << " " << row.handler;
                EXPECT_EQ(trace.front(), row.handler) << row.id;
                EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string(row.handler)), 1) << row.id << " " << row.handler;
                // rfind with position 0 tests for a prefix: it gives 0 when the name starts with
                // "onTree" and npos otherwise. Any other handler set off by the row is a failure.
                for (size_t i = 1; i < trace.size(); ++i)
                    EXPECT_EQ(trace[i].rfind("onTree", 0), 0u) << row.handler << " set off " << trace[i];
            }
        }
    }
    // 6083 is two controls: the check box and the arc field keep their own
    // handlers, each page taking only its control's kind of event.
    trace.clear();
    // Both pages get both kinds of event, four in all, and just two names may appear. A command
    // event that a page does not handle travels up to its parents, so the trace also shows that no
    // handler further up takes the two left over.
    for (wxWindow* page : {static_cast<wxWindow*>(win->effectpropertiespanel),
                           static_cast<wxWindow*>(win->particlepropertiespanel)}) {
        wxCommandEvent text(wxEVT_TEXT, 6083);
        page->ProcessWindowEvent(text);
        wxCommandEvent check(wxEVT_CHECKBOX, 6083);
        page->ProcessWindowEvent(check);
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"onEllipseArc", "onAngleRelative"}));
}

TEST_F(MainWindowGuiTest, NotebookTreeAndAttributeListAreLaidOut) {
    Open();
    wxAuiNotebook* nb = win->propertiesNotebook;
    ASSERT_NE(nb, nullptr);
    // The order here is the order of the tabs. Code that selects a page by number depends on it: 4
    // is the History page below.
    const wxPanel* pages[] = {win->propertygraphpanel, win->particlepropertiespanel, win->effectpropertiespanel,
                              win->shapelistpanel, win->historypanel};
    const char* titles[] = {"Graph", "Particle", "Effect", "Shapes", "History"};
    const char* images[] = {"graph.png", "particle.png", "effect.png", "shape.png", "history16.png"};
    ASSERT_EQ(nb->GetPageCount(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(nb->GetPage(i), pages[i]) << i;
        EXPECT_EQ(nb->GetPageText(i), titles[i]) << i;
        // The page shows the tab image of its place.
        const wxImage shown = nb->GetPageBitmap(i).ConvertToImage();
        const wxImage expected = LoadResourceBitmap(images[i]).ConvertToImage();
        ASSERT_TRUE(shown.IsOk()) << i;
        ASSERT_EQ(shown.GetSize(), expected.GetSize()) << i;
        // Three bytes a pixel are compared, so 768 for a 16 by 16 image; transparency is kept
        // apart and is not looked at. The sizes were asserted equal first, or memcmp could read
        // past the smaller image.
        EXPECT_EQ(std::memcmp(shown.GetData(), expected.GetData(), size_t(expected.GetWidth()) * expected.GetHeight() * 3), 0) << i;
    }
    EXPECT_EQ(nb->GetSelection(), 0);
    // Changing the page reaches the frame's handler.
    trace.clear();
    // Page 0 is current up to here, so this is a real change. SetSelection sends the page events,
    // where ChangeSelection would send none.
    nb->SetSelection(4);
    EXPECT_EQ(trace, std::vector<std::string>{"onTabClicked"});
    ASSERT_NE(nb->GetImageList(), nullptr);
    EXPECT_EQ(nb->GetImageList()->GetImageCount(), 5);
    const long movable = wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_SPLIT | wxAUI_NB_CLOSE_BUTTON |
                         wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_CLOSE_ON_ALL_TABS | wxAUI_NB_SCROLL_BUTTONS |
                         wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_MIDDLE_CLICK_CLOSE;
    // None of these style bits may be set: the tabs cannot be moved, split off or closed, so the
    // page numbers stay as built.
    EXPECT_EQ(nb->GetWindowStyleFlag() & movable, 0);

    wxTreeCtrl* tree = win->EffectsLibTree;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetId(), CtrlId::Tree);
    EXPECT_TRUE(tree->HasFlag(wxTR_HIDE_ROOT));
    EXPECT_TRUE(tree->HasFlag(wxTR_EDIT_LABELS));
    EXPECT_TRUE(tree->HasFlag(wxTR_HAS_BUTTONS));
    EXPECT_TRUE(tree->HasFlag(wxTR_LINES_AT_ROOT));
    EXPECT_EQ(tree->GetRootItem(), win->EffectsLibRootNode);
    EXPECT_EQ(tree->GetItemText(win->EffectsLibRootNode), "Effects");
    // The empty library has no items under the root.
    EXPECT_EQ(tree->GetChildrenCount(win->EffectsLibRootNode), 0u);

    wxListCtrl* list = win->EffectsLibAttributesList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), CtrlId::AttributesList);
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
    ASSERT_EQ(list->GetColumnCount(), 1);
    wxListItem col;
    // GetColumn fills in just the fields named in the mask, so the text has to be asked for before
    // the call.
    col.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list->GetColumn(0, col));
    EXPECT_EQ(col.GetText(), "Attributes");

    ASSERT_NE(win->GetStatusBar(), nullptr);
    EXPECT_EQ(win->GetStatusBar()->GetFieldsCount(), 2);
    EXPECT_TRUE(win->autosavetimer->IsRunning());
    // Milliseconds: 300000 is five minutes.
    EXPECT_EQ(win->autosavetimer->GetInterval(), 300000);
    // Without "config.ini" the autoplay timer runs at the default 5 seconds.
    EXPECT_TRUE(win->autoplaytimer->IsRunning());
    EXPECT_EQ(win->autoplaytimer->GetInterval(), 5000);
}

TEST_F(MainWindowGuiTest, CtrlHRunsHideUnselectedEmittersOnly) {
    // The simulator moves the pointer and presses keys on the display itself, so without a private
    // one the test returns before it opens a window.
    if (!InPrivateDisplay()) return;
    Open();
    win->Show();
    ASSERT_TRUE(WaitShown(win));
    // Typed keys go to the window that has the focus. The frame is raised, the tree takes the
    // focus and the events are pumped before the key is sent, or it could arrive elsewhere.
    win->Raise();
    win->EffectsLibTree->SetFocus();
    PumpEvents(10);
    // The command toggles its check, so the start must be known: unchecked here and checked at the
    // end means an odd number of toggles, and the trace shows one.
    ASSERT_FALSE(win->MenuItemChecked(CmdId::HideEmitters));
    trace.clear();
    wxUIActionSimulator sim;
    // A point 20 pixels in from the tree's top left corner, which is enough to bring the pointer
    // over the tree.
    const wxPoint centre = win->EffectsLibTree->GetScreenRect().GetPosition() + wxPoint(20, 20);
    sim.MouseMove(centre);
    PumpEvents(5);
    sim.Char('h', wxMOD_CONTROL);
    // Waits for the key to come back from the X server, up to 2 s on a busy machine.
    for (int i = 0; i < 2000 && trace.empty(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    PumpEvents(5);
    EXPECT_EQ(trace, std::vector<std::string>{"onHideEmitters"});
    EXPECT_TRUE(win->MenuItemChecked(CmdId::HideEmitters));
    EXPECT_FALSE(win->MenuItemChecked(CmdId::HideStats));
}

TEST_F(MainWindowGuiTest, SettingsFromConfigReachMenusPreviewAndTimers) {
    // Written before Open, because the window reads the file while it is built. Where a menu
    // offers a choice, the checks below look at an item that must be off as well as the one that
    // must be on, so a default left checked beside the new choice is found.
    WriteFile("config.ini",
              "WindowWidth=1100\r\nWindowHeight=700\r\nWindowPositionX=10\r\nWindowPositionY=20\r\n"
              "Maximized=0\r\nUpdateMode=1\r\nZoom=2\r\nBackgroundShade=128\r\nhideemitters=1\r\n"
              "hidestatus=1\r\nsyncrefreshrate=1\r\nupdatefrequency=60\r\nautoplay=0\r\n"
              "examplelibrarystartup=0\r\nimportoption=FULLCOLOUR\r\n");
    Open();
    EffectPreview* p = win->PreviewPane;
    EXPECT_EQ(p->pm->GetUpdateMode(), UpdateMode::Interpolated);
    EXPECT_TRUE(win->MenuItemChecked(CmdId::Precise));
    EXPECT_FALSE(win->MenuItemChecked(CmdId::Fast));
    // The zoom is kept as the particle manager's z origin: Zoom=2 gives an origin of 2.0 and
    // checks the 200 item.
    EXPECT_FLOAT_EQ(p->pm->GetOrigin_Z(), 2.0f);
    EXPECT_TRUE(win->MenuItemChecked(CmdId::Zoom200));
    EXPECT_FALSE(win->MenuItemChecked(CmdId::Zoom100));
    EXPECT_EQ(p->clsblue, 128);
    EXPECT_TRUE(win->MenuItemChecked(CmdId::Bg50Grey));
    EXPECT_FALSE(win->MenuItemChecked(CmdId::BgBlack));
    EXPECT_TRUE(win->MenuItemChecked(CmdId::Ups60));
    EXPECT_FALSE(win->MenuItemChecked(CmdId::Ups30));
    // The update frequency lives in two places, the preview's stage and the engine, and both must
    // get the 60.
    EXPECT_DOUBLE_EQ(p->Stage.GetUpdateFrequency(), 60.0);
    EXPECT_FLOAT_EQ(EngineUpdateFrequency(), 60.0f);
    EXPECT_TRUE(win->MenuItemChecked(CmdId::AutoplayDisabled));
    EXPECT_FALSE(win->MenuItemChecked(CmdId::Autoplay5s));
    EXPECT_FALSE(win->autoplaytimer->IsRunning());
    EXPECT_TRUE(win->MenuItemChecked(CmdId::HideEmitters));
    // The pop-up has its own item with its own id for this setting, so its check is set separately
    // from the one in the menu bar.
    EXPECT_TRUE(win->edit_menu_popup->IsChecked(CmdId::HideEmittersPopup));
    EXPECT_EQ(win->hideemittersstatus, 1);
    EXPECT_TRUE(win->MenuItemChecked(CmdId::ImportFullColour));
    EXPECT_FALSE(win->MenuItemChecked(CmdId::ImportGreyscale));
    EXPECT_TRUE(win->MenuItemChecked(CmdId::HideStats));
    EXPECT_FALSE(p->statustimer.IsRunning());
    EXPECT_TRUE(win->MenuItemChecked(CmdId::SyncRefreshRate));
    EXPECT_FALSE(win->file_menu_exampleeffects->IsChecked());
    // 1100 by 700 lies above the least size of 1000 by 600 in both directions, so the stored size
    // is applied without being raised.
    EXPECT_EQ(win->GetSize(), wxSize(1100, 700));
    EXPECT_EQ(win->GetMinSize(), wxSize(1000, 600));
}

TEST_F(MainWindowGuiTest, ClosingStoresTheSettingsAndEndsTheProcess) {
    Open();
    // The settings keep a single shade for the background, so the three channels are set alike.
    // The 192 is read back from the file below, and so is the zoom of 1.5, which is set on the
    // particle manager.
    win->PreviewPane->clsred = win->PreviewPane->clsgreen = win->PreviewPane->clsblue = 192;
    win->PreviewPane->pm->SetOrigin_Z(1.5f);
    win->CheckMenuItem(CmdId::HideEmitters, false);
    trace.clear();
    win->Close();
    EXPECT_EQ(trace, std::vector<std::string>{"onClose"});
    // The exit is recorded with its code and not carried out; otherwise the checks below could not
    // run.
    EXPECT_EQ(Exits(), std::vector<int>{0});
    // Cleared so that nothing later uses the dead window. The pump then lets the toolkit do work
    // it has put off, such as deleting a top-level window.
    win = nullptr;  // destroyed by the shut-down
    PumpEvents();

    tAppSettings stored;
    ASSERT_EQ(stored.LoadConfig("config.ini"), 1);
    EXPECT_EQ(stored.BackgroundShade, 192);
    EXPECT_FLOAT_EQ(stored.Zoom, 1.5f);
    EXPECT_EQ(stored.hideemitters, 0);
    // One entry for each known key shows that closing writes the complete set, not just the values
    // changed here.
    EXPECT_EQ(stored.map.size(), tAppSettings::Keys.size());
}

TEST_F(MainWindowGuiTest, FileMenuShowsTheLibraryInTheTitleAndTheRecentMenu) {
    fs::copy_file(VE_EXAMPLE_LIBRARY, "first.eff");
    fs::copy_file(VE_EXAMPLE_LIBRARY, "second.eff");
    // Absolute paths, because the title and the recent menu are compared with the full path of the
    // opened file.
    const std::string first = fs::absolute("first.eff").string(), second = fs::absolute("second.eff").string();
    const std::string title = "Vantorel Editor v1.34 - ";
    Open();
    // A missing item gives "(none)", so the comparison fails with a readable text where a null
    // pointer would crash.
    auto recent = [](wxMenuItem* item) { return item ? item->GetItemLabelText().utf8_string() : "(none)"; };

    const wxString before = win->GetTitle();
    // New asks first, and both No and Cancel must leave the library alone. The answer is set anew
    // before each command.
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Cancel}) {
        prompts.answers = {answer};
        win->ProcessCommand(CmdId::New);
        EXPECT_EQ(win->GetTitle(), before);
    }
    prompts.answers = {PromptAnswer::Yes};
    win->ProcessCommand(CmdId::New);
    EXPECT_EQ(win->GetTitle(), title + "Untitled");
    EXPECT_EQ(win->file_menu_recent1, nullptr) << "no recent file yet, no item";

    // The file opened last goes to the top: after first and then second, entry 1 is second and
    // entry 2 is first.
    for (const std::string& path : {first, second}) {
        prompts.files = {{true, path, 0}};
        win->ProcessCommand(CmdId::Open);
        EXPECT_EQ(win->GetTitle(), title + path);
    }
    EXPECT_EQ(recent(win->file_menu_recent1), "1. " + second);
    EXPECT_EQ(recent(win->file_menu_recent2), "2. " + first);
    EXPECT_EQ(win->file_menu_recent3, nullptr);
    EXPECT_EQ(win->ef, nullptr) << "nothing of the new library is selected";
    // The false counts just the direct children of the root, that is the top-level items of the
    // library.
    EXPECT_GT(win->EffectsLibTree->GetChildrenCount(win->EffectsLibTree->GetRootItem(), false), 0u);

    // A change marks the title; neither Export nor a failed Open or Save takes the mark off.
    MarkLibraryChanged(win->session);
    EXPECT_EQ(win->GetTitle(), title + second + "*");
    prompts.files = {{true, "out", 0}};
    // The path is given without an extension, and the export adds .zip to it.
    win->ProcessCommand(CmdId::Export);
    EXPECT_TRUE(fs::exists("out.zip"));
    // The library has unsaved changes, so Open first asks and gets Yes, then is handed a file that
    // does not exist. The name checked below shows that the old library stays in place.
    prompts.answers = {PromptAnswer::Yes};
    prompts.files = {{true, fs::absolute("missing.eff").string(), 0}};
    win->ProcessCommand(CmdId::Open);
    EXPECT_EQ(win->effectslib->name, second);
    // A file in a folder that does not exist cannot be created, which makes the save fail. The
    // title still shows the old path afterwards, as a failed save leaves it untouched.
    win->effectslib->name = fs::absolute("no such folder/second.eff").string();
    // Emptied so that the count and the index below cover the prompts of Save alone.
    prompts.asked.clear();
    win->ProcessCommand(CmdId::Save);
    ASSERT_EQ(prompts.asked.size(), 2u);  // the busy box, then the writer's message
    EXPECT_EQ(prompts.asked[1].kind, ScriptedPrompts::Kind::Message);
    EXPECT_EQ(win->GetTitle(), title + second + "*");
    EXPECT_EQ(recent(win->file_menu_recent1), "1. " + second);
    EXPECT_EQ(win->dirty, 1);
}

TEST_F(MainWindowGuiTest, ImportShowsTheEffectsDialogAndAddsTheCheckedEffects) {
    fs::copy_file(VE_EXAMPLE_LIBRARY, "other.eff");
    Open();
    std::string title;
    wxSize size;
    prompts.files = {{true, fs::absolute("other.eff").string(), 0}};
    // Runs in place of the user while the dialog is open. The cast to a reference throws if some
    // other dialog is shown. Title and size are copied out, so the checks after the command need
    // no dialog.
    prompts.dialogs = {[&](ModalForm& d) {
        auto& dialog = dynamic_cast<ImportEffectsDialog&>(d);
        title = dialog.GetTitle().utf8_string();
        size = dialog.GetSize();
        dialog.lst_effects->Check(0);
        dialog.lst_effects->Check(1);
        return PromptAnswer::Ok;
    }};
    win->ProcessCommand(CmdId::Import);
    EXPECT_EQ(title, "Select Effects to Import");
    EXPECT_EQ(size, wxSize(360, 455));
    // Two boxes were checked, so exactly two effects arrive, whatever else the file holds; the
    // tree must show the same two.
    ASSERT_EQ(win->effectslib->effects.size(), 2u);
    EXPECT_EQ(win->dirty, 1);
    // The import marks the library changed but gives it no name, so the star follows the dash
    // directly.
    EXPECT_EQ(win->GetTitle(), "Vantorel Editor v1.34 - *");
    EXPECT_EQ(win->EffectsLibTree->GetChildrenCount(win->EffectsLibTree->GetRootItem(), false), 2u);
    EXPECT_FALSE(win->effectslib->shapelist.empty());
}

TEST_F(MainWindowGuiTest, ScreenshotOfTheMainWindow) {
    if (!InPrivateDisplay()) return;
    Open();
    win->SetSize(1024, 768);
    win->Show();
    ASSERT_TRUE(WaitShown(win, 600, 400));
    // Draws one frame directly, so the shot does not depend on a redraw timer having fired.
    win->PreviewPane->render();
    PumpEvents(10);
    ASSERT_TRUE(SaveWindowShot(win, "main_window.png").IsOk());
    // file_size reports an error when the file is missing, and the bound of 1000 bytes rejects one
    // that is empty or cut short. What the picture shows is not compared here.
    EXPECT_GT(fs::file_size(fs::path(VE_ARTEFACT_DIR) / "main_window.png"), 1000u);
}

}  // namespace
