#pragma once
// The fifteen attribute graphs of an effect, over the effect's own age: their
// keys, compiled tables and the add / interpolate_ / compile_ / get_ methods,
// plus compile_all, compile_quick and sortall. veEffect derives from it.
#include <functional>

#include "engine/attribute_graph.h"
#include "engine/entity.h"
#include "engine/graph_table.h"

class veEmitterGraphs;

class veEffectGraphs : public veEntity {
public:
    veEffectGraphs() = default;
    // A copy has its own keys (equal values, new nodes) and shares the tables.
    veEffectGraphs(const veEffectGraphs& other);
    veEffectGraphs& operator=(const veEffectGraphs& other);
    ~veEffectGraphs() override = default;

    // The keys of each graph (named apart from the entity's fields of the same
    // names: the amount graph is amount_keys, the angle graph effectangle_keys).
    veAttributeList amount_keys, life_keys, sizex_keys, sizey_keys, velocity_keys, weight_keys, spin_keys, alpha_keys,
        emissionangle_keys, emissionrange_keys, width_keys, height_keys, effectangle_keys, stretch_keys, globalz_keys;
    // Their compiled tables; null until compiled.
    veEmitterArrayPtr c_amount, c_life, c_sizex, c_sizey, c_velocity, c_weight, c_spin, c_alpha, c_emissionangle,
        c_emissionrange, c_width, c_height, c_angle, c_stretch, c_globalz;

    // --- by row of the graph table ---
    veAttributeList& Keys(EffectGraph g) { return this->*kEffectGraphs[g].keys; }
    const veAttributeList& Keys(EffectGraph g) const { return this->*kEffectGraphs[g].keys; }
    const veEmitterArrayPtr& Table(EffectGraph g) const { return this->*kEffectGraphs[g].table; }
    void SetTable(EffectGraph g, veEmitterArrayPtr table) { this->*kEffectGraphs[g].table = std::move(table); }
    veAttributeNodePtr AddKey(EffectGraph g, float frame, float value);
    // A key at frame 0 holding the row's start value on every graph whose row's
    // startkey is at least `least` (All: the engine's default items; Editor: the editor's).
    void AddStartKeys(StartKey least);
    float InterpolateGraph(EffectGraph g, int age) const;
    void CompileGraph(EffectGraph g);
    float GetGraph(EffectGraph g, int index) const;

    // Sorts every graph ascending by key frame (stable: keys of equal frame keep their order).
    void sortall();

