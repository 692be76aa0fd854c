// MainWindow as the editor session's view and preview: what the commands
// show in the window (most of it on the panels), and the canvas that plays
// their copies.
#include <wx/menu.h>

#include "app/effect_panel.h"
#include "app/effect_preview.h"
#include "app/graph_panel.h"
#include "app/history_panel.h"
#include "app/main_window.h"
#include "app/particle_panel.h"
#include "app/shapes_panel.h"
#include "editing/wx_attributes_list.h"

// The leading :: reaches the free function, which the member of the same name would otherwise
// hide.
void MainWindow::UpdatePreviewEffect(const veEffect* edited) { ::UpdatePreviewEffect(session, edited); }

// ---------------------------------------------------------------------------
// EditorView

void MainWindow::ShowHistory(const HistoryTab& tab) {
    if (historypanel) historypanel->ShowHistory(tab);
}

// Field 0 also carries the help text of the highlighted menu item, so either can replace the
// other. SetStatusText needs a status bar, hence the test.
void MainWindow::ShowStatus(const std::string& text) {
    if (GetStatusBar()) SetStatusText(wxString::FromUTF8(text), 0);
}

void MainWindow::ShowPreviewStatus(const std::string& text) {
    if (GetStatusBar()) SetStatusText(wxString::FromUTF8(text), 1);
}

void MainWindow::TreeItemSelected() { edit_menu_rename->Enable(true); }

// Starting a running timer again begins its wait anew. With an interval of 5000 ms and 4000 ms
// gone, the next tick comes 5000 ms from now, not 1000. The setting supplies the interval only
// when the timer has none yet.
void MainWindow::RestartAutoplay() {
    if (settings.autoplay == 0 || !autoplaytimer) return;
    const int interval = autoplaytimer->GetInterval();
    autoplaytimer->Start(interval > 0 ? interval : settings.autoplay, wxTIMER_CONTINUOUS);
}

// Switches the panels to effect editing: the particle page is disabled as a whole and control by
// control, yet its colour band and shape are still refreshed so they follow the new selection.
void MainWindow::ShowEffectSelected(int reselect) {
    propertygraphpanel->DisableGraphPanel();
    effectpropertiespanel->Enable(true);
    fillAttributeList(0, reselect);
    particlepropertiespanel->Enable(false);
    particlepropertiespanel->disableParticlePropertyTab();
    particlepropertiespanel->ShowColourBand();
    particlepropertiespanel->RepaintShape();
    effectpropertiespanel->updateEffectPropertyTab();
    edit_menu_addparticle->Enable(true);
    preview_menu_createicon->Enable(true);
}

// The counterpart of ShowEffectSelected. Enabling the page as a whole matters because wxWidgets
// keeps children of a disabled parent unusable, whatever their own state. Adding a particle is
// switched off here and on again when an effect is selected.
void MainWindow::ShowEmitterSelected(int reselect) {
    propertygraphpanel->DisableGraphPanel();
    particlepropertiespanel->Enable(true);
    particlepropertiespanel->enableParticlePropertyTab();
    particlepropertiespanel->ShowColourBand();
    particlepropertiespanel->RepaintShape();
    particlepropertiespanel->updateParticlePropertyTab();
    effectpropertiespanel->updateEffectPropertyTab();
    fillAttributeList(1, reselect);
    edit_menu_addparticle->Enable(false);
    preview_menu_createicon->Enable(true);
}

void MainWindow::BuildImageLists(tEffectslibrary& library) { shapelistpanel->BuildImageLists(library); }

void MainWindow::BuildShapeList() { shapelistpanel->BuildShapeList(); }

void MainWindow::AddShapeToList(const TAnimImagePtr& shape, int largeindex) {
    shapelistpanel->AddShapeToList(shape, largeindex);
}

void MainWindow::RemoveShapeFromList(const TAnimImage* shape) { shapelistpanel->RemoveShapeFromList(shape); }

// The tab is refilled first, then the canvas is queued for painting.
void MainWindow::ShowEmitterShape() {
    particlepropertiespanel->updateParticlePropertyTab();
    particlepropertiespanel->RepaintShape();
}

void MainWindow::ShowEmitterHandle() { particlepropertiespanel->ShowEmitterHandle(); }

void MainWindow::RefreshAttributeList() { EffectsLibAttributesList->refill(); }

void MainWindow::ClearAttributeList() { EffectsLibAttributesList->clear(); }

// Nonzero emitterrows lists the emitter attributes, zero the effect ones. With a nonzero reselect,
// em or ef is dereferenced to match, so that selection must be set before the call.
void MainWindow::fillAttributeList(int emitterrows, int reselect) {
    AttributesList& list = *EffectsLibAttributesList;
    if (emitterrows) {
        list.addemitterattributestolist();
    } else {
        list.addeffectattributestolist();
    }
    if (reselect == 0) return;
    const std::optional<AttributeRow>& remembered = emitterrows ? em->currentattribute : ef->currentattribute;
    // An item with no remembered row leaves the list without a reselection.
    if (remembered) list.reselect(*remembered);
}

// ---------------------------------------------------------------------------
// PreviewPort

veParticleManager* MainWindow::PreviewManager() { return PreviewPane ? PreviewPane->pm.get() : nullptr; }

// Until the canvas exists, playing and updating copies does nothing.
void MainWindow::Play(const std::shared_ptr<veEffect>& copy, float x, float y) {
    if (PreviewPane) PreviewPane->Play(copy, x, y);
}

void MainWindow::PlayInPlace(const std::shared_ptr<veEffect>& copy) {
    if (PreviewPane) PreviewPane->PlayInPlace(copy);
}

void MainWindow::UpdateCopyFrom(const veEffect& edited) {
    if (PreviewPane) PreviewPane->UpdateCopyFrom(edited);
}
