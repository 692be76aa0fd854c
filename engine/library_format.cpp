/*
 * Moves the XML of an effects library into entity fields and graph keys and back by walking
 * constant rows that tie an XML name to the member holding its value. A load begins with
 * ParseLibraryXml, which refuses malformed, oversized or too deeply nested documents. The Read
 * functions then take one element at a time, and the Write functions go through the same rows in
 * table order. The last part works out from the keys how many entries compiled tables would need,
 * so that a caller can hold the estimate against the table budget before compiling.
 */
#include "engine/library_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/engine_state.h"
#include "platform/image_gate.h"
#include "platform/text_format.h"

namespace n = libxml_names;

// clang-format off
const FieldAttribute<veEffect> kEffectAttributes[16] = {
    ModeAttribute<veEffect, &veEffect::class_>("TYPE"),
    {"EMITATPOINTS", &veEffect::emitatpoints},
    {"MAXGX", &veEffect::mgx},
    {"MAXGY", &veEffect::mgy},
    {"EMISSION_TYPE", &veEffect::emissiontype},
    {"ELLIPSE_ARC", nullptr, &veEffect::ellipsearc},
    {"EFFECT_LENGTH", &veEffect::effectlength},
    {"UNIFORM", &veEffect::lockaspect},
    {"NAME", nullptr, nullptr, true},
    {"HANDLE_CENTER", &veEffect::handlecenter},
    {"HANDLE_X", &veEffect::handlex},
    {"HANDLE_Y", &veEffect::handley},
    {"TRAVERSE_EDGE", &veEffect::traverseedge},
    {"END_BEHAVIOUR", &veEffect::endbehaviour},
    {"DISTANCE_SET_BY_LIFE", &veEffect::distancesetbylife},
    {"REVERSE_SPAWN_DIRECTION", &veEffect::reversespawn},
};

// The rows flagged as legacy elements, ANGLE_TYPE to HANDLE_CENTERED, also match child elements in
// ReadLegacyEmitterElement. That function stores through int_field without testing it and without
// applying lo and hi, so such a row needs an int field and a range left at its default.
const FieldAttribute<veEmitter> kEmitterAttributes[24] = {
    {"HANDLE_X", &veEmitter::handlex},
    {"HANDLE_Y", &veEmitter::handley},
    ModeAttribute<veEmitter, &veEmitter::blendmode>("BLENDMODE"),
    {"RELATIVE", &veEmitter::particlesrelative},
    {"RANDOM_COLOR", &veEmitter::randomcolor},
    {"SINGLE_PARTICLE", &veEmitter::singleparticle},
    // The manager has nine particle layers; anything else would name none.
    {"LAYER", &veEmitter::zlayer, nullptr, false, false, 0, kEffectZLayers - 1},
    {"NAME", nullptr, nullptr, true},
    {"ANIMATE", &veEmitter::animate},
    {"ANIMATE_ONCE", &veEmitter::once},
    {"FRAME", &veEmitter::frame},
    {"RANDOM_START_FRAME", &veEmitter::randomstartframe},
    {"ANIMATION_DIRECTION", &veEmitter::animationdirection},
    {"UNIFORM", &veEmitter::uniform},
    {"ANGLE_TYPE", &veEmitter::angletype, nullptr, false, true},
    {"ANGLE_OFFSET", &veEmitter::angleoffset, nullptr, false, true},
    {"LOCK_ANGLE", &veEmitter::lockedangle, nullptr, false, true},
    {"ANGLE_RELATIVE", &veEmitter::anglerelative, nullptr, false, true},
    {"USE_EFFECT_EMISSION", &veEmitter::useeffectemission, nullptr, false, true},
    {"COLOR_REPEAT", &veEmitter::colorrepeat, nullptr, false, true},
    {"ALPHA_REPEAT", &veEmitter::alpharepeat, nullptr, false, true},
    {"ONE_SHOT", &veEmitter::oneshot, nullptr, false, true},
    {"HANDLE_CENTERED", &veEmitter::handlecenter, nullptr, false, true},
    {"GROUP_PARTICLES", &veEmitter::groupparticles},
};

