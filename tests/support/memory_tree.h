/*
 * Keeps nodes in an owning tree and hands out their addresses as handles. A handle passed in goes
 * through Find, which checks it against the set of live nodes before it is used. Adding a node
 * enters it in that set; deleting takes the whole subtree out, clears the selection if it was in
 * there and parks the nodes in a graveyard. A call on a bad handle is recorded and changes nothing
 * else.
 */
#pragma once
// A library tree in memory with the tree control's behaviour the commands
// rely on: selecting another item runs the selection handler, selecting the
// selected one does not, and deleting the selected item leaves no selection.
// A handle of a deleted item is never given out again; using one is recorded
// in `faults` (where the tree control would touch freed memory).
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/ports.h"

class MemoryTree : public LibraryTreeView {
public:
    MemoryTree() : root_(std::make_unique<Node>()) {
        root_->text = "Effects";
        live_.insert(root_.get());
    }

    std::function<void()> onselect;   // the tree's selection handler
    // Mutable because the const getters record bad handles here too.
    mutable std::vector<std::string> faults;  // uses of deleted or unknown items

    TreeItemId GetRootItem() const override { return Id(root_.get()); }
    std::vector<TreeItemId> GetChildren(TreeItemId item) const override {
        std::vector<TreeItemId> out;
        if (const Node* n = Find(item, "GetChildren"))
            for (const auto& c : n->children) out.push_back(Id(c.get()));
        return out;
    }
    // The root's parent is null, so asking for it gives a null handle and records no fault.
    TreeItemId GetItemParent(TreeItemId item) const override {
        const Node* n = Find(item, "GetItemParent");
        return n ? Id(n->parent) : TreeItemId();
    }
    TreeItemId GetPrevSibling(TreeItemId item) const override { return Sibling(item, -1); }
    TreeItemId GetNextSibling(TreeItemId item) const override { return Sibling(item, +1); }

    TreeItemId AppendItem(TreeItemId parent, const std::string& text, int image, const TreeItemData& data) override {
        Node* p = Find(parent, "AppendItem");
        return p ? Add(*p, p->children.size(), text, image, data) : TreeItemId();
    }
    // Places the item right after previous, or first when previous is not set: after the child at
    // index 1 it goes in at index 2. A live previous under another parent adds nothing and returns
    // an empty handle, without a fault.
    TreeItemId InsertItem(TreeItemId parent, TreeItemId previous, const std::string& text, int image,
                          const TreeItemData& data) override {
        Node* p = Find(parent, "InsertItem");
        if (!p) return {};
        size_t at = 0;
        if (previous.IsOk()) {
            const Node* prev = Find(previous, "InsertItem previous");
            if (!prev || prev->parent != p) return {};
            at = IndexOf(*prev) + 1;
        }
        return Add(*p, at, text, image, data);
    }
    void Delete(TreeItemId item) override {
        Node* n = Find(item, "Delete");
        if (!n || n == root_.get()) return;
        Node* parent = n->parent;
        auto& siblings = parent->children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [n](const auto& c) { return c.get() == n; });
        // Burying empties this slot but leaves it in the vector, so the erase must follow.
        Bury(std::move(*it));
        siblings.erase(it);
    }
    void DeleteChildren(TreeItemId item) override {
        Node* n = Find(item, "DeleteChildren");
        if (!n) return;
        for (auto& c : n->children) Bury(std::move(c));
        n->children.clear();
    }

    std::string GetItemText(TreeItemId item) const override {
        const Node* n = Find(item, "GetItemText");
        return n ? n->text : std::string();
    }
    void SetItemText(TreeItemId item, const std::string& text) override {
        if (Node* n = Find(item, "SetItemText")) n->text = text;
    }
    int GetItemImage(TreeItemId item) const override {
        const Node* n = Find(item, "GetItemImage");
        return n ? n->image : -1;
    }
    void SetItemImage(TreeItemId item, int image) override {
        if (Node* n = Find(item, "SetItemImage")) n->image = image;
    }
    TreeItemData GetItemData(TreeItemId item) const override {
        const Node* n = Find(item, "GetItemData");
        return n ? n->data : TreeItemData();
    }
    void SetItemData(TreeItemId item, const TreeItemData& data) override {
        if (Node* n = Find(item, "SetItemData")) n->data = data;
    }

    TreeItemId GetSelection() const override { return Id(selected_); }
    void SelectItem(TreeItemId item, bool select) override {
        Node* n = Find(item, "SelectItem");
        if (!n) return;
        if (!select) {
            if (selected_ == n) selected_ = nullptr;
            return;
        }
        if (selected_ == n) return;
        // Set before the handler runs, so the handler sees the new item through GetSelection, and
        // selecting it again from there returns early instead of recursing.
        selected_ = n;
        if (onselect) onselect();
    }
    void Expand(TreeItemId item) override {
        if (Node* n = Find(item, "Expand")) n->expanded = true;
    }
    void EditLabel(TreeItemId item) override {
        if (Find(item, "EditLabel")) editing = item;
    }

    TreeItemId editing;  // the item whose label editing started last

