/*
 * Carries out the edits made through the library tree: clipboard, add, delete, reorder and drag
 * and drop. A command reads the selected item into the session, picks a case by what the item
 * holds (effect, emitter or folder), then changes the library lists and the tree together. Copies
 * are placed by the Put functions, removals of effects go through TakeOut, and a drag that moves
 * an effect is a copy placed first and the original taken out after. Changes inside a root effect
 * end in a snapshot, whose text travels back to the caller.
 */
#include "document/edit_commands.h"

#include <algorithm>

#include "document/editor_copies.h"
#include "document/history_tab.h"
#include "document/library_tree.h"
#include "engine/error_image.h"

namespace {

constexpr char kNoUndo[] = "Warning: You will not be able to undo this!";

// The data of the tree's selection, which becomes selectedtreenode.
TreeItemData TakeTreeSelection(EditorSession& s) {
    // The session is updated first, so that its folder, effect and emitter fields agree with the
    // data returned. With no item selected the data is empty and the callers' kind tests all fail.
    s.SelectTreeNode(s.tree.GetSelection());
    return s.selectedtreenode.IsOk() ? s.tree.GetItemData(s.selectedtreenode) : TreeItemData();
}

// The object is gone from the library: nothing refers to it or its items any more.
void ForgetSelection(EditorSession& s) {
    s.ClearSelection();
    s.SelectTreeNode({});
    s.SelectTreeNodeEffect({});
}

// Call it once the change and the selection marks are complete, since it records the effect as it
// stands. The text is handed back so that a caller can return it directly.
std::string Snapshot(EditorSession& s, tEffect& on, const std::string& text) {
    on.saveHistory(text, s.previewManager(), s.effectslib->history);
    updateHistoryTab(s, 1);
    return text;
}

// A snapshot restores the selection from the marks: only the new object's is set.
void MarkOnly(tEffect& root, tEffect* effect, tEmitter* emitter) {
    root.deselectall();
    if (effect) effect->selectthis();
    if (emitter) emitter->selected = 1;
}

// A member: no parent emitter, inside a super effect and not one itself.
bool IsMember(tEffect& e) { return !e.parentEmitter && !e.issuper && e.Root().issuper && &e.Root() != &e; }
bool IsRoot(tEffect& e) { return !e.parentEmitter && &e.Root() == &e; }

template <class List>
std::string FreeEffectName(const std::string& name, const List& list) {
    return FreeItemName(name, [&](const std::string& n) { return EffectNameExists(list, n); });
}

// A copy that carries no history and no back-link to the source's super
// effect: where it goes decides both.
tEffectPtr FreshCopy(EditorSession& s, const tEffect& e) {
    tEffectPtr c = CopyEditorEffect(e, s.previewManager(), 0);
    c->historyId = 0;
    c->parent = nullptr;
    return c;
}

TreeItemId AddEffectItem(EditorSession& s, const tEffectPtr& e, TreeItemId under) {
    return e->issuper ? AddSuperEffectTreeNode(e, under, s.tree) : AddEffectTreeNode(e, under, s.tree);
}

// --- placing a copy -------------------------------------------------------

void PutTopLevel(EditorSession& s, const tEffectPtr& c) {
    c->setname(FreeEffectName(c->GetName(), s.effectslib->effects));
    s.effectslib->effects.push_back(c);
    AddEffectItem(s, c, s.tree.GetRootItem());
    assignEffectIcon(s.tree, *c, *s.effectslib);
}

// The name has to be free within this folder only, so the same name may exist in another folder or
// at the top level.
void PutInFolder(EditorSession& s, tFolder& folder, const tEffectPtr& c) {
    c->setname(FreeEffectName(c->GetName(), folder.effects));
    folder.addeffect(c);
    AddEffectItem(s, c, folder.node);
    assignEffectIcon(s.tree, *c, *s.effectslib);
}

// The snapshot is taken on the super effect, because a member has no history of its own. For a
// copy named Smoke and the verb " effect cloned" the text is "Smoke effect cloned".
std::string PutMember(EditorSession& s, tEffect& super, const tEffectPtr& c, const std::string& verb) {
    c->setname(FreeEffectName(c->GetName(), super.effects));
    super.AddGroupedEffect(c);
    AddEffectTreeNode(c, super.node, s.tree);
    assignEffectIcon(s.tree, *c, *s.effectslib);
    MarkOnly(super, c.get(), nullptr);
    return Snapshot(s, super, c->GetName() + verb);
}

std::string PutSubEffect(EditorSession& s, tEmitter& emitter, const tEffectPtr& c, const std::string& verb) {
    c->setname(FreeEffectName(c->GetName(), emitter.effects));
    // The link to the emitter has to be set before Root() is asked for below; FreshCopy left the
    // copy with no parent at all.
    c->setparentEmitter(&emitter);
    emitter.addeffect(c);
    AddEffectTreeNode(c, emitter.node, s.tree);
    assignEffectIcon(s.tree, *c, *s.effectslib);
    MarkOnly(c->Root(), c.get(), nullptr);
    return Snapshot(s, *c, c->GetName() + verb);
}

// Names are unique among the effect's own emitters only. The source is untouched and may belong to
// this same effect, which is how cloning uses it.
std::string PutEmitter(EditorSession& s, tEffect& effect, const tEmitter& source, const std::string& verb) {
    const tEmitterPtr c = CopyEditorEmitter(source, s.previewManager(), 0);
    c->SetName(FreeItemName(c->GetName(), [&](const std::string& n) { return EmitterNameExists(effect.children, n); }));
    c->setparentEffect(&effect);
    effect.AddChild(c.get());
    AddEmitterTreeNode(c, effect.node, s.tree);
    MarkOnly(effect.Root(), nullptr, c.get());
    return Snapshot(s, effect, c->GetName() + verb);
}

// A copy of the effect beside it: in its emitter, super effect, folder or
// the top level. Returns the snapshot's text.
std::string CloneEffect(EditorSession& s, const tEffectPtr& e) {
    const tEffectPtr c = FreshCopy(s, *e);
    // The emitter is tested first, since a sub-effect is in no folder or top-level list. Only the
    // emitter and super effect cases change an existing root, so only they return a text.
    if (tEmitter* m = AsEditorEmitter(e->parentEmitter)) return PutSubEffect(s, *m, c, " effect cloned");
    if (const tFolderPtr folder = s.effectslib->GetContainingFolder(e.get())) {
        PutInFolder(s, *folder, c);
        return "";
    }
    if (IsMember(*e)) return PutMember(s, e->Root(), c, " effect cloned");
    PutTopLevel(s, c);
    return "";
}

// The target decides the place and the clipboard decides what is allowed. A super effect is
// refused beside a sub-effect, but on any other effect it becomes a new top-level one. A plain
// effect on a super effect or its member becomes a member. An emitter is taken by any effect that
// is not super.
std::string PasteOnEffect(EditorSession& s, tEffect& target) {
    if (const tEffectPtr& clip = s.effectclip) {
        if (tEmitter* m = AsEditorEmitter(target.parentEmitter))
            return clip->issuper ? "" : PutSubEffect(s, *m, FreshCopy(s, *clip), " effect copied");
        // For a super effect Root() is the effect itself, so this one test covers both the super
        // effect and its members.
        if (target.Root().issuper && !clip->issuper)
            return PutMember(s, target.Root(), FreshCopy(s, *clip), " effect copied");
        PutTopLevel(s, FreshCopy(s, *clip));
        return "";
    }
    if (s.emitterclip && !target.issuper) return PutEmitter(s, target, *s.emitterclip, " emitter copied");
    return "";
}

// An effect goes inside the target emitter, while an emitter goes beside it, into the effect that
// owns the target.
std::string PasteOnEmitter(EditorSession& s, tEmitter& target) {
    if (const tEffectPtr& clip = s.effectclip)
        return clip->issuper ? "" : PutSubEffect(s, target, FreshCopy(s, *clip), " effect copied");
    tEffect* parent = AsEditorEffect(target.parentEffect);
    if (s.emitterclip && parent) return PutEmitter(s, *parent, *s.emitterclip, " emitter copied");
    return "";
}

// --- taking an effect out ---------------------------------------------------

// The effect leaves its emitter, its super effect, or the top level and
// every folder. Leaving an emitter or a super effect changes the root that
// held it, which records the text given.
std::string TakeOut(EditorSession& s, const tEffectPtr& e, const std::string& text) {
    // The snapshot comes before the back-links go: the History tab still
    // shows the root of a selection that was the effect itself.
    tEffect& root = e->Root();
    if (veEmitter* m = e->parentEmitter) {
        std::erase_if(m->effects, [&](const veEffectPtr& x) { return x == e; });
        Snapshot(s, root, text);
        e->setparentEmitter(nullptr);
        return text;
    }
    if (IsMember(*e)) {
        std::erase_if(root.effects, [&](const veEffectPtr& x) { return x == e; });
        Snapshot(s, root, text);
        e->parent = nullptr;
        return text;
    }
    // A root leaves no other root behind to record the change, so the text given is not used.
    s.effectslib->removeeffect(e.get());
    return "";
}

bool MoveSelected(EditorSession& s, bool up) {
    const TreeItemData d = TakeTreeSelection(s);
    // Kept in a local because ForgetSelection below resets the session's own selected item before
    // the tree item is moved.
    const TreeItemId item = s.selectedtreenode;
    tEffectslibrary& lib = *s.effectslib;
    bool moved = false;
    if (const tEffectPtr e = d.Effect()) {
        // Members and sub-effects are in none of these lists: they stay.
        if (!e->getparent() && !e->parentEmitter) {
            // An effect in a folder moves among that folder's effects. Otherwise it moves in the
            // top-level list, where effects and folders are mixed and it can pass either.
            if (const tFolderPtr folder = lib.GetContainingFolder(e.get()))
                moved = up ? MoveLinkUp(folder->effects, e) : MoveLinkDown(folder->effects, e);
            else
                moved = up ? MoveLinkUp(lib.effects, LibraryItem(e)) : MoveLinkDown(lib.effects, LibraryItem(e));
        }
    } else if (const tEmitterPtr m = d.Emitter()) {
        if (m->parentEffect) moved = up ? MoveLinkUp(*m->parentEffect, m.get()) : MoveLinkDown(*m->parentEffect, m.get());
    } else if (const tFolderPtr folder = d.Folder()) {
        moved = up ? MoveLinkUp(lib.effects, LibraryItem(folder)) : MoveLinkDown(lib.effects, LibraryItem(folder));
    }
    // When the list did not change, neither the tree nor the changed mark is touched, so list
    // order and tree order stay the same.
    if (!moved) return false;
    // The items under the moved one are made anew: the selection is taken
    // again from the moved item, which the tree selects.
    ForgetSelection(s);
    if (up) MoveTreeItemUp(s.tree, item);
    else MoveTreeItemDown(s.tree, item);
    MarkLibraryChanged(s);
    return true;
}

// --- drops ---------------------------------------------------------------------

// The root under the effect gets its first snapshot when it has no history yet.
void FirstSnapshot(EditorSession& s, tEffect& effect) {
    tEffect& root = effect.Root();
    if (root.historyId == 0) root.saveHistory("Original Effect", s.previewManager(), s.effectslib->history);
}

// Compares the objects, not their names: a different effect with the same name does not count.
bool Holds(const std::vector<tEffectPtr>& list, const tEffectPtr& e) {
    return std::find(list.begin(), list.end(), e) != list.end();
}

// The copy has taken the dragged effect's place: the dragged effect leaves
// the library and the tree, and the copy is selected.
std::string FinishMove(EditorSession& s, const tEffectPtr& dragged, const tEffectPtr& c) {
    if (c->historyId) s.effectslib->updatehistorynodes(c->historyId, c->node);
    CarryThumbnails(*dragged, *c);
    const std::string text = TakeOut(s, dragged, dragged->GetName() + " effect removed");
    s.tree.Delete(dragged->node);
    ForgetSelection(s);
    s.tree.SelectItem(c->node, true);
    MarkLibraryChanged(s);
    return text;
}

// A copy to move: only a root keeps its history.
tEffectPtr MovingCopy(EditorSession& s, const tEffectPtr& dragged) {
    const bool root = IsRoot(*dragged);
    tEffectPtr c = FreshCopy(s, *dragged);
    if (root) c->historyId = dragged->historyId;
    return c;
}

// A drop on the folder itself asks for numbered names; a drop on an effect inside the folder uses
// the general free-name rule. An effect already in the folder stays as it is.
std::string MoveIntoFolder(EditorSession& s, const tEffectPtr& dragged, tFolder& folder, bool numbered) {
    if (Holds(folder.effects, dragged)) return "";
    const tEffectPtr c = MovingCopy(s, dragged);
    if (numbered) {
        // Numbered after the dragged effect's own name, the first free number.
        std::string name = c->GetName();
        // The plain name is tried first. With Fire and Fire1 in the folder, a dragged Fire fails
        // on both and becomes Fire2. The number is appended to the whole name, so a dragged Fire1
        // would be tried next as Fire11.
        for (int n = 1; EffectNameExists(folder.effects, name); ++n) name = dragged->GetName() + std::to_string(n);
        c->setname(name);
    } else {
        c->setname(FreeEffectName(c->GetName(), folder.effects));
    }
    folder.addeffect(c);
    AddEffectItem(s, c, folder.node);
    // The copy brings its source's icon number along, so an icon is assigned only when there was
    // none.
    if (c->icon == 0) assignEffectIcon(s.tree, *c, *s.effectslib);
    return FinishMove(s, dragged, c);
}

std::string MoveToTopLevel(EditorSession& s, const tEffectPtr& dragged) {
    const LibraryItemList& top = s.effectslib->effects;
    // An effect inside a folder is not in this list, so it passes the test and moves out to the
    // top level.
    if (std::find(top.begin(), top.end(), LibraryItem(dragged)) != top.end()) return "";
    const tEffectPtr c = MovingCopy(s, dragged);
    c->setname(FreeEffectName(c->GetName(), top));
    s.effectslib->addeffect(c);
    AddEffectItem(s, c, s.tree.GetRootItem());
    if (c->icon == 0) assignEffectIcon(s.tree, *c, *s.effectslib);
    return FinishMove(s, dragged, c);
}

// The dragged effect stays where it is, and its copy becomes the sub-effect. Refusals come before
// the first snapshot, so a refused drop leaves no trace.
std::string DropEffectOnEmitter(EditorSession& s, const tEffectPtr& dragged, tEmitter& target) {
    tEffect* effect = AsEditorEffect(target.parentEffect);
    if (dragged->issuper || !effect) return "";
    FirstSnapshot(s, *effect);
    const tEffectPtr c = FreshCopy(s, *dragged);
    c->setname(FreeEffectName(c->GetName(), target.effects));
    c->setparentEmitter(&target);
    target.addeffect(c);
    AddEffectTreeNode(c, target.node, s.tree);
    if (c->icon == 0) assignEffectIcon(s.tree, *c, *s.effectslib);
    MarkOnly(c->Root(), c.get(), nullptr);
    MarkLibraryChanged(s);
    return Snapshot(s, *c, c->GetName() + " effect added to " + target.GetName() + " emitter");
}

// An emitter is copied into a plain effect, and a plain effect is copied into a super effect; in
// both cases the original stays. Any other effect is moved to the target's level, which includes a
// super effect dropped on another one. A dragged folder has neither an emitter nor an effect and
// ends with no change.
std::string DropOnEffect(EditorSession& s, TreeItemData dragged, const tEffectPtr& target) {
    FirstSnapshot(s, *target);
    if (const tEmitterPtr m = dragged.Emitter()) {
        if (target->issuper) return "";
        const tEmitterPtr c = CopyEditorEmitter(*m, s.previewManager(), 0);
        c->SetName(
            FreeItemName(c->GetName(), [&](const std::string& n) { return EmitterNameExists(target->children, n); }));
        c->setparentEffect(target.get());
        target->AddChild(c.get());
        AddEmitterTreeNode(c, target->node, s.tree);
        MarkOnly(target->Root(), nullptr, c.get());
        MarkLibraryChanged(s);
        return Snapshot(s, *target, c->GetName() + " emitter added to " + target->GetName() + " effect");
    }
    const tEffectPtr e = dragged.Effect();
    if (!e) return "";
    if (target->issuper && !e->issuper) {
        if (std::find(target->effects.begin(), target->effects.end(), e) != target->effects.end()) return "";
        const tEffectPtr c = FreshCopy(s, *e);
        c->setname(FreeEffectName(c->GetName(), target->effects));
        target->AddGroupedEffect(c);
        AddEffectTreeNode(c, target->node, s.tree);
        if (c->icon == 0) assignEffectIcon(s.tree, *c, *s.effectslib);
        MarkOnly(*target, c.get(), nullptr);
        MarkLibraryChanged(s);
        return Snapshot(s, *target, c->GetName() + " effect added to " + target->GetName() + " super effect");
    }
    // A sub-effect's level is its emitter, and an effect gets there by being dropped on the
    // emitter itself.
    if (target->parentEmitter) return "";
    if (const tFolderPtr folder = s.effectslib->GetContainingFolder(target.get()))
        return MoveIntoFolder(s, e, *folder, false);
    return MoveToTopLevel(s, e);
}

}  // namespace

