#pragma once
// The 32 attribute graphs of an emitter: nineteen base graphs over the age of
// its effect and thirteen over-lifetime graphs over each particle's life, with
// their tables and methods, compile_all, Compile_Quick, the bypass analysis
// and getlongestlife. veEmitter derives from it.
#include <functional>

#include "engine/attribute_graph.h"
#include "engine/entity.h"
#include "engine/graph_table.h"

class veEffectGraphs;

class veEmitterGraphs : public veEntity {
public:
    veEmitterGraphs() = default;
    // A copy has its own keys (equal values, new nodes) and shares the tables.
    veEmitterGraphs(const veEmitterGraphs& other);
    veEmitterGraphs& operator=(const veEmitterGraphs& other);
    ~veEmitterGraphs() override = default;

    // The keys of each graph, named apart from the entity's fields of the same
    // names (the alpha graph is alpha_keys, the red graph r_keys).
    veAttributeList life_keys, lifevariation_keys, amount_keys, sizex_keys, sizey_keys, basespeed_keys, baseweight_keys,
        basespin_keys, emissionangle_keys, emissionrange_keys, splatter_keys, velvariation_keys, weightvariation_keys,
        amountvariation_keys, sizexvariation_keys, sizeyvariation_keys, spinvariation_keys, directionvariation_keys,
        globalvelocity_keys, alpha_keys, r_keys, g_keys, b_keys, scalex_keys, scaley_keys, spin_keys, velocity_keys,
        weight_keys, direction_keys, directionvariationot_keys, framerate_keys, stretch_keys;
    // Their compiled tables; null until compiled.
    veEmitterArrayPtr c_life, c_lifevariation, c_amount, c_sizex, c_sizey, c_basespeed, c_baseweight, c_basespin,
        c_emissionangle, c_emissionrange, c_splatter, c_velvariation, c_weightvariation, c_amountvariation,
        c_sizexvariation, c_sizeyvariation, c_spinvariation, c_directionvariation, c_globalvelocity, c_alpha, c_r, c_g,
        c_b, c_scalex, c_scaley, c_spin, c_velocity, c_weight, c_direction, c_directionvariationot, c_framerate,
        c_stretch;
    // Two further lists that nothing evaluates, compiles or reads.
    veAttributeList cvelvar_keys, as_keys;
    veEmitterArrayPtr c_cvelvar, c_as;

    // Work the particles may skip, set by Analyse_Emitter.
    int bypass_weight = 0;
    int bypass_speed = 0;
    int bypass_spin = 0;
    int bypass_directionvariation = 0;
    int bypass_colour = 0;
    int b_red = 0, b_green = 0, b_blue = 0;  // the colour at age 0, with bypass_colour
    int bypass_scalex = 0;
    int bypass_scaley = 0;
    int bypass_lifevariaton = 0;
    int bypass_framerate = 0;
    int bypass_stretch = 0;
    int bypass_splatter = 0;

    // --- by row of the graph table ---
    veAttributeList& Keys(EmitterGraph g) { return this->*kEmitterGraphs[g].keys; }
    const veAttributeList& Keys(EmitterGraph g) const { return this->*kEmitterGraphs[g].keys; }
    const veEmitterArrayPtr& Table(EmitterGraph g) const { return this->*kEmitterGraphs[g].table; }
    void SetTable(EmitterGraph g, veEmitterArrayPtr table) { this->*kEmitterGraphs[g].table = std::move(table); }
    veAttributeNodePtr AddKey(EmitterGraph g, float frame, float value);
    // A key at frame 0 holding the row's start value on every graph whose row's
    // startkey is at least `least` (All: the engine's default items; Editor: the editor's).
    void AddStartKeys(StartKey least);
    // Base graphs ignore the lifetime.
    float InterpolateGraph(EmitterGraph g, int age, float lifetime = 0) const;
    void CompileGraph(EmitterGraph g);
    float GetGraph(EmitterGraph g, int index) const;                  // base graphs
    float GetGraph(EmitterGraph g, float age, float lifetime) const;  // over-lifetime graphs

