/*
 * Turns an emitter's editable key lists into lookup tables and works out what its particles may
 * skip. Most methods go through the rows of kEmitterGraphs, so one routine serves many graphs:
 * keys are appended, sorted, compiled into a table, then read by index or by age and lifetime.
 * Over-lifetime tables are sampled across the longest particle life, which is read from the
 * compiled life tables, so those must be built first. The bypass flags are drawn from finished
 * tables and key counts, and stay as they are until the analysis runs again or another emitter's
 * are copied in.
 */
#include "engine/emitter_graphs.h"

#include <algorithm>
#include <optional>

#include "engine/effect_graphs.h"
#include "engine/engine_state.h"

namespace {
// Index of a table's last entry; a missing table counts as one entry.
int LastIndex(const veEmitterArrayPtr& table) {
    // The smaller of lastframe and the real size wins, so 5 entries with a lastframe of 10 give 4,
    // and a negative lastframe gives 0.
    if (!table || table->changes.empty()) return 0;
    return std::max(0, std::min(table->lastframe, int(table->changes.size()) - 1));
}

bool HasOneEntry(const veEmitterArrayPtr& table) { return LastIndex(table) == 0; }

// Reads entry 0 directly, with no age or lifetime, even from an over-lifetime table. It passes 0
// where GetGraph passes the graph's own empty value.
float FirstEntry(const veEmitterArrayPtr& table) { return ReadBaseTable(table.get(), 0, 0.0f); }

void CopyGraphs(veEmitterGraphs& to, const veEmitterGraphs& from) {
    for (const auto& row : kEmitterGraphs) {
        // Duplicated keys let either emitter be edited alone, while SetTable on one only swaps
        // that emitter's pointer.
        to.*row.keys = DuplicateKeys(from.*row.keys);
        to.*row.table = from.*row.table;
    }
    to.cvelvar_keys = DuplicateKeys(from.cvelvar_keys);
    to.as_keys = DuplicateKeys(from.as_keys);
    to.c_cvelvar = from.c_cvelvar;
    to.c_as = from.c_as;
}

}  // namespace

veEmitterGraphs::veEmitterGraphs(const veEmitterGraphs& other) : veEntity(other) {
    CopyGraphs(*this, other);
    // The shared tables are not analysed again for the copy, so their flags have to come along.
    CopyAnalysis(other, Life::Copy);
}

veEmitterGraphs& veEmitterGraphs::operator=(const veEmitterGraphs& other) {
    // Without this, self-assignment would swap every key node for a duplicate and detach nodes
    // held elsewhere.
    if (this == &other) return *this;
    veEntity::operator=(other);
    CopyGraphs(*this, other);
    CopyAnalysis(other, Life::Copy);
    return *this;
}

void veEmitterGraphs::CopyAnalysis(const veEmitterGraphs& from, Life life) {
    using G = veEmitterGraphs;
    // A new bypass flag belongs both here and in ResetByPassers, otherwise copies keep a stale
    // value.
    static constexpr int G::*kFlags[] = {
        &G::bypass_weight, &G::bypass_speed,     &G::bypass_spin,    &G::bypass_directionvariation, &G::bypass_colour,
        &G::b_red,         &G::b_green,          &G::b_blue,         &G::bypass_scalex,             &G::bypass_scaley,
        &G::bypass_framerate, &G::bypass_stretch, &G::bypass_splatter,
    };
    for (int G::*flag : kFlags) this->*flag = from.*flag;
    if (life == Life::Copy) bypass_lifevariaton = from.bypass_lifevariaton;
}

veAttributeNodePtr veEmitterGraphs::AddKey(EmitterGraph g, float frame, float value) {
    return AppendKey(Keys(g), frame, value);
}

void veEmitterGraphs::AddStartKeys(StartKey least) {
    for (int i = 0; i < kEmitterGraphCount; ++i) {
        const GraphInfo& info = EmitterGraphInfo(EmitterGraph(i));
        // None is tested separately, so such a graph gets no key whatever `least` is. Existing
        // keys are not looked at: a second call appends a second set.
        if (info.startkey != StartKey::None && info.startkey >= least) AddKey(EmitterGraph(i), 0, info.start);
    }
}

veAttributeNodePtr veEmitterGraphs::addas(float frame, float value) { return AppendKey(as_keys, frame, value); }

float veEmitterGraphs::InterpolateGraph(EmitterGraph g, int age, float lifetime) const {
    const GraphInfo& info = EmitterGraphInfo(g);
    const veAttributeList& keys = Keys(g);
    if (keys.empty()) return info.empty;
    return EvaluateGraph(keys, info.Eval(), age, lifetime);
}

void veEmitterGraphs::CompileGraph(EmitterGraph g) {
    const GraphInfo& info = EmitterGraphInfo(g);
    // The longest life is worked out afresh from the current tables, so compile the life graphs
    // before any single over-lifetime graph.
    if (info.time == GraphTime::OverLifetime) CompileOverLifetime(g, getlongestlife());
    else SetTable(g, CompileBaseGraph(Keys(g), info.Eval(), LookupStep(), info.empty));
}

void veEmitterGraphs::CompileOverLifetime(EmitterGraph g, float longest_life) {
    veEmitterArrayPtr& table = this->*kEmitterGraphs[g].table;
    table = CompileOverLifetimeGraph(Keys(g), EmitterGraphInfo(g).Eval(), longest_life, std::move(table));
}

float veEmitterGraphs::GetGraph(EmitterGraph g, int index) const {
    return ReadBaseTable(Table(g).get(), index, EmitterGraphInfo(g).empty);
}

