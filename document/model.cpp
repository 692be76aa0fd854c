/*
 * Answers questions about effects and emitters and edits the library's lists. A default test goes
 * from its method through a table row to GraphHoldsDefault. The selection methods work on the
 * `selected` marks and recurse by kind: a super effect goes into its members, a plain effect into
 * its emitters and their sub-effects. The library methods find, add, swap and drop entries at the
 * top level and in folders. A library also serves as a snapshot list, and there
 * clearForwardHistory has to come before addeffect, or two snapshots could share a position.
 */
#include "document/model.h"

#include <algorithm>

// --- default tests -------------------------------------------------------------

int GraphHoldsDefault(const veAttributeList& keys, float value) {
    if (keys.empty()) return 1;
    // The compare is exact, without a tolerance: for a value of 1, a single key of 1 passes, a key
    // of 1.001 fails, and so do two keys that both hold 1. A null key is tested before it is read
    // and fails.
    return keys.size() == 1 && keys.front() && keys.front()->value == value ? 1 : 0;
}

namespace {
template <class Item, class Graph, size_t N>
int HoldsDefault(const Item& item, const std::array<DefaultTest<Item, Graph>, N>& table, Graph g) {
    for (const auto& row : table)
        if (row.graph == g) return GraphHoldsDefault(item.Keys(g), row.value());
    // A graph without a row counts as changed, so a new graph needs its row before its test can
    // return 1.
    return 0;
}
}  // namespace

// Row and method refer to each other: the row names the method, and the method searches this table
// for its graph, so both must use the same one. Rows and the declared size must change together,
// since a missing row would leave an entry with a null method pointer at the end.
const std::array<DefaultTest<tEffect, EffectGraph>, 15> kEffectDefaultTests = {{
    {"AmountisDefault", kEffectAmount, &tEffect::AmountisDefault},
    {"LifeisDefault", kEffectLife, &tEffect::LifeisDefault},
    {"SizexisDefault", kEffectSizex, &tEffect::SizexisDefault},
    {"SizeyisDefault", kEffectSizey, &tEffect::SizeyisDefault},
    {"VelocityisDefault", kEffectVelocity, &tEffect::VelocityisDefault},
    {"SpinisDefault", kEffectSpin, &tEffect::SpinisDefault},
    {"AlphaisDefault", kEffectAlpha, &tEffect::AlphaisDefault},
    {"EmissionAngleisDefault", kEffectEmissionAngle, &tEffect::EmissionAngleisDefault},
    {"EmissionRangeisDefault", kEffectEmissionRange, &tEffect::EmissionRangeisDefault},
    {"WidthisDefault", kEffectWidth, &tEffect::WidthisDefault},
    {"HeightisDefault", kEffectHeight, &tEffect::HeightisDefault},
    {"WeightisDefault", kEffectWeight, &tEffect::WeightisDefault},
    {"StretchisDefault", kEffectStretch, &tEffect::StretchisDefault},
    {"GlobalzisDefault", kEffectGlobalz, &tEffect::GlobalzisDefault},
    {"EffectAngleisDefault", kEffectAngle, &tEffect::EffectAngleisDefault},
}};