    // Sorts every list ascending by key frame (stable), the two further lists too.
    void sortall();

    // --- add: appends a key (no sorting) and returns it ---
    veAttributeNodePtr addscalex(float frame, float value) { return AddKey(kEmitterScalex, frame, value); }
    veAttributeNodePtr addscaley(float frame, float value) { return AddKey(kEmitterScaley, frame, value); }
    veAttributeNodePtr addsizex(float frame, float value) { return AddKey(kEmitterSizex, frame, value); }
    veAttributeNodePtr addsizey(float frame, float value) { return AddKey(kEmitterSizey, frame, value); }
    veAttributeNodePtr addsizexvariation(float frame, float value) {
        return AddKey(kEmitterSizexVariation, frame, value);
    }
    veAttributeNodePtr addsizeyvariation(float frame, float value) {
        return AddKey(kEmitterSizeyVariation, frame, value);
    }
    veAttributeNodePtr addbasespeed(float frame, float value) { return AddKey(kEmitterBaseSpeed, frame, value); }
    veAttributeNodePtr addvelocity(float frame, float value) { return AddKey(kEmitterVelocity, frame, value); }
    veAttributeNodePtr addbaseweight(float frame, float value) { return AddKey(kEmitterBaseWeight, frame, value); }
    veAttributeNodePtr addweightvariation(float frame, float value) {
        return AddKey(kEmitterWeightVariation, frame, value);
    }
    veAttributeNodePtr addweight(float frame, float value) { return AddKey(kEmitterWeight, frame, value); }
    veAttributeNodePtr addvelvariation(float frame, float value) { return AddKey(kEmitterVelVariation, frame, value); }
    veAttributeNodePtr addas(float frame, float value);
    veAttributeNodePtr addalpha(float frame, float value) { return AddKey(kEmitterAlpha, frame, value); }
    veAttributeNodePtr addspin(float frame, float value) { return AddKey(kEmitterSpin, frame, value); }
    veAttributeNodePtr addbasespin(float frame, float value) { return AddKey(kEmitterBaseSpin, frame, value); }
    veAttributeNodePtr addspinvariation(float frame, float value) {
        return AddKey(kEmitterSpinVariation, frame, value);
    }
    veAttributeNodePtr addr(float frame, float value) { return AddKey(kEmitterR, frame, value); }
    veAttributeNodePtr addg(float frame, float value) { return AddKey(kEmitterG, frame, value); }
    veAttributeNodePtr addb(float frame, float value) { return AddKey(kEmitterB, frame, value); }
    veAttributeNodePtr addlifevariation(float frame, float value) {
        return AddKey(kEmitterLifeVariation, frame, value);
    }
    veAttributeNodePtr addlife(float frame, float value) { return AddKey(kEmitterLife, frame, value); }
    veAttributeNodePtr addamount(float frame, float value) { return AddKey(kEmitterAmount, frame, value); }
    veAttributeNodePtr addamountvariation(float frame, float value) {
        return AddKey(kEmitterAmountVariation, frame, value);
    }
    veAttributeNodePtr addemissionangle(float frame, float value) {
        return AddKey(kEmitterEmissionAngle, frame, value);
    }
    veAttributeNodePtr addemissionrange(float frame, float value) {
        return AddKey(kEmitterEmissionRange, frame, value);
    }
    veAttributeNodePtr addglobalvelocity(float frame, float value) {
        return AddKey(kEmitterGlobalVelocity, frame, value);
    }
    veAttributeNodePtr adddirection(float frame, float value) { return AddKey(kEmitterDirection, frame, value); }
    veAttributeNodePtr adddirectionvariation(float frame, float value) {
        return AddKey(kEmitterDirectionVariation, frame, value);
    }
    veAttributeNodePtr adddirectionvariationot(float frame, float value) {
        return AddKey(kEmitterDirectionVariationOt, frame, value);
    }
    veAttributeNodePtr addframerate(float frame, float value) { return AddKey(kEmitterFramerate, frame, value); }
    veAttributeNodePtr addstretch(float frame, float value) { return AddKey(kEmitterStretch, frame, value); }
    veAttributeNodePtr addsplatter(float frame, float value) { return AddKey(kEmitterSplatter, frame, value); }
    // --- interpolate_: base graphs at an age in ms, over-lifetime graphs at an age within a lifetime ---
    float interpolate_life(int age) const { return InterpolateGraph(kEmitterLife, age); }
    float interpolate_lifevariation(int age) const { return InterpolateGraph(kEmitterLifeVariation, age); }
    float interpolate_amount(int age) const { return InterpolateGraph(kEmitterAmount, age); }
    float interpolate_sizex(int age) const { return InterpolateGraph(kEmitterSizex, age); }
    float interpolate_sizey(int age) const { return InterpolateGraph(kEmitterSizey, age); }
    float interpolate_basespeed(int age) const { return InterpolateGraph(kEmitterBaseSpeed, age); }
    float interpolate_baseweight(int age) const { return InterpolateGraph(kEmitterBaseWeight, age); }
    float interpolate_basespin(int age) const { return InterpolateGraph(kEmitterBaseSpin, age); }
    float interpolate_emissionangle(int age) const { return InterpolateGraph(kEmitterEmissionAngle, age); }
    float interpolate_emissionrange(int age) const { return InterpolateGraph(kEmitterEmissionRange, age); }
    float interpolate_splatter(int age) const { return InterpolateGraph(kEmitterSplatter, age); }
    float interpolate_velvariation(int age) const { return InterpolateGraph(kEmitterVelVariation, age); }
    float interpolate_weightvariation(int age) const { return InterpolateGraph(kEmitterWeightVariation, age); }
    float interpolate_amountvariation(int age) const { return InterpolateGraph(kEmitterAmountVariation, age); }
    float interpolate_sizexvariation(int age) const { return InterpolateGraph(kEmitterSizexVariation, age); }
    float interpolate_sizeyvariation(int age) const { return InterpolateGraph(kEmitterSizeyVariation, age); }
    float interpolate_spinvariation(int age) const { return InterpolateGraph(kEmitterSpinVariation, age); }
    float interpolate_directionvariation(int age) const { return InterpolateGraph(kEmitterDirectionVariation, age); }
    float interpolate_globalvelocity(int age) const { return InterpolateGraph(kEmitterGlobalVelocity, age); }
    float interpolate_alpha(int age, float lifetime) const { return InterpolateGraph(kEmitterAlpha, age, lifetime); }
    float interpolate_r(int age, float lifetime) const { return InterpolateGraph(kEmitterR, age, lifetime); }
    float interpolate_g(int age, float lifetime) const { return InterpolateGraph(kEmitterG, age, lifetime); }
    float interpolate_b(int age, float lifetime) const { return InterpolateGraph(kEmitterB, age, lifetime); }
    float interpolate_scalex(int age, float lifetime) const { return InterpolateGraph(kEmitterScalex, age, lifetime); }
    float interpolate_scaley(int age, float lifetime) const { return InterpolateGraph(kEmitterScaley, age, lifetime); }
    float interpolate_spin(int age, float lifetime) const { return InterpolateGraph(kEmitterSpin, age, lifetime); }
    float interpolate_velocity(int age, float lifetime) const {
        return InterpolateGraph(kEmitterVelocity, age, lifetime);
    }
    float interpolate_weight(int age, float lifetime) const { return InterpolateGraph(kEmitterWeight, age, lifetime); }
    float interpolate_direction(int age, float lifetime) const {
        return InterpolateGraph(kEmitterDirection, age, lifetime);
    }
    float interpolate_directionvariationot(int age, float lifetime) const {
        return InterpolateGraph(kEmitterDirectionVariationOt, age, lifetime);
    }
    float interpolate_framerate(int age, float lifetime) const {
        return InterpolateGraph(kEmitterFramerate, age, lifetime);
    }
    float interpolate_stretch(int age, float lifetime) const {
        return InterpolateGraph(kEmitterStretch, age, lifetime);
    }
    // The colour of a particle at an age over its own lifetime (random-colour spawning).
    float randomise_r(const veEntity& particle, int age) const { return interpolate_r(age, float(particle.lifetime)); }
    float randomise_g(const veEntity& particle, int age) const { return interpolate_g(age, float(particle.lifetime)); }
    float randomise_b(const veEntity& particle, int age) const { return interpolate_b(age, float(particle.lifetime)); }
    // --- compile_: builds a new table and replaces the old reference ---
    void compile_life() { CompileGraph(kEmitterLife); }
    void compile_lifevariation() { CompileGraph(kEmitterLifeVariation); }
    void compile_amount() { CompileGraph(kEmitterAmount); }
    void compile_sizex() { CompileGraph(kEmitterSizex); }
    void compile_sizey() { CompileGraph(kEmitterSizey); }
    void compile_basespeed() { CompileGraph(kEmitterBaseSpeed); }
    void compile_baseweight() { CompileGraph(kEmitterBaseWeight); }
    void compile_basespin() { CompileGraph(kEmitterBaseSpin); }
    void compile_emissionangle() { CompileGraph(kEmitterEmissionAngle); }
    void compile_emissionrange() { CompileGraph(kEmitterEmissionRange); }
    void compile_splatter() { CompileGraph(kEmitterSplatter); }
    void compile_velvariation() { CompileGraph(kEmitterVelVariation); }
    void compile_weightvariation() { CompileGraph(kEmitterWeightVariation); }
    void compile_amountvariation() { CompileGraph(kEmitterAmountVariation); }
    void compile_sizexvariation() { CompileGraph(kEmitterSizexVariation); }
    void compile_sizeyvariation() { CompileGraph(kEmitterSizeyVariation); }
    void compile_spinvariation() { CompileGraph(kEmitterSpinVariation); }
    void compile_directionvariation() { CompileGraph(kEmitterDirectionVariation); }
    void compile_globalvelocity() { CompileGraph(kEmitterGlobalVelocity); }
    void compile_alpha() { CompileGraph(kEmitterAlpha); }
    void compile_r() { CompileGraph(kEmitterR); }
    void compile_g() { CompileGraph(kEmitterG); }
    void compile_b() { CompileGraph(kEmitterB); }
    void compile_scalex() { CompileGraph(kEmitterScalex); }
    void compile_scaley() { CompileGraph(kEmitterScaley); }
    void compile_spin() { CompileGraph(kEmitterSpin); }
    void compile_velocity() { CompileGraph(kEmitterVelocity); }
    void compile_weight() { CompileGraph(kEmitterWeight); }
    void compile_direction() { CompileGraph(kEmitterDirection); }
    void compile_directionvariationot() { CompileGraph(kEmitterDirectionVariationOt); }
    void compile_framerate() { CompileGraph(kEmitterFramerate); }
    void compile_stretch() { CompileGraph(kEmitterStretch); }
    // --- get_: base tables by sample index, over-lifetime tables by age and lifetime ---
    float get_life(int index) const { return GetGraph(kEmitterLife, index); }
    float get_lifevariation(int index) const { return GetGraph(kEmitterLifeVariation, index); }
    float get_amount(int index) const { return GetGraph(kEmitterAmount, index); }
    float get_sizex(int index) const { return GetGraph(kEmitterSizex, index); }
    float get_sizey(int index) const { return GetGraph(kEmitterSizey, index); }
    float get_basespeed(int index) const { return GetGraph(kEmitterBaseSpeed, index); }
    float get_baseweight(int index) const { return GetGraph(kEmitterBaseWeight, index); }
    float get_basespin(int index) const { return GetGraph(kEmitterBaseSpin, index); }
    float get_emissionangle(int index) const { return GetGraph(kEmitterEmissionAngle, index); }
    float get_emissionrange(int index) const { return GetGraph(kEmitterEmissionRange, index); }
    float get_splatter(int index) const { return GetGraph(kEmitterSplatter, index); }
    float get_velvariation(int index) const { return GetGraph(kEmitterVelVariation, index); }
    float get_weightvariation(int index) const { return GetGraph(kEmitterWeightVariation, index); }
    float get_amountvariation(int index) const { return GetGraph(kEmitterAmountVariation, index); }
    float get_sizexvariation(int index) const { return GetGraph(kEmitterSizexVariation, index); }
    float get_sizeyvariation(int index) const { return GetGraph(kEmitterSizeyVariation, index); }
    float get_spinvariation(int index) const { return GetGraph(kEmitterSpinVariation, index); }
    float get_directionvariation(int index) const { return GetGraph(kEmitterDirectionVariation, index); }
    float get_globalvelocity(int index) const { return GetGraph(kEmitterGlobalVelocity, index); }
    float get_alpha(float age, float lifetime) const { return GetGraph(kEmitterAlpha, age, lifetime); }
    float get_r(float age, float lifetime) const { return GetGraph(kEmitterR, age, lifetime); }
    float get_g(float age, float lifetime) const { return GetGraph(kEmitterG, age, lifetime); }
    float get_b(float age, float lifetime) const { return GetGraph(kEmitterB, age, lifetime); }
    float get_scalex(float age, float lifetime) const { return GetGraph(kEmitterScalex, age, lifetime); }
    float get_scaley(float age, float lifetime) const { return GetGraph(kEmitterScaley, age, lifetime); }
    float get_spin(float age, float lifetime) const { return GetGraph(kEmitterSpin, age, lifetime); }
    float get_velocity(float age, float lifetime) const { return GetGraph(kEmitterVelocity, age, lifetime); }
    float get_weight(float age, float lifetime) const { return GetGraph(kEmitterWeight, age, lifetime); }
    float get_direction(float age, float lifetime) const { return GetGraph(kEmitterDirection, age, lifetime); }
    float get_directionvariationot(float age, float lifetime) const {
        return GetGraph(kEmitterDirectionVariationOt, age, lifetime);
    }
    float get_framerate(float age, float lifetime) const { return GetGraph(kEmitterFramerate, age, lifetime); }
    float get_stretch(float age, float lifetime) const { return GetGraph(kEmitterStretch, age, lifetime); }

