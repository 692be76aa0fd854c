/*
 * Makes deep copies of editor effects and emitters, creates new ones, and answers questions about
 * names and shapes in the library. The two copy functions call each other: an effect copies its
 * emitters or members, and an emitter copies its sub-effects, down to any depth. The lookups and
 * the thumbnail transfer walk the same structure, in which a super effect holds effects and a
 * plain one holds emitters.
 */
#include "document/editor_copies.h"

#include "engine/error_image.h"
#include "engine/names.h"
#include "engine/particle_manager.h"

namespace {

float BirthTime(const veParticleManager* manager) { return manager ? manager->CURRENT_TIME : 0.0f; }

// The export settings, through the getters and setters where they have them.
void CopyExportSettings(const tEffect& from, tEffect& to) {
    to.setframes(from.getframes());
    to.setanimwidth(from.getanimwidth());
    to.setanimheight(from.getanimheight());
    to.setanimx(from.getanimx());
    to.setanimy(from.getanimy());
    to.setlooped(from.getlooped());
    to.SetSeamless(from.GetSeamless());
    to.setseed(from.getseed());
    to.setzoom(from.getzoom());
    to.setframeoffset(from.getframeoffset());
    to.colouroption = from.colouroption;
    to.saveoption = from.saveoption;
    to.transparencyoption = from.transparencyoption;
    to.aaoption = from.aaoption;
    to.borderoption = from.borderoption;
    to.framestep = from.framestep;
    to.sheetcolumns = from.sheetcolumns;
    to.specifycolumns = from.specifycolumns;
    to.clsred = from.clsred;
    to.clsgreen = from.clsgreen;
    to.clsblue = from.clsblue;
}

// Members and sub-effects of editor documents are editor effects; any other
// kind is copied with the engine's values only.
tEffectPtr CopyAnyEffect(const veEffect& src, veParticleManager* manager, int keepnode);

// An emitter that is not an editor one is still copied, but has no selection mark or tree item to
// pass on. Sub-effects are linked to the new emitter, never to the source's.
tEmitterPtr CopyAnyEmitter(const veEmitter& src, veParticleManager* manager, int keepnode) {
    auto e = std::make_shared<tEmitter>();
    e->dob = BirthTime(manager);
    CopyEmitterKeys(src, *e);
    const tEmitter* ed = AsEditorEmitter(&src);
    if (ed) e->selected = ed->selected;
    CopyEmitterSettings(src, *e);
    e->SetName(src.GetName());
    if (ed && keepnode == 1) e->node = ed->node;
    for (const veEffectPtr& sub : src.effects) {
        if (!sub) continue;
        tEffectPtr c = CopyAnyEffect(*sub, manager, keepnode);
        c->setparentEmitter(e.get());
        e->addeffect(c);
    }
    ShareEmitterArrays(src, *e);
    return e;
}

// The history id is copied as well, so a caller that wants an independent effect must reset both
// it and the parent, as the edit commands do.
tEffectPtr CopyAnyEffect(const veEffect& src, veParticleManager* manager, int keepnode) {
    auto e = std::make_shared<tEffect>();
    CopyEffectKeys(src, *e);
    const tEffect* ed = AsEditorEffect(&src);
    if (ed) e->historyId = ed->historyId;
    CopyEffectSettings(src, *e);
    e->setname(src.GetName());
    e->parent = src.parent;  // the same object: a copy of a member points at the source's super effect
    e->dob = BirthTime(manager);
    e->assignParticleManager(manager);
    if (ed) {
        e->icon = ed->icon;
        e->selected = ed->selected;
        if (keepnode == 1) e->node = ed->node;
        CopyExportSettings(*ed, *e);
        // The copy gets a pixmap of its own, made only when the source has one.
        if (!ed->iconpixmap.IsNull()) e->iconpixmap = ed->iconpixmap.Copy();
    }
    if (src.issuper) {
        e->MakeSuper();
        for (const veEffectPtr& member : src.effects)
            if (member) e->AddGroupedEffect(CopyAnyEffect(*member, manager, keepnode));
    } else {
        for (veEntity* c : src.children) {
            // The child list holds general entities; whatever is not an emitter is left out of the
            // copy.
            const veEmitter* em = dynamic_cast<const veEmitter*>(c);
            if (!em) continue;
            tEmitterPtr copy = CopyAnyEmitter(*em, manager, keepnode);
            copy->setparentEffect(e.get());
            e->AddChild(copy.get());
        }
    }
    ShareEffectArrays(src, *e);
    return e;
}

}  // namespace

