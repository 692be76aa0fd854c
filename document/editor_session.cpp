/*
 * Keeps a session's selection, library and preview in step. Commands read the selection through
 * const references into sel_, so a change goes through the Select calls and ClearSelection. Edits
 * then mark the library changed and reach the preview in one of two ways: a fresh copy of the
 * selected effect is played, or the copy already playing is updated.
 */
#include "document/editor_session.h"

#include "document/editor_copies.h"
#include "document/library_tree.h"

EditorSession::EditorSession(LibraryTreeView& t, PreviewPort& p, FrameView& frame, SelectionView& selection,
                             ShapesView& shapes, HistoryView& history)
    : tree(t),
      preview(p),
      frameview(frame),
      selectionview(selection),
      shapesview(shapes),
      historyview(history),
      effectslib(std::make_shared<tEffectslibrary>()) {
    effectslib->Create();
}

void EditorSession::SelectEffect(const tEffectPtr& effect, const tEffectPtr& root) {
    sel_.ef = effect;
    sel_.rootef = root;
    sel_.em = nullptr;
    sel_.folder = nullptr;
}

void EditorSession::SelectEmitter(const tEmitterPtr& emitter, const tEffectPtr& root) {
    // A null emitter is accepted and clears ef too. The effect comes from the emitter's own
    // parent, not from the root, which may lie several levels higher.
    sel_.em = emitter;
    sel_.ef = emitter ? SharedEffect(AsEditorEffect(emitter->parentEffect)) : nullptr;
    sel_.rootef = root;
    sel_.folder = nullptr;
}

void EditorSession::SelectFolder(const tFolderPtr& f) { sel_.folder = f; }

void EditorSession::ClearSelection() {
    sel_.ef = nullptr;
    sel_.em = nullptr;
    sel_.rootef = nullptr;
    sel_.folder = nullptr;
}

void EditorSession::SelectTreeNode(TreeItemId item) { sel_.selectedtreenode = item; }
void EditorSession::SelectTreeNodeEffect(TreeItemId item) { sel_.selectedtreenodeEffect = item; }

void ReplaceLibrary(EditorSession& s, const tEffectslibraryPtr& library) {
    if (!library) return;
    s.ClearSelection();
    s.SelectTreeNode({});
    s.SelectTreeNodeEffect({});
    s.effectclip = nullptr;
    s.emitterclip = nullptr;
    s.historyrow = nullptr;
    s.effectslib = library;
    // Must stand before DeleteChildren and lasts until the return, when the former veto value
    // comes back. The dirty mark is left as it was.
    VetoTreeSelect veto(s);
    const TreeItemId root = s.tree.GetRootItem();
    s.tree.DeleteChildren(root);
    BuildLibraryTree(library.get(), root, s.tree);
}

void MarkLibraryChanged(EditorSession& s) {
    s.dirty = 1;
    s.frameview.SetTitleName();
}

void RestartPreview(EditorSession& s, float x, float y) {
    if (!s.ef) return;
    // With keepnode 0 the playing copy refers to no tree items.
    s.preview.Play(CopyEditorEffect(*s.ef, s.previewManager(), 0), x, y);
    s.frameview.RestartAutoplay();
}

void RestartPreviewInPlace(EditorSession& s) {
    if (!s.ef) return;
    s.preview.PlayInPlace(CopyEditorEffect(*s.ef, s.previewManager(), 0));
    s.frameview.RestartAutoplay();
}

void UpdatePreviewEffect(EditorSession& s, const veEffect* edited) {
    if (edited) s.preview.UpdateCopyFrom(*edited);
    // Read before dirty is set, so the title is refreshed on the change from 0 to 1 and not on
    // later edits.
    const int wasdirty = s.dirty;
    s.dirty = 1;
    if (s.em && s.em->getsingleparticle()) RestartPreviewInPlace(s);
    if (wasdirty == 0) s.frameview.SetTitleName();
}