const AnimationAttribute kAnimationAttributes[21] = {
    {"FRAMES", &veEffect::getframes, &veEffect::setframes},
    {"WIDTH", &veEffect::getanimwidth, &veEffect::setanimwidth},
    {"HEIGHT", &veEffect::getanimheight, &veEffect::setanimheight},
    {"X", &veEffect::getanimx, &veEffect::setanimx},
    {"Y", &veEffect::getanimy, &veEffect::setanimy},
    {"SEED", &veEffect::getseed, &veEffect::setseed},
    {"LOOPED", &veEffect::getlooped, &veEffect::setlooped},
    {"SEAMLESS"},
    {"ZOOM", nullptr, nullptr, &veEffect::getzoom, &veEffect::setzoom},
    {"FRAME_OFFSET", &veEffect::getframeoffset, &veEffect::setframeoffset},
    {"COLOUR_EXPORT_OPTION"},
    {"SAVE_EXPORT_OPTION"},
    {"BORDER_EXPORT_OPTION"},
    {"TRANSPARENCY_EXPORT_OPTION", nullptr, nullptr, nullptr, nullptr, 1},
    {"AA_EXPORT_OPTION"},
    {"FRAMESTEP_EXPORT_OPTION"},
    {"COLUMNS_EXPORT_OPTION"},
    {"SPECIFYCOLUMNS_EXPORT_OPTION"},
    {"CLSRED_EXPORT_OPTION"},
    {"CLSGREEN_EXPORT_OPTION"},
    {"CLSBLUE_EXPORT_OPTION"},
};
// clang-format on

// --- reading -----------------------------------------------------------------------

int XmlIntAttribute(XmlNode node, const char* name) { return ParseLeadingInt(XmlAttribute(node, name)); }
float XmlFloatAttribute(XmlNode node, const char* name) { return ParseFloat(XmlAttribute(node, name)); }

template <class T>
void ReadFieldAttribute(XmlNode node, const FieldAttribute<T>& row, T& target) {
    if (row.name) {
        target.SetName(XmlAttribute(node, row.xml));
        return;
    }
    // The text is parsed as an integer even when the target is a float, so an ELLIPSE_ARC of 90.7
    // is stored as 90. A missing attribute reads as 0 before the range is applied, and a LAYER of
    // -3 is held to 0.
    const int v = std::clamp(XmlIntAttribute(node, row.xml), row.lo, row.hi);
    if (row.int_field) target.*row.int_field = v;
    else if (row.float_field) target.*row.float_field = float(v);
    else if (row.set_mode) row.set_mode(target, v);
}
template void ReadFieldAttribute(XmlNode, const FieldAttribute<veEffect>&, veEffect&);
template void ReadFieldAttribute(XmlNode, const FieldAttribute<veEmitter>&, veEmitter&);

void ReadAnimationAttributes(XmlNode node, veEffect& effect) {
    for (const AnimationAttribute& row : kAnimationAttributes) {
        // Absence and an empty value are told apart: a missing attribute gives row.missing, while
        // one that is present but empty goes through the parser. A row's setter is called in both
        // cases, so the effect's earlier value is replaced either way.
        bool present = false;
        const std::string text = XmlAttribute(node, row.xml, &present);
        if (row.set_int) (effect.*row.set_int)(present ? ParseLeadingInt(text) : row.missing);
        else if (row.set_float) (effect.*row.set_float)(present ? ParseFloat(text) : float(row.missing));
    }
}

// The value found here replaces what the attribute of that name gave, because ReadEmitterXml reads
// the attributes before the children. An element without VALUE stores 0.
bool ReadLegacyEmitterElement(XmlNode node, veEmitter& emitter) {
    for (const auto& row : kEmitterAttributes) {
        if (!row.legacy_element || !XmlIsElement(node, row.xml)) continue;
        emitter.*row.int_field = XmlIntAttribute(node, n::kValue);
        return true;
    }
    return false;
}

namespace {
// The effects, emitters and folders the elements below `node` would make,
// counted up to just past `cap`. Nesting is bounded by the parse.
size_t CountLibraryObjects(XmlNode node, size_t cap) {
    size_t count = 0;
    for (XmlNode c : XmlChildElements(node)) {
        if (XmlIsElement(c, n::kEffect) || XmlIsElement(c, n::kSuperEffect) || XmlIsElement(c, n::kParticle) ||
            XmlIsElement(c, n::kFolder))
            ++count;
        // This test has to come before the recursion: with count above cap, the unsigned cap -
        // count would wrap round to a huge limit. The result never passes cap + 1; with a cap of
        // 2, five effects side by side return 3.
        if (count > cap) break;
        count += CountLibraryObjects(c, cap - count);
        if (count > cap) break;
    }
    return count;
}
}  // namespace

