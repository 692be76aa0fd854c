#pragma once
// Where spawning and particle control read an emitter's graphs: the compiled
// tables (update mode 0) or the keys evaluated live (update mode 1). Both modes
// run one body of code over one of these two sources; the few places where the
// modes differ test kCompiled.
#include <algorithm>
#include <climits>

#include "engine/attribute_graph.h"
#include "engine/effect.h"
#include "engine/emitter_graphs.h"
#include "engine/engine_state.h"

namespace value_source_detail {

// int(x) truncating, saturated at the int range, NaN gives 0 (as SaturateToInt).
inline int ToInt(float x) {
    if (!(x == x)) return 0;
    if (x >= 2147483648.0f) return INT_MAX;
    if (x <= -2147483648.0f) return INT_MIN;
    return int(x);
}

inline float Entry(const veEmitterArray& table, int index) {
    int last = table.lastframe;
    const int size = int(table.changes.size());
    if (last > size - 1) last = size - 1;
    if (index > last) index = last;
    if (index < 0) index = 0;
    return table.changes[size_t(index)];
}

}  // namespace value_source_detail

// Mode 0: every value is one read of a compiled table. Base tables are read at
// the effect's sample index, over-lifetime tables at the fraction of the
// particle's life.
class CompiledValues {
public:
    static constexpr bool kCompiled = true;

    CompiledValues(const veEmitterGraphs& emitter, const veEffect& effect)
        : e_(emitter), cf_(effect.lookupframe), step_(OverLifetimeLookupStep()) {}

    // The base value of a base graph.
    float Base(EmitterGraph g) const {
        const veEmitterArray* t = e_.Table(g).get();
        if (!t || t->changes.empty()) return EmitterGraphInfo(g).empty;
        return value_source_detail::Entry(*t, cf_);
    }
    // The start value of an over-lifetime graph: its value at life 0.
    float Start(EmitterGraph g, const veEntity& /*particle*/) const {
        const veEmitterArray* t = e_.Table(g).get();
        if (!t || t->changes.empty()) return EmitterGraphInfo(g).empty;
        return value_source_detail::Entry(*t, 0);
    }
    // An over-lifetime graph at an age (ms) of a life (ms).
    float Over(EmitterGraph g, float age, float lifetime) const {
        const veEmitterArray* t = e_.Table(g).get();
        if (!t || t->changes.empty()) return EmitterGraphInfo(g).empty;
        // The index is never below 0; past the end reads the last entry.
        const int index = Index(age, lifetime, t->life);
        const int last = std::min(t->lastframe, int(t->changes.size()) - 1);
        return t->changes[size_t(index < last ? index : last)];
    }
    // The global velocity factor at the effect's current age.
    float GlobalVelocity() const { return Base(kEmitterGlobalVelocity); }

private:
    // The table index of an age. An emitter's over-lifetime tables share the
    // life they were sampled over, so one particle's reads of one age compute
    // it once.
    int Index(float age, float lifetime, int life) const {
        if (age != memo_age_ || lifetime != memo_lifetime_ || life != memo_life_) {
            memo_age_ = age;
            memo_lifetime_ = lifetime;
            memo_life_ = life;
            const int index = lifetime > 0 ? value_source_detail::ToInt(age / lifetime * float(life) / step_) : 0;
            memo_index_ = index > 0 ? index : 0;
        }
        return memo_index_;
    }

    const veEmitterGraphs& e_;
    int cf_;
    float step_;
    mutable float memo_age_ = -1, memo_lifetime_ = 0;
    mutable int memo_life_ = -1, memo_index_ = 0;
};

// Mode 1: every value is evaluated from the keys, so an edited graph takes
// effect without its table being rebuilt.
class LiveValues {
public:
    static constexpr bool kCompiled = false;

    LiveValues(const veEmitterGraphs& emitter, const veEffect& effect)
        : e_(emitter), a_(value_source_detail::ToInt(effect.age)) {}

    float Base(EmitterGraph g) const { return e_.InterpolateGraph(g, a_); }
    float Start(EmitterGraph g, const veEntity& particle) const {
        return e_.InterpolateGraph(g, 0, float(particle.lifetime));
    }
    float Over(EmitterGraph g, float age, float lifetime) const {
        return e_.InterpolateGraph(g, value_source_detail::ToInt(age), lifetime);
    }
    float GlobalVelocity() const { return e_.InterpolateGraph(kEmitterGlobalVelocity, a_); }

private:
    const veEmitterGraphs& e_;
    int a_;
};
