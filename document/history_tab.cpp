/*
 * Shows and walks the snapshot list of the selection's root effect. updateHistoryTab turns that
 * list, kept in effectslib->history, into rows. A selected row, Undo and Redo meet in
 * onHistorySelected, which swaps the live root for a copy of the snapshot and then calls
 * updateHistoryTab with 0 to recolour the rows. s.historyrow carries the last selected row to
 * onHistoryNewEffect until a refill forgets it. Those commands and Clear need s.ef, while the rows
 * are also shown for a selected emitter.
 */
#include "document/history_tab.h"

#include <algorithm>

#include "document/editor_copies.h"
#include "document/library_tree.h"
#include "document/tree_commands.h"
#include "engine/particle_manager.h"

namespace {

// Rows move further than this above the last one before the list scrolls to
// the current row rather than to the end.
constexpr int kScrollRows = 7;

// s.ef wins when both are set. For an emitter the root is found through the effect holding it;
// null means there is no list to show.
tEffectPtr CurrentRoot(const EditorSession& s) {
    if (s.ef) return s.ef->GetRootEffect();
    if (s.em)
        if (tEffect* parent = AsEditorEffect(s.em->parentEffect)) return parent->GetRootEffect();
    return nullptr;
}

// Compares pointers, not content: a snapshot dropped from the list no longer counts, even if an
// equal one is there.
bool Holds(const tEffectslibrary& list, const tEffectPtr& snapshot) {
    return std::any_of(list.effects.begin(), list.effects.end(),
                       [&](const LibraryItem& entry) { return entry.effect == snapshot; });
}

int RowOf(const HistoryTab& tab, int id) {
    for (size_t i = 0; i < tab.rows.size(); ++i)
        if (tab.rows[i].id == id) return int(i);
    return -1;
}

void StepHistory(EditorSession& s, bool back) {
    if (!s.ef) return;
    tEffectHistories& store = s.effectslib->history;
    // A stale menu item must not take a step that is not there.
    if (!(back ? s.ef->canUndo(store) : s.ef->canRedo(store))) return;
    // The step is looked up by the entries' own historyIndex, not by their place in the list.
    const int index = back ? s.ef->undo(store) : s.ef->redo(store);
    const tEffectslibraryPtr list = store.getHistory(s.ef->Root().historyId);
    for (const LibraryItem& entry : list->effects)
        if (entry.effect && entry.effect->historyIndex == index) {
            onHistorySelected(s, entry.effect);
            return;
        }
}

}  // namespace

HistoryTab updateHistoryTab(EditorSession& s, int refresh) {
    HistoryTab tab;
    tab.refresh = refresh;
    if (refresh == 1) s.historyrow = nullptr;
    if (const tEffectPtr root = CurrentRoot(s)) {
        tab.hasroot = true;
        tEffectHistories& store = s.effectslib->history;
        if (!store.getHistory(root->historyId)) root->saveHistory("Original Effect", s.previewManager(), store);
        const tEffectslibraryPtr list = store.getHistory(root->historyId);
        const int current = list->selectedHistoryIndex;
        for (const LibraryItem& entry : list->effects) {
            if (!entry.effect) continue;
            const int id = entry.effect->historyIndex;
            // With 3 as the current index, a row of id 4 is Redo, 3 is Current and 2 is Undo.
            const HistorySide side = id > current    ? HistorySide::Redo
                                     : id == current ? HistorySide::Current
                                                     : HistorySide::Undo;
            tab.rows.push_back({entry.effect->historyTitle, id, entry.effect, side});
        }
        tab.canundo = root->canUndo(store);
        tab.canredo = root->canRedo(store);
        if (refresh == 1 && !tab.rows.empty()) {
            // With a last id of 20, a current id of 12 is below 13 and scrolls to its own row; 13
            // and above scroll to the end.
            const int last = tab.rows.back().id;
            tab.scrollto = current < last - kScrollRows ? RowOf(tab, current) : int(tab.rows.size()) - 1;
        }
        if (refresh == 0) tab.selectrow = RowOf(tab, current);
    }
    s.historyview.ShowHistory(tab);
    return tab;
}

