// The pieces MainWindow::OnInit builds the frame from: menus, the layout of
// the library panel, the preview and the notebook's pages, and the toolbar.
#include <wx/aui/auibook.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <iterator>

#include "app/effect_panel.h"
#include "app/effect_preview.h"
#include "app/event_table.h"
#include "app/graph_panel.h"
#include "app/history_panel.h"
#include "app/library_panel.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "app/particle_panel.h"
#include "app/shapes_panel.h"
#include "app/startup_log.h"
#include "editing/wx_attributes_list.h"
#include "editing/wx_graph_panel.h"
#include "platform/render_ext.h"

namespace {

// The left column joins the main sizer with proportion 0, so it stays at its minimum width and
// extra frame width goes to the preview column.
constexpr int kLeftColumnMinWidth = 500;
constexpr int kPropertiesMinHeight = 360;

// Compares the label without its mnemonic marks and accelerator, and searches the given menu's
// direct items only. The result is null when no submenu has exactly that text.
wxMenu* SubMenu(wxMenu* menu, const wxString& label) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu() && item->GetItemLabelText() == label) return item->GetSubMenu();
    }
    return nullptr;
}

}  // namespace

// Runs before buildLayout: the library panel is handed edit_menu_popup and the history panel
// history_menu, and both panels' callbacks reach Edit menu items looked up here.
void MainWindow::buildMenus() {
    appmenu = new wxMenuBar;
    for (const MenuBarEntry& entry : MenuBarEntries()) {
        appmenu->Append(BuildMenu(entry.rows), wxString::FromUTF8(entry.title.data(), entry.title.size()));
    }
    // The menus are picked by position, so these four indexes must follow the order of
    // MenuBarEntries.
    file_menu = appmenu->GetMenu(0);
    edit_menu = appmenu->GetMenu(1);
    preview_menu = appmenu->GetMenu(2);
    help_menu = appmenu->GetMenu(3);
    edit_menu_popup = BuildMenu(TreePopupMenuRows());
    SetMenuBar(appmenu);

    // Submenus are found by their visible text. A label changed in the command rows must be
    // changed here too, or the pointer becomes null, and UpdateRecentMenu appends through
    // file_menu_recent.
    file_menu_recent = SubMenu(file_menu, "Recent Files");
    file_menu_importoptions = SubMenu(file_menu, "Import Options");
    preview_menu_background = SubMenu(preview_menu, "Background Color");
    preview_menu_zoom = SubMenu(preview_menu, "Zoom");
    preview_menu_ups = SubMenu(preview_menu, "Updates per Second");
    preview_menu_autoplay = SubMenu(preview_menu, "Autoplay Effect");
    preview_menu_updatemode = SubMenu(preview_menu, "Update Mode");

    // The items the window names; every other item is found by its id.
    edit_menu_undo = appmenu->FindItem(CmdId::Undo);
    edit_menu_redo = appmenu->FindItem(CmdId::Redo);
    edit_menu_rename = appmenu->FindItem(CmdId::Rename);
    edit_menu_addparticle = appmenu->FindItem(CmdId::AddEmitter);
    file_menu_exampleeffects = appmenu->FindItem(CmdId::ExampleLibrary);
    help_menu_help = appmenu->FindItem(CmdId::Help);
    help_menu_about = appmenu->FindItem(CmdId::About);
    preview_menu_createicon = appmenu->FindItem(CmdId::CreateIcon);

    preview_menu_createicon->Enable(false);

    // This pop-up hangs outside the menu bar, so its items are looked up in the menu itself; a
    // search from appmenu would not reach them.
    history_menu = BuildMenu(HistoryPopupMenuRows());
    history_menu_clear = history_menu->FindItem(CmdId::ClearHistory);
    history_menu_neweffect = history_menu->FindItem(CmdId::HistoryNewEffect);
}

