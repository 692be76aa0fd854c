#pragma once
// The attribute codes as data: for every code a row of the attribute list
// selects, the row item that shows it, its text, the engine graph it edits and
// how the graph gadget is scaled and labelled. The attribute list, the graph
// editor and their tests all read these tables instead of naming codes.
#include <span>
#include <string>

#include "engine/graph_table.h"

class tGraphGadget;

// The kind fixes a row's icon and the gadget's time axis.
enum class AttributeKind {
    Global,        // effect factors, over the effect's age
    Base,          // over the effect's age
    Variation,     // over the effect's age
    OverLifetime,  // over a particle's life, 0 to 1
};

struct AttributeKindInfo {
    AttributeKind kind;
    int icon;              // index in the list's small-icon list
    const char* resource;  // the icon's PNG resource
    float xfrom, xto;      // time axis
    int xsteps;
    float xf;              // time label factor
    const char* timetip;
    bool loopmarker;       // the effect's loop length is marked; over-lifetime rows mark none
};

enum class AttributeOwner { Effect, Emitter };

struct AttributeCodeInfo {
    int code;
    const char* item;  // the AttributesList field that holds the row
    const char* text;  // the row's text without its mark
    AttributeOwner owner;
    int graph;         // an EffectGraph or EmitterGraph, by owner
    AttributeKind kind;
    float yfrom, yto;  // value axis
    int ysteps;
    float yf;          // value label factor
    const char* valuetip;

    EffectGraph effectgraph() const { return EffectGraph(graph); }
    EmitterGraph emittergraph() const { return EmitterGraph(graph); }
};

// Further texts a row shows for the same code: the size row of an effect that
// locks its aspect and the spawn classes' width and height rows.
struct AttributeTextVariant {
    const char* text;
    int code;
};

// In the order of the code table: 15 effect lines, then 32 emitter lines
// (the uniform emitter's size rows are codes of their own).
std::span<const AttributeCodeInfo> AttributeCodes();
std::span<const AttributeTextVariant> AttributeTextVariants();
const AttributeKindInfo& AttributeKindOf(AttributeKind kind);

// The line of a code; null for codes no row selects.
const AttributeCodeInfo* FindAttributeCode(int code);
// The code a row text (without marks) selects among the effect's or the
// emitter's rows: the first match wins; 0 when none matches.
int AttributeCodeForText(const std::string& text, AttributeOwner owner);
// The row text with every " *" mark removed.
std::string StripAttributeMarks(const std::string& text);
// The text of a row whose graph is not at its default.
std::string MarkedAttributeText(const std::string& text);

// Sets a new gadget up for a code: value axis, steps and factor of the code,
// time axis of its kind.
void CreateAttributeGadget(tGraphGadget& gadget, const AttributeCodeInfo& info);
