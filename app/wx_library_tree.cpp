/*
 * Carries out tree calls on the wx control, converting item ids with Wx and Doc and text to and
 * from UTF-8 on the way. The class keeps no copy of the tree: structure, labels and images live in
 * the control, and document data hangs on the items as heap objects the control owns. Reading or
 * replacing that data therefore goes through the item's LibraryTreeItemData.
 */
#include "app/wx_library_tree.h"

namespace {
// The explicit size keeps embedded zero bytes; malformed UTF-8 gives an empty wxString.
wxString Text(const std::string& s) { return wxString::FromUTF8(s.data(), s.size()); }
}  // namespace

TreeItemId WxLibraryTree::GetRootItem() const { return Doc(ctrl->GetRootItem()); }

std::vector<TreeItemId> WxLibraryTree::GetChildren(TreeItemId item) const {
    std::vector<TreeItemId> out;
    wxTreeItemIdValue cookie;
    // The cookie holds the walk's position, so both calls must share it. Only direct children are
    // collected, not grandchildren.
    for (wxTreeItemId c = ctrl->GetFirstChild(Wx(item), cookie); c.IsOk(); c = ctrl->GetNextChild(Wx(item), cookie))
        out.push_back(Doc(c));
    return out;
}

TreeItemId WxLibraryTree::GetItemParent(TreeItemId item) const { return Doc(ctrl->GetItemParent(Wx(item))); }
TreeItemId WxLibraryTree::GetPrevSibling(TreeItemId item) const { return Doc(ctrl->GetPrevSibling(Wx(item))); }
TreeItemId WxLibraryTree::GetNextSibling(TreeItemId item) const { return Doc(ctrl->GetNextSibling(Wx(item))); }

TreeItemId WxLibraryTree::AppendItem(TreeItemId parent, const std::string& text, int image,
                                     const TreeItemData& data) {
    // The control takes ownership of the new data object. Selected image -1 means a selected item
    // shows its normal image.
    return Doc(ctrl->AppendItem(Wx(parent), Text(text), image, -1, new LibraryTreeItemData(data)));
}

TreeItemId WxLibraryTree::InsertItem(TreeItemId parent, TreeItemId previous, const std::string& text, int image,
                                     const TreeItemData& data) {
    auto* d = new LibraryTreeItemData(data);
    // No previous sibling means insert first. The size_t cast picks the overload taking a
    // position; a plain 0 could also convert to an item id.
    if (!previous.IsOk()) return Doc(ctrl->InsertItem(Wx(parent), size_t(0), Text(text), image, -1, d));
    return Doc(ctrl->InsertItem(Wx(parent), Wx(previous), Text(text), image, -1, d));
}

void WxLibraryTree::Delete(TreeItemId item) { ctrl->Delete(Wx(item)); }
void WxLibraryTree::DeleteChildren(TreeItemId item) { ctrl->DeleteChildren(Wx(item)); }

std::string WxLibraryTree::GetItemText(TreeItemId item) const { return ctrl->GetItemText(Wx(item)).utf8_string(); }
void WxLibraryTree::SetItemText(TreeItemId item, const std::string& text) { ctrl->SetItemText(Wx(item), Text(text)); }
int WxLibraryTree::GetItemImage(TreeItemId item) const { return ctrl->GetItemImage(Wx(item)); }
void WxLibraryTree::SetItemImage(TreeItemId item, int image) { ctrl->SetItemImage(Wx(item), image); }

TreeItemData WxLibraryTree::GetItemData(TreeItemId item) const {
    const auto* d = dynamic_cast<const LibraryTreeItemData*>(ctrl->GetItemData(Wx(item)));
    // An item without data, or with data of another class, yields a default TreeItemData.
    return d ? d->data : TreeItemData();
}

void WxLibraryTree::SetItemData(TreeItemId item, const TreeItemData& data) {
    // The control would not free data it no longer holds: the item keeps its own.
    if (auto* d = dynamic_cast<LibraryTreeItemData*>(ctrl->GetItemData(Wx(item)))) {
        d->data = data;
        return;
    }
    // Reached when the item has no data, where delete does nothing, or has data of another class,
    // which must be freed before being replaced.
    delete ctrl->GetItemData(Wx(item));
    ctrl->SetItemData(Wx(item), new LibraryTreeItemData(data));
}

TreeItemId WxLibraryTree::GetSelection() const { return Doc(ctrl->GetSelection()); }
void WxLibraryTree::SelectItem(TreeItemId item, bool select) { ctrl->SelectItem(Wx(item), select); }
void WxLibraryTree::Expand(TreeItemId item) { ctrl->Expand(Wx(item)); }
void WxLibraryTree::EditLabel(TreeItemId item) { ctrl->EditLabel(Wx(item)); }