const std::array<DefaultTest<tEmitter, EmitterGraph>, 29> kEmitterDefaultTests = {{
    {"AmountisDefault", kEmitterAmount, &tEmitter::AmountisDefault},
    {"LifeisDefault", kEmitterLife, &tEmitter::LifeisDefault},
    {"SizexisDefault", kEmitterSizex, &tEmitter::SizexisDefault},
    {"SizeyisDefault", kEmitterSizey, &tEmitter::SizeyisDefault},
    {"BasespeedisDefault", kEmitterBaseSpeed, &tEmitter::BasespeedisDefault},
    {"BasespinisDefault", kEmitterBaseSpin, &tEmitter::BasespinisDefault},
    {"BaseweightisDefault", kEmitterBaseWeight, &tEmitter::BaseweightisDefault},
    {"velvariationisDefault", kEmitterVelVariation, &tEmitter::velvariationisDefault},
    {"lifevariationisDefault", kEmitterLifeVariation, &tEmitter::lifevariationisDefault},
    {"AmountvariationisDefault", kEmitterAmountVariation, &tEmitter::AmountvariationisDefault},
    {"sizexvariationisDefault", kEmitterSizexVariation, &tEmitter::sizexvariationisDefault},
    {"sizeyvariationisDefault", kEmitterSizeyVariation, &tEmitter::sizeyvariationisDefault},
    {"spinvariationisDefault", kEmitterSpinVariation, &tEmitter::spinvariationisDefault},
    {"directionvariationisDefault", kEmitterDirectionVariation, &tEmitter::directionvariationisDefault},
    {"weightvariationisDefault", kEmitterWeightVariation, &tEmitter::weightvariationisDefault},
    {"alphaisDefault", kEmitterAlpha, &tEmitter::alphaisDefault},
    {"scalexisDefault", kEmitterScalex, &tEmitter::scalexisDefault},
    {"scaleyisDefault", kEmitterScaley, &tEmitter::scaleyisDefault},
    {"spinisDefault", kEmitterSpin, &tEmitter::spinisDefault},
    {"velocityisDefault", kEmitterVelocity, &tEmitter::velocityisDefault},
    {"weightisDefault", kEmitterWeight, &tEmitter::weightisDefault},
    {"directionisDefault", kEmitterDirection, &tEmitter::directionisDefault},
    {"directionvariationotisDefault", kEmitterDirectionVariationOt, &tEmitter::directionvariationotisDefault},
    {"framerateisDefault", kEmitterFramerate, &tEmitter::framerateisDefault},
    {"stretchisDefault", kEmitterStretch, &tEmitter::stretchisDefault},
    {"globalvelocityisDefault", kEmitterGlobalVelocity, &tEmitter::globalvelocityisDefault},
    {"emissionangleisDefault", kEmitterEmissionAngle, &tEmitter::emissionangleisDefault},
    {"emissionrangeisDefault", kEmitterEmissionRange, &tEmitter::emissionrangeisDefault},
    {"splatterisDefault", kEmitterSplatter, &tEmitter::splatterisDefault},
}};

// Each use defines one method as a table search. AmountisDefault, for example, passes
// kEffectAmount, matches the first row and compares the amount keys with that graph's start value.
#define VE_EFFECT_TEST(method, graph) \
    int tEffect::method() const { return HoldsDefault(*this, kEffectDefaultTests, graph); }
VE_EFFECT_TEST(AmountisDefault, kEffectAmount)
VE_EFFECT_TEST(LifeisDefault, kEffectLife)
VE_EFFECT_TEST(SizexisDefault, kEffectSizex)
VE_EFFECT_TEST(SizeyisDefault, kEffectSizey)
VE_EFFECT_TEST(VelocityisDefault, kEffectVelocity)
VE_EFFECT_TEST(SpinisDefault, kEffectSpin)
VE_EFFECT_TEST(AlphaisDefault, kEffectAlpha)
VE_EFFECT_TEST(EmissionAngleisDefault, kEffectEmissionAngle)
VE_EFFECT_TEST(EmissionRangeisDefault, kEffectEmissionRange)
VE_EFFECT_TEST(WidthisDefault, kEffectWidth)
VE_EFFECT_TEST(HeightisDefault, kEffectHeight)
VE_EFFECT_TEST(WeightisDefault, kEffectWeight)
VE_EFFECT_TEST(StretchisDefault, kEffectStretch)
VE_EFFECT_TEST(GlobalzisDefault, kEffectGlobalz)
VE_EFFECT_TEST(EffectAngleisDefault, kEffectAngle)
#undef VE_EFFECT_TEST

#define VE_EMITTER_TEST(method, graph) \
    int tEmitter::method() const { return HoldsDefault(*this, kEmitterDefaultTests, graph); }
