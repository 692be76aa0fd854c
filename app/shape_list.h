#pragma once
// The "Shapes" tab: the library's wx image lists, the shape list with its
// pop-up and the files dropped on it. The commands themselves are
// document/shape_commands.h.
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

#include "document/editor_session.h"
#include "document/shape_commands.h"

class tAppSettings;
class wxImageList;
class wxMenu;
class wxMenuItem;
class wxTextCtrl;
class wxTreeCtrl;

// The library's two image lists as the controls show them. The lists go with
// the library; controls that show them are let go of them first.
class WxParticleImageList : public ParticleImageList {
public:
    WxParticleImageList();
    ~WxParticleImageList() override;
    WxParticleImageList(const WxParticleImageList&) = delete;
    WxParticleImageList& operator=(const WxParticleImageList&) = delete;

    wxImageList* LargeImageList = nullptr;   // 32 x 32, the shape list's
    wxImageList* SmallImageImage = nullptr;  // 16 x 16, the tree's

    void ClearLists() override;
    // The control shows these lists from now on.
    void ShowIn(wxTreeCtrl* tree);
    void ShowIn(wxListCtrl* list);

protected:
    int AddLargeImage(const Pixmap& image) override;
    int AddSmallImage(const Pixmap& image) override;

private:
    wxWeakRef<wxTreeCtrl> tree_;
    wxWeakRef<wxListCtrl> list_;
};

// The maker a library is created with in the editor (tEffectslibrary::Create).
ParticleImageListPtr MakeWxImageLists(std::vector<TAnimImagePtr>& shapes);

// The shapes of the library as large icons, each item carrying its shape.
class shapelist : public wxListCtrl {
public:
    shapelist(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
              EditorSession& session, tAppSettings& settings);
    ~shapelist() override;

    wxImageList* imagelist = nullptr;  // the large image list shown
    wxMenu* popmenu = nullptr;
    wxMenuItem* popmenu_assignshape = nullptr;
    wxMenuItem* popmenu_createeffect = nullptr;
    wxMenuItem* popmenu_clearunused = nullptr;
    wxMenuItem* popmenu_importshape = nullptr;
    wxMenuItem* popmenu_importanimation = nullptr;
    wxMenuItem* popmenu_deleteshape = nullptr;
    long SelectedItem = -1;  // the item last selected; -1 after a deselection
    int Selected = 0;        // 1 once an item was selected

    virtual void OnInit();
    // Every shape, labelled with its name, at the place of its large index.
    virtual void buildlist(const std::vector<TAnimImagePtr>& shapes);
    // One new shape, labelled with the file name of its url (without ".vpa").
    virtual void addShapeToList(const TAnimImagePtr& shape, int largeindex);
    // Takes the shape's item off the list.
    virtual void removeShape(const TAnimImage* shape);
    // The library's shape an item shows; null when it is no longer in the library.
    TAnimImagePtr ShapeAt(long item) const;

    void onSize(wxSizeEvent& event);
    void onSelected(wxListEvent& event);
    void onDeselected(wxListEvent& event);
    void onItemRightClick(wxListEvent& event);
    void onContextMenu(wxContextMenuEvent& event);
    // Shows the pop-up with its items enabled for the selection.
    virtual void onRightClickContext();
    void onActivated(wxListEvent& event);
    void onAssignShape(wxCommandEvent& event);
    void onCreateEffectFromShape(wxCommandEvent& event);
    void onClearUnusedShapes(wxCommandEvent& event);
    void onDeleteShape(wxCommandEvent& event);

    EditorSession& session;
    tAppSettings& settings;
};

// Files dropped on the shape list become shapes.
class DnDFile : public wxFileDropTarget {
public:
    explicit DnDFile(shapelist* list) : List(list) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

    shapelist* List;
};
