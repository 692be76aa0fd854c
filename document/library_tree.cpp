/*
 * Mirrors the effects model in a tree view, with one item for each folder, effect and emitter.
 * Building is recursive: an effect adds its emitters, an emitter adds its sub-effects, and each
 * new item's id is written to the object's `node`, through which later updates find it. Icon
 * indices for effects without their own icon are shared by the whole file, so they have to be set
 * before items are built. Reordering has two independent halves: one set of functions changes the
 * order of a parent's children, the other only moves tree items, so a caller needs both to keep
 * model and view in step.
 */
#include "document/library_tree.h"

#include <memory>

namespace {

struct EffectIcons {
    // -1 stands for no image until SetTreeEffectIcons has run. Items built before that keep the
    // image they were given.
    int effect = -1;
    int supereffect = -1;
};
EffectIcons& Icons() {
    static EffectIcons icons;
    return icons;
}

// Gives null for an effect that is not a tEffect; callers skip those, so such an effect gets no
// item.
tEffectPtr EditorEffect(const veEffectPtr& effect) { return std::dynamic_pointer_cast<tEffect>(effect); }

int DefaultEffectImage(const tEffect& effect) {
    return effect.issuper ? Icons().supereffect : Icons().effect;
}

int ShapeImage(const tEmitter& emitter) { return emitter.image ? emitter.image->smallindex : -1; }

// What sits under an effect's item: its members, or its emitters.
void AddEffectChildren(const tEffectPtr& effect, TreeItemId item, LibraryTreeView& tree) {
    // A super effect shows its members and returns here, so its `children` are not listed.
    if (effect->issuper) {
        for (const veEffectPtr& member : effect->effects)
            if (tEffectPtr m = EditorEffect(member)) AddEffectTreeNode(m, item, tree);
        return;
    }
    // `children` holds raw pointers while item data needs shared ownership, hence the conversion.
    // A child for which either step gives null is left out.
    for (veEntity* child : effect->children)
        if (tEmitterPtr em = SharedEmitter(AsEditorEmitter(child))) AddEmitterTreeNode(em, item, tree);
}

void AddEmitterChildren(const tEmitterPtr& emitter, TreeItemId item, LibraryTreeView& tree) {
    for (const veEffectPtr& sub : emitter->effects)
        if (tEffectPtr e = EditorEffect(sub)) AddEffectTreeNode(e, item, tree);
}

void AddFolderChildren(const tFolderPtr& folder, TreeItemId item, LibraryTreeView& tree) {
    for (const tEffectPtr& e : folder->effects) {
        if (!e) continue;
        if (e->issuper) AddSuperEffectTreeNode(e, item, tree);
        else AddEffectTreeNode(e, item, tree);
    }
}

// Moves the item one place: it is made again right after `previous` (first
// when unset), with its children, and selected.
bool RecreateTreeItem(LibraryTreeView& tree, TreeItemId item, TreeItemId previous) {
    // Everything needed later is read before the Delete below, because the item's id, data and
    // image cannot be queried afterwards.
    const TreeItemData data = tree.GetItemData(item);
    const int image = tree.GetItemImage(item);
    const TreeItemId parent = tree.GetItemParent(item);
    const tEffectPtr effect = data.Effect();
    const tEmitterPtr emitter = data.Emitter();
    const tFolderPtr folder = data.Folder();
    const std::string text = effect    ? effect->GetName()
                             : emitter ? emitter->GetName()
                             : folder  ? folder->name
                                       : tree.GetItemText(item);
    tree.Delete(item);
    const TreeItemId moved = tree.InsertItem(parent, previous, text, image, data);
    if (effect) {
        // The old id died with the deleted item, so `node` must take the new one. The children are
        // made afresh from the model, which renews their ids too.
        effect->node = moved;
        AddEffectChildren(effect, moved, tree);
    } else if (emitter) {
        emitter->node = moved;
        AddEmitterChildren(emitter, moved, tree);
    } else if (folder) {
        folder->node = moved;
        AddFolderChildren(folder, moved, tree);
    }
    tree.SelectItem(moved, true);
    return true;
}

// Swaps the children at first and first + 1. The children from there on
// leave the list and are appended again in their new order, held meanwhile.
bool SwapChildren(veEntity& parent, size_t first) {
    // Needs at least two children from `first` on; both callers check this. With a, b, c, d and
    // first 1, the tail b, c, d becomes c, b, d, and appending it gives a, c, b, d.
    std::vector<std::shared_ptr<veEntity>> tail;
    size_t i = 0;
    for (veEntity* c : parent.children)
        if (i++ >= first) tail.push_back(c->weak_from_this().lock());
    // Checked before anything is removed, so a refusal leaves the list as it was.
    for (const auto& c : tail)
        if (!c) return false;  // a child without shared ownership cannot be listed again safely
    std::swap(tail[0], tail[1]);
    for (const auto& c : tail) parent.RemoveChild(c.get());
    for (const auto& c : tail) parent.AddChild(c.get());
    return true;
}

// Position of the child in the list, or -1 when the parent does not hold it.
int ChildIndex(const veEntity& parent, const veEntity* child) {
    int i = 0;
    for (veEntity* c : parent.children) {
        if (c == child) return i;
        ++i;
    }
    return -1;
}

}  // namespace