    // --- add: appends a key (no sorting) and returns it ---
    veAttributeNodePtr addamount(float frame, float value) { return AddKey(kEffectAmount, frame, value); }
    veAttributeNodePtr addlife(float frame, float value) { return AddKey(kEffectLife, frame, value); }
    veAttributeNodePtr addsizex(float frame, float value) { return AddKey(kEffectSizex, frame, value); }
    veAttributeNodePtr addsizey(float frame, float value) { return AddKey(kEffectSizey, frame, value); }
    veAttributeNodePtr addvelocity(float frame, float value) { return AddKey(kEffectVelocity, frame, value); }
    veAttributeNodePtr addweight(float frame, float value) { return AddKey(kEffectWeight, frame, value); }
    veAttributeNodePtr addspin(float frame, float value) { return AddKey(kEffectSpin, frame, value); }
    veAttributeNodePtr addalpha(float frame, float value) { return AddKey(kEffectAlpha, frame, value); }
    veAttributeNodePtr addemissionangle(float frame, float value) { return AddKey(kEffectEmissionAngle, frame, value); }
    veAttributeNodePtr addemissionrange(float frame, float value) { return AddKey(kEffectEmissionRange, frame, value); }
    veAttributeNodePtr addwidth(float frame, float value) { return AddKey(kEffectWidth, frame, value); }
    veAttributeNodePtr addheight(float frame, float value) { return AddKey(kEffectHeight, frame, value); }
    veAttributeNodePtr addangle(float frame, float value) { return AddKey(kEffectAngle, frame, value); }
    veAttributeNodePtr addstretch(float frame, float value) { return AddKey(kEffectStretch, frame, value); }
    veAttributeNodePtr addglobalz(float frame, float value) { return AddKey(kEffectGlobalz, frame, value); }
    // --- interpolate_: the value at an age in whole ms ---
    float interpolate_amount(int age) const { return InterpolateGraph(kEffectAmount, age); }
    float interpolate_life(int age) const { return InterpolateGraph(kEffectLife, age); }
    float interpolate_sizex(int age) const { return InterpolateGraph(kEffectSizex, age); }
    float interpolate_sizey(int age) const { return InterpolateGraph(kEffectSizey, age); }
    float interpolate_velocity(int age) const { return InterpolateGraph(kEffectVelocity, age); }
    float interpolate_weight(int age) const { return InterpolateGraph(kEffectWeight, age); }
    float interpolate_spin(int age) const { return InterpolateGraph(kEffectSpin, age); }
    float interpolate_alpha(int age) const { return InterpolateGraph(kEffectAlpha, age); }
    float interpolate_emissionangle(int age) const { return InterpolateGraph(kEffectEmissionAngle, age); }
    float interpolate_emissionrange(int age) const { return InterpolateGraph(kEffectEmissionRange, age); }
    float interpolate_width(int age) const { return InterpolateGraph(kEffectWidth, age); }
    float interpolate_height(int age) const { return InterpolateGraph(kEffectHeight, age); }
    float interpolate_angle(int age) const { return InterpolateGraph(kEffectAngle, age); }
    float interpolate_stretch(int age) const { return InterpolateGraph(kEffectStretch, age); }
    float interpolate_globalz(int age) const { return InterpolateGraph(kEffectGlobalz, age); }
    // --- compile_: builds a new table and replaces the old reference ---
    void compile_amount() { CompileGraph(kEffectAmount); }
    void compile_life() { CompileGraph(kEffectLife); }
    void compile_sizex() { CompileGraph(kEffectSizex); }
    void compile_sizey() { CompileGraph(kEffectSizey); }
    void compile_velocity() { CompileGraph(kEffectVelocity); }
    void compile_weight() { CompileGraph(kEffectWeight); }
    void compile_spin() { CompileGraph(kEffectSpin); }
    void compile_alpha() { CompileGraph(kEffectAlpha); }
    void compile_emissionangle() { CompileGraph(kEffectEmissionAngle); }
    void compile_emissionrange() { CompileGraph(kEffectEmissionRange); }
    void compile_width() { CompileGraph(kEffectWidth); }
    void compile_height() { CompileGraph(kEffectHeight); }
    void compile_angle() { CompileGraph(kEffectAngle); }
    void compile_stretch() { CompileGraph(kEffectStretch); }
    void compile_globalz() { CompileGraph(kEffectGlobalz); }
    // --- get_: entry `index` of the table, the last one past the end ---
    float get_life(int index) const { return GetGraph(kEffectLife, index); }
    float get_amount(int index) const { return GetGraph(kEffectAmount, index); }
    float get_sizex(int index) const { return GetGraph(kEffectSizex, index); }
    float get_sizey(int index) const { return GetGraph(kEffectSizey, index); }
    float get_velocity(int index) const { return GetGraph(kEffectVelocity, index); }
    float get_weight(int index) const { return GetGraph(kEffectWeight, index); }
    float get_spin(int index) const { return GetGraph(kEffectSpin, index); }
    float get_alpha(int index) const { return GetGraph(kEffectAlpha, index); }
    float get_emissionangle(int index) const { return GetGraph(kEffectEmissionAngle, index); }
    float get_emissionrange(int index) const { return GetGraph(kEffectEmissionRange, index); }
    float get_width(int index) const { return GetGraph(kEffectWidth, index); }
    float get_height(int index) const { return GetGraph(kEffectHeight, index); }
    float get_angle(int index) const { return GetGraph(kEffectAngle, index); }
    float get_stretch(int index) const { return GetGraph(kEffectStretch, index); }
    float get_globalz(int index) const { return GetGraph(kEffectGlobalz, index); }

    // A super effect compiles its members and nothing of its own; any other
    // effect compiles its tables (life first) and then its emitters.
    void compile_all();
    // Per emitter: Compile_Quick then ResetByPassers; members of a super effect
    // in turn. The effect's own tables are left as they are.
    void compile_quick();

protected:
    // What the graphs need from the rest of the effect.
    virtual bool GraphIsSuper() const { return false; }
    // Calls f for every member of a super effect.
    virtual void ForEachGraphMember(const std::function<void(veEffectGraphs&)>& /*f*/) {}
    // Calls f for every emitter among the effect's children.
    virtual void ForEachGraphEmitter(const std::function<void(veEmitterGraphs&)>& /*f*/) {}
};
