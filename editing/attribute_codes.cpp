/*
 * Holds the fixed tables behind the attribute list and the graph editor, and the lookups that go
 * between a code, its row text and its axis settings. A code leads to its line through
 * FindAttributeCode, and that line's kind leads to the shared time axis and icon through
 * AttributeKindOf. In the other direction a shown text is first freed of marks with
 * StripAttributeMarks and then matched by AttributeCodeForText, which compares whole texts exactly
 * and so finds nothing for a marked one. The tables are constant, so pointers, references and
 * spans into them stay valid while the program runs.
 */
#include "editing/attribute_codes.h"

#include <array>

#include "editing/graph_gadget.h"

namespace {

using K = AttributeKind;
// The owner column decides how the graph column is read: effect lines carry an EffectGraph number,
// emitter lines an EmitterGraph number, and both are stored as a plain int. Change the two columns
// together, or effectgraph() and emittergraph() turn the number into a graph of the wrong enum.
constexpr AttributeOwner kEffect = AttributeOwner::Effect;
constexpr AttributeOwner kEmitter = AttributeOwner::Emitter;

// Shared by three kinds as the time tip and by code 38 as its value tip, so a change of wording
// shows on both axes.
constexpr const char* kTimeTip = "Time in seconds (coverted to millisecs)";

const std::array<AttributeKindInfo, 4> kKinds = {{
    {K::Global, 3, "graphgreen.png", 0, 100000, 200, 0.001f, kTimeTip, true},
    {K::Base, 1, "graph.png", 0, 100000, 200, 0.001f, kTimeTip, true},
    {K::Variation, 2, "graphorange.png", 0, 100000, 200, 0.001f, kTimeTip, true},
    {K::OverLifetime, 0, "graphmagenta.png", 0, 1, 20, 1, "Life of Particle", false},
}};

// One line per code; the texts are the rows' texts without marks.
// clang-format off
const std::array<AttributeCodeInfo, 47> kCodes = {{
    {1, "effect_amount", "Global Amount", kEffect, kEffectAmount, K::Global, 0, 20, 100, 1, "Percent %"},
    {2, "effect_life", "Global Life", kEffect, kEffectLife, K::Global, 0, 20, 100, 1, "Percent %"},
    {3, "effect_sizex", "Global Particle Width", kEffect, kEffectSizex, K::Global, 0, 20, 100, 1, "Percent %"},
    {4, "effect_sizey", "Global Particle Height", kEffect, kEffectSizey, K::Global, 0, 20, 100, 1, "Percent %"},
    {5, "effect_velocity", "Global Velocity", kEffect, kEffectVelocity, K::Global, 0, 20, 100, 1, "Percent %"},
    {6, "effect_spin", "Global Spin", kEffect, kEffectSpin, K::Global, 0, 20, 100, 1, "Percent %"},
    {7, "effect_alpha", "Global Alpha", kEffect, kEffectAlpha, K::Global, 0, 1, 10, 1, "Percent %"},
    {12, "effect_weight", "Global Weight", kEffect, kEffectWeight, K::Global, 0, 20, 100, 1, "Percent %"},
    {66, "effect_stretch", "Global Stretch", kEffect, kEffectStretch, K::Global, 0, 20, 100, 1, "Percent %"},
    {67, "effect_globalz", "Global Zoom", kEffect, kEffectGlobalz, K::Global, 0, 20, 100, 1, "Percent %"},
    {8, "effect_emissionangle", "Effect Emission Angle", kEffect, kEffectEmissionAngle, K::Base, 0, 1080, 54, 1, "Degrees"},
    {9, "effect_emissionrange", "Effect Emission Range", kEffect, kEffectEmissionRange, K::Base, 0, 180, 30, 1, "Degrees"},
    {13, "effect_angle", "Effect Angle", kEffect, kEffectAngle, K::Base, 0, 1080, 54, 1, "Degrees"},
    {10, "effect_width", "Area Width", kEffect, kEffectWidth, K::Base, 0, 2000, 40, 1, "Pixels"},
    {11, "effect_height", "Area Height", kEffect, kEffectHeight, K::Base, 0, 2000, 40, 1, "Pixels"},
    {54, "emitter_life", "Life", kEmitter, kEmitterLife, K::Base, 0, 100000, 200, 0.001f, "Seconds (converted to millisecs)"},
    {53, "emitter_amount", "Amount", kEmitter, kEmitterAmount, K::Base, 0, 2000, 100, 1, "Number Spawned per Second"},
    {35, "emitter_sizex", "Width", kEmitter, kEmitterSizex, K::Base, 0, 2000, 40, 1, "Pixels"},
    {32, "emitter_sizex", "Size", kEmitter, kEmitterSizex, K::Base, 0, 2000, 40, 1, "Pixels"},
    {36, "emitter_sizey", "Height", kEmitter, kEmitterSizey, K::Base, 0, 2000, 40, 1, "Pixels"},
    {30, "emitter_basespeed", "Velocity", kEmitter, kEmitterBaseSpeed, K::Base, 0, 10000, 100, 1, "Pixels per Second"},
    {37, "emitter_basespin", "Spin", kEmitter, kEmitterBaseSpin, K::Base, -2000, 2000, 100, 1, "Degrees per second"},
    {57, "emitter_baseweight", "Weight", kEmitter, kEmitterBaseWeight, K::Base, -2500, 2500, 200, 1, "Weight"},
    {68, "emitter_splatter", "Splatter", kEmitter, kEmitterSplatter, K::Base, 0, 2000, 100, 1, "Random Distance"},
    {56, "emitter_emissionrange", "Emission Range", kEmitter, kEmitterEmissionRange, K::Base, 0, 180, 30, 1, "Degrees"},
    {55, "emitter_emissionangle", "Emission Angle", kEmitter, kEmitterEmissionAngle, K::Base, 0, 1080, 54, 1, "Degrees"},
    {60, "emitter_globalvelocity", "Velocity Adjuster", kEmitter, kEmitterGlobalVelocity, K::Base, 0, 20, 100, 1, "Percent of base"},
    {38, "emitter_lifevariation", "Life Variation", kEmitter, kEmitterLifeVariation, K::Variation, 0, 100000, 200, 0.001f, kTimeTip},
    {39, "emitter_amountvariation", "Amount Variation", kEmitter, kEmitterAmountVariation, K::Variation, 0, 2000, 100, 1, "Number spawned per second"},
    {42, "emitter_sizexvariation", "Width Variation", kEmitter, kEmitterSizexVariation, K::Variation, 0, 2000, 40, 1, "Pixels"},
    {41, "emitter_sizexvariation", "Size Variation", kEmitter, kEmitterSizexVariation, K::Variation, 0, 2000, 40, 1, "Pixels"},
    {43, "emitter_sizeyvariation", "Height Variation", kEmitter, kEmitterSizeyVariation, K::Variation, 0, 2000, 40, 1, "Pixels"},
    {40, "emitter_velvariation", "Velocity Variation", kEmitter, kEmitterVelVariation, K::Variation, 0, 10000, 100, 1, "Pixels per second"},
    {44, "emitter_spinvariation", "Spin Variation", kEmitter, kEmitterSpinVariation, K::Variation, 0, 2000, 100, 1, "Degrees"},
    {58, "emitter_weightvariation", "Weight Variation", kEmitter, kEmitterWeightVariation, K::Variation, 0, 2500, 250, 1, "Weight"},
    {62, "emitter_directionvariation", "Motion Randomness", kEmitter, kEmitterDirectionVariation, K::Variation, 0, 20, 100, 1, "Percent"},
    {45, "emitter_alpha", "Alpha Overtime", kEmitter, kEmitterAlpha, K::OverLifetime, 0, 1, 10, 1, "Visibility of Particle"},
    {48, "emitter_scalex", "Width Overtime", kEmitter, kEmitterScalex, K::OverLifetime, 0, 20, 100, 1, "Percent of Base"},
    {47, "emitter_scalex", "Size Overtime", kEmitter, kEmitterScalex, K::OverLifetime, 0, 20, 100, 1, "Percent of Base"},
    {49, "emitter_scaley", "Height Overtime", kEmitter, kEmitterScaley, K::OverLifetime, 0, 20, 100, 1, "Percent of Base"},
    {46, "emitter_velocity", "Velocity Overtime", kEmitter, kEmitterVelocity, K::OverLifetime, -20, 20, 200, 1, "Percent of Base"},
    {51, "emitter_spin", "Spin Overtime", kEmitter, kEmitterSpin, K::OverLifetime, -20, 20, 200, 1, "Percent of Base"},
    {59, "emitter_weight", "Weight Overtime", kEmitter, kEmitterWeight, K::OverLifetime, 0, 20, 100, 1, "Percent of Base"},
    {61, "emitter_direction", "Direction Overtime", kEmitter, kEmitterDirection, K::OverLifetime, 0, 4320, 216, 1, "Direction Angle"},
    {63, "emitter_directionvariationot", "Motion Randomness Overtime", kEmitter, kEmitterDirectionVariationOt, K::OverLifetime, 0, 20, 100, 1, "Percent of Base"},
    {64, "emitter_framerate", "Frame Rate", kEmitter, kEmitterFramerate, K::OverLifetime, 0, 200, 100, 1, "Frames per second"},
    {65, "emitter_stretch", "Stretch", kEmitter, kEmitterStretch, K::OverLifetime, 0, 20, 100, 1, "Stretch Amount"},
}};
// clang-format on

// All are effect rows: the effect's size row when it locks its aspect, and
// the width and height rows of the line and ellipse spawn classes.
const std::array<AttributeTextVariant, 4> kVariants = {{
    {"Global Particle Size", 3},
    {"Line Length", 10},
    {"Ellipse Width", 10},
    {"Ellipse Height", 11},
}};

// StripAttributeMarks removes exactly what MarkedAttributeText appends because both use this
// constant; the strip loop also relies on its length of two characters.
constexpr const char* kMark = " *";

}  // namespace

