#pragma once
// The document's only ways out to the GUI. app/ implements them over wx;
// tests fake them. Nothing here includes wx, so the document builds, links
// and is tested without a display.
#include <memory>
#include <optional>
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

// --- what the user is asked and told ---------------------------------------------

enum class PromptAnswer { Ok, Yes, No, Cancel };

// Captions of the editor's message boxes.
inline constexpr const char* kCaptionError = "Error";
inline constexpr const char* kCaptionInfo = "Info";
inline constexpr const char* kCaptionConfirm = "Please Confirm";

// The window a question is put over, as the GUI names it (gui/wx_prompts.h);
// the document never makes one. An unset parent lets the toolkit choose.
class PromptParent {
public:
    PromptParent() = default;
    explicit PromptParent(void* window) : window_(window) {}
    void* Window() const { return window_; }

private:
    void* window_ = nullptr;
};

struct FileRequest {
    std::string title;
    std::string folder;       // start folder
    std::string defaultFile;
    std::string filter;       // "Text|*.ext|Text|*.ext"
    bool save = false;        // save dialog (else open)
    bool overwritePrompt = false;
    bool mustExist = false;
    bool multiple = false;    // open dialog: several files may be chosen
    PromptParent parent{};
};

struct FileAnswer {
    bool ok = false;          // false: cancelled
    std::string path;         // the first file chosen
    int filterIndex = 0;
    std::vector<std::string> paths{};  // every file chosen, in order (one unless `multiple`)
};

struct PromptColour {
    int red = 0, green = 0, blue = 0;
    bool operator==(const PromptColour&) const = default;
};

// The texts of the frame-size question's three fields, as typed.
struct AnimationDimensions {
    std::string width = "128", height = "128", frames = "1";
};

// The toolkit's standard about box.
struct AboutBox {
    std::string name;
    std::string version;
    std::vector<std::string> developers;
    std::string description;  // the lines under the name
};

// Shown while it lives.
class BusyBox {
public:
    virtual ~BusyBox() = default;
};

// A progress bar shown while it lives.
class ProgressBox {
public:
    virtual ~ProgressBox() = default;
    // 0 up to the maximum it was shown with.
    virtual void Update(int value) = 0;
};

// A form of the editor's own (a dialog the GUI built and filled), shown
// modally through the prompts; the document never makes one.
class ModalForm {
public:
    virtual ~ModalForm() = default;
    virtual std::string FormTitle() const = 0;
    // Shows the form until it is closed: Ok when its OK button closed it,
    // Cancel otherwise.
    virtual PromptAnswer RunModal() = 0;
};

// Every question and message the editor puts to the user: message boxes,
// Yes/No/Cancel and Yes/No questions, file dialogs, busy boxes and progress,
// the colour dialog, the frame size of an animation sheet, the about box, a
// web page, and the editor's own modal forms. gui/wx_prompts.h shows them on wx; tests script the answers
// (tests/support/scripted_prompts.h). Nothing else opens a modal dialog.
class Prompts {
public:
    virtual ~Prompts() = default;
    // A box with an OK button; an empty caption gives the plain box.
    virtual void Message(const std::string& text, const std::string& caption, PromptParent parent = {}) = 0;
    // Yes, No or Cancel (closing the box answers Cancel).
    virtual PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption,
                                        PromptParent parent = {}) = 0;
    // Yes or No; closing the box answers No. Scripts answer it as a Yes/No/Cancel question.
    virtual PromptAnswer AskYesNo(const std::string& text, const std::string& caption, PromptParent parent = {}) {
        return AskYesNoCancel(text, caption, parent) == PromptAnswer::Yes ? PromptAnswer::Yes : PromptAnswer::No;
    }
    virtual FileAnswer AskFile(const FileRequest& request) = 0;
    virtual std::unique_ptr<BusyBox> ShowBusy(const std::string& text, PromptParent parent = {}) = 0;
    // A progress dialog of `maximum` steps; null when nothing shows.
    virtual std::unique_ptr<ProgressBox> ShowProgress(const std::string& title, const std::string& message,
                                                      int maximum, PromptParent parent = {}) = 0;
    // Shows a form the editor built (filled already) modally.
    virtual PromptAnswer ShowModal(ModalForm& form) = 0;
    // The colour dialog, preset with the colour when `preset`; OK gives the
    // chosen colour (channels 0..255), Cancel nothing.
    virtual std::optional<PromptColour> AskColour(const PromptColour& colour, bool preset,
                                                  PromptParent parent = {}) = 0;
    // The frame width, height and count of the animation sheet of that name
    // ("Enter Dimensions for " + name); nothing when cancelled.
    virtual std::optional<AnimationDimensions> AskAnimationDimensions(const std::string& name,
                                                                      PromptParent parent = {}) = 0;
    // The about box (prompts that show nothing show nothing here either).
    virtual void ShowAbout(const AboutBox& box, PromptParent parent = {}) {
        (void)box;
        (void)parent;
    }
    // A web page in the system's browser; false when none was opened.
    virtual bool OpenUrl(const std::string& url) {
        (void)url;
        return false;
    }
};

