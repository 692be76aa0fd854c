/*
 * Shows the library's shapes as icons and passes the user's actions on them to the shape commands.
 * The image lists belong to the library and are only lent to the controls, which must be detached
 * before the lists are deleted. Each list item carries a plain pointer to its shape, and ShapeAt
 * turns it back into a shared pointer by searching the library. Selection events keep SelectedItem
 * current, and the pop-up's commands act on that index. Dropped files take a separate way, through
 * DnDFile.
 */
#include "app/shape_list.h"

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <filesystem>

#include "app/menu_tables.h"
#include "app/settings.h"
#include "app/shape_views.h"
#include "gui/pixmap_bitmap.h"

namespace {

constexpr int kLargeSide = 32, kSmallSide = 16;

// The program's strings are UTF-8; converting them with the plain wxString constructor would use
// the locale's encoding instead.
wxString Wx(const std::string& s) { return wxString::FromUTF8(s); }

// A list item's label for a shape just added: the file name of its url,
// without ".vpa".
std::string AddedLabel(const TAnimImage& shape) {
    std::string name = std::filesystem::path(shape.url).filename().string();
    // Removes every ".vpa", not just a trailing one, and searches from the start again after each
    // cut: "a.vpa.vpa" becomes "a". The match is case-sensitive.
    for (size_t at = name.find(".vpa"); at != std::string::npos; at = name.find(".vpa")) name.erase(at, 4);
    return name;
}

}  // namespace

// ---------------------------------------------------------------------------
// Image lists

WxParticleImageList::WxParticleImageList()
    : LargeImageList(new wxImageList(kLargeSide, kLargeSide, true, 1)),
      SmallImageImage(new wxImageList(kSmallSide, kSmallSide, true, 1)) {}

// The weak references are null once a control is destroyed. The comparisons leave a control alone
// if it has since been given another library's lists.
WxParticleImageList::~WxParticleImageList() {
    if (tree_ && tree_->GetImageList() == SmallImageImage) tree_->SetImageList(nullptr);
    if (list_ && list_->GetImageList(wxIMAGE_LIST_NORMAL) == LargeImageList) {
        list_->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
        // The leading :: is needed because the base class has a member called shapelist, which
        // hides the class name here.
        if (auto* shapes = dynamic_cast<::shapelist*>(list_.get())) shapes->imagelist = nullptr;
    }
    delete LargeImageList;
    delete SmallImageImage;
}

// The wx list objects stay and are only emptied, so controls showing them keep valid pointers. New
// pictures are numbered from 0 again.
void WxParticleImageList::ClearLists() {
    ParticleImageList::ClearLists();
    LargeImageList->RemoveAll();
    SmallImageImage->RemoveAll();
}

// SetImageList leaves ownership here, whereas AssignImageList would make the control delete the
// list as well. A null tree is just remembered, without detaching the earlier one.
void WxParticleImageList::ShowIn(wxTreeCtrl* tree) {
    tree_ = tree;
    if (tree) tree->SetImageList(SmallImageImage);
}

void WxParticleImageList::ShowIn(wxListCtrl* list) {
    list_ = list;
    if (!list) return;
    list->SetImageList(LargeImageList, wxIMAGE_LIST_NORMAL);
    if (auto* shapes = dynamic_cast<::shapelist*>(list)) shapes->imagelist = LargeImageList;
}

// Every picture of a list has the list's size (icons from files may not).
static int AddSized(wxImageList& list, const Pixmap& image, int side) {
    const bool fits = image.Width() == side && image.Height() == side;
    // A null picture is passed through unresized and caught by the next test, together with a
    // resize that yields nothing.
    Pixmap sized = fits || image.IsNull() ? image : image.Resize(side, side);
    if (sized.IsNull()) {
        // A cleared picture is added rather than none, so a missing image still takes up an index
        // of its own.
        sized = Pixmap(side, side);
        sized.Clear(0);
    }
    return list.Add(PixmapBitmap(sized));
}