// The clipboard shares the live object rather than a copy. Copying happens at paste time, so edits
// made between copy and paste show up in the pasted effect. Setting one clip clears the other, so
// the paste functions never have to choose between two.
void onCopy(EditorSession& s) {
    const TreeItemData d = TakeTreeSelection(s);
    if (const tEffectPtr e = d.Effect()) {
        s.effectclip = e;
        s.emitterclip = nullptr;
    } else if (const tEmitterPtr m = d.Emitter()) {
        s.emitterclip = m;
        s.effectclip = nullptr;
    }
}

std::string onCut(EditorSession& s) {
    const TreeItemData d = TakeTreeSelection(s);
    std::string text;
    if (s.ef) {
        // The clipboard now shares the object, which keeps it alive for pasting after the library
        // has dropped it.
        onCopy(s);
        if (const tEffectPtr e = d.Effect()) {
            text = TakeOut(s, e, e->GetName() + " effect removed");
            s.tree.Delete(e->node);
            ForgetSelection(s);
        } else if (const tEmitterPtr m = d.Emitter()) {
            // The parent is fetched before the emitter's back-link is cleared, and the snapshot
            // follows the removal so that it records the effect without the emitter.
            if (tEffect* parent = AsEditorEffect(m->parentEffect)) {
                parent->RemoveChild(m.get());
                s.tree.Delete(m->node);
                m->setparentEffect(nullptr);
                text = Snapshot(s, *parent, m->GetName() + " emitter removed");
                // The selection moves to the effect that owned the emitter, so the session no
                // longer refers to the emitter cut out.
                s.SelectEffect(SharedEffect(parent), s.rootef);
                s.SelectTreeNode({});
            }
        } else {
            GetPrompts().Message("You can only copy and paste Effects and Emitters", "");
        }
    }
    MarkLibraryChanged(s);
    return text;
}