// The order of building matters. The preview comes first because the library panel takes a
// reference to it, and the tree and attribute list come before buildNotebook, which passes the
// tree to the shapes page and gives the list its graph.
void MainWindow::buildLayout() {
    auto* szr_Main = new wxBoxSizer(wxHORIZONTAL);
    auto* szr_left = new wxBoxSizer(wxVERTICAL);
    auto* szr_right = new wxBoxSizer(wxVERTICAL);
    szr_left->SetMinSize(kLeftColumnMinWidth, -1);
    szr_Main->Add(szr_left, 0, wxEXPAND);
    szr_Main->Add(szr_right, 1, wxEXPAND);

    WriteStartupLog("Initialising preview pane");
    PreviewPane = new EffectPreview(this, wxID_ANY);
    PreviewPane->session = &session;
    PreviewPane->settings = &settings;
    SetGraphicsDriverEXT(GLSprite2DDriverEXT());
    BindSprite2DDriverEXT();
    szr_right->Add(PreviewPane, 1, wxEXPAND | wxLEFT, 2);

    auto* szr_particlelists = new wxBoxSizer(wxHORIZONTAL);
    library = std::make_unique<LibraryPanel>(this, session, librarytree, *PreviewPane, edit_menu_popup);
    library->enableaddemitter = [this](bool on) { edit_menu_addparticle->Enable(on); };
    EffectsLibTree = library->EffectsLibTree;
    EffectsLibRootNode = library->EffectsLibRootNode;
    EffectsLibAttributesList = new AttributesList(this, CtrlId::AttributesList, session, settings.hideunusedattributes,
                                                  LoadResourceBitmap);
    // Page 0 is the Graph page. The notebook does not exist yet at this point; the callback reads
    // the pointer when it is called, so it must not run before buildNotebook has.
    EffectsLibAttributesList->showgraphpage = [this] { propertiesNotebook->SetSelection(0); };
    szr_particlelists->Add(EffectsLibTree, 1, wxEXPAND | wxALL, 1);
    szr_particlelists->Add(EffectsLibAttributesList, 1, wxEXPAND | wxALL, 1);
    szr_left->Add(szr_particlelists, 1, wxEXPAND);

    // Proportion 0 holds the notebook at its minimum height while the lists above take the rest:
    // in a column 900 pixels high they get 540 and the notebook 360, as long as its pages need no
    // more.
    szr_left->Add(buildNotebook(), 0, wxEXPAND);
    SetSizer(szr_Main);
}

wxSizer* MainWindow::buildNotebook() {
    auto* szr_properties = new wxBoxSizer(wxVERTICAL);
    szr_properties->SetMinSize(-1, kPropertiesMinHeight);
    // Tabs stay where they are and cannot be closed.
    propertiesNotebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP);

    // The order must match the image indexes 0 to 4 given to AddPage below.
    const char* const images[] = {"graph.png", "particle.png", "effect.png", "shape.png", "history16.png"};
    auto* imageList = new wxImageList(16, 16, true, int(std::size(images)));
    for (const char* name : images) {
        wxBitmap bmp = LoadResourceBitmap(name);
        // An image that fails to load still takes a slot, as a blank bitmap. If particle.png were
        // skipped instead, effect.png would move to index 1 and the Particle tab would show it.
        imageList->Add(bmp.IsOk() ? bmp : wxBitmap(16, 16));
    }
    // The notebook takes ownership of the list, so it is not deleted here.
    propertiesNotebook->AssignImageList(imageList);

    propertygraphpanel = new GraphPanel(propertiesNotebook, session, settings);
    EffectsLibAttributesList->graph = propertygraphpanel->propertygraph;
    particlepropertiespanel = new ParticlePanel(propertiesNotebook, session, settings, numbervalidator);
    effectpropertiespanel = new EffectPanel(propertiesNotebook, session, *propertygraphpanel, numbervalidator);
    shapelistpanel = new ShapesPanel(propertiesNotebook, session, settings, EffectsLibTree);
    historypanel = new HistoryPanel(propertiesNotebook, session, history_menu);
    historypanel->showundoredo = [this](bool canundo, bool canredo) {
        edit_menu_undo->Enable(canundo);
        edit_menu_redo->Enable(canredo);
    };
    // The Graph page starts selected. The captions are more than display text: onTabClicked passes
    // the selected page's caption to the session's command.
    propertiesNotebook->AddPage(propertygraphpanel, "Graph", true, 0);
    propertiesNotebook->AddPage(particlepropertiespanel, "Particle", false, 1);
    propertiesNotebook->AddPage(effectpropertiespanel, "Effect", false, 2);
    propertiesNotebook->AddPage(shapelistpanel, "Shapes", false, 3);
    propertiesNotebook->AddPage(historypanel, "History", false, 4);

    szr_properties->Add(propertiesNotebook, 1, wxEXPAND, 0);
    return szr_properties;
}

void MainWindow::buildToolbar() {
    toolbar = CreateToolBar(wxTB_HORIZONTAL);
    // The tool size has to be set before the tools are added. It comes from the first row's
    // bitmap, so the rows must not be empty; if that bitmap does not load, the toolbar keeps its
    // default size.
    const wxBitmap first = LoadResourceBitmap(ToolbarRows().front().bitmap);
    if (first.IsOk()) toolbar->SetToolBitmapSize(first.GetSize());
    AddToolbarTools(toolbar);
    // Tools added to a toolbar need this call before they show.
    toolbar->Realize();
    toolbar_save = toolbar->FindById(CmdId::Save);
    toolbar_export = toolbar->FindById(CmdId::Export);
}
