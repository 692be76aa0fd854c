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

#include "app/event_table.h"
#include "app/history_list.h"
#include "app/main_window.h"
#include "app/prompts.h"
#include "app/shape_list.h"
#include "app/shape_views.h"
#include "app/startup.h"
#include "document/history_tab.h"
#include "document/tree_commands.h"
#include "editing/wx_attributes_list.h"
#include "editing/wx_colour_panel.h"
#include "editing/wx_graph_panel.h"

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
void MainWindow::layoutParticleTab() {
    // The "Shape" box on the left of the page; the rest of the page joins
    // szr_pp_main to its right.
    szr_pp_main = new wxBoxSizer(wxHORIZONTAL);
    szr_pp_shape = new wxStaticBoxSizer(wxVERTICAL, particlepropertiespanel, "Shape");
    szr_pp_shape->SetMinSize(150, 150);
    WriteStartupLog("Initialising shape canvas");
    pp_shapecanvas = new ShapePreview(szr_pp_shape->GetStaticBox(), wxID_ANY, session, wxDefaultPosition,
                                      wxSize(128, 128));
    pp_shapecanvas->SetMinSize(wxSize(128, 128));
    szr_pp_shape->Add(pp_shapecanvas, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    szr_pp_main->Add(szr_pp_shape, 0, wxALL, 2);
    WriteStartupLog("Initialising colourbar");
    szr_pp_attributes = new wxBoxSizer(wxVERTICAL);
    szr_pp_colorbar = new wxStaticBoxSizer(wxVERTICAL, particlepropertiespanel, "Color Overtime");
    pp_colorbarpanel = new tColourPanel(szr_pp_colorbar->GetStaticBox(), session, settings.UpdateMode);
    pp_colorbarpanel->SetMinSize(wxSize(-1, 30));
    // Its colour dialog and the hue dialog are the editor's prompts.
    pp_colorbarpanel->askcolour = [this](int& red, int& green, int& blue, bool preset) {
        const std::optional<PromptColour> c = GetPrompts().AskColour({red, green, blue}, preset, this);
        if (!c) return false;
        red = c->red;
        green = c->green;
        blue = c->blue;
        return true;
    };
    pp_colorbarpanel->showmodal = [](wxDialog& dialog) { return GetPrompts().ShowModal(dialog); };
    szr_pp_colorbar->Add(pp_colorbarpanel, 0, wxEXPAND | wxALL, 2);
    szr_pp_attributes->Add(szr_pp_colorbar, 0, wxEXPAND | wxALL, 2);
    szr_pp_main->Add(szr_pp_attributes, 1, wxEXPAND);
    particlepropertiespanel->SetSizer(szr_pp_main);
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
void MainWindow::disableParticlePropertyTab() { pp_colorbarpanel->Enable(false); }
void MainWindow::enableParticlePropertyTab() { pp_colorbarpanel->Enable(true); }
void MainWindow::updateParticlePropertyTab() {}
void MainWindow::updateHistoryTab(int refresh) { ::updateHistoryTab(session, refresh); }

// ---------------------------------------------------------------------------
// Shape import (the library's file commands are in main_window_files.cpp)

void MainWindow::onImportGreyscale(wxCommandEvent&) {
    file_menu_importgreyscale->Check(true);
    file_menu_importfullcolour->Check(false);
    settings.importoption = "GREYSCALE";
}

void MainWindow::onImportFullColour(wxCommandEvent&) {
    file_menu_importgreyscale->Check(false);
    file_menu_importfullcolour->Check(true);
    settings.importoption = "FULLCOLOUR";
}

namespace {
std::vector<std::string> ChosenFiles(const FileAnswer& answer) {
    if (!answer.ok) return {};
    if (!answer.paths.empty()) return answer.paths;
    return answer.path.empty() ? std::vector<std::string>{} : std::vector<std::string>{answer.path};
}
}  // namespace

void MainWindow::OnImportShape(wxCommandEvent&) {
    autosavetimer->Stop();
    FileRequest request;
    request.title = "Load a Particle Shape";
    request.folder = settings.shapefolder;
    request.filter = ImportShapeWildcard();
    request.multiple = true;
    request.parent = this;
    ImportShapeFiles(session, ChosenFiles(GetPrompts().AskFile(request)), settings.importoption,
                     settings.shapefolder);
    autosavetimer->Start();
}

void MainWindow::OnImportAnimation(wxCommandEvent&) {
    FileRequest request;
    request.title = "Load a Particle Animation";
    request.folder = settings.animationsfolder;
    request.filter = ImportAnimationWildcard();
    request.multiple = true;
    request.parent = this;
    autosavetimer->Stop();
    const std::vector<std::string> paths = ChosenFiles(GetPrompts().AskFile(request));
    ImportAnimationFiles(session, paths, settings.importoption, settings.animationsfolder,
                         [this](const std::string& name) {
                             return askAnimationDimensions ? askAnimationDimensions(name)
                                                           : AskDimensionsDialog(this, name);
                         });
    autosavetimer->Start();
}

// ---------------------------------------------------------------------------
// Edit commands (the library's are in main_window_edit.cpp)

void MainWindow::onUndo(wxCommandEvent&) { ::onUndo(session); }
void MainWindow::onRedo(wxCommandEvent&) { ::onRedo(session); }
void MainWindow::onAbout(wxCommandEvent&) {}
void MainWindow::onHelp(wxCommandEvent&) {}
void MainWindow::onTabClicked(wxAuiNotebookEvent&) {
    const int page = propertiesNotebook->GetSelection();
    if (page >= 0) ::onTabClicked(session, propertiesNotebook->GetPageText(size_t(page)).utf8_string());
}
void MainWindow::onClearHistory(wxCommandEvent&) { ::onClearHistory(session); }
void MainWindow::onHistoryNewEffect(wxCommandEvent&) { ::onHistoryNewEffect(session); }

// ---------------------------------------------------------------------------
// Preview menu

void MainWindow::onBlack(wxCommandEvent&) {}
void MainWindow::on25Grey(wxCommandEvent&) {}
void MainWindow::on50Grey(wxCommandEvent&) {}
void MainWindow::on75Grey(wxCommandEvent&) {}
void MainWindow::onWhite(wxCommandEvent&) {}
void MainWindow::onCheckered(wxCommandEvent&) {}
void MainWindow::onUsePicture(wxCommandEvent&) {}
void MainWindow::onLoadPicture(wxCommandEvent&) {}
void MainWindow::onCreateIcon(wxCommandEvent&) {}
void MainWindow::onPause(wxCommandEvent&) {}
void MainWindow::onTween(wxCommandEvent&) {}
void MainWindow::onHideStatus(wxCommandEvent&) {}
void MainWindow::OnSyncRefreshRate(wxCommandEvent&) {}
void MainWindow::on25Zoom(wxCommandEvent&) {}
void MainWindow::on50Zoom(wxCommandEvent&) {}
void MainWindow::on75Zoom(wxCommandEvent&) {}
void MainWindow::on100Zoom(wxCommandEvent&) {}
void MainWindow::on150Zoom(wxCommandEvent&) {}
void MainWindow::on200Zoom(wxCommandEvent&) {}
void MainWindow::on300Zoom(wxCommandEvent&) {}
void MainWindow::on500Zoom(wxCommandEvent&) {}
void MainWindow::on30UPS(wxCommandEvent&) {}
void MainWindow::on60UPS(wxCommandEvent&) {}
void MainWindow::on120UPS(wxCommandEvent&) {}
void MainWindow::on200UPS(wxCommandEvent&) {}
void MainWindow::onAutoplay1s(wxCommandEvent&) {}
void MainWindow::onAutoplay2s(wxCommandEvent&) {}
void MainWindow::onAutoplay5s(wxCommandEvent&) {}
void MainWindow::onAutoplay10s(wxCommandEvent&) {}
void MainWindow::onAutoplayDisabled(wxCommandEvent&) {}
void MainWindow::onCompiledMode(wxCommandEvent&) {}
void MainWindow::onInterpolatedMode(wxCommandEvent&) {}

// ---------------------------------------------------------------------------
// Library tree

void MainWindow::onTreeDeleteItem(wxTreeEvent&) {}
void MainWindow::onTreeSelect(wxTreeEvent&) { ::onTreeSelect(session); }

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
// "Particle" tab

void MainWindow::onPreviousFrame(wxCommandEvent&) {}
void MainWindow::onNextFrame(wxCommandEvent&) {}
void MainWindow::onAnimate(wxCommandEvent&) {}
void MainWindow::onOnce(wxCommandEvent&) {}
void MainWindow::onRandomStartFrame(wxCommandEvent&) {}
void MainWindow::onReverseAnimation(wxCommandEvent&) {}
void MainWindow::onRandomColor(wxCommandEvent&) {}
void MainWindow::onColorRepeat(wxScrollEvent&) {}
void MainWindow::onAlphaRepeat(wxScrollEvent&) {}
void MainWindow::onAutoCenter(wxCommandEvent&) {}
void MainWindow::onHandlex(wxCommandEvent&) {}
void MainWindow::onHandley(wxCommandEvent&) {}
void MainWindow::onLayerUp(wxCommandEvent&) {}
void MainWindow::onLayerDown(wxCommandEvent&) {}
void MainWindow::onLayerUpdated(wxSpinEvent&) {}
void MainWindow::onGroupParticles(wxCommandEvent&) {}
void MainWindow::onAngleAlign(wxCommandEvent&) {}
void MainWindow::onAngleRandom(wxCommandEvent&) {}
void MainWindow::onAngleSpecify(wxCommandEvent&) {}
void MainWindow::onDegrees(wxCommandEvent&) {}
void MainWindow::onAdditive(wxCommandEvent&) {}
void MainWindow::onRelative(wxCommandEvent&) {}
void MainWindow::onSingle(wxCommandEvent&) {}
void MainWindow::onOneShot(wxCommandEvent&) {}
void MainWindow::onLockAngle(wxCommandEvent&) {}
void MainWindow::onAngleRelative(wxCommandEvent&) {}
void MainWindow::onUseEffectEmission(wxCommandEvent&) {}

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
void MainWindow::onIconize(wxIconizeEvent&) {}
void MainWindow::onAutoSave(wxTimerEvent&) {}
void MainWindow::onAutoPlay(wxTimerEvent&) {}