bool ParseLibraryXml(const std::vector<uint8_t>& xml, XmlDocument& doc, std::string& message) {
    switch (XmlDocument::Parse(xml.data(), xml.size(), {kMaxDataXmlElements, kMaxLibraryNesting}, doc)) {
        case XmlParse::Ok: break;
        case XmlParse::TooDeep: message = kMsgBadRoot; return false;
        case XmlParse::Malformed:
        case XmlParse::Doctype:
        case XmlParse::TooLarge: message = kMsgBadXml; return false;
    }
    if (!XmlIsElement(doc.Root(), n::kEffects)) {
        message = kMsgBadRoot;
        return false;
    }
    if (CountLibraryObjects(doc.Root(), kMaxLibraryObjects) > kMaxLibraryObjects) {
        // Assigning an empty document lets go of the refused tree here. The other refusals do not
        // reset doc, so callers must go by the return value.
        doc = XmlDocument();
        message = kMsgBadXml;
        return false;
    }
    return true;
}

bool TakePicturePixels(const std::vector<uint8_t>& png, int max_side, int64_t& pixels) {
    const ImageHeader h = CheckImage(png, ImageFormats::PNGOnly);
    if (h.verdict != ImageVerdict::Accepted || h.width > max_side || h.height > max_side) return false;
    // One side is widened first, since a product of two ints can overflow: 50000 x 50000 is
    // 2,500,000,000, above the int limit of 2,147,483,647.
    const int64_t need = int64_t(h.width) * h.height;
    if (need > pixels) return false;
    // Taken last, once the tests have passed, so a refused picture costs nothing. Of 1000 pixels
    // left, a 20 x 30 picture leaves 400, and a second one is refused.
    pixels -= need;
    return true;
}

void ReadKeyElement(XmlNode node, veAttributeList& keys, bool linear_only) {
    veAttributeNodePtr key = AppendKey(keys, XmlFloatAttribute(node, n::kFrame), XmlFloatAttribute(node, n::kValue));
    if (linear_only) return;
    for (XmlNode c : XmlChildElements(node))
        if (XmlIsElement(c, n::kCurve))
            key->SetCurvePoints(XmlFloatAttribute(c, n::kLeftX), XmlFloatAttribute(c, n::kLeftY),
                                XmlFloatAttribute(c, n::kRightX), XmlFloatAttribute(c, n::kRightY));
}

namespace {
// Finds the graph by comparing the element's name with each row's xml text. A name without a row
// returns false and changes nothing, which lets the caller try another meaning for the element, as
// ReadEmitterXml does.
template <class Owner, size_t N>
bool ReadKeyOf(XmlNode node, const std::array<GraphDescriptor<Owner>, N>& table, Owner& owner) {
    const std::string_view name = XmlName(node);
    for (const auto& row : table) {
        if (name != row.info.xml) continue;
        ReadKeyElement(node, owner.*row.keys, row.info.linear_only);
        return true;
    }
    return false;
}
}  // namespace

bool ReadEffectKeyElement(XmlNode node, veEffectGraphs& effect) { return ReadKeyOf(node, kEffectGraphs, effect); }
bool ReadEmitterKeyElement(XmlNode node, veEmitterGraphs& emitter) {
    return ReadKeyOf(node, kEmitterGraphs, emitter);
}

// --- writing -----------------------------------------------------------------------

void WriteIntAttribute(XmlNode node, const char* name, int value) {
    // The longest int, -2147483648, has 11 characters, so the result fits and the error code needs
    // no test. to_chars writes no terminating zero, hence the string built from the two ends.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    XmlSetAttribute(node, name, std::string(digits, end));
}

void WriteFloatAttribute(XmlNode node, const char* name, float value) {
    XmlSetAttribute(node, name, FormatFloatG9(value));
}

