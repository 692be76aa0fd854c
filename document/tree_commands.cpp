/*
 * Carries a change in the library tree over to the session, the panels and the preview.
 * onTreeSelect sorts the item into effect, emitter or folder; for the first two it sets the
 * session's selection, refills the history, moves the selected marks, recompiles and finally shows
 * and plays the result. That order matters because the later steps read the selected effect,
 * emitter and root from the session. Renaming checks for a clash first and touches the object and
 * its item only when the name is free.
 */
#include "document/tree_commands.h"

#include "document/editor_copies.h"
#include "document/history_tab.h"
#include "document/library_tree.h"
#include "engine/particle_manager.h"

namespace {

UpdateMode PreviewUpdateMode(const EditorSession& s) {
    veParticleManager* pm = s.previewManager();
    // Without a preview manager the compiled mode is assumed, so stale tables are still rebuilt.
    return pm ? pm->GetUpdateMode() : UpdateMode::Compiled;
}

// Tables are compiled for the compiled mode when an edit left them stale; in
// the interpolated mode they are marked stale, as edits there skip them.
void Recompile(EditorSession& s) {
    tEffect& ef = *s.ef;
    const UpdateMode mode = PreviewUpdateMode(s);
    if (ef.needsrecompile && mode == UpdateMode::Compiled) {
        ef.compile_all();
        ef.needsrecompile = 0;
        // The analysis follows the compile, so it works on the fresh tables.
        if (s.em) s.em->Analyse_Emitter();
    }
    // The mark makes the next selection in compiled mode rebuild the tables.
    if (mode == UpdateMode::Interpolated) ef.needsrecompile = 1;
}

tEffectPtr RootOf(EditorSession& s, TreeItemId item, tEffect& effect) {
    // The tree is asked first; the effect's own chain of parents is the fallback when it names no
    // root.
    tEffectPtr root = GetRootEffect(s.tree, item);
    return root ? root : effect.GetRootEffect();
}

}  // namespace

void ShowEffectSelection(EditorSession& s, int reselect) {
    RestartPreview(s, 0, 0);
    s.selectionview.ShowEffectSelected(reselect);
}

void ShowEmitterSelection(EditorSession& s, int reselect) {
    tEffect& ef = *s.ef;
    // Undoes an earlier hiding before the status may hide all but the selected emitter; otherwise
    // emitters hidden for a previous selection would stay hidden.
    ef.showall();
    if (s.hideemittersstatus) ef.showone(s.em.get());
    s.frameview.ShowStatus(ef.GetName() + " > " + s.em->GetName());
    RestartPreview(s, 0, 0);
    s.selectionview.ShowEmitterSelected(reselect);
}

void onTreeSelect(EditorSession& s) {
    if (s.vetotreeselect) return;
    const TreeItemId item = s.tree.GetSelection();
    s.SelectTreeNode(item);
    s.frameview.TreeItemSelected();
    s.frameview.RestartAutoplay();
    // An invalid item gets empty data, so none of the branches below runs.
    const TreeItemData data = item.IsOk() ? s.tree.GetItemData(item) : TreeItemData();

    if (const tEffectPtr effect = data.Effect()) {
        s.SelectTreeNodeEffect(item);
        s.effectslib->ClearTextures();
        s.frameview.ShowStatus(effect->GetName());
        s.SelectEffect(effect, RootOf(s, item, *effect));
        updateHistoryTab(s, 1);
        s.rootef->deselectall();
        effect->selectthis();
        effect->showall();
        // Recompile dereferences the selected effect, so it has to come after SelectEffect.
        Recompile(s);
        ShowEffectSelection(s, 1);
    } else if (const tEmitterPtr emitter = data.Emitter()) {
        tEffect* parent = AsEditorEffect(emitter->parentEffect);
        // An emitter without an editor effect above it has nothing to play, so the selection of
        // effect and emitter stays as it was.
        if (!parent) return;
        // The emitter's parent item stands for the effect, while the node selected above stays the
        // emitter's own.
        s.SelectTreeNodeEffect(s.tree.GetItemParent(item));
        s.SelectEmitter(emitter, RootOf(s, item, *parent));
        updateHistoryTab(s, 1);
        s.rootef->deselectall();
        emitter->selected = 1;
        Recompile(s);
        ShowEmitterSelection(s, 1);
    } else if (const tFolderPtr folder = data.Folder()) {
        s.SelectFolder(folder);
    }
}

std::optional<bool> onTreeRightClick(EditorSession& s, TreeItemId item) {
    s.SelectTreeNode(item);
    s.tree.SelectItem(item, true);
    const TreeItemData data = item.IsOk() ? s.tree.GetItemData(item) : TreeItemData();
    if (data.Effect()) return true;
    if (data.Emitter()) return false;
    return std::nullopt;
}

bool onTreeLabelEdit(EditorSession& s, TreeItemId item, const std::string& label, bool cancelled) {
    // A cancelled edit returns true without changing anything; false is kept for refused names.
    if (cancelled || !item.IsOk()) return true;
    s.SelectTreeNode(s.tree.GetSelection());
    const TreeItemData data = s.tree.GetItemData(item);
    auto refuse = [](const char* message) {
        GetPrompts().Message(message, "");
        return false;
    };
    if (const tEffectPtr effect = data.Effect()) {
        // A sub-effect is named among its emitter's effects; every other
        // effect, in a folder or a super effect too, among the top level's.
        const int taken = effect->parentEmitter ? EffectNameExists(effect->parentEmitter->effects, label)
                                                : EffectNameExists(s.effectslib->effects, label);
        if (taken) return refuse("That effect name already exists.");
        effect->setname(label);
    } else if (const tEmitterPtr emitter = data.Emitter()) {
        // An emitter without a parent effect has no siblings to clash with and takes the name
        // untested.
        if (emitter->parentEffect && EmitterNameExists(emitter->parentEffect->children, label))
            return refuse("That emitter name already exists.");
        emitter->SetName(label);
    } else if (const tFolderPtr folder = data.Folder()) {
        if (FolderNameExists(s.effectslib->effects, label)) return refuse("That folder name already exists.");
        folder->name = label;
    } else {
        return true;
    }
    // Reached only after an object took the name, so item text and object agree.
    s.tree.SetItemText(item, label);
    MarkLibraryChanged(s);
    return true;
}
