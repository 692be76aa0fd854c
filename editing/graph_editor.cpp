/*
 * Edits one attribute graph of the selected emitter or, with no emitter selected, of the effect.
 * OpenAttribute puts the code in session.currentvar and fills a new graph widget; from then on the
 * keys are looked up through that code and the current selection at each use. A widget node and
 * its key are separate objects joined by node->data, so an edit moves the node first and then
 * copies the result to the key. Drags go through FullUpdate on every motion and save history on
 * release, while pop-up edits finish in Record.
 */
#include "editing/graph_editor.h"

#include <algorithm>

#include "document/history_tab.h"
#include "document/property_edit.h"
#include "engine/attribute_names.h"
#include "engine/engine_state.h"
#include "engine/update_mode.h"
#include "platform/text_format.h"

namespace {

// Graphs of equal ranges whose keys may be pasted into each other.
constexpr std::array<std::array<int, 3>, 5> kPasteGroups = {{
    {3, 4, 0},
    {10, 11, 52},
    {32, 35, 36},
    {41, 42, 43},
    {47, 48, 49},
}};

constexpr const char* kPasteRefused = "Can't copy to this graph, graph on clipboard is a different type";
constexpr const char* kPasteRefusedCaption = "Cannot Copy Here";

}  // namespace

// Expects a node the widget has already placed, since the point is copied unchecked. Without a
// curve and handles, the key's curve points stay as they were.
void CopyNodeToKey(const tGraphnode& node, veAttributeNode& key) {
    key.frame = node.p.x;
    key.value = node.p.y;
    if (node.isCurve && node.HasHandles()) {
        key.SetCurvePoints(node.LeftHandle()->x, node.LeftHandle()->y, node.RightHandle()->x, node.RightHandle()->y);
    }
}

bool GraphPasteAllowed(int from, int to) {
    if (from == to) return true;
    for (const auto& group : kPasteGroups) {
        // The 0 in the first group only fills its third slot, so it never counts as a member.
        // Codes 10 and 52 share a group and may be pasted into each other; 3 and 10 do not, and 3
        // and 0 are refused.
        const auto in = [&](int code) { return code != 0 && std::find(group.begin(), group.end(), code) != group.end(); };
        if (in(from) && in(to)) return true;
    }
    return false;
}

// The widget exists from construction on, so a size or paint event that comes before OnInit finds
// one.
GraphEditor::GraphEditor(EditorSession& s, const int& updatemode)
    : session(s), UpdateMode(updatemode), graphgadget(std::make_shared<wxgraph>()) {}

void GraphEditor::OnInit() {
    graphgadget = std::make_shared<wxgraph>();
    graphgadget->Create(0, 2, 0, 1, 10, 20, 1, 1);
    graphgadget->Disable();
    graphgadget->setcanvaswidth(cw);
    graphgadget->setcanvasheight(ch);
    menu = GraphMenuState{};
}

void GraphEditor::OnSize(int width, int height) {
    cw = width;
    ch = height;
    RepaintGraph();
    graphgadget->setcanvaswidth(cw);
    graphgadget->setcanvasheight(ch);
    graphgadget->resizebars();
}

void GraphEditor::Paint(GraphPainter& dc) { graphgadget->drawDC(dc, *this); }

void GraphEditor::DisableGraphPanel() {
    enabled_ = false;
    // onMouse ignores every event while disabled, the release included, so an unfinished drag has
    // to be ended here.
    Left_mouse_state = 0;
    graphhistorytext.clear();
    EnableGraphWindow(false);
    graphgadget->Disable();
    RepaintGraph();
}

bool GraphEditor::OpenAttribute(int code, const std::string& title) {
    const AttributeCodeInfo* info = FindAttributeCode(code);
    if (!info || !session.ef) return false;
    if (info->owner != (session.em ? AttributeOwner::Emitter : AttributeOwner::Effect)) return false;
    // Set only after the checks, so a refused code leaves the open graph alone. It has to precede
    // LoadGraphNodes, because AttributeKeys finds the list through it; the owner check above
    // ensures that list is not null.
    session.currentvar = code;
    graphgadget->clearnodes();

    auto g = std::make_shared<wxgraph>();
    CreateAttributeGadget(*g, *info);
    const AttributeKindInfo& kind = AttributeKindOf(info->kind);
    SetGraphTooltips(info->valuetip, kind.timetip, *g);
    SetGraphLoopMarker(kind.loopmarker ? session.ef->getEffectlength() : 0, *g);
    LoadGraphNodes(*g, *AttributeKeys());
    graphgadget = g;

    enabled_ = true;
    Left_mouse_state = 0;
    graphhistorytext.clear();
    EnableGraphWindow(true);
    g->Enable(1);
    // A new widget has none of the panel's state, so the size, scroll bars and zoom kept by the
    // editor are handed over before the focus is set.
    g->setcanvaswidth(cw);
    g->setcanvasheight(ch);
    g->setxbar(hbar);
    g->setybar(vbar);
    g->SetZoom(zoom);
    if (const tGraphnodePtr first = g->cyclenodes()) {
        g->focus(first->p.x, first->p.y);
    } else {
        g->focus(0, 0);
    }
    g->settitle(title);
    RepaintGraph();
    return true;
}

