/*
 * Builds the attribute rows for the selected emitter or effect and turns a chosen row back into a
 * code for the graph editor. Both row builders pass their codes in display order to AddRow, which
 * asks AttributeIsDefault whether to hide or mark each one. Choosing a row goes the other way,
 * from text to code, and stores both on the selected object so that FindAttributeRow can find the
 * row again after a rebuild. Throughout, a selected emitter takes precedence over the effect.
 */
#include "editing/attribute_list.h"

#include "editing/graph_editor.h"

namespace {

// Looks the graph up in a table that pairs graphs with member functions and calls the first match
// on the item. A graph without a test counts as default, so its row is never marked and disappears
// when unused rows are hidden.
template <class Item, class Tests, class Graph>
int HoldsDefault(const Item& item, const Tests& tests, Graph graph) {
    for (const auto& t : tests)
        if (t.graph == graph) return (item.*t.test)();
    return 1;
}

// Appends the code's row unless it is hidden.
template <class Item>
void AddRow(const Item& item, int code, int hideunused, const std::string& text, bool emitter,
            std::vector<AttributeListRow>& rows) {
    const bool isdefault = AttributeIsDefault(item, code) != 0;
    if (hideunused != 0 && isdefault) return;
    // The lookup is not checked for null, so the builders may only pass codes that the code table
    // holds.
    const int icon = AttributeKindOf(FindAttributeCode(code)->kind).icon;
    rows.push_back({isdefault ? text : MarkedAttributeText(text), code, icon, emitter});
}

}  // namespace

int AttributeIsDefault(const tEffect& effect, int code) {
    const AttributeCodeInfo* info = FindAttributeCode(code);
    // A code of the other owner counts as default. The check must come before effectgraph(), which
    // would otherwise read an emitter graph number as an effect graph.
    if (!info || info->owner != AttributeOwner::Effect) return 1;
    return HoldsDefault(effect, kEffectDefaultTests, info->effectgraph());
}

// Codes 32 and 35 name the same graph, so the uniform size row and the width row always get the
// same answer.
int AttributeIsDefault(const tEmitter& emitter, int code) {
    const AttributeCodeInfo* info = FindAttributeCode(code);
    if (!info || info->owner != AttributeOwner::Emitter) return 1;
    return HoldsDefault(emitter, kEmitterDefaultTests, info->emittergraph());
}

// Each text returned here must also be in the code table or its variants, or choosing the row
// would find no code.
std::string EffectRowText(const tEffect& effect, int code) {
    switch (code) {
        case 3:
            return effect.getlockaspect() ? "Global Particle Size" : "Global Particle Width";
        case 10:
            switch (effect.getclass()) {
                case SpawnType::Line: return "Line Length";
                case SpawnType::Ellipse: return "Ellipse Width";
                default: return "Area Width";
            }
        case 11:
            return effect.getclass() == SpawnType::Ellipse ? "Ellipse Height" : "Area Height";
        default: {
            const AttributeCodeInfo* info = FindAttributeCode(code);
            return info ? info->text : "";
        }
    }
}

std::string EmitterRowText(const tEmitter&, int code) {
    // The uniform emitter's size rows are codes of their own.
    const AttributeCodeInfo* info = FindAttributeCode(code);
    return info ? info->text : "";
}

// The order of the add calls is the order of the rows. An effect of the area class with a free
// aspect gets 15 rows when nothing is hidden.
std::vector<AttributeListRow> EffectAttributeRows(const tEffect& effect, int hideunused) {
    std::vector<AttributeListRow> rows;
    auto add = [&](int code) { AddRow(effect, code, hideunused, EffectRowText(effect, code), false, rows); };
    add(13);
    switch (effect.getclass()) {
        case SpawnType::Area:
        case SpawnType::Ellipse:
            add(10);
            add(11);
            break;
        case SpawnType::Line:
            add(10);
            break;
        default:
            break;
    }
    for (int code : {9, 8, 7, 6, 12, 5, 66, 67}) add(code);
    add(3);  // the size row alone while the aspect is locked
    // With the aspect locked, code 3 already reads "Global Particle Size" and stands for both
    // dimensions.
    if (!effect.getlockaspect()) add(4);
    add(1);
    add(2);
    return rows;
}

// With nothing hidden and its own emission settings, an emitter gets 29 rows, or 26 when uniform,
// as one size row then replaces width and height in three places.
std::vector<AttributeListRow> EmitterAttributeRows(const tEmitter& emitter, int hideunused) {
    std::vector<AttributeListRow> rows;
    auto add = [&](std::initializer_list<int> codes) {
        for (int code : codes) AddRow(emitter, code, hideunused, EmitterRowText(emitter, code), true, rows);
    };
    const bool uniform = emitter.getuniform() != 0;
    add({54, 53});
    uniform ? add({32}) : add({35, 36});
    add({30, 37, 57, 68});
    // An emitter that uses the effect's emission shows neither row, even if its own graphs were
    // changed.
    if (!emitter.getuseeffectemission()) add({56, 55});
    add({38, 39});
    uniform ? add({41}) : add({42, 43});
    add({40, 44, 58, 62, 45});
    uniform ? add({47}) : add({48, 49});
    add({46, 51, 59, 61, 63, 64, 65, 60});
    return rows;
}

std::vector<AttributeListRow> SelectionAttributeRows(const EditorSession& s, int hideunused) {
    if (s.em) return EmitterAttributeRows(*s.em, hideunused);
    if (s.ef) return EffectAttributeRows(*s.ef, hideunused);
    return {};
}

// The code goes first because texts change with the flags: "Line Length", remembered with code 10,
// is found as "Ellipse Width" after a change of class.
std::optional<size_t> FindAttributeRow(const std::vector<AttributeListRow>& rows, const AttributeRow& remembered) {
    if (remembered.code != 0) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].code == remembered.code) return i;
    }
    const std::string text = StripAttributeMarks(remembered.text);
    for (size_t i = 0; i < rows.size(); ++i)
        if (StripAttributeMarks(rows[i].text) == text) return i;
    return std::nullopt;
}

bool onattributeselect(EditorSession& s, GraphEditor& graph, const std::string& rowtext) {
    if (!s.ef) return false;
    const AttributeOwner owner = s.em ? AttributeOwner::Emitter : AttributeOwner::Effect;
    const int code = AttributeCodeForText(StripAttributeMarks(rowtext), owner);
    // A text that names no code leaves the panel as it is.
    if (code == 0 || !graph.OpenAttribute(code, rowtext)) return false;
    // Stored only once the editor has opened the graph, so a failure keeps the row remembered
    // before.
    const AttributeRow row{code, rowtext};
    if (s.em) {
        s.em->currentattribute = row;
    } else {
        s.ef->currentattribute = row;
    }
    return true;
}

bool AspectTicked(const EditorSession& s) {
    if (s.em) return s.em->getuniform() != 0;
    if (s.ef) return s.ef->getlockaspect() != 0;
    return false;
}

bool onToggleAspect(EditorSession& s) {
    if (s.em) {
        s.em->setuniform(s.em->getuniform() ? 0 : 1);
    } else if (s.ef) {
        s.ef->setlockaspect(s.ef->getlockaspect() ? 0 : 1);
    } else {
        return false;
    }
    // The effect is passed even when the emitter's flag changed. Rows built earlier still follow
    // the old flag, so the caller has to rebuild them.
    UpdatePreviewEffect(s, s.ef.get());
    return true;
}