// Each paste makes a new copy, so one clip can be pasted many times. Pasting into a folder records
// no snapshot and leaves the text empty.
std::string onPaste(EditorSession& s) {
    const TreeItemData d = TakeTreeSelection(s);
    std::string text;
    if (const tEffectPtr t = d.Effect()) {
        text = PasteOnEffect(s, *t);
    } else if (const tEmitterPtr m = d.Emitter()) {
        text = PasteOnEmitter(s, *m);
    } else if (const tFolderPtr folder = d.Folder()) {
        if (s.effectclip) PutInFolder(s, *folder, FreshCopy(s, *s.effectclip));
        else if (s.emitterclip) GetPrompts().Message("Folders can only contain effects", "");
    }
    RestartPreviewInPlace(s);
    MarkLibraryChanged(s);
    return text;
}

std::string onClone(EditorSession& s) {
    onCopy(s);
    // onCopy has just stored the selected item in the session, so it is read from there. A folder
    // matches neither case below and is not cloned.
    const TreeItemData d = s.selectedtreenode.IsOk() ? s.tree.GetItemData(s.selectedtreenode) : TreeItemData();
    std::string text;
    if (const tEmitterPtr m = d.Emitter()) {
        if (tEffect* parent = AsEditorEffect(m->parentEffect)) text = PutEmitter(s, *parent, *m, " emitter cloned");
    } else if (const tEffectPtr e = d.Effect()) {
        text = CloneEffect(s, e);
    }
    RestartPreviewInPlace(s);
    MarkLibraryChanged(s);
    return text;
}