void SetTreeEffectIcons(int effect_icon, int supereffect_icon) { Icons() = {effect_icon, supereffect_icon}; }
int TreeEffectIcon() { return Icons().effect; }
int TreeSuperEffectIcon() { return Icons().supereffect; }

TreeItemId AddEffectTreeNode(const tEffectPtr& effect, TreeItemId parent, LibraryTreeView& tree) {
    // An icon of 0 means the effect has none of its own, so the shared default is used.
    const int image = effect->icon != 0 ? effect->icon : DefaultEffectImage(*effect);
    const TreeItemId item = tree.AppendItem(parent, effect->GetName(), image, effect);
    effect->node = item;
    AddEffectChildren(effect, item, tree);
    return item;
}

// Unlike AddEffectTreeNode, this uses the shared super effect icon whatever `icon` holds.
TreeItemId AddSuperEffectTreeNode(const tEffectPtr& effect, TreeItemId parent, LibraryTreeView& tree) {
    const TreeItemId item = tree.AppendItem(parent, effect->GetName(), Icons().supereffect, effect);
    effect->node = item;
    for (const veEffectPtr& member : effect->effects)
        if (tEffectPtr m = EditorEffect(member)) AddEffectTreeNode(m, item, tree);
    return item;
}

TreeItemId AddEmitterTreeNode(const tEmitterPtr& emitter, TreeItemId parent, LibraryTreeView& tree) {
    const TreeItemId item = tree.AppendItem(parent, emitter->GetName(), ShapeImage(*emitter), emitter);
    emitter->node = item;
    AddEmitterChildren(emitter, item, tree);
    return item;
}

TreeItemId AddFolderTreeNode(const tFolderPtr& folder, TreeItemId parent, LibraryTreeView& tree) {
    const TreeItemId item = tree.AppendItem(parent, folder->name, -1, folder);
    folder->node = item;
    AddFolderChildren(folder, item, tree);
    return item;
}

// The library takes precedence; `effects` is read only when it is null. Items are appended to what
// the parent already has, and with both null nothing is added.
void BuildLibraryTree(const tEffectslibrary* library, TreeItemId parent, LibraryTreeView& tree,
                      const std::vector<tEffectPtr>* effects) {
    if (library) {
        for (const LibraryItem& entry : library->effects) {
            if (entry.folder) AddFolderTreeNode(entry.folder, parent, tree);
            else if (entry.effect && entry.effect->issuper) AddSuperEffectTreeNode(entry.effect, parent, tree);
            else if (entry.effect) AddEffectTreeNode(entry.effect, parent, tree);
        }
        return;
    }
    if (!effects) return;
    for (const tEffectPtr& e : *effects) {
        if (!e) continue;
        if (e->issuper) AddSuperEffectTreeNode(e, parent, tree);
        else AddEffectTreeNode(e, parent, tree);
    }
}

// Refreshes the effect's data, text and children while keeping its own item, and with it the
// position and image. Does nothing when the effect has no shared owner or no item yet.
void RebuildEffectItems(LibraryTreeView& tree, tEffect& effect) {
    const tEffectPtr shared = SharedEffect(&effect);
    if (!shared || !effect.node.IsOk()) return;
    tree.SetItemData(effect.node, shared);
    tree.SetItemText(effect.node, effect.GetName());
    tree.DeleteChildren(effect.node);
    AddEffectChildren(shared, effect.node, tree);
}