// The prompts in use: until the program sets its own, prompts that show
// nothing and answer No, Cancel or nothing, so nothing is destroyed unasked.
Prompts& GetPrompts();
// Does not take ownership; the caller keeps p alive until ResetPrompts.
void SetPrompts(Prompts* p);
// Back to the prompts that show nothing.
void ResetPrompts();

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
// preview, in four narrow views: the frame, the panels a selection fills,
// the Shapes tab and the History tab.

// The frame: its title, status bar, the menu items a selection enables and
// the autoplay timer.
class FrameView {
public:
    virtual ~FrameView() = default;
    // The title follows the library's name and its changed mark.
    virtual void SetTitleName() = 0;
    // Status-bar field 0.
    virtual void ShowStatus(const std::string& text) = 0;
    // Status-bar field 1, where the playing preview counts its particles.
    virtual void ShowPreviewStatus(const std::string&) {}
    // A tree item became the selection: Rename applies to it.
    virtual void TreeItemSelected() = 0;
    // The next automatic replay comes a full interval from now (when autoplay is on).
    virtual void RestartAutoplay() = 0;
    // Nothing is selected: "Add Emitter" and "Create Icon" are disabled.
    virtual void ShowNothingSelected() {}
};

// The panels a selection fills: the graph panel, the property tabs, the
// attribute list, the colour band and the shape preview.
class SelectionView {
public:
    virtual ~SelectionView() = default;
    // The session's selection became an effect (an emitter): the graph panel,
    // the property tabs, the attribute list, the colour band and the shape
    // preview show it and the menus follow. With reselect 1 the row the
    // object remembers is selected again in the attribute list.
    virtual void ShowEffectSelected(int reselect) = 0;
    virtual void ShowEmitterSelected(int reselect) = 0;
    // The attribute list's rows are built again for the selected effect or
    // emitter (their texts and marks follow its graphs and flags); the graph
    // being edited stays open. Commands that change which rows show or how
    // (a reset graph, the spawn shape, the aspect, the emission source) call it.
    virtual void RefreshAttributeList() {}
    // The attribute list shows no rows: nothing is selected.
    virtual void ClearAttributeList() {}
    // The Particle and Effect tabs are disabled: nothing of theirs is selected.
    virtual void DisablePropertyTabs() {}
    // The graph panel and its curve widget are disabled until an item is selected.
    virtual void DisableGraphPanel() {}
    // The selected emitter's shape or frame changed: the Particle tab and
    // its shape box show it again.
    virtual void ShowEmitterShape() {}
    // The selected emitter's handle was moved in the shape box: the handle
    // fields and "Auto Center" show it and the box repaints.
    virtual void ShowEmitterHandle() {}
};

// The Shapes tab and the library's image lists.
class ShapesView {
public:
    virtual ~ShapesView() = default;
    // The library gets image lists of its own over its shapes, filled
    // (initImagelist); the tree and the Shapes tab show them from now on.
    // Without a GUI the lists hold indices only.
    virtual void BuildImageLists(tEffectslibrary& library);
    // The Shapes tab lists the library's shapes again.
    virtual void BuildShapeList() = 0;
    // One shape more in the Shapes tab's list, at the end.
    virtual void AddShapeToList(const TAnimImagePtr& shape, int largeindex) {
        (void)shape;
        (void)largeindex;
    }
    // The shape's item leaves the Shapes tab's list.
    virtual void RemoveShapeFromList(const TAnimImage* shape) { (void)shape; }
};

// The History tab.
class HistoryView {
public:
    virtual ~HistoryView() = default;
    // The History tab shows the rows (refilled or recoloured); Undo and Redo follow.
    virtual void ShowHistory(const HistoryTab& tab) = 0;
};

// All four views in one object: the doubles of tests and benchmarks.
class EditorView : public FrameView, public SelectionView, public ShapesView, public HistoryView {};
