#pragma once
// Copies of effects and emitters, the refresh of a running copy from the
// edited effect, the default effect and emitter, and look-ups by index and
// name. Copies share compiled tables and shapes with their source and
// duplicate graph keys; nothing here changes the source.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/attribute_graph.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/names.h"
#include "engine/shapes.h"

class veParticle;
class veParticleManager;

// --- building blocks of every copy -----------------------------------------

// New keys with all seven fields of the given ones, in list order; empty slots are skipped.
veAttributeList CopyAttributeNodes(const veAttributeList& list);
// The target takes the source's 15 compiled tables by reference.
void ShareEffectArrays(const veEffect& source, veEffect& target);
// The target takes the source's 32 tables of evaluated graphs by reference
// (c_cvelvar and c_as are left alone).
void ShareEmitterArrays(const veEmitter& source, veEmitter& target);
// The target's 15 graphs (32 for an emitter, not cvelvar and as) become new
// keys equal to the source's.
void CopyEffectKeys(const veEffect& source, veEffect& target);
void CopyEmitterKeys(const veEmitter& source, veEmitter& target);
// The settings every copy and refresh of an effect takes, through the setters:
// class, lock aspect, ellipse arc, grid, emission, length, edge traversal,
// end behaviour, spawn direction, distance by life, handle. Not the name,
// path, keys, tables, members or emitters.
void CopyEffectSettings(const veEffect& source, veEffect& target);
// The same for an emitter: every setting from the effect emission flag to
// grouped particles (the shape is shared), then the analysis flags but
// bypass_lifevariaton. Not the name, path, keys, tables or sub-effects.
void CopyEmitterSettings(const veEmitter& source, veEmitter& target);

// --- copies bound to a particle manager ----------------------------------------
// The copy is born at the manager's CURRENT_TIME (0 without a manager). With
// `registerit` set the copy registers itself and its emitters by path in its
// own directory.

// Every graph as new keys, super-effect members and emitters copied in depth.
veEffectPtr CopyEffectDeep(const veEffect& effect, veParticleManager* manager, int registerit);
veEmitterPtr CopyEmitterDeep(const veEmitter& emitter, veParticleManager* manager);
// Light copies for the compiled update mode: only the effect's angle graph is
// copied as keys (it is always interpolated); every other value comes from
// the shared tables. Super-effect members are not copied.
veEffectPtr CopyEffectForManager(const veEffect& effect, veParticleManager* manager, int registerit);
veEmitterPtr CopyEmitterForManager(const veEmitter& emitter, veParticleManager* manager);

// Brings a running copy in step with the effect it was copied from: graphs,
// settings and tables of the effect and of its emitters, paired by position.
// The target keeps its name, path, age, particles and sub-effects. Either
// being null does nothing.
void UpdateEffectFrom(veEffect* target, const veEffect* source);

// An emitter with the constructor's defaults only.
veEmitterPtr NewBareEmitter();
// A new particle with the drawing and motion values of the given one. It is
// not in any pool or list.
std::unique_ptr<veParticle> CopyParticle(const veParticle& particle);

// --- defaults ------------------------------------------------------------------

// What a new effect and a new emitter hold, given the start keys of the
// graph table's rows at least `least` (All: the engine's defaults; Editor:
// the editor's new items, which start with more keys).
void SetUpNewEffect(veEffect& e, veEmitter* parentEmitter, StartKey least);
void SetUpNewEmitter(veEmitter& e, veEffect* parentEffect, StartKey least);
// "New Effect": one key at frame 0 on 13 graphs.
veEffectPtr CreateDefaultEffect(veEmitter* parentEmitter);
// "New Particle": one key at frame 0 on 28 graphs.
veEmitterPtr CreateDefaultEmitter(veEffect* parentEffect);
std::unique_ptr<veParticleManager> CreateParticleManager(int particles, int layers);

// Engine start-up; later calls do nothing.
void InitParticleEngineModule();

// --- look-ups ------------------------------------------------------------------
// Names are compared with SameName. A null list finds nothing.

using ShapeList = std::vector<TAnimImagePtr>;

TAnimImagePtr ShapeByIndex(const ShapeList* shapes, int index);
TAnimImagePtr FindShapeByName(const ShapeList* shapes, std::string_view name);
TAnimImagePtr GetShapeByName(const ShapeList* shapes, std::string_view name);
int ShapeNameExists(const ShapeList* shapes, std::string_view name);
inline TAnimImagePtr ShapeByIndex(const ShapeList& shapes, int index) { return ShapeByIndex(&shapes, index); }
inline TAnimImagePtr FindShapeByName(const ShapeList& shapes, std::string_view name) {
    return FindShapeByName(&shapes, name);
}
inline TAnimImagePtr GetShapeByName(const ShapeList& shapes, std::string_view name) {
    return GetShapeByName(&shapes, name);
}
inline int ShapeNameExists(const ShapeList& shapes, std::string_view name) { return ShapeNameExists(&shapes, name); }

namespace copies_detail {
template <class P>
const veEntity* AsEntity(const P& item) {
    if constexpr (std::is_pointer_v<P>) return item;
    else return item.get();
}

template <class Kind, class List>
int NameInList(const List& list, std::string_view name) {
    if constexpr (std::is_pointer_v<List>) {
        return list ? NameInList<Kind>(*list, name) : 0;
    } else {
        for (const auto& item : list) {
            const auto* e = dynamic_cast<const Kind*>(AsEntity(item));
            if (e && SameName(e->GetName(), name)) return 1;
        }
        return 0;
    }
}
}  // namespace copies_detail

// 1 when the list holds an effect (emitter) of that name. The list is any
// range of entity pointers, or a pointer to one (null finds nothing): an
// effect list, an emitter's sub-effects, an effect's children. Other kinds of
// entity in it are skipped.
template <class List>
int EffectNameExists(const List& list, std::string_view name) {
    return copies_detail::NameInList<veEffect>(list, name);
}
template <class List>
int EmitterNameExists(const List& list, std::string_view name) {
    return copies_detail::NameInList<veEmitter>(list, name);
}

// The key after `node` in the list; null when it is the last or not listed.
veAttributeNodePtr NextAttributeNode(const veAttributeNode* node, const veAttributeList& list);

// The smallest power of two not below n (0 gives 0; above 2^31 wraps to 0).
uint32_t CeilPowerOfTwo(uint32_t n);