VE_EMITTER_TEST(AmountisDefault, kEmitterAmount)
VE_EMITTER_TEST(LifeisDefault, kEmitterLife)
VE_EMITTER_TEST(SizexisDefault, kEmitterSizex)
VE_EMITTER_TEST(SizeyisDefault, kEmitterSizey)
VE_EMITTER_TEST(BasespeedisDefault, kEmitterBaseSpeed)
VE_EMITTER_TEST(BasespinisDefault, kEmitterBaseSpin)
VE_EMITTER_TEST(BaseweightisDefault, kEmitterBaseWeight)
VE_EMITTER_TEST(velvariationisDefault, kEmitterVelVariation)
VE_EMITTER_TEST(lifevariationisDefault, kEmitterLifeVariation)
VE_EMITTER_TEST(AmountvariationisDefault, kEmitterAmountVariation)
VE_EMITTER_TEST(sizexvariationisDefault, kEmitterSizexVariation)
VE_EMITTER_TEST(sizeyvariationisDefault, kEmitterSizeyVariation)
VE_EMITTER_TEST(spinvariationisDefault, kEmitterSpinVariation)
VE_EMITTER_TEST(directionvariationisDefault, kEmitterDirectionVariation)
VE_EMITTER_TEST(weightvariationisDefault, kEmitterWeightVariation)
VE_EMITTER_TEST(alphaisDefault, kEmitterAlpha)
VE_EMITTER_TEST(scalexisDefault, kEmitterScalex)
VE_EMITTER_TEST(scaleyisDefault, kEmitterScaley)
VE_EMITTER_TEST(spinisDefault, kEmitterSpin)
VE_EMITTER_TEST(velocityisDefault, kEmitterVelocity)
VE_EMITTER_TEST(weightisDefault, kEmitterWeight)
VE_EMITTER_TEST(directionisDefault, kEmitterDirection)
VE_EMITTER_TEST(directionvariationotisDefault, kEmitterDirectionVariationOt)
VE_EMITTER_TEST(framerateisDefault, kEmitterFramerate)
VE_EMITTER_TEST(stretchisDefault, kEmitterStretch)
VE_EMITTER_TEST(globalvelocityisDefault, kEmitterGlobalVelocity)
VE_EMITTER_TEST(emissionangleisDefault, kEmitterEmissionAngle)
VE_EMITTER_TEST(emissionrangeisDefault, kEmitterEmissionRange)
VE_EMITTER_TEST(splatterisDefault, kEmitterSplatter)
#undef VE_EMITTER_TEST

// --- links ---------------------------------------------------------------------

tEffect* AsEditorEffect(veEffect* effect) { return dynamic_cast<tEffect*>(effect); }
const tEffect* AsEditorEffect(const veEffect* effect) { return dynamic_cast<const tEffect*>(effect); }
tEmitter* AsEditorEmitter(veEntity* entity) { return dynamic_cast<tEmitter*>(entity); }
const tEmitter* AsEditorEmitter(const veEntity* entity) { return dynamic_cast<const tEmitter*>(entity); }

// The weak reference is empty when no shared pointer owns the effect, so the result is then null.
// The static cast is enough because the parameter is already a tEffect.
tEffectPtr SharedEffect(tEffect* effect) {
    if (!effect) return nullptr;
    return std::static_pointer_cast<tEffect>(effect->weak_from_this().lock());
}

tEmitterPtr SharedEmitter(tEmitter* emitter) {
    if (!emitter) return nullptr;
    return std::static_pointer_cast<tEmitter>(emitter->weak_from_this().lock());
}

namespace {

// Calls f for each editor emitter among the effect's children, in order.
template <class F>
void ForEachEditorEmitter(tEffect& effect, F&& f) {
    for (veEntity* c : effect.children)
        if (tEmitter* em = AsEditorEmitter(c)) f(*em);
}

// Calls f for each editor effect of a list (members, sub-effects) until f returns true.
template <class F>
bool AnyEditorEffect(const std::vector<veEffectPtr>& list, F&& f) {
    // A callback that returns false each time visits the whole list, which is how deselectall uses
    // it; one that returns true ends the walk there. Entries that are not editor effects are
    // skipped.
    for (const veEffectPtr& e : list)
        if (tEffect* t = AsEditorEffect(e.get()); t && f(*t)) return true;
    return false;
}

}  // namespace

// --- selection -----------------------------------------------------------------

const tEffect& tEffect::Root() const {
    if (parentEmitter) {
        // A sub-effect climbs to its emitter's effect and asks again from there. For a sub-effect
        // under a member of a super effect, the first step reaches the member and the second the
        // super effect. If the emitter has no editor effect above it, the climb ends at this
        // effect.
        if (const tEffect* up = AsEditorEffect(parentEmitter->parentEffect)) return up->Root();
        return *this;
    }
    // A super effect is returned at once, without a further climb. When the parent is null or not
    // an editor effect, this effect is its own root.
    if (const tEffect* super = AsEditorEffect(dynamic_cast<const veEffect*>(parent))) return *super;
    return *this;
}

