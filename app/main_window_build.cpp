// The pieces MainWindow::OnInit builds the frame from: menus, layout and toolbar.
#include <wx/aui/auibook.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <iterator>
#include <utility>

#include "app/effect_preview.h"
#include "app/event_table.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "app/startup_log.h"
#include "editing/wx_attributes_list.h"
#include "platform/render_ext.h"

namespace {

constexpr int kLeftColumnMinWidth = 500;
constexpr int kPropertiesMinHeight = 360;

wxMenu* SubMenu(wxMenu* menu, const wxString& label) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu() && item->GetItemLabelText() == label) return item->GetSubMenu();
    }
    return nullptr;
}

}  // namespace

void MainWindow::buildMenus() {
    appmenu = new wxMenuBar;
    for (const MenuBarEntry& entry : MenuBarEntries()) {
        appmenu->Append(BuildMenu(entry.rows), wxString::FromUTF8(entry.title.data(), entry.title.size()));
    }
    file_menu = appmenu->GetMenu(0);
    edit_menu = appmenu->GetMenu(1);
    preview_menu = appmenu->GetMenu(2);
    help_menu = appmenu->GetMenu(3);
    edit_menu_popup = BuildMenu(TreePopupMenuRows());
    SetMenuBar(appmenu);

    file_menu_recent = SubMenu(file_menu, "Recent Files");
    file_menu_importoptions = SubMenu(file_menu, "Import Options");
    preview_menu_background = SubMenu(preview_menu, "Background Color");
    preview_menu_zoom = SubMenu(preview_menu, "Zoom");
    preview_menu_ups = SubMenu(preview_menu, "Updates per Second");
    preview_menu_autoplay = SubMenu(preview_menu, "Autoplay Effect");
    preview_menu_updatemode = SubMenu(preview_menu, "Update Mode");

    const std::pair<wxMenuItem* MainWindow::*, int> barItems[] = {
        {&MainWindow::file_menu_new, CmdId::New},
        {&MainWindow::file_menu_open, CmdId::Open},
        {&MainWindow::file_menu_import, CmdId::Import},
        {&MainWindow::file_menu_save, CmdId::Save},
        {&MainWindow::file_menu_saveas, CmdId::SaveAs},
        {&MainWindow::file_menu_export, CmdId::Export},
        {&MainWindow::file_menu_exampleeffects, CmdId::ExampleLibrary},
        {&MainWindow::file_menu_importgreyscale, CmdId::ImportGreyscale},
        {&MainWindow::file_menu_importfullcolour, CmdId::ImportFullColour},
        {&MainWindow::file_menu_importanimation, CmdId::ImportAnimation},
        {&MainWindow::file_menu_importshape, CmdId::ImportShape},
        {&MainWindow::file_menu_exit, CmdId::Exit},
        {&MainWindow::edit_menu_undo, CmdId::Undo},
        {&MainWindow::edit_menu_redo, CmdId::Redo},
        {&MainWindow::edit_menu_cut, CmdId::Cut},
        {&MainWindow::edit_menu_copy, CmdId::Copy},
        {&MainWindow::edit_menu_paste, CmdId::Paste},
        {&MainWindow::edit_menu_clone, CmdId::Clone},
        {&MainWindow::edit_menu_rename, CmdId::Rename},
        {&MainWindow::edit_menu_moveup, CmdId::MoveUp},
        {&MainWindow::edit_menu_movedown, CmdId::MoveDown},
        {&MainWindow::edit_menu_addeffect, CmdId::AddEffect},
        {&MainWindow::edit_menu_addsupereffect, CmdId::AddSuperEffect},
        {&MainWindow::edit_menu_addparticle, CmdId::AddEmitter},
        {&MainWindow::edit_menu_addfolder, CmdId::AddFolder},
        {&MainWindow::edit_menu_delete, CmdId::Delete},
        {&MainWindow::edit_menu_hideemitters, CmdId::HideEmitters},
        {&MainWindow::edit_menu_animation, CmdId::AnimationProperties},
        {&MainWindow::help_menu_help, CmdId::Help},
        {&MainWindow::help_menu_about, CmdId::About},
        {&MainWindow::preview_menu_bgblack, CmdId::BgBlack},
        {&MainWindow::preview_menu_bg25grey, CmdId::Bg25Grey},
        {&MainWindow::preview_menu_bg50grey, CmdId::Bg50Grey},
        {&MainWindow::preview_menu_bg75grey, CmdId::Bg75Grey},
        {&MainWindow::preview_menu_bgwhite, CmdId::BgWhite},
        {&MainWindow::preview_menu_bgcheckered, CmdId::BgCheckered},
        {&MainWindow::preview_menu_bgpicture, CmdId::BgUsePicture},
        {&MainWindow::preview_menu_loadpicture, CmdId::LoadPicture},
        {&MainWindow::preview_menu_zoom25, CmdId::Zoom25},
        {&MainWindow::preview_menu_zoom50, CmdId::Zoom50},
        {&MainWindow::preview_menu_zoom75, CmdId::Zoom75},
        {&MainWindow::preview_menu_zoom100, CmdId::Zoom100},
        {&MainWindow::preview_menu_zoom150, CmdId::Zoom150},
        {&MainWindow::preview_menu_zoom200, CmdId::Zoom200},
        {&MainWindow::preview_menu_zoom300, CmdId::Zoom300},
        {&MainWindow::preview_menu_zoom500, CmdId::Zoom500},
        {&MainWindow::preview_menu_ups30, CmdId::Ups30},
        {&MainWindow::preview_menu_ups60, CmdId::Ups60},
        {&MainWindow::preview_menu_ups120, CmdId::Ups120},
        {&MainWindow::preview_menu_ups200, CmdId::Ups200},
        {&MainWindow::preview_menu_autoplay1s, CmdId::Autoplay1s},
        {&MainWindow::preview_menu_autoplay2s, CmdId::Autoplay2s},
        {&MainWindow::preview_menu_autoplay5s, CmdId::Autoplay5s},
        {&MainWindow::preview_menu_autoplay10s, CmdId::Autoplay10s},
        {&MainWindow::preview_menu_autoplaydisabled, CmdId::AutoplayDisabled},
        {&MainWindow::preview_menu_createicon, CmdId::CreateIcon},
        {&MainWindow::preview_menu_pause, CmdId::Pause},
        {&MainWindow::preview_menu_tween, CmdId::Tween},
        {&MainWindow::preview_menu_hidestatus, CmdId::HideStats},
        {&MainWindow::preview_menu_precise, CmdId::Precise},
        {&MainWindow::preview_menu_fast, CmdId::Fast},
        {&MainWindow::preview_menu_sync, CmdId::SyncRefreshRate},
    };
    for (const auto& [field, id] : barItems) this->*field = appmenu->FindItem(id);

    const std::pair<wxMenuItem* MainWindow::*, int> popupItems[] = {
        {&MainWindow::edit_menu_popup_cut, CmdId::Cut},
        {&MainWindow::edit_menu_popup_copy, CmdId::Copy},
        {&MainWindow::edit_menu_popup_paste, CmdId::Paste},
        {&MainWindow::edit_menu_popup_clone, CmdId::Clone},
        {&MainWindow::edit_menu_popup_rename, CmdId::Rename},
        {&MainWindow::edit_menu_popup_moveup, CmdId::MoveUp},
        {&MainWindow::edit_menu_popup_movedown, CmdId::MoveDown},
        {&MainWindow::edit_menu_popup_addeffect, CmdId::AddEffect},
        {&MainWindow::edit_menu_popup_addsupereffect, CmdId::AddSuperEffect},
        {&MainWindow::edit_menu_popup_addparticle, CmdId::AddEmitter},
        {&MainWindow::edit_menu_popup_addfolder, CmdId::AddFolder},
        {&MainWindow::edit_menu_popup_delete, CmdId::Delete},
        {&MainWindow::edit_menu_popup_hideemitters, CmdId::HideEmittersPopup},
        {&MainWindow::edit_menu_popup_animation, CmdId::AnimationProperties},
    };
    for (const auto& [field, id] : popupItems) this->*field = edit_menu_popup->FindItem(id);

    preview_menu_createicon->Enable(false);

    history_menu = BuildMenu(HistoryPopupMenuRows());
    history_menu_clear = history_menu->FindItem(CmdId::ClearHistory);
    history_menu_neweffect = history_menu->FindItem(CmdId::HistoryNewEffect);
}