// The base class records the picture too, but its result is dropped: the index returned is the one
// in the wx list, which the controls use.
int WxParticleImageList::AddLargeImage(const Pixmap& image) {
    ParticleImageList::AddLargeImage(image);
    return AddSized(*LargeImageList, image, kLargeSide);
}

int WxParticleImageList::AddSmallImage(const Pixmap& image) {
    ParticleImageList::AddSmallImage(image);
    return AddSized(*SmallImageImage, image, kSmallSide);
}

ParticleImageListPtr MakeWxImageLists(std::vector<TAnimImagePtr>& shapes) {
    auto lists = std::make_shared<WxParticleImageList>();
    // Stores the address, not a copy, so the vector must outlive any use of it through the lists.
    lists->shapelist = &shapes;
    return lists;
}

// ---------------------------------------------------------------------------
// The shape list

shapelist::shapelist(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     EditorSession& s, tAppSettings& st)
    : wxListCtrl(parent, id, pos, size, style), session(s), settings(st) {
    // Called from a constructor, this virtual call runs shapelist's own OnInit even when a
    // subclass overrides it.
    OnInit();
}

// The pop-up hangs on no menu bar, so nothing else deletes it. Its items belong to it and go with
// it.
shapelist::~shapelist() { delete popmenu; }

void shapelist::OnInit() {
    popmenu = BuildMenu(ShapesPopupMenuRows());
    // FindItem gives null for an id not in the menu, and onRightClickContext uses four of these
    // pointers unchecked, so the menu rows must contain those commands.
    popmenu_assignshape = popmenu->FindItem(CmdId::AssignShape);
    popmenu_createeffect = popmenu->FindItem(CmdId::CreateEffectFromShape);
    popmenu_clearunused = popmenu->FindItem(CmdId::ClearUnusedShapes);
    popmenu_importshape = popmenu->FindItem(CmdId::ImportShape);
    popmenu_importanimation = popmenu->FindItem(CmdId::ImportAnimation);
    popmenu_deleteshape = popmenu->FindItem(CmdId::DeleteShape);

    Bind(wxEVT_SIZE, &shapelist::onSize, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &shapelist::onSelected, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &shapelist::onDeselected, this);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &shapelist::onItemRightClick, this);
    Bind(wxEVT_CONTEXT_MENU, &shapelist::onContextMenu, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &shapelist::onActivated, this);
    // Choices in the pop-up arrive at this window. The two import commands are not bound here and,
    // being command events, travel on to the parent windows.
    Bind(wxEVT_MENU, &shapelist::onAssignShape, this, CmdId::AssignShape);
    Bind(wxEVT_MENU, &shapelist::onCreateEffectFromShape, this, CmdId::CreateEffectFromShape);
    Bind(wxEVT_MENU, &shapelist::onClearUnusedShapes, this, CmdId::ClearUnusedShapes);
    Bind(wxEVT_MENU, &shapelist::onDeleteShape, this, CmdId::DeleteShape);

    // The window takes ownership of the drop target and deletes it.
    SetDropTarget(new DnDFile(this));
}

void shapelist::buildlist(const std::vector<TAnimImagePtr>& shapes) {
    DeleteAllItems();
    SelectedItem = -1;
    for (const TAnimImagePtr& shape : shapes) {
        if (!shape) continue;
        // The place is capped at the current item count but the picture index is not: large index
        // 5 in a list of 3 items goes in at place 3 and still shows picture 5.
        const long at = InsertItem(std::clamp<long>(shape->largeindex, 0, GetItemCount()), Wx(shape->name),
                                   shape->largeindex);
        // The item does not keep the shape alive.
        SetItemPtrData(at, wxUIntPtr(shape.get()));
    }
    Refresh();
}

void shapelist::addShapeToList(const TAnimImagePtr& shape, int largeindex) {
    if (!shape) return;
    const long at = InsertItem(std::clamp<long>(largeindex, 0, GetItemCount()), Wx(AddedLabel(*shape)), largeindex);
    SetItemPtrData(at, wxUIntPtr(shape.get()));
    Refresh();
}