// Points into the live emitter or effect, not at a copy. The result is null when the selection no
// longer fits the open graph, for example when an emitter is selected while currentvar still names
// an effect graph; the edits test for this.
veAttributeList* GraphEditor::AttributeKeys() const {
    const AttributeCodeInfo* info = FindAttributeCode(session.currentvar);
    if (!info || !session.ef) return nullptr;
    if (session.em) {
        return info->owner == AttributeOwner::Emitter ? &session.em->Keys(info->emittergraph()) : nullptr;
    }
    return info->owner == AttributeOwner::Effect ? &session.ef->Keys(info->effectgraph()) : nullptr;
}

// Callers must have had a non-null AttributeKeys first: neither the attribute info nor the effect
// is tested here.
veAttributeNodePtr GraphEditor::AddAttributeKey(float frame, float value) {
    const AttributeCodeInfo* info = FindAttributeCode(session.currentvar);
    if (session.em) return session.em->AddKey(info->emittergraph(), frame, value);
    return session.ef->AddKey(info->effectgraph(), frame, value);
}

void GraphEditor::SortAttributeGraph() {
    if (session.em) {
        session.em->sortall();
    } else if (session.ef) {
        session.ef->sortall();
    }
}

// For an emitter named Smoke and an attribute named Life, "reset" gives "Smoke emitter Life graph
// reset"; for the effect it gives "Effect Life graph reset".
std::string GraphEditor::HistoryText(const std::string& what) const {
    const std::string& name = AttributeName(session.currentvar);
    if (session.em) return session.em->GetName() + " emitter " + name + " graph " + what;
    return "Effect " + name + " graph " + what;
}

tGraphnode* GraphEditor::SelectedKeyedNode() const {
    tGraphnode* node = graphgadget->selectednode.get();
    const veAttributeList* keys = AttributeKeys();
    // A node left over from another selection edits keys that are gone.
    if (!node || !node->data || !keys) return nullptr;
    return std::find(keys->begin(), keys->end(), node->data) != keys->end() ? node : nullptr;
}

// Compiled mode rebuilds the open graph alone, then analyses the emitter if one is selected. In
// the other modes an emitter gets its quick tables and nothing bypassed, and an effect graph needs
// no step here.
void GraphEditor::compile_graph() {
    const AttributeCodeInfo* info = FindAttributeCode(session.currentvar);
    if (!info || !AttributeKeys()) return;
    if (UpdateModeOf(UpdateMode) == UpdateMode::Compiled) {
        if (session.em) {
            session.em->CompileGraph(info->emittergraph());
            session.em->Analyse_Emitter();
        } else {
            session.ef->CompileGraph(info->effectgraph());
        }
    } else if (session.em) {
        session.em->Compile_Quick();
        session.em->ResetByPassers();
    }
}

void GraphEditor::UpdatePreview() { ::UpdatePreviewEffect(session, session.ef.get()); }

// Shows a change without recording it, which suits the many steps of a drag. The graph is compiled
// before the preview is updated from it.
void GraphEditor::FullUpdate() {
    RepaintGraph();
    if (!session.ef) return;
    compile_graph();
    // A single-particle emitter restarts in place there.
    UpdatePreview();
}

void GraphEditor::Record(const std::string& text) {
    // The graph is compiled before the snapshot: a snapshot shares the tables.
    compile_graph();
    RepaintGraph();
    FinishLiveEdit(session, text);
}

// ---------------------------------------------------------------------------
// Mouse

