#pragma once
// The graph editor of the "Graph" tab: it hosts the widget of the attribute
// being edited and turns mouse actions and pop-up commands into edits of that
// attribute's graph on the selected effect or emitter: the keys change, the
// graph is recompiled as the update mode asks, the preview copy follows and
// the effect's history records the edit. Plain C++ over the editor session:
// tests drive it with pixel positions; the wx panel (wx_graph_panel.h) reads
// its events, forwards them here and shows what the hooks below ask for.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/editor_session.h"
#include "editing/attribute_codes.h"
#include "editing/graph_view.h"

// One mouse event of the panel, in panel pixels.
struct GraphMouseEvent {
    enum Kind { Motion, LeftDown, LeftUp, RightUp, MiddleUp, Wheel, Other } kind = Motion;
    int x = 0, y = 0;
    int rotation = 0;  // Wheel: below 0 away from the user
};

// The pop-up's zoom items, in menu order.
inline constexpr std::array<float, 5> kGraphZooms = {0.25f, 0.5f, 1.0f, 1.5f, 2.0f};

// What the pop-up menu shows; the panel copies it onto its menu.
struct GraphMenuState {
    bool input = true, curve = true, del = true;  // enabled: they need a key under the mouse
    bool curvechecked = false;
    std::array<bool, kGraphZooms.size()> zoomchecked{false, false, true, false, false};
    bool paste = false;  // enabled after the first copy
};

// The value dialog's labels and texts: filled before it is shown, read back on OK.
struct GraphInputTexts {
    std::string valuelabel, framelabel;
    std::string value, frame;
};

// The state the panel creates once: its size and drawing style are the
// GraphPanelState the view paints with.
class GraphEditor : public GraphPanelState {
public:
    // updatemode is the editor's setting (0 compiled tables, else live
    // interpolation); both must outlive the editor.
    GraphEditor(EditorSession& session, const int& updatemode);
    virtual ~GraphEditor() = default;
    GraphEditor(const GraphEditor&) = delete;
    GraphEditor& operator=(const GraphEditor&) = delete;

    EditorSession& session;
    const int& UpdateMode;

    std::shared_ptr<wxgraph> graphgadget;  // the current widget; never null
    int Left_mouse_state = 0;              // 1 while the left button is held
    float zoom = 1.0f;                     // given to every new widget
    std::vector<tGraphnodePtr> graphclip;  // the graph clipboard
    int graphclipvar = 0;                  // attribute code of the copied graph
    std::string graphhistorytext;          // history text of the drag in progress
    GraphMenuState menu;
    // The tab's scroll bars, given to every new widget; not owned.
    GraphScrollBar* hbar = nullptr;
    GraphScrollBar* vbar = nullptr;

    // --- set-up and drawing
    // The disabled placeholder widget (value 0 .. 2 over time 0 .. 1) and the menu's first state.
    void OnInit();
    void OnSize(int width, int height);
    void Paint(GraphPainter& dc);

    // --- the panel's state between selections
    bool IsGraphPanelEnabled() const { return enabled_; }
    // A new selection greys the panel and its widget until an attribute is chosen.
    void DisableGraphPanel();
    // The widget of an attribute of the selected effect (emitter) takes the
    // panel: value axis, steps and tips of its code, time axis of its kind,
    // the effect's loop length, the graph's keys, the panel's size, bars and
    // zoom; focused on its first key and titled with the row text as shown.
    // currentvar becomes the code. Nothing happens without a selected effect
    // or when the code belongs to the other owner.
    bool OpenAttribute(int code, const std::string& title);

    // --- commands
    void onMouse(const GraphMouseEvent& event);
    void onGraphInput();
    void onNodeIsCurve();
    void onDelete();
    // Recompiles the attribute's graph as the update mode asks.
    void compile_graph();
    void onResetGraph();
    void on25Zoom() { SetGraphZoom(0.25f); }
    void on50Zoom() { SetGraphZoom(0.5f); }
    void on100Zoom() { SetGraphZoom(1.0f); }
    void on150Zoom() { SetGraphZoom(1.5f); }
    void on200Zoom() { SetGraphZoom(2.0f); }
    void onCopyGraph();
    void onPasteGraph();
    void uncheckzooms();
    // The zoom the settings keep: the panel's zoom and the matching item checked.
    void ApplyZoomSetting(float z);

    // The keys of the attribute being edited on the selection; null when no
    // effect is selected or the code is not one of the selection's rows.
    veAttributeList* AttributeKeys() const;
    // "Effect " + name + " graph " + what, or for an emitter its name +
    // " emitter " + name + " graph " + what.
    std::string HistoryText(const std::string& what) const;

protected:
    // What the panel does on screen; tests record them.
    virtual void RepaintGraph() {}
    virtual void EnableGraphWindow(bool on) { (void)on; }
    // Shows the value dialog; true on OK with the texts read back.
    virtual bool AskGraphValues(GraphInputTexts& texts) {
        (void)texts;
        return false;
    }
    virtual void PopupGraphMenu(int x, int y) {
        (void)x;
        (void)y;
    }
    virtual void CaptureGraphMouse() {}
    virtual void ReleaseGraphMouse() {}

private:
    void SetGraphZoom(float z);
    void CheckZoomItem(float z);
    // The selected node when it edits a key of the attribute's graph.
    tGraphnode* SelectedKeyedNode() const;
    veAttributeNodePtr AddAttributeKey(float frame, float value);
    void SortAttributeGraph();
    // Hover and clicks only repaint; edits recompile and reach the preview.
    void UpdatePreview();
    void FullUpdate();
    void Record(const std::string& text);
    void DragTo(int x, int y);
    void Wheel(const GraphMouseEvent& event);

    bool enabled_ = false;
};

// The node's time, value and, for a curve, both handles, into its key.
void CopyNodeToKey(const tGraphnode& node, veAttributeNode& key);
// Whether the graph copied from code `from` may be pasted into code `to`:
// the same code, or codes of one group of equal ranges.
bool GraphPasteAllowed(int from, int to);
