#pragma once
// Where spawning and particle control read an emitter's graphs: the compiled
// tables (update mode 0) or the keys evaluated live (update mode 1). Both modes
// run one body of code over one of these two sources; the few places where the
// modes differ test kCompiled.
#include <algorithm>
#include <array>
#include <optional>

#include "engine/attribute_graph.h"
#include "engine/effect.h"
#include "engine/emitter_graphs.h"
#include "engine/engine_state.h"

// A size over a shape side as a scale; a side of 0 (or no shape) gives no
// scale instead of an infinite one.
inline float OverSide(float v, float side) { return side != 0 ? v / side : 0.0f; }

// An emitter's compiled tables, each looked up once: where its entries are,
// the last entry read and the life it was sampled over. A missing or empty
// table reads as its graph's value without keys.
struct CompiledRow {
    const float* data = nullptr;
    int last = 0;  // the last entry read: lastframe within the table
    int life = 0;
};

struct CompiledRows {
    std::array<CompiledRow, kEmitterGraphCount> row;
    int life = 0;  // the life most over-lifetime tables were sampled over

    explicit CompiledRows(const veEmitterGraphs& emitter) {
        bool found = false;
        for (int i = 0; i < kEmitterGraphCount; ++i) {
            const auto g = EmitterGraph(i);
            const veEmitterArray* t = emitter.Table(g).get();
            CompiledRow& r = row[size_t(i)];
            if (!t || t->changes.empty()) {
                r = {&EmitterGraphInfo(g).empty, 0, -1};
            } else {
                r = {t->changes.data(), std::min(t->lastframe, int(t->changes.size()) - 1), t->life};
                if (!found && EmitterGraphInfo(g).time == GraphTime::OverLifetime) {
                    found = true;
                    life = t->life;
                }
            }
        }
        // A table without entries reads its one value at any index: give it
        // the common life so that it needs no index of its own.
        for (CompiledRow& r : row)
            if (r.life == -1 && r.last == 0) r.life = life;
    }
};

// Mode 0: every value is one read of a compiled table. Base tables are read at
// the effect's sample index, over-lifetime tables at the fraction of the
// particle's life. The rows are looked up once per emitter and update, by the
// caller or by this source.
class CompiledValues {
public:
    static constexpr bool kCompiled = true;

    CompiledValues(const veEmitterGraphs& emitter, const veEffect& effect)
        : own_(std::in_place, emitter), rows_(*own_), cf_(effect.lookupframe), step_(OverLifetimeLookupStep()) {}
    // Over rows already looked up; `step` is OverLifetimeLookupStep().
    CompiledValues(const CompiledRows& rows, const veEffect& effect, float step)
        : rows_(rows), cf_(effect.lookupframe), step_(step) {}
    CompiledValues(const CompiledValues&) = delete;
    CompiledValues& operator=(const CompiledValues&) = delete;

    // The base value of a base graph: the entry at the effect's sample index,
    // within the table.
    float Base(EmitterGraph g) const {
        const CompiledRow& r = rows_.row[g];
        int index = cf_;
        if (index > r.last) index = r.last;
        if (index < 0) index = 0;
        return r.data[index];
    }
    // The start value of an over-lifetime graph: its value at life 0.
    float Start(EmitterGraph g, const veEntity& /*particle*/) const { return rows_.row[g].data[0]; }
    // Reads of over-lifetime graphs at one age (ms) of one life (ms). The
    // tables of an emitter share the life they were sampled over, so the
    // table index is computed once for all of them.
    class At {
    public:
        At(const CompiledRows& rows, float age, float lifetime, float step)
            : rows_(rows), age_(age), lifetime_(lifetime), step_(step), life_(rows.life), index_(Index(life_)) {}
        float operator()(EmitterGraph g) {
            const CompiledRow& r = rows_.row[g];
            if (r.life != life_) {
                life_ = r.life;
                index_ = Index(life_);
            }
            // Past the end reads the last entry.
            return r.data[index_ < r.last ? index_ : r.last];
        }

    private:
        // Never below 0.
        int Index(int life) const {
            const int index = lifetime_ > 0 ? SaturateToInt(age_ / lifetime_ * float(life) / step_) : 0;
            return index > 0 ? index : 0;
        }

        const CompiledRows& rows_;
        float age_, lifetime_, step_;
        int life_, index_;
    };
    At Ages(float age, float lifetime) const { return At(rows_, age, lifetime, step_); }
    // An over-lifetime graph at an age (ms) of a life (ms).
    float Over(EmitterGraph g, float age, float lifetime) const { return Ages(age, lifetime)(g); }
    // The global velocity factor at the effect's current age.
    float GlobalVelocity() const { return Base(kEmitterGlobalVelocity); }

private:
    std::optional<CompiledRows> own_;
    const CompiledRows& rows_;
    int cf_;
    float step_;
};

// Mode 1: every value is evaluated from the keys, so an edited graph takes
// effect without its table being rebuilt.
class LiveValues {
public:
    static constexpr bool kCompiled = false;

    LiveValues(const veEmitterGraphs& emitter, const veEffect& effect)
        : e_(emitter), a_(SaturateToInt(effect.age)) {}
    // With the global velocity already evaluated at the effect's age.
    LiveValues(const veEmitterGraphs& emitter, const veEffect& effect, float globalvelocity)
        : e_(emitter), a_(SaturateToInt(effect.age)), globalvelocity_(globalvelocity) {}

    float Base(EmitterGraph g) const { return e_.InterpolateGraph(g, a_); }
    float Start(EmitterGraph g, const veEntity& particle) const {
        return e_.InterpolateGraph(g, 0, float(particle.lifetime));
    }
    float Over(EmitterGraph g, float age, float lifetime) const {
        return e_.InterpolateGraph(g, SaturateToInt(age), lifetime);
    }
    // Reads at one age (ms) of one life (ms).
    class At {
    public:
        At(const veEmitterGraphs& e, float age, float lifetime)
            : e_(e), age_(SaturateToInt(age)), lifetime_(lifetime) {}
        float operator()(EmitterGraph g) const { return e_.InterpolateGraph(g, age_, lifetime_); }

    private:
        const veEmitterGraphs& e_;
        int age_;
        float lifetime_;
    };
    At Ages(float age, float lifetime) const { return At(e_, age, lifetime); }
    float GlobalVelocity() const {
        return globalvelocity_ ? *globalvelocity_ : e_.InterpolateGraph(kEmitterGlobalVelocity, a_);
    }

private:
    const veEmitterGraphs& e_;
    int a_;
    std::optional<float> globalvelocity_;
};