void shapelist::removeShape(const TAnimImage* shape) {
    for (long i = 0; i < GetItemCount(); ++i) {
        // Only addresses are compared and the shape is never read, so this also works for one
        // already destroyed.
        if (GetItemData(i) != wxUIntPtr(shape)) continue;
        DeleteItem(i);
        // Items after the deleted one move up by one, so the selection follows: with item 5
        // selected, removing item 3 makes it 4.
        if (SelectedItem == i) SelectedItem = -1;
        else if (SelectedItem > i) --SelectedItem;
        return;
    }
}

TAnimImagePtr shapelist::ShapeAt(long item) const {
    if (item < 0 || item >= GetItemCount()) return nullptr;
    // The pointer may be stale, so it is compared with the library's shapes and not followed.
    const auto* shape = reinterpret_cast<const TAnimImage*>(GetItemData(item));
    for (const TAnimImagePtr& s : session.effectslib->shapelist)
        if (s.get() == shape) return s;
    return nullptr;
}

void shapelist::onSize(wxSizeEvent& event) {
    // Skip lets the control's own size handling run as well.
    event.Skip();
    Arrange();
    Refresh();
}

void shapelist::onSelected(wxListEvent& event) {
    SelectedItem = event.GetIndex();
    // Unlike SelectedItem, this is not reset by a deselection.
    Selected = 1;
}

void shapelist::onDeselected(wxListEvent&) { SelectedItem = -1; }

void shapelist::onItemRightClick(wxListEvent&) { onRightClickContext(); }

void shapelist::onContextMenu(wxContextMenuEvent& event) {
    // A right click on an item has shown the pop-up already.
    int flags = 0;
    // The menu key reports no position and so skips the hit test. HitTest needs client
    // coordinates, while the event carries screen ones.
    const wxPoint at = event.GetPosition() == wxDefaultPosition ? wxPoint(-1, -1) : ScreenToClient(event.GetPosition());
    if (at != wxPoint(-1, -1) && HitTest(at, flags) != wxNOT_FOUND) return;
    onRightClickContext();
}

void shapelist::onRightClickContext() {
    // Worked out afresh on each opening, as both the selection and the session may have changed.
    const ShapeMenuState state = ShapePopupState(session, SelectedItem >= 0);
    popmenu_assignshape->Enable(state.assignshape);
    popmenu_createeffect->Enable(state.createeffect);
    popmenu_deleteshape->Enable(state.deleteshape);
    popmenu_clearunused->Enable(state.clearunused);
    PopupMenu(popmenu);
}

void shapelist::onActivated(wxListEvent& event) {
    const TAnimImagePtr shape = ShapeAt(event.GetIndex());
    if (!shape) return;
    OpenShapeProperties(wxGetTopLevelParent(this), shape, GetItemText(event.GetIndex()));
}

// The :: picks the free function; the bare name would find this method. With nothing selected,
// ShapeAt(-1) passes null to the command.
void shapelist::onAssignShape(wxCommandEvent&) { ::onAssignShape(session, ShapeAt(SelectedItem)); }

void shapelist::onCreateEffectFromShape(wxCommandEvent&) { ::onCreateEffectFromShape(session, ShapeAt(SelectedItem)); }

void shapelist::onClearUnusedShapes(wxCommandEvent&) { ::onClearUnusedShapes(session); }

void shapelist::onDeleteShape(wxCommandEvent&) {
    // The selection is dropped only if the command reports a deletion; otherwise the index still
    // stands.
    if (::onDeleteShape(session, ShapeAt(SelectedItem))) SelectedItem = -1;
}

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames) {
    std::vector<std::string> paths;
    for (const wxString& name : filenames) paths.push_back(name.utf8_string());
    DropShapeFiles(List->session, paths, List->settings.importoption, List->settings.shapefolder);
    // The drop is reported as accepted whatever became of the single files.
    return true;
}