float veEmitterGraphs::GetGraph(EmitterGraph g, float age, float lifetime) const {
    return ReadOverLifetimeTable(Table(g).get(), age, lifetime, EmitterGraphInfo(g).empty);
}

void veEmitterGraphs::sortall() {
    for (const auto& row : kEmitterGraphs) SortKeys(this->*row.keys);
    SortKeys(cvelvar_keys);
    SortKeys(as_keys);
}

void veEmitterGraphs::compile_all() {
    // The life tables come first in the order, and nothing after them changes
    // the longest life: it is worked out once for every over-lifetime table.
    std::optional<float> longest;
    for (EmitterGraph g : kEmitterCompileOrder) {
        if (EmitterGraphInfo(g).time != GraphTime::OverLifetime) {
            CompileGraph(g);
            continue;
        }
        if (!longest) longest = getlongestlife();
        CompileOverLifetime(g, *longest);
    }
    ForEachGraphSubEffect([](veEffectGraphs& effect) { effect.compile_all(); });
    // Runs last because it reads the tables just built; compiling one graph by itself does not
    // refresh the flags.
    Analyse_Emitter();
}

void veEmitterGraphs::Compile_Quick() {
    static constexpr EmitterGraph kQuick[] = {
        kEmitterAlpha,     kEmitterR,        kEmitterG,      kEmitterB,         kEmitterScalex,
        kEmitterScaley,    kEmitterVelocity, kEmitterWeight, kEmitterDirection, kEmitterDirectionVariationOt,
        kEmitterFramerate, kEmitterStretch,
    };
    // Comes from the life tables as they stand, which this method does not rebuild.
    const float longest = getlongestlife();
    for (EmitterGraph g : kQuick) SetTable(g, SingleValueTable(InterpolateGraph(g, 0, longest)));
    c_splatter = SingleValueTable(interpolate_splatter(0));
}

void veEmitterGraphs::ResetByPassers() {
    bypass_weight = 0;
    bypass_speed = 0;
    bypass_spin = 0;
    bypass_directionvariation = 0;
    bypass_colour = 0;
    bypass_scalex = 0;
    bypass_scaley = 0;
    bypass_lifevariaton = 0;
    bypass_framerate = 0;
    bypass_stretch = 0;
    bypass_splatter = 0;
    b_red = 0;
    b_green = 0;
    b_blue = 0;
}

void veEmitterGraphs::Analyse_Emitter() {
    // The tests below only raise flags, so results of an earlier analysis must be cleared first.
    ResetByPassers();
    // One entry means the value never changes: a table of 0, 0, 5 starts at zero but has last
    // index 2, so the flag stays 0.
    if (HasOneEntry(c_lifevariation) && get_lifevariation(0) == 0) bypass_lifevariaton = 1;
    // Only the first entry decides, whatever the rest of the stretch table holds.
    if (get_stretch(0, 1) == 0) bypass_stretch = 1;
    if (HasOneEntry(c_framerate) && FirstEntry(c_framerate) == 0) bypass_framerate = 1;
    if (HasOneEntry(c_splatter) && FirstEntry(c_splatter) == 0) bypass_splatter = 1;
    if (HasOneEntry(c_baseweight) && HasOneEntry(c_weightvariation) && get_baseweight(0) == 0 &&
        get_weightvariation(0) == 0) {
        bypass_weight = 1;
    }
    // A second, independent way to skip weight: a constant zero over lifetime is enough even when
    // the base weight is not zero.
    if (HasOneEntry(c_weight) && FirstEntry(c_weight) == 0) bypass_weight = 1;
    if (HasOneEntry(c_basespeed) && HasOneEntry(c_velvariation) && get_basespeed(0) == 0 && get_velvariation(0) == 0) {
        bypass_speed = 1;
    }
    if (HasOneEntry(c_basespin) && HasOneEntry(c_spinvariation) && get_basespin(0) == 0 && get_spinvariation(0) == 0) {
        bypass_spin = 1;
    }
    if (HasOneEntry(c_directionvariation) && get_directionvariation(0) == 0) bypass_directionvariation = 1;
    // Only the red list is counted; green and blue follow it.
    if (r_keys.size() <= 1) {
        bypass_colour = 1;
        // The colour is read at age 0 of a nominal lifetime of 1.
        b_red = SaturateToInt(get_r(0, 1));
        b_green = SaturateToInt(get_g(0, 1));
        b_blue = SaturateToInt(get_b(0, 1));
    }
    // Here the flag means unchanging, not zero: a single key of 2 qualifies as well as one of 0.
    if (scalex_keys.size() <= 1) bypass_scalex = 1;
    if (scaley_keys.size() <= 1) bypass_scaley = 1;
}

float veEmitterGraphs::getlongestlife() const {
    const veEffectGraphs* effect = GraphParentEffect();
    // The walk covers the longest of the tables involved, so a late peak in any one of them is
    // seen.
    int last = std::max(LastIndex(c_life), LastIndex(c_lifevariation));
    if (effect) last = std::max(last, LastIndex(effect->c_life));
    float longest = 0;
    for (int i = 0; i <= last; ++i) {
        const float factor = effect ? effect->get_life(i) : 1.0f;
        // Summed and scaled per index, so peaks at different times do not combine: (1000 + 200) *
        // 1 and then (500 + 100) * 2 both give 1200, not 2400.
        const float life = (get_life(i) + get_lifevariation(i)) * factor;
        // Starting from 0 means lives that are all negative give 0.
        if (life > longest) longest = life;
    }
    return longest;
}
