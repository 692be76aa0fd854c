#pragma once
// The state every command of the editor works on: the open library, the
// selection, the changed mark, the clipboard and the attribute being edited.
// Commands are functions over a session (document/tree_commands.h,
// document/history_tab.h, document/property_edit.h and those that follow);
// the session reaches the window only through its ports (the tree, the
// preview and four narrow views), which app/ implements over wx and tests fake.
#include <string>

#include "document/model.h"
#include "document/ports.h"

// What is selected: the tree decides it (or a History restore does).
struct Selection {
    tEffectPtr ef;      // the selected effect, or the effect of the selected emitter
    tEmitterPtr em;     // the selected emitter
    tEffectPtr rootef;  // the root effect of the selection
    tFolderPtr folder;  // the selected folder
    TreeItemId selectedtreenode;        // the item last selected
    TreeItemId selectedtreenodeEffect;  // the item of the selected effect
};

class EditorSession {
public:
    // Starts with an empty library. The ports must outlive the session.
    EditorSession(LibraryTreeView& tree, PreviewPort& preview, FrameView& frame, SelectionView& selection,
                  ShapesView& shapes, HistoryView& history);
    // The four views in one object.
    EditorSession(LibraryTreeView& tree, PreviewPort& preview, EditorView& view)
        : EditorSession(tree, preview, view, view, view, view) {}
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    LibraryTreeView& tree;
    PreviewPort& preview;
    FrameView& frameview;
    SelectionView& selectionview;
    ShapesView& shapesview;
    HistoryView& historyview;

    tEffectslibraryPtr effectslib;  // the open library; never null

    // --- the selection: read through these, changed only by the calls below
    const tEffectPtr& ef{sel_.ef};
    const tEmitterPtr& em{sel_.em};
    const tEffectPtr& rootef{sel_.rootef};
    const tFolderPtr& folder{sel_.folder};
    const TreeItemId& selectedtreenode{sel_.selectedtreenode};
    const TreeItemId& selectedtreenodeEffect{sel_.selectedtreenodeEffect};

    // Effect (emitter) selected: ef (em) set, ef the emitter's effect, the
    // root given, em and folder (folder) cleared. The items are left alone.
    void SelectEffect(const tEffectPtr& effect, const tEffectPtr& root);
    void SelectEmitter(const tEmitterPtr& emitter, const tEffectPtr& root);
    // A folder changes only the folder: the effect keeps playing.
    void SelectFolder(const tFolderPtr& folder);
    // Effect, emitter, root and folder cleared; the items are left alone.
    void ClearSelection();
    void SelectTreeNode(TreeItemId item);
    void SelectTreeNodeEffect(TreeItemId item);
    const Selection& selection() const { return sel_; }

    int dirty = 0;              // 1 while the library has unsaved changes
    int vetotreeselect = 0;     // while set, tree selections run no selection handler
    int currentvar = 0;         // code of the attribute being edited
    int refreshhistorytab = 1;  // the History tab is refilled after edits
    int hideemittersstatus = 0; // only the selected emitter spawns
    tEffectPtr effectclip;      // the edit clipboard: at most one of them is set
    tEmitterPtr emitterclip;
    // The snapshot of the History row selected last; forgotten when the rows
    // are filled again or the library is replaced.
    tEffectPtr historyrow;

    // The preview's particle manager (null without one).
    veParticleManager* previewManager() const { return preview.PreviewManager(); }

private:
    Selection sel_;
};

// The tree's selection handler ignores the selections made while this lives
// (the tree is being built or changed under it).
class VetoTreeSelect {
public:
    explicit VetoTreeSelect(EditorSession& s) : s_(s), old_(s.vetotreeselect) { s_.vetotreeselect = 1; }
    ~VetoTreeSelect() { s_.vetotreeselect = old_; }
    VetoTreeSelect(const VetoTreeSelect&) = delete;
    VetoTreeSelect& operator=(const VetoTreeSelect&) = delete;

private:
    EditorSession& s_;
    int old_;
};

// The library takes the place of the open one: the tree shows it, and the
// selection, the clipboard and the remembered History row are cleared.
// While the tree is emptied and built again no selection of it counts.
void ReplaceLibrary(EditorSession& s, const tEffectslibraryPtr& library);

// A command changed the library: dirty = 1 and the title refreshed.
void MarkLibraryChanged(EditorSession& s);

// The preview plays a fresh copy of the selected effect at (x, y); nothing
// happens while no effect is selected.
void RestartPreview(EditorSession& s, float x, float y);
// The same at the position of the copy playing now, or at (0, 0) when none plays.
void RestartPreviewInPlace(EditorSession& s);

// An edit of the selected effect or emitter reaches the playing copy: the
// preview's copy takes the edited effect's graphs, settings and tables
// (nothing is copied while none plays or `edited` is null); the library is
// marked changed, the title refreshed on the first change; a single-particle
// emitter restarts in place.
void UpdatePreviewEffect(EditorSession& s, const veEffect* edited);