std::string onDeleteEffect(EditorSession& s) {
    // The folder is set only while a folder is the selection; an effect
    // chosen before it stays in ef meanwhile.
    if (const tFolderPtr folder = s.folder) {
        const std::string question =
            "Are you sure you want to delete " + folder->name + " and all its contents? " + kNoUndo;
        if (GetPrompts().AskYesNo(question, kCaptionConfirm) != PromptAnswer::Yes) return "";
        std::erase(s.effectslib->effects, LibraryItem(folder));
        folder->effects.clear();
        s.tree.Delete(folder->node);
        ForgetSelection(s);
        MarkLibraryChanged(s);
        return "";
    }
    // The emitter is tested before the effect, because both can be set at once. The local pointer
    // keeps the emitter alive while it is taken out and its name is still needed.
    if (const tEmitterPtr em = s.em) {
        const std::string question = "Are you sure you want to delete " + em->GetName() + "?";
        if (GetPrompts().AskYesNo(question, kCaptionConfirm) != PromptAnswer::Yes) return "";
        tEffect* parent = AsEditorEffect(em->parentEffect);
        if (!parent) return "";
        parent->RemoveChild(em.get());
        s.tree.Delete(em->node);
        em->setparentEffect(nullptr);
        // The deleted emitter cannot carry the mark, so its effect does; restoring this snapshot
        // then selects something that exists in it.
        MarkOnly(parent->Root(), parent, nullptr);
        const std::string text = Snapshot(s, *parent, em->GetName() + " emitter deleted");
        s.SelectEffect(SharedEffect(parent), s.rootef);
        s.SelectTreeNode({});
        MarkLibraryChanged(s);
        return text;
    }
    // A pointer of its own, since ForgetSelection clears the session's while the effect is still
    // in use here.
    const tEffectPtr ef = s.ef;
    if (!ef) return "";
    // A root cannot be brought back; a member or a sub-effect is in its root's history.
    const bool root = IsRoot(*ef);
    const std::string question = "Are you sure you want to delete " + ef->GetName() + "? " + (root ? kNoUndo : "");
    if (GetPrompts().AskYesNo(question, kCaptionConfirm) != PromptAnswer::Yes) return "";
    std::string text;
    // The mark goes to what remains after the deletion: the emitter for a sub-effect, the super
    // effect for a member. It is set before TakeOut, which records the snapshot.
    if (tEmitter* m = AsEditorEmitter(ef->parentEmitter)) {
        MarkOnly(ef->Root(), nullptr, m);
        text = TakeOut(s, ef, ef->GetName() + " sub effect deleted from " + m->GetName() + " emitter.");
    } else if (IsMember(*ef)) {
        MarkOnly(ef->Root(), &ef->Root(), nullptr);
        text = TakeOut(s, ef, ef->GetName() + " effect deleted");
    } else {
        TakeOut(s, ef, "");
    }
    s.tree.Delete(ef->node);
    ForgetSelection(s);
    MarkLibraryChanged(s);
    return text;
}