// With keepnode 1 the copy and everything under it refer to the source's tree items. With any
// other value they have none until the caller makes them.
tEffectPtr CopyEditorEffect(const tEffect& effect, veParticleManager* manager, int keepnode) {
    return CopyAnyEffect(effect, manager, keepnode);
}

tEmitterPtr CopyEditorEmitter(const tEmitter& emitter, veParticleManager* manager, int keepnode) {
    return CopyAnyEmitter(emitter, manager, keepnode);
}

tEffectPtr CreateEditorEffect(veEmitter* parentEmitter) {
    auto e = std::make_shared<tEffect>();
    SetUpNewEffect(*e, parentEmitter, StartKey::Editor);
    return e;
}

tEmitterPtr CreateEditorEmitter(veEffect* parentEffect) {
    auto e = std::make_shared<tEmitter>();
    SetUpNewEmitter(*e, parentEffect, StartKey::Editor);
    // A new emitter has a picture from the start, before a shape is chosen for it.
    e->setimage(ErrorImage());
    return e;
}

int FolderNameExists(const LibraryItemList& list, std::string_view name) {
    for (const LibraryItem& item : list)
        if (item.folder && SameName(item.folder->name, name)) return 1;
    return 0;
}

// Only top-level effects are looked at. Effects inside folders do not count, so their names can be
// reused here.
int EffectNameExists(const LibraryItemList& list, std::string_view name) {
    for (const LibraryItem& item : list)
        if (item.effect && SameName(item.effect->GetName(), name)) return 1;
    return 0;
}

// Shapes are compared by address, so an equal picture in another object does not count. Pass a
// real shape: null would match an emitter that has no image.
int EffectUsesShape(const TAnimImage* shape, const veEffect& effect) {
    if (effect.issuper) {
        for (const veEffectPtr& member : effect.effects)
            if (member && EffectUsesShape(shape, *member)) return 1;
        return 0;
    }
    for (veEntity* c : effect.children) {
        const veEmitter* em = dynamic_cast<const veEmitter*>(c);
        if (!em) continue;
        if (em->image.get() == shape) return 1;
        for (const veEffectPtr& sub : em->effects)
            if (sub && EffectUsesShape(shape, *sub)) return 1;
    }
    return 0;
}

// Folder contents and top-level effects are searched in turn, stopping at the first use found.
int IsShapeUsed(const TAnimImage* shape, const tEffectslibrary& library) {
    for (const LibraryItem& item : library.effects)
        if (item.folder)
            for (const tEffectPtr& e : item.folder->effects)
                if (e && EffectUsesShape(shape, *e)) return 1;
    for (const LibraryItem& item : library.effects)
        if (item.effect && EffectUsesShape(shape, *item.effect)) return 1;
    return 0;
}

namespace {

// Each restored item is paired with the first live one of the same name, and null entries are
// skipped. With two restored items named A and one live A, both are paired with that one.
template <class List, class F>
void ForEachNamedPair(const List& restored, const List& live, F&& f) {
    for (const auto& r : restored)
        for (const auto& l : live)
            if (r && l && SameName(r->GetName(), l->GetName())) {
                f(*r, *l);
                break;
            }
}

}  // namespace

// Matching goes by name because the two trees hold different objects. A restored item without a
// namesake in the live tree keeps the thumbnail it has.
void CarryThumbnails(const tEffect& live, tEffect& restored) {
    restored.ThumbNail = live.ThumbNail;
    // Calls back into CarryThumbnails for each matched pair, which is how nested effects are
    // reached.
    auto effects = [](veEffect& r, const veEffect& l) {
        const tEffect* from = AsEditorEffect(&l);
        tEffect* to = AsEditorEffect(&r);
        if (from && to) CarryThumbnails(*from, *to);
    };
    if (restored.issuper) {
        ForEachNamedPair(restored.effects, live.effects, effects);
        return;
    }
    // Emitters have no thumbnail of their own here; they are matched only to reach the sub-effects
    // under them.
    for (veEntity* rc : restored.children)
        for (veEntity* lc : live.children) {
            const veEmitter* r = dynamic_cast<const veEmitter*>(rc);
            const veEmitter* l = dynamic_cast<const veEmitter*>(lc);
            if (r && l && SameName(r->GetName(), l->GetName())) {
                ForEachNamedPair(r->effects, l->effects, effects);
                break;
            }
        }
}