std::span<const AttributeCodeInfo> AttributeCodes() { return kCodes; }
std::span<const AttributeTextVariant> AttributeTextVariants() { return kVariants; }

// Uses the kind itself as the index without a range check, so only the four enumerators may be
// passed.
const AttributeKindInfo& AttributeKindOf(AttributeKind kind) { return kKinds[size_t(kind)]; }

// Codes are neither contiguous nor in ascending order in the table (67 is followed by 8, and 14
// does not occur), hence a search and not an index. Callers have to handle null.
const AttributeCodeInfo* FindAttributeCode(int code) {
    for (const auto& info : kCodes) {
        if (info.code == code) return &info;
    }
    return nullptr;
}

// Table texts are tried before the variants, and only an effect goes on to the variants. "Line
// Length" gives 10 for an effect and 0 for an emitter; "Global Particle Size" is in no table line
// and gives 3 through its variant. 0 can stand for no match because no line uses it as a code.
int AttributeCodeForText(const std::string& text, AttributeOwner owner) {
    for (const auto& info : kCodes) {
        // The comparison needs a text in every line. The array size is written out as 47, so
        // removing a line without lowering that number leaves a zero-filled line at the end whose
        // text pointer is null.
        if (info.owner == owner && text == info.text) return info.code;
    }
    if (owner == AttributeOwner::Effect) {
        for (const auto& v : kVariants) {
            if (text == v.text) return v.code;
        }
    }
    return 0;
}

// Works in a single pass from the left and removes marks wherever they stand, not just at the end:
// "Life * *" becomes "Life". The result is not scanned again, so a mark that forms only when the
// text around a removed one closes up stays in.
std::string StripAttributeMarks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // At the last character the compared piece is one character long and cannot equal the
        // mark, so the skip by two never runs past the end.
        if (text.compare(i, 2, kMark) == 0) {
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Appends without looking for a mark that is already there; a text marked twice still strips back
// to the plain one.
std::string MarkedAttributeText(const std::string& text) { return text + kMark; }

// Create takes the value range before the time range, but the time steps before the value steps,
// and all of them are plain numbers, so a swap would compile unnoticed. Code 45, for example,
// passes values 0 to 1, time 0 to 1, then 20 time steps and 10 value steps, with both factors 1.
void CreateAttributeGadget(tGraphGadget& gadget, const AttributeCodeInfo& info) {
    const AttributeKindInfo& kind = AttributeKindOf(info.kind);
    gadget.Create(info.yfrom, info.yto, kind.xfrom, kind.xto, float(kind.xsteps), float(info.ysteps), kind.xf, info.yf);
}
