#pragma once
// What the attribute list shows and does, apart from the list control: the
// rows of the selected effect or emitter (texts by its flags, marks by its
// graphs, order, hiding), choosing a row, finding a remembered row again and
// the aspect toggle. The wx list (wx_attributes_list.h) shows these rows.
#include <optional>
#include <string>
#include <vector>

#include "document/editor_session.h"
#include "editing/attribute_codes.h"

class GraphEditor;

struct AttributeListRow {
    std::string text;  // as shown, with " *" when the graph is not at its default
    int code = 0;
    int icon = 0;      // by kind: 0 over-lifetime, 1 base, 2 variation, 3 global
    bool emitter = false;
};

// 1 when the graph of the code holds what a new effect (emitter) gets; the
// owner must be the code's. Codes 3 and 4 use the size tests, 10 and 11 the
// width and height tests, 13 the effect-angle test.
int AttributeIsDefault(const tEffect& effect, int code);
int AttributeIsDefault(const tEmitter& emitter, int code);

// The row text for the effect's (emitter's) flags, without mark: the locked
// aspect's "Global Particle Size", the spawn class's width and height texts,
// the uniform emitter's size texts.
std::string EffectRowText(const tEffect& effect, int code);
std::string EmitterRowText(const tEmitter& emitter, int code);

// The rows in the list's order; with hideunused set, only rows whose graph
// is not at its default.
std::vector<AttributeListRow> EffectAttributeRows(const tEffect& effect, int hideunused);
std::vector<AttributeListRow> EmitterAttributeRows(const tEmitter& emitter, int hideunused);
// The rows of the selection: the emitter's when one is selected, else the
// effect's; none without a selection.
std::vector<AttributeListRow> SelectionAttributeRows(const EditorSession& s, int hideunused);

// The row that shows a remembered attribute: found by its code, or by its
// text with the marks stripped; nothing when the rows no longer show it.
std::optional<size_t> FindAttributeRow(const std::vector<AttributeListRow>& rows, const AttributeRow& remembered);

// A row was chosen: its text, marks stripped, names the code among the
// selection's rows, the graph editor opens it (titled with the text as
// shown) and the selected emitter, or else effect, remembers the row. False,
// changing nothing, without a selected effect or when the text names no code.
bool onattributeselect(EditorSession& s, GraphEditor& graph, const std::string& rowtext);

// The emitter's uniform flag, or else the effect's locked aspect, is
// inverted and reaches the preview copy; no snapshot is recorded. Returns
// false without a selection.
bool onToggleAspect(EditorSession& s);
// Whether the aspect item shows ticked for the selection.
bool AspectTicked(const EditorSession& s);
