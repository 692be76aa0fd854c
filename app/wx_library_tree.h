/*
 * Adapts the document's tree interface to a wxTreeCtrl, so code holding a LibraryTreeView works
 * with TreeItemId and std::string alone. Ids cross the boundary as the control's raw id in both
 * directions, and document data is stored inside the control's items. The control must be assigned
 * before any tree call is made.
 */
#pragma once
// The library tree port over the wx tree control. Items carry their
// document object in a LibraryTreeItemData, which holds it weakly.
#include <wx/treectrl.h>

#include "document/ports.h"

class LibraryTreeItemData : public wxTreeItemData {
public:
    explicit LibraryTreeItemData(const TreeItemData& d) : data(d) {}
    // Held by value, so SetItemData can overwrite it in place while the wx object stays attached.
    TreeItemData data;
};

class WxLibraryTree final : public LibraryTreeView {
public:
    // The tree methods dereference this without a check.
    wxTreeCtrl* ctrl = nullptr;  // set once the control exists

    // A null id becomes a wxTreeItemId whose IsOk is false, and Doc carries it back unchanged, so
    // "no item" survives the round trip.
    static wxTreeItemId Wx(TreeItemId item) { return wxTreeItemId(item.GetID()); }
    static TreeItemId Doc(const wxTreeItemId& item) { return TreeItemId(item.GetID()); }

    TreeItemId GetRootItem() const override;
    std::vector<TreeItemId> GetChildren(TreeItemId item) const override;
    TreeItemId GetItemParent(TreeItemId item) const override;
    TreeItemId GetPrevSibling(TreeItemId item) const override;
    TreeItemId GetNextSibling(TreeItemId item) const override;
    TreeItemId AppendItem(TreeItemId parent, const std::string& text, int image, const TreeItemData& data) override;
    TreeItemId InsertItem(TreeItemId parent, TreeItemId previous, const std::string& text, int image,
                          const TreeItemData& data) override;
    void Delete(TreeItemId item) override;
    void DeleteChildren(TreeItemId item) override;
    std::string GetItemText(TreeItemId item) const override;
    void SetItemText(TreeItemId item, const std::string& text) override;
    int GetItemImage(TreeItemId item) const override;
    void SetItemImage(TreeItemId item, int image) override;
    TreeItemData GetItemData(TreeItemId item) const override;
    void SetItemData(TreeItemId item, const TreeItemData& data) override;
    TreeItemId GetSelection() const override;
    void SelectItem(TreeItemId item, bool select = true) override;
    void Expand(TreeItemId item) override;
    void EditLabel(TreeItemId item) override;
};