void onHistorySelected(EditorSession& s, const tEffectPtr& snapshot) {
    s.historyrow = snapshot;
    if (!s.ef || !snapshot) return;
    tEffect& live = s.ef->Root();
    const tEffectslibraryPtr list = s.effectslib->history.getHistory(live.historyId);
    // A row left over from another root, or from a list cleared since, is remembered above but
    // puts nothing back.
    if (!list || snapshot->historyId != live.historyId || !Holds(*list, snapshot)) return;

    // The library gets a copy, so later edits leave the snapshot as it was and it can be put back
    // again.
    const tEffectPtr c = CopyEditorEffect(*snapshot, s.previewManager(), 1);
    // The copy stays tied to the same list, so the steps around it remain reachable after the
    // swap.
    c->historyId = snapshot->historyId;
    CarryThumbnails(live, *c);
    s.effectslib->ClearTextures();
    s.frameview.ShowStatus(c->GetName());

    VetoTreeSelect veto(s);
    // The live root's item takes the copy, and every item under it is made
    // anew: the snapshot's items may be gone since (moves and rebuilds).
    if (!s.effectslib->replaceEffect(live, c, s.tree)) return;
    // Moved only once the replacement has succeeded; the closing updateHistoryTab colours the rows
    // by this index.
    list->selectedHistoryIndex = snapshot->historyIndex;

    const tEmitterPtr emitter = c->activateselected(s.tree) == 1 ? c->getselectedemitter() : nullptr;
    if (emitter) {
        s.SelectEmitter(emitter, c);
        s.SelectTreeNode(emitter->node);
        s.SelectTreeNodeEffect(s.ef->node);
        ShowEmitterSelection(s, 0);
    } else {
        tEffectPtr effect = c->getselectedeffect();
        if (!effect) effect = c;  // nothing was marked: the root itself, already selected
        s.SelectEffect(effect, c);
        s.SelectTreeNode(effect->node);
        s.SelectTreeNodeEffect(effect->node);
        if (veParticleManager* pm = s.previewManager(); pm && pm->GetUpdateMode() == UpdateMode::Interpolated)
            effect->needsrecompile = 1;
        ShowEffectSelection(s, 0);
    }
    updateHistoryTab(s, 0);
}

void onUndo(EditorSession& s) { StepHistory(s, true); }
void onRedo(EditorSession& s) { StepHistory(s, false); }

void onClearHistory(EditorSession& s) {
    if (!s.ef) return;
    s.ef->clearHistory(s.effectslib->history);
    updateHistoryTab(s, 1);
}

void onHistoryNewEffect(EditorSession& s) {
    const tEffectPtr snapshot = s.historyrow;
    if (!snapshot || !s.ef) return;
    const tEffectslibraryPtr list = s.effectslib->history.getHistory(s.ef->Root().historyId);
    if (!list || !Holds(*list, snapshot)) return;

    tEffectslibrary& lib = *s.effectslib;
    const tEffectPtr c = CopyEditorEffect(*snapshot, s.previewManager(), 0);
    // Zero cuts the tie to the snapshot's list, which still belongs to the root it came from.
    c->historyId = 0;
    // Must run before the copy joins lib.effects, or it would find its own name taken.
    c->setname(FreeItemName(c->GetName(), [&](const std::string& n) { return EffectNameExists(lib.effects, n); }));
    lib.effects.push_back(c);
    const TreeItemId root = s.tree.GetRootItem();
    if (c->issuper) AddSuperEffectTreeNode(c, root, s.tree);
    else AddEffectTreeNode(c, root, s.tree);
    // Both the icon and the selection go through c->node, so the tree item has to be added first.
    assignEffectIcon(s.tree, *c, lib);
    s.tree.SelectItem(c->node, true);
    MarkLibraryChanged(s);
}

void onTabClicked(EditorSession& s, std::string_view pagetext) {
    if (pagetext == "History") updateHistoryTab(s, 1);
    else if (pagetext == "Shapes") s.shapesview.BuildShapeList();
}