tEffectPtr tEffect::GetRootEffect() { return SharedEffect(&Root()); }

void tEffect::deselectall() {
    selected = 0;
    if (issuper) {
        AnyEditorEffect(effects, [](tEffect& m) {
            m.selected = 0;
            m.deselectall();
            return false;
        });
        return;
    }
    ForEachEditorEmitter(*this, [](tEmitter& em) {
        em.selected = 0;
        AnyEditorEffect(em.effects, [](tEffect& sub) {
            sub.deselectall();
            return false;
        });
    });
}

int tEffect::activateselected(LibraryTreeView& tree) {
    // The effect's own mark wins, and nothing below it is looked at. The 0 returned here is the
    // same as for no mark, so the result cannot tell the two apart.
    if (selected) {
        tree.SelectItem(node, true);
        tree.Expand(node);
        return 0;
    }
    if (issuper) {
        int found = 0;
        // The walk does not stop at a marked member. `found` turns 1 when a member reports an
        // emitter and stays 0 when the mark is on a member itself.
        AnyEditorEffect(effects, [&](tEffect& m) {
            if (m.activateselected(tree)) found = 1;
            return false;
        });
        return found;
    }
    for (veEntity* c : children) {
        tEmitter* em = AsEditorEmitter(c);
        if (!em) continue;
        if (em->selected) {
            tree.SelectItem(em->node, true);
            tree.Expand(em->node);
            return 1;
        }
        // Only an emitter found below ends the search here. A marked sub-effect has its item
        // selected and expanded but returns 0, so the loop goes on with the next emitter.
        if (AnyEditorEffect(em->effects, [&](tEffect& sub) { return sub.activateselected(tree) == 1; })) return 1;
    }
    return 0;
}

tEmitterPtr tEffect::getselectedemitter() {
    tEmitterPtr found;
    if (issuper) {
        AnyEditorEffect(effects, [&](tEffect& m) { return bool(found = m.getselectedemitter()); });
        return found;
    }
    for (veEntity* c : children) {
        tEmitter* em = AsEditorEmitter(c);
        if (!em) continue;
        // An emitter is tested before the sub-effects under it, so the outer one wins when both
        // are marked.
        if (em->selected) return SharedEmitter(em);
        if (AnyEditorEffect(em->effects, [&](tEffect& sub) { return bool(found = sub.getselectedemitter()); }))
            return found;
    }
    return nullptr;
}

tEffectPtr tEffect::getselectedeffect() {
    if (selected) return SharedEffect(this);
    tEffectPtr found;
    if (issuper) {
        AnyEditorEffect(effects, [&](tEffect& m) { return bool(found = m.getselectedeffect()); });
        return found;
    }
    for (veEntity* c : children) {
        tEmitter* em = AsEditorEmitter(c);
        if (em && AnyEditorEffect(em->effects, [&](tEffect& sub) { return bool(found = sub.getselectedeffect()); }))
            return found;
    }
    return nullptr;
}

// --- library -------------------------------------------------------------------

tEffectslibrary& tEffectslibrary::Create(const ParticleImageListMaker& make) {
    imagelist = make ? make(shapelist) : std::make_shared<ParticleImageList>();
    // Lists that the maker has already bound to a shape list keep it. Otherwise they get a pointer
    // to this library's own member, so the library must stay where it is while they use it.
    if (imagelist && !imagelist->shapelist) imagelist->shapelist = &shapelist;
    return *this;
}

int tEffectslibrary::addeffect(const tEffectPtr& effect) {
    effects.push_back(effect);
    // The position comes from the current snapshot, not from the size of the list: at position 2
    // the new one gets 3, and in a fresh list, with -1, it gets 0. selectedHistoryIndex stays as
    // it is and has to be moved by the caller.
    index = selectedHistoryIndex + 1;
    return index;
}

tEffectPtr tEffectslibrary::getLastEffect() const { return effects.empty() ? nullptr : effects.back().effect; }

void tEffectslibrary::addfolder(const tFolderPtr& folder) { effects.push_back(folder); }

