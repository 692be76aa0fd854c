#pragma once
// The "Shapes" tab: the library's shapes as large icons (app/shape_list.h),
// and the library's image lists, which this list and the tree show.
#include <wx/panel.h>

#include "document/model.h"

class EditorSession;
class shapelist;
class tAppSettings;
class wxTreeCtrl;

class ShapesPanel : public wxPanel {
public:
    // A page of the notebook; the session, the settings and the tree outlive it.
    ShapesPanel(wxWindow* notebook, EditorSession& session, tAppSettings& settings, wxTreeCtrl* tree);

    shapelist* s_shapelist = nullptr;  // id 6039

    // The library gets wx image lists over its shapes; when it is the open
    // one, the list and the tree show them.
    void BuildImageLists(tEffectslibrary& library);
    // The open library's shapes and lists shown again; controls let go of any others.
    void BuildShapeList();
    void AddShapeToList(const TAnimImagePtr& shape, int largeindex);
    void RemoveShapeFromList(const TAnimImage* shape);

private:
    EditorSession& session_;
    wxTreeCtrl* tree_;
};
