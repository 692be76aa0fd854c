/*
 * Describes each effect and emitter graph as a row of data, so that code can walk the graphs in a
 * loop instead of naming them one by one. A row ends in two member pointers, one to the graph's
 * keys and one to its c_ member; they hold no object, so the same row serves any veEffectGraphs or
 * veEmitterGraphs it is applied to. Two more arrays list the same graphs in a separate order, so a
 * new graph needs an entry there as well as a row. Names are distinct only within a table: "life"
 * and "alpha" occur in both.
 */
#include "engine/graph_table.h"

#include "engine/effect_graphs.h"
#include "engine/emitter_graphs.h"

namespace {
// A key's frame is taken as it stands, as an age in milliseconds. With straight keys of value 0 at
// frame 0 and 20 at frame 1000, age 500 gives p = (500 + 1) / (1000 + 1), about 0.5005, and so
// about 10.01: the segment starts a millisecond before its first key. Each effect row uses this
// base.
constexpr GraphTime kBase = GraphTime::Base;
// A key's frame is a fraction of the lifetime, and graph_rule::KeyTime multiplies the two. With a
// lifetime of 2000, a key at frame 0.5 falls at age 1000; with a lifetime of 600, the same key
// falls at 300. Keys therefore can't be moved between a graph of this kind and one on kBase
// without rescaling their frames. Only emitter rows use it, the three colours among them.
constexpr GraphTime kOverLifetime = GraphTime::OverLifetime;
// Goes only with kBase in these tables: on each such emitter row, and on the effect rows other
// than angle, stretch and global zoom.
constexpr GraphStep kLookup = GraphStep::Lookup;
// The enumerator's name doesn't mean that the graph runs over a lifetime. Each kOverLifetime row
// has this step, but so do the effect's angle, stretch and global zoom, which stay on kBase. Time
// base and step are separate columns, and neither may be worked out from the other.
constexpr GraphStep kFine = GraphStep::OverLifetime;
// Set on the emitter's emissionangle and emissionrange alone. The effect graphs of the same names
// have kAll, so the two tables can't share these rows even though the names and number ranges
// agree.
constexpr StartKey kNone = StartKey::None;
// Set on four rows: the effect's stretch and globalz, and the emitter's splatter and stretch.
// These rows still carry a start value, such as 1 for the effect's stretch and 0 for the
// emitter's.
constexpr StartKey kEditor = StartKey::Editor;
// The setting of the remaining rows, 13 of the 15 effect graphs and 28 of the 32 emitter graphs,
// whatever their time base or step.
constexpr StartKey kAll = StartKey::All;
}  // namespace

// One row per line: the columns read across every graph.
// clang-format off

