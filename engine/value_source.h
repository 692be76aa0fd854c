#pragma once
// Where spawning and particle control read an emitter's graphs: the compiled
// tables (update mode 0) or the keys evaluated live (update mode 1). Both modes
// run one body of code over one of these two sources; the few places where the
// modes differ test kCompiled.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/attribute_graph.h"
#include "engine/effect.h"
#include "engine/emitter_graphs.h"
#include "engine/engine_state.h"
#include "engine/live_graphs.h"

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
    int life = 0;            // the life most over-lifetime tables were sampled over
    float flife = 0;         // as a float
    bool one_life = true;    // every table was (one index serves them all)
    // Every over-lifetime table of more than one entry ends at `last`: an
    // index clamped to it once reads any of them, and `keep` (all ones, or 0
    // for a table of one entry) masks it per table without a clamp.
    bool one_length = true;
    int last = 0;
    std::array<std::size_t, kEmitterGraphCount> keep;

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
        // A table of one entry (or none) reads that entry at any index: give
        // it the common life so that it needs no index of its own.
        flife = float(life);
        bool found_last = false;
        for (CompiledRow& r : row) {
            if (r.last == 0) r.life = life;
            keep[size_t(&r - row.data())] = r.last == 0 ? 0 : ~std::size_t(0);
            if (EmitterGraphInfo(EmitterGraph(&r - row.data())).time != GraphTime::OverLifetime) continue;
            if (r.life != life) one_life = false;
            if (r.last == 0) continue;
            if (found_last && r.last != last) one_length = false;
            found_last = true;
            last = r.last;
        }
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
    // The index of an age (ms) of a life (ms) in a table sampled over `life`
    // every `step` ms; never below 0.
    static int LifeIndex(float age, float lifetime, float life, float step) {
        const int index = SignedLifeIndex(age, lifetime, life, step);
        return index > 0 ? index : 0;
    }
    // The same, below 0 for an age below 0.
    static int SignedLifeIndex(float age, float lifetime, float life, float step) {
        return lifetime > 0 ? SaturateToInt(age / lifetime * life / step) : 0;
    }
    // Reads of over-lifetime graphs at one age (ms) of one life (ms). The
    // tables of an emitter share the life they were sampled over, so the
    // table index is computed once for all of them (or per table when not).
    class At {
    public:
        At(const CompiledRows& rows, float age, float lifetime, float step)
            : rows_(rows.row.data()),
              one_life_(rows.one_life),
              age_(age),
              lifetime_(lifetime),
              step_(step),
              index_(Index(rows.life)) {}
        // Over-lifetime graphs only.
        float operator()(EmitterGraph g) const {
            const CompiledRow& r = rows_[g];
            if (one_life_) [[likely]]
                return Entry(r, index_);
            return OwnLife(r);
        }

    private:
        // Past the end reads the last entry.
        static float Entry(const CompiledRow& r, int i) { return r.data[i < r.last ? i : r.last]; }
        [[gnu::noinline]] float OwnLife(const CompiledRow& r) const { return Entry(r, Index(r.life)); }
        int Index(int life) const { return LifeIndex(age_, lifetime_, float(life), step_); }

        const CompiledRow* rows_;
        bool one_life_;
        float age_, lifetime_, step_;
        int index_;
    };
    At Ages(float age, float lifetime) const { return At(rows_, age, lifetime, step_); }
    // An over-lifetime graph at an age (ms) of a life (ms).
    float Over(EmitterGraph g, float age, float lifetime) const { return Ages(age, lifetime)(g); }
    // The global velocity factor at the effect's current age.
    float GlobalVelocity() const { return Base(kEmitterGlobalVelocity); }

protected:
    std::optional<CompiledRows> own_;
    const CompiledRows& rows_;
    int cf_;
    float step_;
};

// The over-lifetime tables of an emitter whose tables share one life and one
// length (rows.one_life and rows.one_length), interleaved: row i holds every
// table's entry at index i (the one entry of a table of one), so that the
// reads of one particle share one cache line instead of one line per table.
// Kept from one update to the next and made again when a table changes.
class LifeRows {
public:
    static constexpr int kFirst = kEmitterAlpha;
    static constexpr int kCount = kEmitterStretch - kEmitterAlpha + 1;
    // Longer tables are read where they are: a copy would not stay in cache.
    static constexpr int kMaxRows = 1 << 15;
    struct alignas(64) Row {
        float v[16];
    };
    static_assert(kCount <= 16);