    // Every table in the order the over-lifetime tables need, then the
    // sub-effects, then Analyse_Emitter.
    void compile_all();
    // One-entry tables holding the age-0 values of the over-lifetime graphs and
    // splatter, so that live interpolation drives the particles.
    void Compile_Quick();
    void Analyse_Emitter();
    void ResetByPassers();
    // Takes what `from`'s Analyse_Emitter found (the bypass flags and the
    // age-0 colour). The engine's and the editor's copies keep their own
    // bypass_lifevariaton (nothing reads it): only `Life::Copy` takes it.
    enum class Life { Keep, Copy };
    void CopyAnalysis(const veEmitterGraphs& from, Life life);
    // The longest life (ms) a particle of this emitter can have, from the
    // emitter's life tables and its effect's life factor.
    float getlongestlife() const;

protected:
    // What the graphs need from the rest of the emitter. Without a parent
    // effect the effect's life factor counts as 1.
    virtual const veEffectGraphs* GraphParentEffect() const { return nullptr; }
    // Calls f for every sub-effect in the emitter's effects list.
    virtual void ForEachGraphSubEffect(const std::function<void(veEffectGraphs&)>& /*f*/) {}

private:
    // An over-lifetime table sampled across a longest life already worked out.
    void CompileOverLifetime(EmitterGraph g, float longest_life);
};