void GraphEditor::DragTo(int x, int y) {
    wxgraph& g = *graphgadget;
    if (!session.ef || !AttributeKeys()) return;
    // A selected node comes before a selected curve handle, and a new key is made only when
    // neither exists. The graph is sorted after a node moves because it may have passed a
    // neighbour; moving a handle changes no frame.
    if (g.selectednode) {
        tGraphnode* node = SelectedKeyedNode();
        if (!node) return;
        g.movenode(node, x, y);
        CopyNodeToKey(*node, *node->data);
        SortAttributeGraph();
        graphhistorytext = HistoryText("node moved");
    } else if (g.selectedcurve) {
        tGraphnode* owner = g.selectedcurve->node;
        const veAttributeList* keys = AttributeKeys();
        if (!owner || !owner->data || !owner->HasHandles() ||
            std::find(keys->begin(), keys->end(), owner->data) == keys->end())
            return;
        g.movecurve(g.selectedcurve.get(), x, y);
        owner->data->SetCurvePoints(owner->LeftHandle()->x, owner->LeftHandle()->y, owner->RightHandle()->x,
                                    owner->RightHandle()->y);
        graphhistorytext = HistoryText("curve moved");
    } else {
        // The button went down on empty space: a new key, which the rest of
        // the drag moves (the first key of a graph jumps to its start).
        const tGraphnodePtr node = g.addnodeatpoint(x, y);
        // The key takes the node's point rather than the mouse's, since the widget has turned
        // pixels into graph units.
        node->data = AddAttributeKey(node->p.x, node->p.y);
        SortAttributeGraph();
        graphhistorytext = HistoryText("node moved");
    }
    FullUpdate();
}

void GraphEditor::Wheel(const GraphMouseEvent& e) {
    wxgraph& g = *graphgadget;
    if (e.rotation == 0) return;
    float time = 0, value = 0;
    // Read at the old zoom, before SetZoom, so that the view can be focused on the graph point
    // that was under the mouse.
    g.getGridCoords(float(e.x), float(e.y), time, value);
    float z = g.zoom;
    if (e.rotation < 0) {
        // Steps are 0.5 from 1 upwards and a halving or doubling below it. Turning down from 2
        // gives 1.5, 1, 0.5, 0.25 and stays there; turning up retraces the same stops to 2. Only
        // the sign of the rotation counts.
        z = std::max(z >= 1 ? z - 0.5f : z * 0.5f, 0.25f);
    } else {
        z = std::min(z >= 1 ? z + 0.5f : z * 2.0f, 2.0f);
    }
    zoom = z;
    g.SetZoom(z);
    g.focus(time, value);
    CheckZoomItem(z);
    g.settitle(g.titlename);
    RepaintGraph();
}

void GraphEditor::onMouse(const GraphMouseEvent& e) {
    if (!enabled_) return;
    wxgraph& g = *graphgadget;
    switch (e.kind) {
        case GraphMouseEvent::Motion:
            if (Left_mouse_state == 0) {
                // Hovering only shows what is under the mouse: nothing changed.
                g.selectnode(e.x, e.y);
                RepaintGraph();
            } else {
                DragTo(e.x, e.y);
            }
            break;
        case GraphMouseEvent::LeftDown:
            // Adds no key yet: that waits for the first motion, so a plain click leaves the graph
            // unchanged.
            Left_mouse_state = 1;
            CaptureGraphMouse();
            break;
        case GraphMouseEvent::LeftUp:
            Left_mouse_state = 0;
            ReleaseGraphMouse();
            if (graphhistorytext.empty()) {
                // A click without a drag changed nothing.
                RepaintGraph();
                break;
            }
            if (session.ef) {
                EngineDebugLog("Save History");
                // The snapshot can precede the FullUpdate below because the drag step that set the
                // text has already compiled the graph.
                session.ef->saveHistory(graphhistorytext, session.previewManager(), session.effectslib->history);
                updateHistoryTab(session, 1);
            }
            graphhistorytext.clear();
            FullUpdate();
            break;
        case GraphMouseEvent::RightUp: {
            const bool key = g.selectednode != nullptr;
            menu.input = menu.curve = menu.del = key;
            menu.curvechecked = key && g.selectednode->HasHandles();
            PopupGraphMenu(e.x, e.y);
            break;
        }
        case GraphMouseEvent::MiddleUp:
            if (const tGraphnodePtr node = g.cyclenodes()) {
                g.focus(node->p.x, node->p.y);
                RepaintGraph();
            }
            break;
        case GraphMouseEvent::Wheel:
            Wheel(e);
            break;
        case GraphMouseEvent::Other:
            break;
    }
}

// ---------------------------------------------------------------------------
// Pop-up commands