// The items must already exist, since images are set through `node`. Recursion goes through the
// emitters to their sub-effects; members of a super effect are not reached from here.
void assignEffectIcon(LibraryTreeView& tree, tEffect& effect, tEffectslibrary& library) {
    if (effect.iconpixmap.IsNull() || !library.imagelist) {
        tree.SetItemImage(effect.node, DefaultEffectImage(effect));
    } else {
        effect.icon = library.imagelist->addIcon(effect.iconpixmap);
        tree.SetItemImage(effect.node, effect.icon);
    }
    for (veEntity* child : effect.children) {
        tEmitter* em = AsEditorEmitter(child);
        if (!em) continue;
        for (const veEffectPtr& sub : em->effects)
            if (tEffect* e = AsEditorEffect(sub.get())) assignEffectIcon(tree, *e, library);
    }
}

// Climbs until the item above carries neither effect nor emitter, as a folder does. A sub-effect
// under an emitter thus yields the outermost effect, and a super effect's member yields the super
// effect. Folders give null, as does an emitter with no effect above it.
tEffectPtr GetRootEffect(const LibraryTreeView& tree, TreeItemId item) {
    if (!item.IsOk()) return nullptr;
    TreeItemData data = tree.GetItemData(item);
    if (!data.Effect() && !data.Emitter()) return nullptr;
    for (;;) {
        const TreeItemId up = tree.GetItemParent(item);
        const TreeItemData above = up.IsOk() ? tree.GetItemData(up) : TreeItemData();
        if (!above.Effect() && !above.Emitter()) return data.Effect();
        item = up;
        data = above;
    }
}

bool MoveLinkUp(veEntity& parent, veEntity* child) {
    const int i = ChildIndex(parent, child);
    // Covers both a child that is not in the list (-1) and one that is already first (0).
    if (i <= 0) return false;
    return SwapChildren(parent, size_t(i - 1));
}

bool MoveLinkDown(veEntity& parent, veEntity* child) {
    const int i = ChildIndex(parent, child);
    if (i < 0 || size_t(i) + 1 >= parent.children.size()) return false;
    return SwapChildren(parent, size_t(i));
}

bool MoveTreeItemUp(LibraryTreeView& tree, TreeItemId item) {
    if (tree.GetChildren(tree.GetRootItem()).empty() || !item.IsOk()) return false;
    const TreeItemId previous = tree.GetPrevSibling(item);
    if (!previous.IsOk()) return false;
    // Inserting after the sibling two places back puts the item before its neighbour: in A, B, C,
    // moving C inserts it after A. For B there is no such sibling, and the unset id means first
    // place.
    return RecreateTreeItem(tree, item, tree.GetPrevSibling(previous));
}

bool MoveTreeItemDown(LibraryTreeView& tree, TreeItemId item) {
    if (tree.GetChildren(tree.GetRootItem()).empty() || !item.IsOk()) return false;
    const TreeItemId next = tree.GetNextSibling(item);
    if (!next.IsOk()) return false;
    return RecreateTreeItem(tree, item, next);
}

std::string NextItemName(std::string_view name) {
    // The run of digits at the end; the first character joins it only when alone.
    size_t start = name.size();
    const size_t stop = name.size() == 1 ? 0 : 1;
    while (start > stop && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    // No trailing digits: "Smoke" becomes "Smoke1", and an empty name becomes "1".
    if (start == name.size()) return std::string(name) + "1";

    std::string digits(name.substr(start));
    // Leading zeros are dropped, so "a007" gives "a8". For all zeros the search finds nothing and
    // std::min limits the erase to the whole run; the empty rest then becomes "1", so "a00" gives
    // "a1".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // Add one, carrying from the last digit.
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // Reached with i at 0 when every digit was 9 and has turned to 0, so the number grows by a
    // place: "Effect 9" gives "Effect 10".
    if (i == 0) digits.insert(digits.begin(), '1');
    else ++digits[i - 1];
    return std::string(name.substr(0, start)) + digits;
}