template <class T, size_t N>
void WriteFieldAttributes(XmlNode node, const FieldAttribute<T> (&table)[N], const T& source) {
    for (const auto& row : table) {
        if (row.name) XmlSetAttribute(node, row.xml, source.GetName());
        else if (row.int_field) WriteIntAttribute(node, row.xml, source.*row.int_field);
        else if (row.float_field) WriteFloatAttribute(node, row.xml, source.*row.float_field);
        else if (row.get_mode) WriteIntAttribute(node, row.xml, row.get_mode(source));
    }
}
// The array size is part of the parameter's type, so adding a row means changing the 16 or 24 here
// as well as at the table's definition and declaration.
template void WriteFieldAttributes(XmlNode, const FieldAttribute<veEffect> (&)[16], const veEffect&);
template void WriteFieldAttributes(XmlNode, const FieldAttribute<veEmitter> (&)[24], const veEmitter&);

namespace {
template <class Owner, size_t N>
void WriteKeysOf(XmlNode node, const std::array<GraphDescriptor<Owner>, N>& table, const Owner& owner) {
    for (const auto& row : table) {
        for (const veAttributeNodePtr& key : owner.*row.keys) {
            if (!key) continue;
            XmlNode k = XmlAddChild(node, row.info.xml);
            WriteFloatAttribute(k, n::kValue, key->value);
            WriteFloatAttribute(k, n::kFrame, key->frame);
            // Handles are written just for a curved key of a graph that allows curves.
            // ReadKeyElement calls SetCurvePoints when it meets a CURVE child, so the missing
            // child is what marks a straight key in the file.
            if (!key->isCurve || row.info.linear_only) continue;
            XmlNode c = XmlAddChild(k, n::kCurve);
            WriteFloatAttribute(c, n::kLeftX, key->c0x);
            WriteFloatAttribute(c, n::kLeftY, key->c0y);
            WriteFloatAttribute(c, n::kRightX, key->c1x);
            WriteFloatAttribute(c, n::kRightY, key->c1y);
        }
    }
}
}  // namespace

void WriteEffectKeys(XmlNode node, const veEffectGraphs& effect) { WriteKeysOf(node, kEffectGraphs, effect); }
void WriteEmitterKeys(XmlNode node, const veEmitterGraphs& emitter) { WriteKeysOf(node, kEmitterGraphs, emitter); }

// --- compiled tables -----------------------------------------------------------------