std::string onAddEffect(EditorSession& s) {
    // Called for its effect on the session: the folder, emitter and effect fields read below come
    // from it.
    TakeTreeSelection(s);
    tEffectslibrary& lib = *s.effectslib;
    std::string text;
    tEffectPtr e;
    // A selected folder counts as nothing selected: the effect goes to the top level.
    const bool folder = s.folder != nullptr;
    // An emitter takes precedence over an effect. A selected plain effect matches neither this
    // case nor the next, so the new effect goes to the top level.
    if (const tEmitterPtr em = folder ? nullptr : s.em) {
        e = CreateEditorEffect(em.get());
        e->setname(FreeEffectName("New Effect", em->effects));
        em->addeffect(e);
        e->compile_all();
        AddEffectTreeNode(e, em->node, s.tree);
        assignEffectIcon(s.tree, *e, lib);
        text = Snapshot(s, e->Root(), "New effect created");
    } else if (!folder && s.ef && s.ef->issuper) {
        const tEffectPtr super = s.ef;
        e = CreateEditorEffect(nullptr);
        e->compile_all();
        e->setname(FreeEffectName("New Effect", super->effects));
        super->AddGroupedEffect(e);
        AddEffectTreeNode(e, super->node, s.tree);
        assignEffectIcon(s.tree, *e, lib);
        text = Snapshot(s, *super, "New effect created");
    } else {
        e = CreateEditorEffect(nullptr);
        e->compile_all();
        // PutTopLevel also makes the name free, which the two cases above do for themselves.
        PutTopLevel(s, e);
    }
    s.tree.SelectItem(e->node, true);
    MarkLibraryChanged(s);
    return text;
}