    // Brings the copy up to date with the emitter's tables; false when they
    // are too long to copy.
    bool Refresh(const veEmitterGraphs& emitter, const CompiledRows& rows) {
        if (rows.last >= kMaxRows) return false;
        bool same = rows_.size() == size_t(rows.last) + 1;
        for (int c = 0; c < kCount; ++c) {
            const veEmitterArray* t = emitter.Table(EmitterGraph(kFirst + c)).get();
            const std::uint64_t serial = t ? t->serial : 0;
            if (t != table_[size_t(c)] || serial != serial_[size_t(c)]) same = false;
            table_[size_t(c)] = t;
            serial_[size_t(c)] = serial;
        }
        if (same) return true;
        rows_.assign(size_t(rows.last) + 1, Row{});
        for (int c = 0; c < kCount; ++c) {
            const std::size_t keep = rows.keep[size_t(kFirst + c)];
            const float* data = rows.row[size_t(kFirst + c)].data;
            for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].v[c] = data[i & keep];
        }
        return true;
    }
    const Row* data() const { return rows_.data(); }

private:
    std::array<const veEmitterArray*, kCount> table_{};
    std::array<std::uint64_t, kCount> serial_{};
    std::vector<Row> rows_;
};

// Mode 0 over rows whose over-lifetime tables all share one life and one
// length, read from their interleaved copy: every read takes the one index,
// clamped once, into one row.
class CompiledOneLifeValues : public CompiledValues {
public:
    CompiledOneLifeValues(const CompiledRows& rows, const LifeRows& life, const veEffect& effect, float step)
        : CompiledValues(rows, effect, step), life_(life.data()), flife_(rows.flife), last_(rows.last) {}

    class At {
    public:
        At(const LifeRows::Row* life, float flife, int last, float age, float lifetime, float step)
            : row_(life + Clamped(SignedLifeIndex(age, lifetime, flife, step), last)) {}
        // Over-lifetime graphs only.
        float operator()(EmitterGraph g) const { return row_->v[g - LifeRows::kFirst]; }

    private:
        // Within [0, last]: one unsigned test for the usual index already there.
        static std::size_t Clamped(int index, int last) {
            if (unsigned(index) <= unsigned(last)) [[likely]]
                return unsigned(index);
            return index < 0 ? 0 : unsigned(last);
        }

        const LifeRows::Row* row_;
    };
    At Ages(float age, float lifetime) const { return At(life_, flife_, last_, age, lifetime, step_); }
    float Over(EmitterGraph g, float age, float lifetime) const { return Ages(age, lifetime)(g); }

private:
    // What every particle's index takes, at hand.
    const LifeRows::Row* life_;
    float flife_;
    int last_;
};

// Mode 1: every value is evaluated from the keys, so an edited graph takes
// effect without its table being rebuilt.
class LiveValues {
public:
    static constexpr bool kCompiled = false;

    LiveValues(const veEmitterGraphs& emitter, const veEffect& effect)
        : e_(emitter), a_(SaturateToInt(effect.age)) {}
    // Over-lifetime graphs read from flat keys made for this update.
    LiveValues(const veEmitterGraphs& emitter, const veEffect& effect, const LiveGraphs& flat)
        : e_(emitter), a_(SaturateToInt(effect.age)), flat_(&flat) {}

    float Base(EmitterGraph g) const { return e_.InterpolateGraph(g, a_); }
    float Start(EmitterGraph g, const veEntity& particle) const {
        return e_.InterpolateGraph(g, 0, float(particle.lifetime));
    }
    float Over(EmitterGraph g, float age, float lifetime) const { return Ages(age, lifetime)(g); }
    // Reads of over-lifetime graphs at one age (ms) of one life (ms).
    class At {
    public:
        At(const veEmitterGraphs& e, const LiveGraphs* flat, float age, float lifetime)
            : e_(e), flat_(flat), age_(SaturateToInt(age)), lifetime_(lifetime) {}
        float operator()(EmitterGraph g) const {
            return flat_ ? flat_->At(g, age_, lifetime_) : e_.InterpolateGraph(g, age_, lifetime_);
        }

    private:
        const veEmitterGraphs& e_;
        const LiveGraphs* flat_;
        int age_;
        float lifetime_;
    };
    At Ages(float age, float lifetime) const { return At(e_, flat_, age, lifetime); }
    float GlobalVelocity() const { return e_.InterpolateGraph(kEmitterGlobalVelocity, a_); }

private:
    const veEmitterGraphs& e_;
    int a_;
    const LiveGraphs* flat_ = nullptr;
};