namespace {

// The values a graph can give: its keys' values, 0 (where the rise before the
// first key starts) and, on curves, the clamped Bezier, which stays within its
// control values (the keys' values and the curved keys' handles); an empty
// graph gives its empty value. A NaN never makes a table longer, so it counts
// for nothing; an infinite or huge handle counts as the clamp.
struct ValueRange {
    double lo, hi;
};

ValueRange GraphRange(const veAttributeList& keys, const GraphInfo& info) {
    bool any = false, curved = false;
    // Both bounds start at 0, so 0 is in the range of a graph with keys: values 2 and 5 give 0 to
    // 5, and -4 alone gives -4 to 0.
    double lo = 0, hi = 0, curvelo = 0, curvehi = 0;
    for (const veAttributeNodePtr& k : keys) {
        if (!k) continue;
        any = true;
        // The running bound is the first argument here and below. std::min and std::max return
        // their first argument when the comparison fails, as it does with a NaN, so a NaN key
        // leaves the bound alone; with the arguments swapped it would replace it.
        lo = std::min(lo, double(k->value));
        hi = std::max(hi, double(k->value));
        if (!k->isCurve || info.linear_only) continue;
        curved = true;
        curvelo = std::min({curvelo, double(k->c0y), double(k->c1y)});
        curvehi = std::max({curvehi, double(k->c0y), double(k->c1y)});
    }
    if (!any) return {info.empty, info.empty};
    if (curved) {
        const auto clamp = [&info](double y) { return std::min(std::max(y, double(info.ymin)), double(info.ymax)); };
        // The clamp limits what the handles add, while plain key values stay as they are. With
        // ymin 0, ymax 10, keys 2 and 5 and a handle at 50, hi becomes max(5, 10) = 10; a key of
        // 20 would keep hi at 20.
        lo = std::min(lo, clamp(std::min(curvelo, lo)));
        hi = std::max(hi, clamp(std::max(curvehi, hi)));
    }
    return {lo, hi};
}

// The most getlongestlife can give: (life + life variation) x the effect's
// life, each factor anywhere in its range, so two negative factors count too.
// The tables are worked out in float, a few ulps off the exact values: the
// margin covers that.
double LongestLifeBound(const veEmitter& em, const veEffect& effect) {
    const ValueRange life = GraphRange(em.Keys(kEmitterLife), EmitterGraphInfo(kEmitterLife));
    const ValueRange variation =
        GraphRange(em.Keys(kEmitterLifeVariation), EmitterGraphInfo(kEmitterLifeVariation));
    const ValueRange factor = GraphRange(effect.Keys(kEffectLife), EffectGraphInfo(kEffectLife));
    // A product of two ranges has its largest value at a pair of ends, so four products suffice.
    // Life 0 to 1000, variation 0 to 200 and factor 0 to 2 give sums 0 and 1200 and a longest life
    // of 2400, or 2400.024 with the margin.
    const double sums[] = {life.lo + variation.lo, life.hi + variation.hi};
    double longest = 0;
    for (double s : sums)
        for (double f : {factor.lo, factor.hi}) {
            const double p = s * f;
            // An infinite end times 0 gives NaN, which counts as endless. EmitterEntries then
            // brings it down to the longest life it allows a table.
            longest = std::isnan(p) ? HUGE_VAL : std::max(longest, p);
        }
    return longest * (1 + 1e-5);
}

// Walks from the back past empty slots. The result is the last key in the list, which need not
// have the greatest frame; null means there is no key at all.
const veAttributeNode* LastKey(const veAttributeList& keys) {
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

// A base table samples from 0 to its last key (in list order), at most to
// the base table cap.
double BaseEntries(const veAttributeList& keys, float step) {
    const veAttributeNode* last = LastKey(keys);
    if (!last) return 1;
    const double span = std::isfinite(last->frame) ? std::clamp(double(last->frame), 0.0, double(kMaxBaseTableTime))
                                                   : double(kMaxBaseTableTime);
    // The 2 covers the sample at 0 and the rounding up of a partial step: a last key at 1000 with
    // a step of 30 gives 33.3 + 2 = 35.3 entries. Holding the divisor to at least 1 rules out a
    // division by zero.
    return span / std::max(1.0, double(step)) + 2;
}

float StepOf(const GraphInfo& info) { return info.step == GraphStep::Lookup ? LookupStep() : OverLifetimeLookupStep(); }

double EmitterEntries(const veEmitter& em, const veEffect& effect) {
    double total = 0;
    double life = LongestLifeBound(em, effect);
    if (!(life <= kMaxOverLifetimeTableLife)) life = kMaxOverLifetimeTableLife;
    for (const auto& row : kEmitterGraphs) {
        const veAttributeList& keys = em.*row.keys;
        // Over-lifetime tables are sized by the emitter's longest life, not by their own last key.
        // With a life of 2400 and a step of 10, each such graph that has keys adds 242 entries.
        if (row.info.time == GraphTime::OverLifetime)
            total += keys.empty() ? 1 : life / std::max(1.0, double(OverLifetimeLookupStep())) + 2;
        else
            total += BaseEntries(keys, StepOf(row.info));
    }
    for (const veEffectPtr& sub : em.effects)
        if (sub) total += EstimateTableEntries(*sub);
    return total;
}

}  // namespace

double EstimateTableEntries(const veEffect& effect) {
    double total = 0;
    // A super effect counts as the sum of its members; its own graphs and children add nothing.
    if (effect.issuper) {
        for (const veEffectPtr& m : effect.effects)
            if (m) total += EstimateTableEntries(*m);
        return total;
    }
    for (const auto& row : kEffectGraphs) total += BaseEntries(effect.*row.keys, StepOf(row.info));
    // The effect is passed along because its life graph multiplies the life of its emitters'
    // particles.
    for (veEntity* c : effect.children)
        if (const auto* em = dynamic_cast<const veEmitter*>(c)) total += EmitterEntries(*em, effect);
    return total;
}

namespace {
// The static is set up on first use and handed out by reference, so the three functions below work
// on the same value.
double& Budget() {
    static double budget = kLibraryTableBudget;
    return budget;
}
}  // namespace

double LibraryTableBudget() { return Budget(); }
void SetLibraryTableBudget(double entries) { Budget() = entries; }
void ResetLibraryTableBudget() { Budget() = kLibraryTableBudget; }