void tEffectslibrary::ClearAll(int destroyall) {
    name.clear();
    auto drop = [destroyall](const tEffectPtr& e) {
        // Only the value 1 destroys imported effects too; any other value spares them. An effect
        // is destroyed while its list still holds it, before the lists are emptied.
        if (e && (destroyall == 1 || e->imported == 0)) e->destroy();
    };
    for (const LibraryItem& item : effects) {
        drop(item.effect);
        if (item.folder) {
            for (const tEffectPtr& e : item.folder->effects) drop(e);
            item.folder->effects.clear();
        }
    }
    effects.clear();
    shapelist.clear();
    if (imagelist) imagelist->ClearLists();
    history.reset();
}

void tEffectslibrary::clearForwardHistory() {
    // With positions 0 to 4 and the current one at 2, the snapshots 3 and 4 go, and the next
    // addeffect gives out 3 again. Entries without an effect are kept.
    std::erase_if(effects, [this](const LibraryItem& item) {
        return item.effect && item.effect->historyIndex > selectedHistoryIndex;
    });
}

void tEffectslibrary::removeeffect(const tEffect* effect) {
    if (!effect) return;
    // A sub-effect lives in its emitter's list, so that one is searched and the library's are left
    // alone. Erasing may drop the last reference, and a caller that still needs the effect must
    // hold one of its own.
    if (veEmitter* em = effect->parentEmitter) {
        std::erase_if(em->effects, [effect](const veEffectPtr& e) { return e.get() == effect; });
        return;
    }
    std::erase_if(effects, [effect](const LibraryItem& item) { return item.effect.get() == effect; });
    for (const LibraryItem& item : effects)
        if (item.folder)
            std::erase_if(item.folder->effects, [effect](const tEffectPtr& e) { return e.get() == effect; });
}

tEffectPtr tEffectslibrary::replaceEffect(tEffect& oldEffect, const tEffectPtr& newEffect, LibraryTreeView& tree) {
    tEffect& root = oldEffect.Root();
    // `link` points at the owning pointer inside the list, so the swap keeps the entry's place. It
    // stays valid because neither list grows or shrinks before it is used.
    tEffectPtr* link = nullptr;
    for (LibraryItem& item : effects)
        if (item.effect.get() == &root) link = &item.effect;
    if (!link) {
        if (tFolderPtr folder = GetContainingFolder(&root))
            for (tEffectPtr& e : folder->effects)
                if (e.get() == &root && !link) link = &e;
    }
    if (!link || !newEffect) return nullptr;
    // The live root's item is the current one: a snapshot's may have been
    // re-created since (moves and rebuilds make new items).
    const TreeItemId item = root.node;
    tEffectPtr keep = *link;  // the old root lives until its item shows the new effect
    *link = newEffect;
    // The rebuild is given the effect alone, so the effect must have its item by then.
    newEffect->node = item;
    tree.SelectItem(item, true);
    tree.RebuildEffectTreeNode(*newEffect);
    return newEffect;
}

void tEffectslibrary::updatehistorynodes(int id, TreeItemId item) {
    const tEffectslibraryPtr list = history.getHistory(id);
    if (!list) return;
    // Only the snapshots' own nodes are set, not those of the emitters under them.
    for (const LibraryItem& snapshot : list->effects)
        if (snapshot.effect) snapshot.effect->node = item;
}

tFolderPtr tEffectslibrary::GetContainingFolder(const tEffect* effect) const {
    // The top level is searched first, so an effect held in both places counts as top-level. A
    // null effect gives null: it matches the empty effect of a folder entry, or there is no folder
    // to search.
    for (const LibraryItem& item : effects)
        if (item.effect.get() == effect) return nullptr;
    for (const LibraryItem& item : effects)
        if (item.folder && std::find_if(item.folder->effects.begin(), item.folder->effects.end(),
                                        [effect](const tEffectPtr& e) { return e.get() == effect; }) !=
                               item.folder->effects.end())
            return item.folder;
    return nullptr;
}

void tEffectslibrary::ClearTextures() {
    // Locking a frame marks its texture stale; it is uploaded again at its next draw.
    for (const TAnimImagePtr& shape : shapelist)
        if (shape && shape->Image)
            for (int f = 0; f < shape->Image->Frames(); ++f) shape->Image->Lock(f);
}
