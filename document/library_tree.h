#pragma once
// The library tree mirrors the document: every item carries its folder,
// effect or emitter as data and every such object keeps its item in `node`.
// These module functions build, rebuild and move items over the tree port,
// and name new items.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "document/model.h"
#include "document/ports.h"

// The tree images of effects and super effects, kept module-wide so that
// building items needs no library; the image lists set them when they are
// built. -1 (no image) until then.
void SetTreeEffectIcons(int effect_icon, int supereffect_icon);
int TreeEffectIcon();
int TreeSuperEffectIcon();

// Each appends the object's item under the parent, stores it in the
// object's node and appends the items under it; returns the new item.
// An effect's image is its icon when it has one, else the effect or super
// effect image.
TreeItemId AddEffectTreeNode(const tEffectPtr& effect, TreeItemId parent, LibraryTreeView& tree);
// Always the super effect image; its members follow as effect items.
TreeItemId AddSuperEffectTreeNode(const tEffectPtr& effect, TreeItemId parent, LibraryTreeView& tree);
// The small thumbnail of the emitter's shape; its sub-effects follow.
TreeItemId AddEmitterTreeNode(const tEmitterPtr& emitter, TreeItemId parent, LibraryTreeView& tree);
// No image; the folder's effects follow.
TreeItemId AddFolderTreeNode(const tFolderPtr& folder, TreeItemId parent, LibraryTreeView& tree);
// The library's top-level entries under the parent, or, without a library,
// the given effects.
void BuildLibraryTree(const tEffectslibrary* library, TreeItemId parent, LibraryTreeView& tree,
                      const std::vector<tEffectPtr>* effects = nullptr);
// The effect's children as items under its node again (emitters, or
// members of a super effect); its item takes the effect as data and name.
void RebuildEffectItems(LibraryTreeView& tree, tEffect& effect);

// The effect's item gets its icon (appended to the library's small list)
// or, without one, the effect or super effect image; the same for the
// sub-effects of its emitters.
void assignEffectIcon(LibraryTreeView& tree, tEffect& effect, tEffectslibrary& library);

// The top-level (or folder-level) effect holding the item's object, found by
// walking up the items; null for a folder, an item without data, or an
// emitter whose parent item holds no effect.
tEffectPtr GetRootEffect(const LibraryTreeView& tree, TreeItemId item);

// Moves the value one place towards the front (back) of the list. False,
// changing nothing, when the list does not hold it or it is already first (last).
template <class T>
bool MoveLinkUp(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end() || it == list.begin()) return false;
    std::iter_swap(it, it - 1);
    return true;
}
template <class T>
bool MoveLinkDown(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end() || it + 1 == list.end()) return false;
    std::iter_swap(it, it + 1);
    return true;
}
// The same over an entity's children (an effect's emitters). The children
// must be held by shared pointers, as the document's are.
bool MoveLinkUp(veEntity& parent, veEntity* child);
bool MoveLinkDown(veEntity& parent, veEntity* child);

// The item is made again one place higher (lower) under the same parent,
// with its children, and selected. False when it has no sibling there.
bool MoveTreeItemUp(LibraryTreeView& tree, TreeItemId item);
bool MoveTreeItemDown(LibraryTreeView& tree, TreeItemId item);

// The name with its trailing decimal number increased by one ("1" appended
// when there is none). The first character only counts as part of the number
// when it is the only one. Works on the digits as text: no number is too long.
std::string NextItemName(std::string_view name);

// The name, made free: while `taken(name)` holds, the next name.
template <class Taken>
std::string FreeItemName(std::string name, Taken&& taken) {
    while (taken(name)) name = NextItemName(name);
    return name;
}