// The name need not be free yet, because PutTopLevel checks it against the top-level effects. The
// effect is made super before it is placed, as AddEffectItem picks the kind of tree item by that
// flag.
void onAddSuperEffect(EditorSession& s) {
    const tEffectPtr e = CreateEditorEffect(nullptr);
    e->MakeSuper();
    e->compile_all();
    e->setname("New Super Effect");
    PutTopLevel(s, e);
    s.tree.SelectItem(e->node, true);
    MarkLibraryChanged(s);
}

std::string onAddParticle(EditorSession& s) {
    std::string text;
    // With an emitter selected, the session's effect is still used, so the new emitter joins that
    // effect.
    const tEffectPtr ef = s.folder ? nullptr : s.ef;
    if (ef && ef->issuper) {
        GetPrompts().Message(
            "You can't add emitters to a super effect, only effects.\nAdd an effect first, then add emitters to that",
            "Info");
    } else if (ef) {
        const tEmitterPtr m = CreateEditorEmitter(ef.get());
        m->compile_all();
        m->SetName(FreeItemName("New Emitter", [&](const std::string& n) { return EmitterNameExists(ef->children, n); }));
        ef->AddChild(m.get());
        // The new emitter shows the error image; its tree item shows the particle image.
        if (m->image && s.effectslib->imagelist) m->image->smallindex = s.effectslib->imagelist->particle_icon;
        AddEmitterTreeNode(m, ef->node, s.tree);
        RestartPreview(s, 0, 0);
        text = Snapshot(s, *ef, "New emitter created");
        s.tree.SelectItem(m->node, true);
    }
    MarkLibraryChanged(s);
    return text;
}

