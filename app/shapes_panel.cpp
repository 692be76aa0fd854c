/*
 * Fills a notebook page with the library's icon list and points both that list and the tree at the
 * library's image lists. Building the image lists goes on to refill the controls only for the open
 * library; single additions and removals go straight to the list control.
 */
#include "app/shapes_panel.h"

#include <wx/sizer.h>

#include "app/event_table.h"
#include "app/shape_list.h"

ShapesPanel::ShapesPanel(wxWindow* notebook, EditorSession& session, tAppSettings& settings, wxTreeCtrl* tree)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      session_(session),
      tree_(tree) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    s_shapelist = new shapelist(this, CtrlId::ShapeList, wxDefaultPosition, wxSize(525, 325),
                                wxLC_ICON | wxLC_EDIT_LABELS, session, settings);
    column->Add(s_shapelist, 1, wxEXPAND);
    SetSizer(column);
    SetAutoLayout(true);
    s_shapelist->SetBackgroundColour(wxColour(96, 96, 96));
    s_shapelist->SetTextColour(*wxWHITE);
}

void ShapesPanel::BuildImageLists(tEffectslibrary& library) {
    // Create has to come first, because the next line uses the library's image list.
    library.Create(MakeWxImageLists);
    library.imagelist->initImagelist(library.shapelist);
    // The controls show the lists of the library open now.
    if (&library == session_.effectslib.get()) BuildShapeList();
}

void ShapesPanel::BuildShapeList() {
    const tEffectslibrary& library = *session_.effectslib;
    // Image lists of another kind are not attached, but the items are still rebuilt. A library
    // must be open here.
    if (auto* lists = dynamic_cast<WxParticleImageList*>(library.imagelist.get())) {
        lists->ShowIn(tree_);
        lists->ShowIn(s_shapelist);
    }
    s_shapelist->buildlist(library.shapelist);
}

void ShapesPanel::AddShapeToList(const TAnimImagePtr& shape, int largeindex) {
    s_shapelist->addShapeToList(shape, largeindex);
}

void ShapesPanel::RemoveShapeFromList(const TAnimImage* shape) { s_shapelist->removeShape(shape); }