private:
    struct Node {
        std::string text;
        int image = -1;
        TreeItemData data;
        Node* parent = nullptr;
        bool expanded = false;
        std::vector<std::unique_ptr<Node>> children;
    };

    static TreeItemId Id(const Node* n) { return TreeItemId(const_cast<Node*>(n)); }
    // Needs a node that has a parent, so the root must not come here; Sibling tests for that
    // first.
    static size_t IndexOf(const Node& n) {
        const auto& s = n.parent->children;
        return size_t(std::find_if(s.begin(), s.end(), [&](const auto& c) { return c.get() == &n; }) - s.begin());
    }

    // Looks the address up without reading through it, so a stale handle can be tested. A null
    // handle is never in the set and is recorded as "on no item", a buried one as "on a deleted
    // item".
    Node* Find(TreeItemId item, const char* use) const {
        auto* n = static_cast<Node*>(item.GetID());
        if (live_.count(n)) return n;
        faults.push_back(std::string(use) + (n ? " on a deleted item" : " on no item"));
        return nullptr;
    }
    // Of three children, index 0 has no previous and index 2 no next. Both cases give an empty
    // handle, as the root does, and count as no fault.
    TreeItemId Sibling(TreeItemId item, int step) const {
        const Node* n = Find(item, "GetSibling");
        if (!n || !n->parent) return {};
        const size_t i = IndexOf(*n);
        const auto& s = n->parent->children;
        if (step < 0) return i == 0 ? TreeItemId() : Id(s[i - 1].get());
        return i + 1 >= s.size() ? TreeItemId() : Id(s[i + 1].get());
    }
    TreeItemId Add(Node& parent, size_t at, const std::string& text, int image, const TreeItemData& data) {
        auto n = std::make_unique<Node>();
        n->text = text;
        n->image = image;
        n->data = data;
        n->parent = &parent;
        Node* raw = n.get();
        live_.insert(raw);
        parent.children.insert(parent.children.begin() + std::ptrdiff_t(at), std::move(n));
        return Id(raw);
    }
    // Deleted nodes stay allocated so that their handles are never reused.
    void Bury(std::unique_ptr<Node> n) {
        // Goes down the subtree first, so the handles of all descendants die with the item:
        // burying one with two leaf children adds three nodes to the graveyard, the item last.
        for (auto& c : n->children) Bury(std::move(c));
        n->children.clear();
        live_.erase(n.get());
        // Reached for descendants too, so deleting an ancestor of the selected item clears the
        // selection. The selection handler is not run.
        if (selected_ == n.get()) selected_ = nullptr;
        graveyard_.push_back(std::move(n));
    }

    std::unique_ptr<Node> root_;
    Node* selected_ = nullptr;
    std::set<const Node*> live_;
    std::vector<std::unique_ptr<Node>> graveyard_;
};
