#pragma once
// The document's only ways out to the GUI. app/ implements them over wx;
// tests fake them. Nothing here includes wx, so the document builds, links
// and is tested without a display.
#include <memory>
#include <string>
#include <vector>

#include "engine/shapes.h"
#include "platform/pixmap.h"

class tEffect;
class tEmitter;
class tFolder;
class tEffectslibrary;
class veEffect;
class veParticleManager;
struct HistoryTab;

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

// What an item of the library tree shows: one folder, effect or emitter. It
// is held weakly, so an item never keeps an object alive, and an item left
// behind by an object that is gone reads as empty.
class TreeItemData {
public:
    TreeItemData() = default;
    TreeItemData(const std::shared_ptr<tFolder>& folder) : folder_(folder) {}
    TreeItemData(const std::shared_ptr<tEffect>& effect) : effect_(effect) {}
    TreeItemData(const std::shared_ptr<tEmitter>& emitter) : emitter_(emitter) {}

    std::shared_ptr<tFolder> Folder() const { return folder_.lock(); }
    std::shared_ptr<tEffect> Effect() const { return effect_.lock(); }
    std::shared_ptr<tEmitter> Emitter() const { return emitter_.lock(); }

private:
    std::weak_ptr<tFolder> folder_;
    std::weak_ptr<tEffect> effect_;
    std::weak_ptr<tEmitter> emitter_;
};

// What the document asks of the library tree: the tree control's own
// operations. Items are built and moved by the module functions of
// document/library_tree.h over this interface.
class LibraryTreeView {
public:
    virtual ~LibraryTreeView() = default;

    // The hidden root ("Effects"); never shown and without data.
    virtual TreeItemId GetRootItem() const = 0;
    virtual std::vector<TreeItemId> GetChildren(TreeItemId item) const = 0;
    // Unset handles when there is none.
    virtual TreeItemId GetItemParent(TreeItemId item) const = 0;
    virtual TreeItemId GetPrevSibling(TreeItemId item) const = 0;
    virtual TreeItemId GetNextSibling(TreeItemId item) const = 0;

    // Image -1 shows none.
    virtual TreeItemId AppendItem(TreeItemId parent, const std::string& text, int image,
                                  const TreeItemData& data) = 0;
    // Right after `previous`, or as the first child when `previous` is unset.
    virtual TreeItemId InsertItem(TreeItemId parent, TreeItemId previous, const std::string& text, int image,
                                  const TreeItemData& data) = 0;
    // The item and everything under it.
    virtual void Delete(TreeItemId item) = 0;
    virtual void DeleteChildren(TreeItemId item) = 0;

    virtual std::string GetItemText(TreeItemId item) const = 0;
    virtual void SetItemText(TreeItemId item, const std::string& text) = 0;
    virtual int GetItemImage(TreeItemId item) const = 0;
    virtual void SetItemImage(TreeItemId item, int image) = 0;
    virtual TreeItemData GetItemData(TreeItemId item) const = 0;
    virtual void SetItemData(TreeItemId item, const TreeItemData& data) = 0;

    // An unset handle when nothing is selected.
    virtual TreeItemId GetSelection() const = 0;
    // Makes the item the tree's selection (select false takes the selection
    // off it). Selecting another item runs the tree's selection handler, as
    // the tree control does; selecting the selected item does not.
    virtual void SelectItem(TreeItemId item, bool select = true) = 0;
    virtual void Expand(TreeItemId item) = 0;
    // Starts in-place editing of the item's label.
    virtual void EditLabel(TreeItemId item) = 0;

    // The effect's item (effect.node) shows the effect from now on: its data,
    // its text, and its child items, deleted and built again from the
    // effect's emitters (or members).
    virtual void RebuildEffectTreeNode(tEffect& effect);
};

// The tree's and the shape list's image lists of a library, built over its
// shape list: 32x32 shape thumbnails for the Shapes tab, and 16x16 images for
// the tree (the shapes' thumbnails inverted, in shape order, then the fixed
// images, then effect icons and shapes added later). The base keeps the
// indices only (what a library has without a GUI); the app's subclass holds
// the wx image lists and takes the pictures.
class ParticleImageList {
public:
    virtual ~ParticleImageList() = default;
    // Empties both image lists.
    virtual void ClearLists() {
        smallimages = 0;
        largeimages = 0;
    }
    // Appends an effect's 16x16 tree icon to the small list; returns its index.
    virtual int addIcon(const Pixmap& icon) { return AddSmallImage(icon); }

    // Both lists emptied, then the two thumbnails of every shape (their
    // indices stored in the shape), then the fixed tree images folder,
    // effect, super effect, particle, checked and unchecked box, whose
    // indices are kept here; the effect and super effect images also go to
    // the tree's building (SetTreeEffectIcons).
    void initImagelist(std::vector<TAnimImagePtr>& shapes);
    struct Indices {
        int smallindex = 0, largeindex = 0;
    };
    // The shape's two thumbnails appended; the caller stores the indices.
    Indices addImage(const TAnimImage& shape);

