/*
 * Walks the tree view and the library side by side, pairing items with objects by position, and
 * gathers the differences as text. Library starts at the root and hands each entry to Folder or
 * Effect; Effect and Emitter then call each other down through the sub-effects. Common makes the
 * checks that the three kinds of item share, while each kind judges its own image and children. A
 * fault does not stop the walk, so one run can report several, and an empty text means success.
 */
#pragma once
// The library tree mirrors the library: under each item, in document order,
// one item per folder, effect (members of a super effect, emitters of a plain
// one), emitter (its sub-effects), each with the object's name, the object as
// its only data, the object's node pointing back at it and the image the
// object calls for. Run after every command test:
//     EXPECT_TRUE(TreeMirrorsLibrary(tree, *lib));
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "document/library_tree.h"
#include "document/model.h"
#include "document/ports.h"

namespace tree_mirror_detail {

// Holds references to the tree and the library, so both must outlive it. Faults pile up in out_
// and are not cleared between walks.
class Checker {
public:
    Checker(const LibraryTreeView& tree, const tEffectslibrary& lib) : tree_(tree), lib_(lib) {}

    void Library() {
        const std::vector<TreeItemId> items = tree_.GetChildren(tree_.GetRootItem());
        Count("the root", items.size(), lib_.effects.size());
        // Stopping at the shorter list keeps both indexes in range after a count fault. With 3
        // items for 2 entries, Count reports the mismatch, pairs 0 and 1 are still checked, and
        // the third item is not looked into.
        for (size_t i = 0; i < items.size() && i < lib_.effects.size(); ++i) {
            const LibraryItem& entry = lib_.effects[i];
            if (entry.folder) Folder(items[i], *entry.folder);
            else if (entry.effect) Effect(items[i], *entry.effect);
        }
    }

    std::string faults() const { return out_.str(); }

private:
    void Fault(const std::string& where, const std::string& what) { out_ << where << ": " << what << "\n"; }
    void Count(const std::string& where, size_t items, size_t objects) {
        if (items != objects)
            Fault(where, std::to_string(items) + " items for " + std::to_string(objects) + " objects");
    }
    // Data and object are compared by address, so a copy with the same name still counts as a
    // fault. The node check covers the way back, from object to item.
    void Common(TreeItemId item, const std::string& where, const std::string& name, TreeItemId node,
                const void* data, const void* object) {
        if (tree_.GetItemText(item) != name) Fault(where, "text \"" + tree_.GetItemText(item) + "\"");
        if (!(node == item)) Fault(where, "node does not point at its item");
        if (data != object) Fault(where, "item data is not the object");
    }

    void Folder(TreeItemId item, const tFolder& folder) {
        const std::string where = "folder " + folder.name;
        const TreeItemData d = tree_.GetItemData(item);
        Common(item, where, folder.name, folder.node, d.Folder().get(), &folder);
        if (d.Effect() || d.Emitter()) Fault(where, "item carries a second object");
        const int image = tree_.GetItemImage(item);
        // A folder may show no image (-1) or the library's folder icon. Without an image list only
        // -1 passes.
        if (image != -1 && !(lib_.imagelist && image == lib_.imagelist->folder_icon))
            Fault(where, "image " + std::to_string(image));
        const std::vector<TreeItemId> items = tree_.GetChildren(item);
        Count(where, items.size(), folder.effects.size());
        // A null entry counts towards the size and keeps its position, but is not descended into.
        for (size_t i = 0; i < items.size() && i < folder.effects.size(); ++i)
            if (folder.effects[i]) Effect(items[i], *folder.effects[i]);
    }

    void Effect(TreeItemId item, const tEffect& effect) {
        const std::string where = "effect " + effect.GetName();
        const TreeItemData d = tree_.GetItemData(item);
        Common(item, where, effect.GetName(), effect.node, d.Effect().get(), &effect);
        if (d.Folder() || d.Emitter()) Fault(where, "item carries a second object");
        const int image = tree_.GetItemImage(item);
        // A non-zero icon of the effect's own is accepted for both sorts of effect. With icon 0, a
        // plain effect must show TreeEffectIcon() and a super effect TreeSuperEffectIcon(). If
        // those are 3 and 4, a super effect with icon 0 that shows 3 is a fault.
        const bool iconed = effect.icon != 0 && image == effect.icon;
        const bool plain = effect.icon == 0 && image == TreeEffectIcon();
        const bool super = effect.issuper && image == TreeSuperEffectIcon();
        if (!(effect.issuper ? super || iconed : iconed || plain)) Fault(where, "image " + std::to_string(image));

        const std::vector<TreeItemId> items = tree_.GetChildren(item);
        // A super effect is matched against its effects list and returns here, so its children
        // list is not compared.
        if (effect.issuper) {
            Count(where, items.size(), effect.effects.size());
            for (size_t i = 0; i < items.size() && i < effect.effects.size(); ++i)
                if (const tEffect* m = AsEditorEffect(effect.effects[i].get())) Effect(items[i], *m);
            return;
        }
        Count(where, items.size(), effect.children.size());
        // The index advances even when a child is not an editor emitter. Otherwise a skipped child
        // 0 would pair child 1 with item 0 and give false faults from there on.
        size_t i = 0;
        for (veEntity* c : effect.children) {
            if (i >= items.size()) break;
            if (const tEmitter* em = AsEditorEmitter(c)) Emitter(items[i], *em);
            ++i;
        }
    }

    void Emitter(TreeItemId item, const tEmitter& emitter) {
        const std::string where = "emitter " + emitter.GetName();
        const TreeItemData d = tree_.GetItemData(item);
        Common(item, where, emitter.GetName(), emitter.node, d.Emitter().get(), &emitter);
        if (d.Folder() || d.Effect()) Fault(where, "item carries a second object");
        // The item must show exactly the small image of the emitter's shape, or -1 when it has no
        // shape.
        const int image = emitter.image ? emitter.image->smallindex : -1;
        if (tree_.GetItemImage(item) != image) Fault(where, "image " + std::to_string(tree_.GetItemImage(item)));
        const std::vector<TreeItemId> items = tree_.GetChildren(item);
        // Each sub-effect goes back through Effect, so nesting is followed to its full depth and
        // ends at emitters without effects.
        Count(where, items.size(), emitter.effects.size());
        for (size_t i = 0; i < items.size() && i < emitter.effects.size(); ++i)
            if (const tEffect* sub = AsEditorEffect(emitter.effects[i].get())) Effect(items[i], *sub);
    }

    const LibraryTreeView& tree_;
    const tEffectslibrary& lib_;
    std::ostringstream out_;
};

}  // namespace tree_mirror_detail

// Library must run before faults is read, as a checker that has not walked yet has an empty text
// and would pass.
inline ::testing::AssertionResult TreeMirrorsLibrary(const LibraryTreeView& tree, const tEffectslibrary& lib) {
    tree_mirror_detail::Checker check(tree, lib);
    check.Library();
    const std::string faults = check.faults();
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the tree does not mirror the library:\n" << faults;
}
