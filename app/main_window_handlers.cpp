// MainWindow's handlers and page builders whose work lies with the library,
// the property tabs and the preview commands. Each is connected (or called)
// already; one that has nothing to act on yet does nothing.
#include <wx/aui/auibook.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/treectrl.h>

#include "app/effect_preview.h"
#include "app/event_table.h"
#include "app/history_list.h"
#include "app/main_window.h"
#include "app/shape_list.h"
#include "app/shape_views.h"
#include "app/startup_log.h"
#include "document/history_tab.h"
#include "document/tree_commands.h"
#include "editing/wx_attributes_list.h"
#include "editing/wx_colour_panel.h"
#include "editing/wx_graph_panel.h"
#include "gui/wx_prompts.h"

// ---------------------------------------------------------------------------
// Notebook pages

void MainWindow::layoutgraphtab() {
    szr_g_main = new wxBoxSizer(wxVERTICAL);
    szr_g_mainrow1 = new wxBoxSizer(wxHORIZONTAL);
    szr_g_mainrow2 = new wxBoxSizer(wxHORIZONTAL);
    WriteStartupLog("Initialising graph");
    // The panel stays disabled until an attribute is chosen.
    propertygraph = new tGraph(propertygraphpanel, session, settings.UpdateMode);
    szr_g_mainrow1->Add(propertygraph, 1, wxEXPAND);
    g_vscrollbar = new wxScrollBar(propertygraphpanel, CtrlId::GraphVScroll, wxDefaultPosition, wxDefaultSize,
                                   wxSB_VERTICAL);
    szr_g_mainrow1->Add(g_vscrollbar, 0, wxEXPAND);
    g_hscrollbar = new wxScrollBar(propertygraphpanel, CtrlId::GraphHScroll, wxDefaultPosition, wxDefaultSize,
                                   wxSB_HORIZONTAL);
    szr_g_mainrow2->Add(g_hscrollbar, 1, wxEXPAND);
    szr_g_mainrow2->AddSpacer(17);
    szr_g_main->Add(szr_g_mainrow1, 1, wxEXPAND);
    szr_g_main->Add(szr_g_mainrow2, 0, wxEXPAND);
    propertygraphpanel->SetSizer(szr_g_main);
    propertygraph->SetScrollBars(g_hscrollbar, g_vscrollbar);
    if (EffectsLibAttributesList) EffectsLibAttributesList->graph = propertygraph;
}
void MainWindow::layoutshapetab() {
    szr_s_main = new wxBoxSizer(wxVERTICAL);
    s_shapelist = new shapelist(shapelistpanel, CtrlId::ShapeList, wxDefaultPosition, wxSize(525, 325),
                                wxLC_ICON | wxLC_EDIT_LABELS, session, settings);
    szr_s_main->Add(s_shapelist, 1, wxEXPAND);
    shapelistpanel->SetSizer(szr_s_main);
    shapelistpanel->SetAutoLayout(true);
    s_shapelist->SetBackgroundColour(wxColour(96, 96, 96));
    s_shapelist->SetTextColour(*wxWHITE);
}

void MainWindow::layoutHistoryTab() {
    szr_h_main = new wxBoxSizer(wxVERTICAL);
    h_historylist = new historylist(historypanel, CtrlId::HistoryList, session, history_menu);
    szr_h_main->Add(h_historylist, 1, wxEXPAND);
    historypanel->SetSizer(szr_h_main);
}
void MainWindow::updateHistoryTab(int refresh) { ::updateHistoryTab(session, refresh); }

// ---------------------------------------------------------------------------
// Shape import (the library's file commands are in main_window_files.cpp)

void MainWindow::onImportGreyscale() {
    CheckMenuItem(CmdId::ImportGreyscale, true);
    CheckMenuItem(CmdId::ImportFullColour, false);
    settings.importoption = "GREYSCALE";
}

void MainWindow::onImportFullColour() {
    CheckMenuItem(CmdId::ImportGreyscale, false);
    CheckMenuItem(CmdId::ImportFullColour, true);
    settings.importoption = "FULLCOLOUR";
}

namespace {
std::vector<std::string> ChosenFiles(const FileAnswer& answer) {
    if (!answer.ok) return {};
    if (!answer.paths.empty()) return answer.paths;
    return answer.path.empty() ? std::vector<std::string>{} : std::vector<std::string>{answer.path};
}
}  // namespace

void MainWindow::OnImportShape() {
    autosavetimer->Stop();
    FileRequest request;
    request.title = "Load a Particle Shape";
    request.folder = settings.shapefolder;
    request.filter = ImportShapeWildcard();
    request.multiple = true;
    request.parent = Over(this);
    ImportShapeFiles(session, ChosenFiles(GetPrompts().AskFile(request)), settings.importoption,
                     settings.shapefolder);
    autosavetimer->Start();
}

void MainWindow::OnImportAnimation() {
    FileRequest request;
    request.title = "Load a Particle Animation";
    request.folder = settings.animationsfolder;
    request.filter = ImportAnimationWildcard();
    request.multiple = true;
    request.parent = Over(this);
    autosavetimer->Stop();
    const std::vector<std::string> paths = ChosenFiles(GetPrompts().AskFile(request));
    ImportAnimationFiles(session, paths, settings.importoption, settings.animationsfolder, Over(this));
    autosavetimer->Start();
}

// ---------------------------------------------------------------------------
// History tab

void MainWindow::onTabClicked(wxAuiNotebookEvent&) {
    const int page = propertiesNotebook->GetSelection();
    if (page >= 0) ::onTabClicked(session, propertiesNotebook->GetPageText(size_t(page)).utf8_string());
}

// ---------------------------------------------------------------------------
// Library tree

void MainWindow::onTreeDeleteItem(wxTreeEvent&) {}
void MainWindow::onTreeSelect(wxTreeEvent&) {
    PreviewPane->Wake();
    ::onTreeSelect(session);
}

void MainWindow::onTreeRightClick(wxTreeEvent& event) {
    if (!event.GetItem().IsOk()) return;
    if (const std::optional<bool> add = ::onTreeRightClick(session, WxLibraryTree::Doc(event.GetItem())))
        edit_menu_addparticle->Enable(*add);
    PopupMenu(edit_menu_popup);
}

void MainWindow::onTreeLabelEdit(wxTreeEvent& event) {
    if (!::onTreeLabelEdit(session, WxLibraryTree::Doc(event.GetItem()), event.GetLabel().utf8_string(),
                           event.IsEditCancelled()))
        event.Veto();
}
void MainWindow::onIconClicked(wxTreeEvent&) {}

// ---------------------------------------------------------------------------
// "Particle" tab (the rest is in particle_tab.cpp)

void MainWindow::onLayerUp(wxCommandEvent&) {}
void MainWindow::onLayerDown(wxCommandEvent&) {}

// ---------------------------------------------------------------------------
// Window events and timers

void MainWindow::onHScrollBar(wxScrollEvent&) {
    propertygraph->graphgadget->setxoffset();
    propertygraph->Refresh(false);
}

void MainWindow::onVScrollBar(wxScrollEvent&) {
    propertygraph->graphgadget->setyoffset();
    propertygraph->Refresh(false);
}
void MainWindow::onMaximize(wxMaximizeEvent&) {}
void MainWindow::onSize(wxSizeEvent&) {}