void MainWindow::buildLayout() {
    szr_Main = new wxBoxSizer(wxHORIZONTAL);
    szr_left = new wxBoxSizer(wxVERTICAL);
    szr_right = new wxBoxSizer(wxVERTICAL);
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

    szr_particlelists = new wxBoxSizer(wxHORIZONTAL);
    EffectsLibTree = new wxTreeCtrl(this, CtrlId::Tree, wxDefaultPosition, wxDefaultSize,
                                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT);
    EffectsLibRootNode = EffectsLibTree->AddRoot("Effects");
    librarytree.ctrl = EffectsLibTree;
    EffectsLibTree->AppendItem(EffectsLibRootNode, "test node");
    EffectsLibAttributesList = new AttributesList(this, CtrlId::AttributesList, session, settings.hideunusedattributes,
                                                  LoadResourceBitmap);
    EffectsLibAttributesList->showgraphpage = [this] { propertiesNotebook->SetSelection(0); };
    szr_particlelists->Add(EffectsLibTree, 1, wxEXPAND | wxALL, 1);
    szr_particlelists->Add(EffectsLibAttributesList, 1, wxEXPAND | wxALL, 1);
    szr_left->Add(szr_particlelists, 1, wxEXPAND);

    buildNotebook();
    SetSizer(szr_Main);
}

