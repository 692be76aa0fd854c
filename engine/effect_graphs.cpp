/*
 * Applies the same few operations to any effect graph by looking up its row in kEffectGraphs,
 * which says where its keys and table live. Keys are added, sorted if need be, and then either
 * evaluated directly or compiled into a table that GetGraph reads.
 */
#include "engine/effect_graphs.h"

#include "engine/emitter_graphs.h"
#include "engine/engine_state.h"

namespace {
void CopyGraphs(veEffectGraphs& to, const veEffectGraphs& from) {
    for (const auto& row : kEffectGraphs) {
        to.*row.keys = DuplicateKeys(from.*row.keys);
        // Shares the table by pointer. Compiling installs a new table, so recompiling one effect
        // leaves the other's in place.
        to.*row.table = from.*row.table;
    }
}
}  // namespace

veEffectGraphs::veEffectGraphs(const veEffectGraphs& other) : veEntity(other) { CopyGraphs(*this, other); }

veEffectGraphs& veEffectGraphs::operator=(const veEffectGraphs& other) {
    if (this == &other) return *this;
    veEntity::operator=(other);
    CopyGraphs(*this, other);
    return *this;
}

veAttributeNodePtr veEffectGraphs::AddKey(EffectGraph g, float frame, float value) {
    return AppendKey(Keys(g), frame, value);
}

void veEffectGraphs::AddStartKeys(StartKey least) {
    for (int i = 0; i < kEffectGraphCount; ++i) {
        const GraphInfo& info = EffectGraphInfo(EffectGraph(i));
        // None is tested apart, so such graphs get no key even when least is None.
        if (info.startkey != StartKey::None && info.startkey >= least) AddKey(EffectGraph(i), 0, info.start);
    }
}

float veEffectGraphs::InterpolateGraph(EffectGraph g, int age) const {
    const GraphInfo& info = EffectGraphInfo(g);
    const veAttributeList& keys = Keys(g);
    if (keys.empty()) return info.empty;
    return EvaluateGraph(keys, info.Eval(), age);
}

// The row's step sets the age between entries, so readers must derive their index from that same
// step.
void veEffectGraphs::CompileGraph(EffectGraph g) {
    const GraphInfo& info = EffectGraphInfo(g);
    const float step = info.step == GraphStep::Lookup ? LookupStep() : OverLifetimeLookupStep();
    SetTable(g, CompileBaseGraph(Keys(g), info.Eval(), step, info.empty));
}

float veEffectGraphs::GetGraph(EffectGraph g, int index) const {
    return ReadBaseTable(Table(g).get(), index, EffectGraphInfo(g).empty);
}

// Covers this effect's own graphs only, not those of its emitters or members.
void veEffectGraphs::sortall() {
    for (const auto& row : kEffectGraphs) SortKeys(this->*row.keys);
}

void veEffectGraphs::compile_all() {
    if (GraphIsSuper()) {
        ForEachGraphMember([](veEffectGraphs& member) { member.compile_all(); });
        return;
    }
    for (EffectGraph g : kEffectCompileOrder) CompileGraph(g);
    ForEachGraphEmitter([](veEmitterGraphs& emitter) { emitter.compile_all(); });
}

void veEffectGraphs::compile_quick() {
    if (GraphIsSuper()) {
        ForEachGraphMember([](veEffectGraphs& member) { member.compile_quick(); });
        return;
    }
    ForEachGraphEmitter([](veEmitterGraphs& emitter) {
        emitter.Compile_Quick();
        emitter.ResetByPassers();
    });
}