    // 32x32: a one-frame shape's sheet stretched to it, the movie icon for
    // an animated shape (any other frame count); transparent when the shape
    // has no picture.
    static Pixmap LargeThumbnail(const TAnimImage& shape);
    // 16x16: the large thumbnail reduced and inverted.
    static Pixmap SmallThumbnail(const Pixmap& large);
    // Red, green and blue become 255 minus their value; alpha is kept. In
    // place; returns the image.
    static Pixmap& invertimage(Pixmap& image);

    std::vector<TAnimImagePtr>* shapelist = nullptr;  // the list the image lists were built from
    int folder_icon = 0, effect_icon = 0, supereffect_icon = 0, particle_icon = 0;
    int checkbox_checked_icon = 0, checkbox_unchecked_icon = 0;
    int smallimages = 0;  // images in the small list
    int largeimages = 0;  // images in the large list

protected:
    // One picture appended to the list; returns its index.
    virtual int AddLargeImage(const Pixmap& image) {
        (void)image;
        return largeimages++;
    }
    virtual int AddSmallImage(const Pixmap& image) {
        (void)image;
        return smallimages++;
    }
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
    // A question with Yes and No buttons; true for Yes. A sink that shows
    // nothing answers No, so nothing is destroyed unasked.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) {
        (void)text;
        (void)caption;
        return false;
    }
};

// The sink in use: one that drops everything until the app sets its own.
MessageSink& DocumentMessages();
// Does not take ownership; nullptr restores the dropping sink.
void SetDocumentMessages(MessageSink* sink);

// The preview as the commands see it: they push copies to play and edits to
// follow; the preview owns the copy it plays and never reaches back for the
// selection.
class PreviewPort {
public:
    virtual ~PreviewPort() = default;
    // The preview's particle manager: copies for the preview and undo
    // snapshots are bound to it. Null when there is no preview.
    virtual veParticleManager* PreviewManager() = 0;
    // The copy plays at (x, y) in place of whatever played before.
    virtual void Play(const std::shared_ptr<veEffect>& copy, float x, float y) = 0;
    // The same at the position of the copy playing now, or at (0, 0) when none plays.
    virtual void PlayInPlace(const std::shared_ptr<veEffect>& copy) = 0;
    // The copy playing now takes the edited effect's graphs, settings and
    // tables (UpdateEffectFrom); nothing happens while none plays.
    virtual void UpdateCopyFrom(const veEffect& edited) = 0;
};

// What the commands show in the window around them besides the tree and the
// preview: the title, the History tab, the status bar, the menus and panels
// a selection fills.
class EditorView {
public:
    virtual ~EditorView() = default;
    // The title follows the library's name and its changed mark.
    virtual void SetTitleName() = 0;
    // The History tab shows the rows (refilled or recoloured); Undo and Redo follow.
    virtual void ShowHistory(const HistoryTab& tab) = 0;
    // Status-bar field 0.
    virtual void ShowStatus(const std::string& text) = 0;
    // A tree item became the selection: Rename applies to it.
    virtual void TreeItemSelected() = 0;
    // The next automatic replay comes a full interval from now (when autoplay is on).
    virtual void RestartAutoplay() = 0;
    // The session's selection became an effect (an emitter): the graph panel,
    // the property tabs, the attribute list, the colour band and the shape
    // preview show it and the menus follow. With reselect 1 the row the
    // object remembers is selected again in the attribute list.
    virtual void ShowEffectSelected(int reselect) = 0;
    virtual void ShowEmitterSelected(int reselect) = 0;
    // The Shapes tab lists the library's shapes again.
    virtual void BuildShapeList() = 0;
    // The attribute list's rows are built again for the selected effect or
    // emitter (their texts and marks follow its graphs and flags); the graph
    // being edited stays open. Commands that change which rows show or how
    // (a reset graph, the spawn shape, the aspect, the emission source) call it.
    virtual void RefreshAttributeList() {}
    // The attribute list shows no rows: nothing is selected.
    virtual void ClearAttributeList() {}
    // Status-bar field 1, where the playing preview counts its particles.
    virtual void ShowPreviewStatus(const std::string&) {}
    // The library gets image lists of its own over its shapes, filled
    // (initImagelist); the tree and the Shapes tab show them from now on.
    // Without a GUI the lists hold indices only.
    virtual void BuildImageLists(tEffectslibrary& library);
    // The Particle and Effect tabs are disabled: nothing of theirs is selected.
    virtual void DisablePropertyTabs() {}
    // The graph panel and its curve widget are disabled until an item is selected.
    virtual void DisableGraphPanel() {}
    // Nothing is selected: "Add Emitter" and "Create Icon" are disabled.
    virtual void ShowNothingSelected() {}
    // One shape more in the Shapes tab's list, at the end.
    virtual void AddShapeToList(const TAnimImagePtr& shape, int largeindex) {
        (void)shape;
        (void)largeindex;
    }
    // The shape's item leaves the Shapes tab's list.
    virtual void RemoveShapeFromList(const TAnimImage* shape) { (void)shape; }
    // The selected emitter's shape or frame changed: the Particle tab and
    // its shape box show it again.
    virtual void ShowEmitterShape() {}
    // The selected emitter's handle was moved in the shape box: the handle
    // fields and "Auto Center" show it and the box repaints.
    virtual void ShowEmitterHandle() {}
};