// Effect graphs: all over the effect's age. Angle, stretch and global zoom are
// read by whole milliseconds, so their tables are sampled every millisecond.
const std::array<EffectGraphDescriptor, kEffectGraphCount> kEffectGraphs = {{
    {{"amount", "amount", "c_amount", "AMOUNT", 1, 0.0f, 20.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::amount_keys, &veEffectGraphs::c_amount},
    {{"life", "life", "c_life", "LIFE", 2, 0.0f, 20.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::life_keys, &veEffectGraphs::c_life},
    {{"sizex", "sizex", "c_sizex", "SIZEX", 3, 0.0f, 20.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::sizex_keys, &veEffectGraphs::c_sizex},
    {{"sizey", "sizey", "c_sizey", "SIZEY", 4, 0.0f, 20.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::sizey_keys, &veEffectGraphs::c_sizey},
    {{"velocity", "velocity", "c_velocity", "VELOCITY", 5, 0.0f, 20.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::velocity_keys, &veEffectGraphs::c_velocity},
    {{"weight", "weight", "c_weight", "WEIGHT", 12, 0.0f, 20.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::weight_keys, &veEffectGraphs::c_weight},
    {{"spin", "spin", "c_spin", "SPIN", 6, 0.0f, 20.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::spin_keys, &veEffectGraphs::c_spin},
    {{"alpha", "alpha", "c_alpha", "ALPHA", 7, 0.0f, 1.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::alpha_keys, &veEffectGraphs::c_alpha},
    {{"emissionangle", "emissionangle", "c_emissionangle", "EMISSIONANGLE", 8, 0.0f, 1080.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEffectGraphs::emissionangle_keys, &veEffectGraphs::c_emissionangle},
    {{"emissionrange", "emissionrange", "c_emissionrange", "EMISSIONRANGE", 9, 0.0f, 180.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEffectGraphs::emissionrange_keys, &veEffectGraphs::c_emissionrange},
    {{"width", "width", "c_width", "AREA_WIDTH", 10, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::width_keys, &veEffectGraphs::c_width},
    {{"height", "height", "c_height", "AREA_HEIGHT", 11, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEffectGraphs::height_keys, &veEffectGraphs::c_height},
    {{"effectangle", "angle", "c_angle", "ANGLE", 13, 0.0f, 1080.0f, kBase, kFine, 0.0f, false, 0.0f, kAll}, &veEffectGraphs::effectangle_keys, &veEffectGraphs::c_angle},
    {{"stretch", "stretch", "c_stretch", "STRETCH", 66, 0.0f, 20.0f, kBase, kFine, 0.0f, false, 1.0f, kEditor}, &veEffectGraphs::stretch_keys, &veEffectGraphs::c_stretch},
    {{"globalz", "globalz", "c_globalz", "GLOBAL_ZOOM", 67, 0.0f, 20.0f, kBase, kFine, 1.0f, false, 1.0f, kEditor}, &veEffectGraphs::globalz_keys, &veEffectGraphs::c_globalz},
}};

// Emitter graphs. The colour graphs are linear between keys whatever the keys'
// curve flags, and never clamped.
const std::array<EmitterGraphDescriptor, kEmitterGraphCount> kEmitterGraphs = {{
    {{"life", "life", "c_life", "LIFE", 54, 0.0f, 100000.0f, kBase, kLookup, 0.0f, false, 1000.0f, kAll}, &veEmitterGraphs::life_keys, &veEmitterGraphs::c_life},
    {{"amount", "amount", "c_amount", "AMOUNT", 53, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEmitterGraphs::amount_keys, &veEmitterGraphs::c_amount},
    {{"basespeed", "basespeed", "c_basespeed", "BASE_SPEED", 30, 0.0f, 10000.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::basespeed_keys, &veEmitterGraphs::c_basespeed},
    {{"baseweight", "baseweight", "c_baseweight", "BASE_WEIGHT", 57, -2500.0f, 2500.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::baseweight_keys, &veEmitterGraphs::c_baseweight},
    {{"sizex", "sizex", "c_sizex", "BASE_SIZE_X", 35, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 200.0f, kAll}, &veEmitterGraphs::sizex_keys, &veEmitterGraphs::c_sizex},
    {{"sizey", "sizey", "c_sizey", "BASE_SIZE_Y", 36, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 200.0f, kAll}, &veEmitterGraphs::sizey_keys, &veEmitterGraphs::c_sizey},
    {{"basespin", "basespin", "c_basespin", "BASE_SPIN", 37, -2000.0f, 2000.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::basespin_keys, &veEmitterGraphs::c_basespin},
    {{"splatter", "splatter", "c_splatter", "SPLATTER", 68, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 0.0f, kEditor}, &veEmitterGraphs::splatter_keys, &veEmitterGraphs::c_splatter},
    {{"lifevariation", "lifevariation", "c_lifevariation", "LIFE_VARIATION", 38, 0.0f, 100000.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::lifevariation_keys, &veEmitterGraphs::c_lifevariation},
    {{"amountvariation", "amountvariation", "c_amountvariation", "AMOUNT_VARIATION", 39, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::amountvariation_keys, &veEmitterGraphs::c_amountvariation},
    {{"velvariation", "velvariation", "c_velvariation", "VELOCITY_VARIATION", 40, 0.0f, 10000.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::velvariation_keys, &veEmitterGraphs::c_velvariation},
    {{"weightvariation", "weightvariation", "c_weightvariation", "WEIGHT_VARIATION", 58, 0.0f, 2500.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::weightvariation_keys, &veEmitterGraphs::c_weightvariation},
    {{"sizexvariation", "sizexvariation", "c_sizexvariation", "SIZE_X_VARIATION", 42, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::sizexvariation_keys, &veEmitterGraphs::c_sizexvariation},
    {{"sizeyvariation", "sizeyvariation", "c_sizeyvariation", "SIZE_Y_VARIATION", 43, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::sizeyvariation_keys, &veEmitterGraphs::c_sizeyvariation},
    {{"spinvariation", "spinvariation", "c_spinvariation", "SPIN_VARIATION", 44, 0.0f, 2000.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::spinvariation_keys, &veEmitterGraphs::c_spinvariation},
    {{"directionvariation", "directionvariation", "c_directionvariation", "DIRECTION_VARIATION", 62, 0.0f, 20.0f, kBase, kLookup, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::directionvariation_keys, &veEmitterGraphs::c_directionvariation},
    {{"alpha", "alpha", "c_alpha", "ALPHA_OVERTIME", 45, 0.0f, 1.0f, kOverLifetime, kFine, 0.0f, false, 1.0f, kAll}, &veEmitterGraphs::alpha_keys, &veEmitterGraphs::c_alpha},
    {{"velocity", "velocity", "c_velocity", "VELOCITY_OVERTIME", 46, -20.0f, 20.0f, kOverLifetime, kFine, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::velocity_keys, &veEmitterGraphs::c_velocity},
    {{"weight", "weight", "c_weight", "WEIGHT_OVERTIME", 59, 0.0f, 20.0f, kOverLifetime, kFine, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::weight_keys, &veEmitterGraphs::c_weight},
    {{"scalex", "scalex", "c_scalex", "SCALE_X_OVERTIME", 48, 0.0f, 20.0f, kOverLifetime, kFine, 0.0f, false, 1.0f, kAll}, &veEmitterGraphs::scalex_keys, &veEmitterGraphs::c_scalex},
    {{"scaley", "scaley", "c_scaley", "SCALE_Y_OVERTIME", 49, 0.0f, 20.0f, kOverLifetime, kFine, 0.0f, false, 1.0f, kAll}, &veEmitterGraphs::scaley_keys, &veEmitterGraphs::c_scaley},
    {{"spin", "spin", "c_spin", "SPIN_OVERTIME", 51, -20.0f, 20.0f, kOverLifetime, kFine, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::spin_keys, &veEmitterGraphs::c_spin},
    {{"r", "r", "c_r", "RED_OVERTIME", 50, 0.0f, 255.0f, kOverLifetime, kFine, 0.0f, true, 255.0f, kAll}, &veEmitterGraphs::r_keys, &veEmitterGraphs::c_r},
    {{"g", "g", "c_g", "GREEN_OVERTIME", 50, 0.0f, 255.0f, kOverLifetime, kFine, 0.0f, true, 255.0f, kAll}, &veEmitterGraphs::g_keys, &veEmitterGraphs::c_g},
    {{"b", "b", "c_b", "BLUE_OVERTIME", 50, 0.0f, 255.0f, kOverLifetime, kFine, 0.0f, true, 255.0f, kAll}, &veEmitterGraphs::b_keys, &veEmitterGraphs::c_b},
    {{"direction", "direction", "c_direction", "DIRECTION", 61, 0.0f, 4320.0f, kOverLifetime, kFine, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::direction_keys, &veEmitterGraphs::c_direction},
    {{"directionvariationot", "directionvariationot", "c_directionvariationot", "DIRECTION_VARIATIONOT", 63, 0.0f, 20.0f, kOverLifetime, kFine, 0.0f, false, 0.0f, kAll}, &veEmitterGraphs::directionvariationot_keys, &veEmitterGraphs::c_directionvariationot},
    {{"framerate", "framerate", "c_framerate", "FRAMERATE_OVERTIME", 64, 0.0f, 200.0f, kOverLifetime, kFine, 0.0f, false, 30.0f, kAll}, &veEmitterGraphs::framerate_keys, &veEmitterGraphs::c_framerate},
    {{"stretch", "stretch", "c_stretch", "STRETCH_OVERTIME", 65, 0.0f, 20.0f, kOverLifetime, kFine, 0.0f, false, 0.0f, kEditor}, &veEmitterGraphs::stretch_keys, &veEmitterGraphs::c_stretch},
    {{"globalvelocity", "globalvelocity", "c_globalvelocity", "GLOBAL_VELOCITY", 60, 0.0f, 20.0f, kBase, kLookup, 0.0f, false, 1.0f, kAll}, &veEmitterGraphs::globalvelocity_keys, &veEmitterGraphs::c_globalvelocity},
    {{"emissionangle", "emissionangle", "c_emissionangle", "EMISSION_ANGLE", 55, 0.0f, 1080.0f, kBase, kLookup, 0.0f, false, 0.0f, kNone}, &veEmitterGraphs::emissionangle_keys, &veEmitterGraphs::c_emissionangle},
    {{"emissionrange", "emissionrange", "c_emissionrange", "EMISSION_RANGE", 56, 0.0f, 180.0f, kBase, kLookup, 0.0f, false, 0.0f, kNone}, &veEmitterGraphs::emissionrange_keys, &veEmitterGraphs::c_emissionrange},
}};

// Holds each effect graph once, in the row order of kEffectGraphs except that life comes before
// amount. Moving a row there changes nothing here. The array's size is fixed by kEffectGraphCount:
// an entry too many fails to compile, but one too few compiles and leaves a zero at the end, which
// would name whichever graph has the value 0 instead of the one left out.
const std::array<EffectGraph, kEffectGraphCount> kEffectCompileOrder = {
    kEffectLife, kEffectAmount, kEffectSizex, kEffectSizey, kEffectVelocity, kEffectWeight, kEffectSpin, kEffectAlpha, kEffectEmissionAngle, kEffectEmissionRange, kEffectWidth, kEffectHeight, kEffectAngle, kEffectStretch, kEffectGlobalz,
};

// Holds each emitter graph once, but in an order well apart from the rows of kEmitterGraphs. Life
// and its variation lead, ahead of each graph whose keys are scaled by a lifetime. The first 18
// entries are on kBase, the next ten run over the lifetime, then comes globalvelocity, on kBase
// again, and the three colours close the list, though their rows stand in the middle of the table.
// A position in this list is therefore not a row number: entry 1 is the life variation, while row
// 1 is amount. As above, a missing entry compiles and leaves a zero at the end.
const std::array<EmitterGraph, kEmitterGraphCount> kEmitterCompileOrder = {
    kEmitterLife, kEmitterLifeVariation, kEmitterAmount, kEmitterSizex, kEmitterSizey, kEmitterBaseSpeed, kEmitterBaseWeight, kEmitterBaseSpin, kEmitterEmissionAngle, kEmitterEmissionRange, kEmitterSplatter, kEmitterVelVariation, kEmitterWeightVariation, kEmitterAmountVariation, kEmitterSizexVariation, kEmitterSizeyVariation, kEmitterSpinVariation, kEmitterDirectionVariation, kEmitterAlpha, kEmitterScalex, kEmitterScaley, kEmitterSpin, kEmitterVelocity, kEmitterWeight, kEmitterDirection, kEmitterDirectionVariationOt, kEmitterFramerate, kEmitterStretch, kEmitterGlobalVelocity, kEmitterR, kEmitterG, kEmitterB,
};

// clang-format on
