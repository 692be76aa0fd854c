#pragma once
// The document's only ways out to the GUI. app/ implements them over wx;
// tests fake them. Nothing here includes wx, so the document builds, links
// and is tested without a display.
#include <memory>
#include <string>
#include <vector>

#include "engine/shapes.h"

class tEffect;

// A handle to an item of the library tree. The tree control owns its items;
// the document only keeps their handles, and an item's data never owns the
// document object it shows. A default handle names no item.
class TreeItemId {
public:
    TreeItemId() = default;
    explicit TreeItemId(void* id) : id_(id) {}
    bool IsOk() const { return id_ != nullptr; }
    void* GetID() const { return id_; }
    void Unset() { id_ = nullptr; }
    friend bool operator==(const TreeItemId&, const TreeItemId&) = default;

private:
    void* id_ = nullptr;
};

// What the document asks of the library tree.
class LibraryTreeView {
public:
    virtual ~LibraryTreeView() = default;
    // Makes the item the tree's selection (select false takes the selection off it).
    virtual void SelectItem(TreeItemId item, bool select = true) = 0;
    virtual void Expand(TreeItemId item) = 0;
    // The effect's item (effect.node) shows the effect from now on: its child
    // items are deleted and built again from the effect's emitters (or members).
    virtual void RebuildEffectTreeNode(tEffect& effect) = 0;
};

// The tree's and the shape list's image lists of a library, built over its
// shape list. The base holds the indices only and no images (what a library
// has without a GUI); the app's subclass holds the wx image lists.
class ParticleImageList {
public:
    virtual ~ParticleImageList() = default;
    // Empties both image lists.
    virtual void ClearLists() {}

    std::vector<TAnimImagePtr>* shapelist = nullptr;  // the list the image lists were built from
    int folder_icon = 0, effect_icon = 0, supereffect_icon = 0, particle_icon = 0;
    int checkbox_checked_icon = 0, checkbox_unchecked_icon = 0;
};
using ParticleImageListPtr = std::shared_ptr<ParticleImageList>;

// Shown while it lives.
class BusyBox {
public:
    virtual ~BusyBox() = default;
};

// Where the document's messages and busy boxes go.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A box with an OK button; an empty caption gives the plain box.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    virtual std::unique_ptr<BusyBox> ShowBusy(const std::string& text) = 0;
};

// The sink in use: one that drops everything until the app sets its own.
MessageSink& DocumentMessages();
// Does not take ownership; nullptr restores the dropping sink.
void SetDocumentMessages(MessageSink* sink);