void GraphEditor::onGraphInput() {
    tGraphnode* node = SelectedKeyedNode();
    if (!node) return;
    wxgraph& g = *graphgadget;
    GraphInputTexts texts;
    texts.valuelabel = g.xtooltip;
    texts.framelabel = g.ytooltip;
    texts.frame = FormatFloatG9(node->p.x);
    texts.value = FormatFloatG9(node->p.y);
    if (!AskGraphValues(texts)) {
        RepaintGraph();
        return;
    }
    // Text that is not a number reads 0; the node clamps it into the ranges.
    g.inputnodevalues(node, ParseFloat(texts.frame), ParseFloat(texts.value));
    // Uses the node's point rather than the typed numbers, so the view and the key both follow the
    // clamped values.
    g.focus(node->p.x, node->p.y);
    CopyNodeToKey(*node, *node->data);
    SortAttributeGraph();
    Record(HistoryText("node moved"));
}

void GraphEditor::onNodeIsCurve() {
    tGraphnode* node = SelectedKeyedNode();
    if (!node) return;
    graphgadget->ToggleNodeCurve(node);
    veAttributeNode& key = *node->data;
    key.ToggleCurve();
    std::string word;
    if (node->isCurve && node->HasHandles()) {
        key.SetCurvePoints(node->LeftHandle()->x, node->LeftHandle()->y, node->RightHandle()->x,
                           node->RightHandle()->y);
        word = "changed to curve";
    } else {
        // The key was toggled separately from the node, so its flag could still be on when the
        // node ended without handles. The node's state decides.
        key.isCurve = 0;
        word = "curve removed";
    }
    Record(HistoryText("node " + word));
}

void GraphEditor::onDelete() {
    tGraphnode* node = SelectedKeyedNode();
    if (!node) return;
    veAttributeList& keys = *AttributeKeys();
    keys.erase(std::remove(keys.begin(), keys.end(), node->data), keys.end());
    // The widget's list holds the node until deletenode lets it go.
    graphgadget->deletenode(graphgadget->selectednode);
    Record(HistoryText("node deleted"));
}

void GraphEditor::onResetGraph() {
    veAttributeList* keys = AttributeKeys();
    if (!keys) return;
    keys->clear();
    SortAttributeGraph();
    graphgadget->clearnodes();
    // The graph is left with no keys at all, unlike ClearColourNotches, which puts one back.
    Record(HistoryText("reset"));
    // The row's mark follows its graph.
    session.selectionview.RefreshAttributeList();
}

void GraphEditor::SetGraphZoom(float z) {
    wxgraph& g = *graphgadget;
    g.SetZoom(z);
    zoom = z;
    // Returns the view to the origin, where Wheel keeps the point under the mouse.
    g.focus(0, 0);
    CheckZoomItem(z);
    g.settitle(g.titlename);
    RepaintGraph();
}

void GraphEditor::uncheckzooms() { menu.zoomchecked.fill(false); }

void GraphEditor::CheckZoomItem(float z) {
    uncheckzooms();
    // Exact comparison works for the wheel's stops, since halves and quarters have exact float
    // values. A zoom that matches no entry leaves them all unchecked.
    for (size_t i = 0; i < kGraphZooms.size(); ++i)
        if (kGraphZooms[i] == z) menu.zoomchecked[i] = true;
}

void GraphEditor::ApplyZoomSetting(float z) {
    // The open widget is not touched; it is the next OpenAttribute that passes this zoom on.
    zoom = z;
    CheckZoomItem(z);
}

void GraphEditor::onCopyGraph() {
    graphclip.clear();
    for (const tGraphnodePtr& node : graphgadget->nodes) {
        // Copies the node, so later edits of the graph do not reach the clipboard. An empty graph
        // leaves the clipboard empty, and a paste then changes no keys.
        graphclip.push_back(node->Copy());
        graphclipvar = session.currentvar;
    }
    menu.paste = true;
}

void GraphEditor::onPasteGraph() {
    if (!GraphPasteAllowed(graphclipvar, session.currentvar)) {
        GetPrompts().Message(kPasteRefused, kPasteRefusedCaption);
        return;
    }
    veAttributeList* keys = AttributeKeys();
    if (graphclip.empty() || !keys) return;
    wxgraph& g = *graphgadget;
    g.clearnodes();
    keys->clear();
    for (const tGraphnodePtr& clip : graphclip) {
        // Copied again, so the same clipboard can be pasted more than once.
        const tGraphnodePtr node = clip->Copy();
        g.nodes.push_back(node);
        g.selectednode = node;
        node->data = AddAttributeKey(node->p.x, node->p.y);
        SortAttributeGraph();
        if (node->isCurve && node->HasHandles()) {
            // AddAttributeKey received only a frame and a value, so the curve and its handle
            // points have to be carried over separately.
            node->data->ToggleCurve();
            node->data->SetCurvePoints(node->LeftHandle()->x, node->LeftHandle()->y, node->RightHandle()->x,
                                       node->RightHandle()->y);
        }
    }
    Record(HistoryText("copied"));
}
