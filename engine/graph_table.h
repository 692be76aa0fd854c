#pragma once
// The 47 attribute graphs of effects and emitters as rows of one table:
// adding, evaluating, compiling, copying, sorting, file reading and writing
// and the attribute list all walk these rows instead of naming each graph.
#include <array>

#include "engine/attribute_graph.h"

class veEffectGraphs;
class veEmitterGraphs;

enum class GraphTime {
    Base,          // key frames are ms of the effect's age
    OverLifetime,  // key frames are fractions of a particle's life
};

enum class GraphStep {
    Lookup,        // tables sampled every LookupStep ms
    OverLifetime,  // tables sampled every OverLifetimeLookupStep ms
};

// Which new items start with one key at frame 0 holding the row's `start`.
// In this order: a maker of new items gives a graph its key when the row's
// StartKey is at least the maker's (the engine is All, the editor Editor).
enum class StartKey {
    None,    // no new item: the graph starts empty
    Editor,  // the editor's new items only
    All,     // the engine's default items and the editor's new items
};

struct GraphInfo {
    const char* name;    // the graph's list name
    const char* method;  // suffix of its add, interpolate_, compile_ and get_ methods
    const char* table;   // its compiled table's name
    const char* xml;     // element name of its keys in library files
    int code;            // attribute code of the list row that edits it; 0 for none
    float ymin, ymax;    // clamp of curve segments
    GraphTime time;
    GraphStep step;
    float empty;       // value of the graph without keys
    bool linear_only;  // never curved nor clamped, and saved without curves
    float start;       // value of a new item's key, which the editor's default tests compare with
    StartKey startkey;

    GraphEval Eval() const { return {ymin, ymax, time == GraphTime::OverLifetime, linear_only}; }
};

template <class Owner>
struct GraphDescriptor {
    GraphInfo info;
    veAttributeList Owner::*keys;
    veEmitterArrayPtr Owner::*table;
};
using EffectGraphDescriptor = GraphDescriptor<veEffectGraphs>;
using EmitterGraphDescriptor = GraphDescriptor<veEmitterGraphs>;

// Rows in the order their keys are written to library files.
enum EffectGraph {
    kEffectAmount,
    kEffectLife,
    kEffectSizex,
    kEffectSizey,
    kEffectVelocity,
    kEffectWeight,
    kEffectSpin,
    kEffectAlpha,
    kEffectEmissionAngle,
    kEffectEmissionRange,
    kEffectWidth,
    kEffectHeight,
    kEffectAngle,
    kEffectStretch,
    kEffectGlobalz,
    kEffectGraphCount
};

enum EmitterGraph {
    kEmitterLife,
    kEmitterAmount,
    kEmitterBaseSpeed,
    kEmitterBaseWeight,
    kEmitterSizex,
    kEmitterSizey,
    kEmitterBaseSpin,
    kEmitterSplatter,
    kEmitterLifeVariation,
    kEmitterAmountVariation,
    kEmitterVelVariation,
    kEmitterWeightVariation,
    kEmitterSizexVariation,
    kEmitterSizeyVariation,
    kEmitterSpinVariation,
    kEmitterDirectionVariation,
    kEmitterAlpha,
    kEmitterVelocity,
    kEmitterWeight,
    kEmitterScalex,
    kEmitterScaley,
    kEmitterSpin,
    kEmitterR,
    kEmitterG,
    kEmitterB,
    kEmitterDirection,
    kEmitterDirectionVariationOt,
    kEmitterFramerate,
    kEmitterStretch,
    kEmitterGlobalVelocity,
    kEmitterEmissionAngle,
    kEmitterEmissionRange,
    kEmitterGraphCount
};

extern const std::array<EffectGraphDescriptor, kEffectGraphCount> kEffectGraphs;
extern const std::array<EmitterGraphDescriptor, kEmitterGraphCount> kEmitterGraphs;

// compile_all's order: the life tables come first because the over-lifetime
// tables are sized from them.
extern const std::array<EffectGraph, kEffectGraphCount> kEffectCompileOrder;
extern const std::array<EmitterGraph, kEmitterGraphCount> kEmitterCompileOrder;

inline const GraphInfo& EffectGraphInfo(EffectGraph g) { return kEffectGraphs[g].info; }
inline const GraphInfo& EmitterGraphInfo(EmitterGraph g) { return kEmitterGraphs[g].info; }
inline const GraphInfo& GraphInfoOf(EffectGraph g) { return EffectGraphInfo(g); }
inline const GraphInfo& GraphInfoOf(EmitterGraph g) { return EmitterGraphInfo(g); }
