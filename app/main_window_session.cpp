// MainWindow as the editor session's view and preview: what the commands
// show in the window, and the canvas that plays their copies.
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "app/effect_preview.h"
#include "app/history_list.h"
#include "app/main_window.h"
#include "app/particle_tab.h"
#include "app/shape_list.h"
#include "app/shape_views.h"
#include "document/library_tree.h"
#include "editing/wx_attributes_list.h"
#include "editing/wx_colour_panel.h"
#include "editing/wx_graph_panel.h"

void MainWindow::assignEffectIcon(tEffect& effect, tEffectslibrary& library) {
    ::assignEffectIcon(librarytree, effect, library);
}

tEffectPtr MainWindow::GetRootEffect(TreeItemId item) { return ::GetRootEffect(librarytree, item); }

void MainWindow::UpdatePreviewEffect(const veEffect* edited) { ::UpdatePreviewEffect(session, edited); }

// ---------------------------------------------------------------------------
// EditorView

void MainWindow::ShowHistory(const HistoryTab& tab) {
    if (h_historylist) h_historylist->ShowRows(tab, szr_h_main->GetSize().GetWidth());
    if (!tab.hasroot) return;
    edit_menu_undo->Enable(tab.canundo != 0);
    edit_menu_redo->Enable(tab.canredo != 0);
}

void MainWindow::ShowStatus(const std::string& text) {
    if (GetStatusBar()) SetStatusText(wxString::FromUTF8(text), 0);
}

void MainWindow::ShowPreviewStatus(const std::string& text) {
    if (GetStatusBar()) SetStatusText(wxString::FromUTF8(text), 1);
}

void MainWindow::TreeItemSelected() { edit_menu_rename->Enable(true); }

void MainWindow::RestartAutoplay() {
    if (settings.autoplay == 0 || !autoplaytimer) return;
    const int interval = autoplaytimer->GetInterval();
    autoplaytimer->Start(interval > 0 ? interval : settings.autoplay, wxTIMER_CONTINUOUS);
}

void MainWindow::ShowEffectSelected(int reselect) {
    greyGraphPanel();
    effectpropertiespanel->Enable(true);
    fillAttributeList(0, reselect);
    particlepropertiespanel->Enable(false);
    disableParticlePropertyTab();
    fillColourBand();
    repaintShapeViews();
    updateEffectPropertyTab();
    edit_menu_addparticle->Enable(true);
    preview_menu_createicon->Enable(true);
}

void MainWindow::ShowEmitterSelected(int reselect) {
    greyGraphPanel();
    particlepropertiespanel->Enable(true);
    enableParticlePropertyTab();
    fillColourBand();
    repaintShapeViews();
    updateParticlePropertyTab();
    updateEffectPropertyTab();
    fillAttributeList(1, reselect);
    edit_menu_addparticle->Enable(false);
    preview_menu_createicon->Enable(true);
}

void MainWindow::BuildImageLists(tEffectslibrary& library) {
    library.Create(MakeWxImageLists);
    library.imagelist->initImagelist(library.shapelist);
    // The controls show the lists of the library open now.
    if (&library == effectslib.get()) BuildShapeList();
}

void MainWindow::BuildShapeList() {
    // The lists of the library open now; the controls let go of any others.
    if (auto* lists = dynamic_cast<WxParticleImageList*>(effectslib->imagelist.get())) {
        lists->ShowIn(EffectsLibTree);
        lists->ShowIn(s_shapelist);
    }
    if (s_shapelist) s_shapelist->buildlist(effectslib->shapelist);
}

void MainWindow::AddShapeToList(const TAnimImagePtr& shape, int largeindex) {
    if (s_shapelist) s_shapelist->addShapeToList(shape, largeindex);
}

void MainWindow::RemoveShapeFromList(const TAnimImage* shape) {
    if (s_shapelist) s_shapelist->removeShape(shape);
}

void MainWindow::ShowEmitterShape() {
    updateParticlePropertyTab();
    repaintShapeViews();
}

void MainWindow::ShowEmitterHandle() {
    if (em) ShowParticleTabView(*this, ShowParticleHandle(*em));
    repaintShapeViews();
}

void MainWindow::RefreshAttributeList() { EffectsLibAttributesList->refill(); }

void MainWindow::ClearAttributeList() { EffectsLibAttributesList->clear(); }

void MainWindow::greyGraphPanel() { propertygraph->DisableGraphPanel(); }

void MainWindow::fillAttributeList(int emitterrows, int reselect) {
    AttributesList& list = *EffectsLibAttributesList;
    if (emitterrows) {
        list.addemitterattributestolist();
    } else {
        list.addeffectattributestolist();
    }
    if (reselect == 0) return;
    const std::optional<AttributeRow>& remembered = emitterrows ? em->currentattribute : ef->currentattribute;
    if (remembered) list.reselect(*remembered);
}
void MainWindow::repaintShapeViews() {
    if (pp_shapecanvas) pp_shapecanvas->Refresh(false);
}
void MainWindow::fillColourBand() { pp_colorbarpanel->ShowSelectedEmitter(); }

// ---------------------------------------------------------------------------
// PreviewPort

veParticleManager* MainWindow::PreviewManager() { return PreviewPane ? PreviewPane->pm.get() : nullptr; }

void MainWindow::Play(const std::shared_ptr<veEffect>& copy, float x, float y) {
    if (PreviewPane) PreviewPane->Play(copy, x, y);
}

void MainWindow::PlayInPlace(const std::shared_ptr<veEffect>& copy) {
    if (PreviewPane) PreviewPane->PlayInPlace(copy);
}

void MainWindow::UpdateCopyFrom(const veEffect& edited) {
    if (PreviewPane) PreviewPane->UpdateCopyFrom(edited);
}