void MainWindow::buildNotebook() {
    szr_properties = new wxBoxSizer(wxVERTICAL);
    szr_properties->SetMinSize(-1, kPropertiesMinHeight);
    // Tabs stay where they are and cannot be closed.
    propertiesNotebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP);

    const char* const images[] = {"graph.png", "particle.png", "effect.png", "shape.png", "history16.png"};
    auto* imageList = new wxImageList(16, 16, true, int(std::size(images)));
    for (const char* name : images) {
        wxBitmap bmp = LoadResourceBitmap(name);
        imageList->Add(bmp.IsOk() ? bmp : wxBitmap(16, 16));
    }
    propertiesNotebook->AssignImageList(imageList);

    auto page = [this]() {
        return new wxPanel(propertiesNotebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    };
    propertygraphpanel = page();
    particlepropertiespanel = page();
    effectpropertiespanel = page();
    shapelistpanel = page();
    historypanel = page();
    propertiesNotebook->AddPage(propertygraphpanel, "Graph", true, 0);
    propertiesNotebook->AddPage(particlepropertiespanel, "Particle", false, 1);
    propertiesNotebook->AddPage(effectpropertiespanel, "Effect", false, 2);
    propertiesNotebook->AddPage(shapelistpanel, "Shapes", false, 3);
    propertiesNotebook->AddPage(historypanel, "History", false, 4);

    szr_properties->Add(propertiesNotebook, 1, wxEXPAND, 0);
    szr_left->Add(szr_properties, 0, wxEXPAND);
}

void MainWindow::buildToolbar() {
    toolbar = CreateToolBar(wxTB_HORIZONTAL);
    const wxBitmap first = LoadResourceBitmap(ToolbarRows().front().bitmap);
    if (first.IsOk()) toolbar->SetToolBitmapSize(first.GetSize());
    AddToolbarTools(toolbar);
    toolbar->Realize();
    toolbar_save = toolbar->FindById(CmdId::Save);
    toolbar_export = toolbar->FindById(CmdId::Export);
}