void onAddFolder(EditorSession& s) {
    tEffectslibrary& lib = *s.effectslib;
    const tFolderPtr folder = std::make_shared<tFolder>();
    // Only folder names are compared, so a top-level effect may have the same name.
    folder->Create(FreeItemName("New Folder", [&](const std::string& n) { return FolderNameExists(lib.effects, n); }));
    AddFolderTreeNode(folder, s.tree.GetRootItem(), s.tree);
    // The tree item exists only after AddFolderTreeNode, so its image is set here.
    if (lib.imagelist) s.tree.SetItemImage(folder->node, lib.imagelist->folder_icon);
    lib.addfolder(folder);
    MarkLibraryChanged(s);
    s.tree.SelectItem(folder->node, true);
}

void onRename(EditorSession& s) {
    TakeTreeSelection(s);
    if (s.selectedtreenode.IsOk()) s.tree.EditLabel(s.selectedtreenode);
    MarkLibraryChanged(s);
}

bool onMoveUp(EditorSession& s) { return MoveSelected(s, true); }
bool onMoveDown(EditorSession& s) { return MoveSelected(s, false); }

// Turning it on without a selected emitter changes only the flag and leaves the preview running as
// it was.
int onHideEmitters(EditorSession& s) {
    s.hideemittersstatus = s.hideemittersstatus ? 0 : 1;
    if (s.hideemittersstatus && s.ef && s.em) {
        // Showing all first undoes an earlier choice, so that exactly the current emitter is
        // singled out.
        s.ef->showall();
        s.ef->showone(s.em.get());
        RestartPreview(s, 0, 0);
    } else if (!s.hideemittersstatus && s.ef) {
        s.ef->showall();
        RestartPreview(s, 0, 0);
    }
    return s.hideemittersstatus;
}

bool CanDragTreeItem(const EditorSession& s, TreeItemId item) {
    return item.IsOk() && !(item == s.tree.GetRootItem());
}

// The target's kind is tested first, then the dragged item's. Pairs with no meaning, such as an
// emitter on an emitter or a folder on a folder, change nothing and return an empty text.
std::string DropItem(EditorSession& s, TreeItemId dragged, TreeItemId target) {
    if (!dragged.IsOk() || !target.IsOk() || dragged == target) return "";
    const TreeItemData from = s.tree.GetItemData(dragged);
    const TreeItemData to = s.tree.GetItemData(target);
    if (const tFolderPtr folder = to.Folder()) {
        if (from.Emitter()) GetPrompts().Message("You can only drag effects into folders", "");
        else if (const tEffectPtr e = from.Effect()) return MoveIntoFolder(s, e, *folder, true);
    } else if (const tEmitterPtr m = to.Emitter()) {
        if (const tEffectPtr e = from.Effect()) return DropEffectOnEmitter(s, e, *m);
    } else if (const tEffectPtr t = to.Effect()) {
        return DropOnEffect(s, from, t);
    }
    return "";
}
