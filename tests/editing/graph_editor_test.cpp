// The graph editor's commands over a session with fake ports, driven with
// pixel positions as the panel forwards them: drags, clicks, hovering, the
// wheel, the pop-up's commands and the recompiling policy.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editing/attribute_list.h"
#include "editing/graph_editor.h"
#include "engine/attribute_names.h"
#include "support/scripted_prompts.h"
#include "support/session_rig.h"

namespace {

// The panel's side, recorded.
class RecordingGraphEditor : public GraphEditor {
public:
    using GraphEditor::GraphEditor;

    int repaints = 0, popups = 0, captures = 0, releases = 0;
    bool windowenabled = false;
    std::optional<GraphInputTexts> asked;   // what the dialog showed
    std::optional<GraphInputTexts> answer;  // OK with these texts; Cancel when unset

protected:
    void RepaintGraph() override { ++repaints; }
    void EnableGraphWindow(bool on) override { windowenabled = on; }
    bool AskGraphValues(GraphInputTexts& texts) override {
        asked = texts;
        if (!answer) return false;
        texts.frame = answer->frame;
        texts.value = answer->value;
        return true;
    }
    void PopupGraphMenu(int, int) override { ++popups; }
    void CaptureGraphMouse() override { ++captures; }
    void ReleaseGraphMouse() override { ++releases; }
};

struct Px {
    int x, y;
};

class GraphEditorTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        BuildAttributeNames();
        SetPrompts(&messages);
        editor.OnInit();
        editor.OnSize(640, 400);
    }
    void TearDown() override {
        ResetPrompts();
        ResetAttributeNames();
        SessionTest::TearDown();
    }

    // Selects the tree item and opens the row of that text, as the list does;
    // the change mark and the counters start from zero.
    void Open(TreeItemId item, const std::string& row) {
        rig.Select(item);
        ASSERT_TRUE(onattributeselect(s, editor, row)) << row;
        s.dirty = 0;
        playsBefore = rig.preview.plays.size();
        editor.repaints = 0;
    }
    wxgraph& g() { return *editor.graphgadget; }
    Px At(float time, float value) {
        float x, y;
        g().ConvertValuestoCoords(time, value, x, y);
        return {int(x), int(y)};
    }
    void Mouse(GraphMouseEvent::Kind kind, Px p, int rotation = 0) { editor.onMouse({kind, p.x, p.y, rotation}); }
    void Hover(Px p) { Mouse(GraphMouseEvent::Motion, p); }
    // Button down at the first point, moves to each of the others, up at the last.
    void Drag(std::initializer_list<Px> path) {
        Mouse(GraphMouseEvent::LeftDown, *path.begin());
        for (auto p = path.begin() + 1; p != path.end(); ++p) Mouse(GraphMouseEvent::Motion, *p);
        Mouse(GraphMouseEvent::LeftUp, *(path.end() - 1));
    }
    std::vector<std::string> Titles(const tEffect& root) const {
        std::vector<std::string> out;
        for (const LibraryItem& e : f.lib->history.getHistory(root.historyId)->effects)
            out.push_back(e.effect->historyTitle);
        return out;
    }
    const tEffect& LastSnapshot(const tEffect& root) const {
        return *f.lib->history.getHistory(root.historyId)->effects.back().effect;
    }
    const veEmitter& PlayingEmitter(size_t i) const {
        return *static_cast<const veEmitter*>(rig.preview.playing->children.at(i));
    }
    // A second later than the last snapshot: outside any burst.
    void Later() { clock.Advance(1000); }

    int updatemode = 0;
    RecordingGraphEditor editor{s, updatemode};
    ScriptedPrompts messages;
    size_t playsBefore = 0;
};

TEST_F(GraphEditorTest, DragFromAnEmptyGraphAddsOneClampedKeyAndOneSnapshot) {
    f.fire->amount_keys.clear();
    Open(f.fire->node, "Global Amount");
    ASSERT_TRUE(g().nodes.empty());
    const veEmitterArrayPtr before = f.fire->c_amount;

    // Down on empty space, then moves: the new key follows the mouse, pinned
    // to the start of the time range as the graph's first key, and held at
    // the top of the value range above it.
    Drag({At(20000, 3), At(30000, 5), At(40000, 8), At(60000, 25), At(60000, 80)});

    ASSERT_EQ(f.fire->amount_keys.size(), 1u);
    EXPECT_EQ(f.fire->amount_keys[0]->frame, 0.0f);
    EXPECT_EQ(f.fire->amount_keys[0]->value, 20.0f);
    ASSERT_EQ(g().nodes.size(), 1u);
    EXPECT_EQ(g().nodes[0]->data, f.fire->amount_keys[0]);
    EXPECT_EQ(Titles(*f.fire), (std::vector<std::string>{"Original Effect", "Effect amount graph node moved"}));
    EXPECT_EQ(view.history.rows.size(), 2u);
    // Compiled mode: the amount table was compiled again, and the copy plays it.
    EXPECT_NE(f.fire->c_amount, before);
    EXPECT_EQ(f.fire->c_amount->changes.back(), 20.0f);
    EXPECT_EQ(rig.preview.playing->amount_keys[0]->value, 20.0f);
    EXPECT_EQ(rig.preview.playing->c_amount, f.fire->c_amount);
    EXPECT_EQ(LastSnapshot(*f.fire).c_amount->changes, f.fire->c_amount->changes);
    EXPECT_EQ(s.dirty, 1);
    EXPECT_EQ(editor.captures, 1);
    EXPECT_EQ(editor.releases, 1);
    EXPECT_EQ(editor.Left_mouse_state, 0);
    EXPECT_TRUE(editor.graphhistorytext.empty());
}

TEST_F(GraphEditorTest, ClicksAndHoveringChangeNothing) {
    Open(f.smoke->node, "Alpha Overtime");
    const veEmitterArrayPtr table = f.smoke->c_alpha;
    const std::vector<std::string> history = Titles(*f.fire);
    const Px key = At(0, 1);

    Hover(key);
    EXPECT_EQ(g().selectednode, g().nodes[0]);
    EXPECT_EQ(editor.repaints, 1);
    Hover({key.x + 100, key.y + 100});
    EXPECT_EQ(g().selectednode, nullptr);
    Mouse(GraphMouseEvent::MiddleUp, key);  // cycles to the key and shows it
    Drag({{300, 200}});                     // a click on empty space
    Hover(key);
    Drag({key});                            // a click on a key

    EXPECT_EQ(f.smoke->alpha_keys.size(), 1u);
    EXPECT_EQ(f.smoke->alpha_keys[0]->value, 1.0f);
    EXPECT_EQ(Titles(*f.fire), history);
    EXPECT_EQ(s.dirty, 0);
    EXPECT_EQ(f.smoke->c_alpha, table);
    EXPECT_EQ(rig.preview.plays.size(), playsBefore);
    EXPECT_GE(editor.repaints, 5);
}

TEST_F(GraphEditorTest, DraggingKeysAndHandlesEditsTheKeysInPlace) {
    f.flame->alpha_keys.clear();
    f.flame->addalpha(0, 0);
    f.flame->addalpha(0.5f, 1)->SetCurvePoints(0.4f, 1, 0.6f, 1);
    f.flame->addalpha(0.7f, 0);
    const veAttributeNodePtr middle = f.flame->alpha_keys[1];
    Open(f.flame->node, "Alpha Overtime *");
    EXPECT_EQ(g().title, "Alpha Overtime * | Zoom: 100%");

    // The curved key dragged past its right neighbour: the key keeps being
    // dragged as the same object and the graph is in time order again.
    Hover(At(0.5f, 1));
    ASSERT_EQ(g().selectednode, g().nodes[1]);
    Drag({At(0.5f, 1), At(0.6f, 0.5f), At(0.9f, 0.25f)});
    ASSERT_EQ(f.flame->alpha_keys.size(), 3u);
    EXPECT_EQ(f.flame->alpha_keys[2], middle);
    EXPECT_EQ(g().nodes[2]->data, middle);
    EXPECT_NEAR(middle->frame, 0.9f, 0.01f);
    EXPECT_NEAR(middle->value, 0.25f, 0.01f);
    // The handles moved with their key.
    EXPECT_NEAR(middle->c0x, middle->frame - 0.1f, 1e-5);
    EXPECT_NEAR(middle->c0y, middle->value, 1e-5);
    EXPECT_NEAR(middle->c1x, middle->frame + 0.1f, 1e-5);
    EXPECT_EQ(Titles(*f.fire).back(), "Flame emitter alpha overtime graph node moved");

    // The left handle dragged right of its key stays level with the key's time.
    Later();
    const tPoint& left = *g().nodes[2]->LeftHandle();
    Hover(At(left.x, left.y));
    ASSERT_NE(g().selectedcurve, nullptr);
    Drag({At(left.x, left.y), At(1.0f, 0.9f)});
    EXPECT_EQ(middle->c0x, middle->frame);
    EXPECT_NEAR(middle->c0y, 0.9f, 0.01f);
    EXPECT_EQ(middle->isCurve, 1);
    EXPECT_EQ(Titles(*f.fire).back(), "Flame emitter alpha overtime graph curve moved");
    EXPECT_EQ(Titles(*f.fire).size(), 3u);
    // The copy plays the dragged curve.
    EXPECT_EQ(PlayingEmitter(0).alpha_keys[2]->c0y, middle->c0y);
}

TEST_F(GraphEditorTest, TheWheelZoomsBetweenAQuarterAndTwiceAroundTheMouse) {
    Open(f.smoke->node, "Life");
    const struct {
        int rotation;
        float zoom;
        int item;  // index of the checked Zoom item
        const char* title;
    } steps[] = {
        {-120, 0.5f, 1, "Life | Zoom: 50%"},   {-120, 0.25f, 0, "Life | Zoom: 25%"},
        {-120, 0.25f, 0, "Life | Zoom: 25%"},  {120, 0.5f, 1, "Life | Zoom: 50%"},
        {120, 1.0f, 2, "Life | Zoom: 100%"},   {120, 1.5f, 3, "Life | Zoom: 150%"},
        {120, 2.0f, 4, "Life | Zoom: 200%"},   {120, 2.0f, 4, "Life | Zoom: 200%"},
    };
    const int dirty = s.dirty;
    for (const auto& step : steps) {
        // The point under the mouse comes to the middle of the canvas.
        const Px mouse{300, 150};
        float t, v;
        g().getGridCoords(float(mouse.x), float(mouse.y), t, v);
        Mouse(GraphMouseEvent::Wheel, mouse, step.rotation);
        EXPECT_EQ(editor.zoom, step.zoom);
        EXPECT_EQ(g().zoom, step.zoom);
        EXPECT_EQ(g().title, step.title);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(editor.menu.zoomchecked[size_t(i)], i == step.item) << step.title;
        float x, y;
        g().ConvertValuestoCoords(t, v, x, y);
        if (g().xoffset > 0 && g().xoffset < g().maxx) {
            EXPECT_NEAR(x, 320 + 30, 1.0f) << step.title;
        }
    }
    EXPECT_EQ(s.dirty, dirty);
    editor.on50Zoom();
    EXPECT_EQ(editor.zoom, 0.5f);
    EXPECT_EQ(g().title, "Life | Zoom: 50%");
    EXPECT_TRUE(editor.menu.zoomchecked[1]);
    EXPECT_FALSE(editor.menu.zoomchecked[4]);
}

// What compile_graph replaces, by update mode and owner: the compiled mode
// compiles the edited table (and analyses the emitter); the interpolated mode
// makes the emitter's over-lifetime tables one entry long and bypasses nothing.
TEST_F(GraphEditorTest, CompileGraphFollowsTheUpdateModeAndOwner) {
    const struct {
        int mode;
        bool emitter;
        const char* row;
        bool edited;       // the edited graph's table is replaced
        bool quick;        // the emitter's over-lifetime tables are one entry long
        bool bypassclear;  // every bypass flag is off afterwards
    } cases[] = {
        {0, false, "Global Amount", true, false, false},
        {1, false, "Global Amount", false, false, false},
        {0, true, "Alpha Overtime", true, false, false},
        {1, true, "Alpha Overtime", true, true, true},
        {0, true, "Velocity", true, false, false},
        {1, true, "Velocity", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row + std::string(c.mode ? " interpolated" : " compiled"));
        updatemode = 0;
        Open(c.emitter ? f.flame->node : f.fire->node, c.row);
        f.fire->compile_all();
        const AttributeCodeInfo& info = *FindAttributeCode(s.currentvar);
        const veEmitterArrayPtr edited =
            c.emitter ? f.flame->Table(info.emittergraph()) : f.fire->Table(info.effectgraph());
        const veEmitterArrayPtr life = f.flame->c_life;
        ASSERT_TRUE(f.flame->bypass_speed);  // the fixture's emitter does not move
        updatemode = c.mode;
        editor.compile_graph();
        const veEmitterArrayPtr now = c.emitter ? f.flame->Table(info.emittergraph()) : f.fire->Table(info.effectgraph());
        EXPECT_EQ(now != edited, c.edited);
        EXPECT_EQ(f.flame->c_life, life);
        EXPECT_EQ(f.flame->c_alpha->changes.size() == 1, c.quick || f.flame->getlongestlife() == 0);
        EXPECT_EQ(f.flame->bypass_speed == 0, c.bypassclear);
    }
}

TEST_F(GraphEditorTest, PasteIsAllowedWithinAGroupAndRefusedAcrossGroups) {
    f.flame->setuniform(0);
    f.flame->scalex_keys.clear();
    f.flame->addscalex(0, 0.5f);
    f.flame->addscalex(0.6f, 3)->SetCurvePoints(0.5f, 4, 0.7f, 2);
    Open(f.flame->node, "Width Overtime *");
    editor.onCopyGraph();
    EXPECT_EQ(editor.graphclipvar, 48);
    EXPECT_TRUE(editor.menu.paste);

    // Into the height over life of another emitter: the keys, curve and handles come across.
    f.smoke->setuniform(0);
    Later();
    Open(f.smoke->node, "Height Overtime");
    editor.onPasteGraph();
    ASSERT_EQ(f.smoke->scaley_keys.size(), 2u);
    EXPECT_EQ(f.smoke->scaley_keys[0]->value, 0.5f);
    const veAttributeNode& curved = *f.smoke->scaley_keys[1];
    EXPECT_EQ(curved.isCurve, 1);
    EXPECT_EQ(curved.frame, 0.6f);
    EXPECT_EQ(curved.value, 3.0f);
    EXPECT_EQ(curved.c0x, 0.5f);
    EXPECT_EQ(curved.c0y, 4.0f);
    EXPECT_EQ(curved.c1x, 0.7f);
    EXPECT_EQ(curved.c1y, 2.0f);
    EXPECT_EQ(g().nodes.size(), 2u);
    EXPECT_EQ(g().nodes[1]->data, f.smoke->scaley_keys[1]);
    EXPECT_EQ(Titles(*f.fire).back(), "Smoke emitter height overtime graph copied");
    // Compiled before the snapshot, which shares the table.
    EXPECT_EQ(f.smoke->c_scaley->changes.back(), 3.0f);
    EXPECT_EQ(static_cast<const veEmitter*>(LastSnapshot(*f.fire).children.at(1))->c_scaley, f.smoke->c_scaley);
    EXPECT_TRUE(messages.Shown().empty());

    // Into the alpha over life: refused, nothing changes.
    Later();
    Open(f.smoke->node, "Alpha Overtime");
    const size_t snapshots = Titles(*f.fire).size();
    editor.onPasteGraph();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Can't copy to this graph, graph on clipboard is a different type");
    EXPECT_EQ(messages.Messages()[0].caption, "Cannot Copy Here");
    EXPECT_EQ(f.smoke->alpha_keys.size(), 1u);
    EXPECT_EQ(Titles(*f.fire).size(), snapshots);
    EXPECT_EQ(s.dirty, 0);
}

TEST(GraphPasteAllowedTest, SameCodeOrOneGroupOfEqualRanges) {
    const struct {
        int from, to;
        bool allowed;
    } cases[] = {
        {45, 45, true},  {3, 4, true},   {4, 3, true},   {10, 52, true}, {11, 10, true}, {32, 36, true},
        {35, 32, true},  {41, 43, true}, {47, 49, true}, {48, 47, true}, {47, 45, false}, {3, 32, false},
        {36, 43, false}, {0, 3, false},  {3, 0, false},  {0, 0, true},
    };
    for (const auto& c : cases) EXPECT_EQ(GraphPasteAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST_F(GraphEditorTest, TheValueDialogTypesAKeyInsideTheRanges) {
    f.smoke->life_keys.clear();
    f.smoke->addlife(0, 1000);
    f.smoke->addlife(2000, 1500);
    Open(f.smoke->node, "Life *");
    Hover(At(2000, 1500));
    ASSERT_NE(g().selectednode, nullptr);

    editor.onGraphInput();  // cancelled
    ASSERT_TRUE(editor.asked);
    EXPECT_EQ(editor.asked->valuelabel, "Seconds (converted to millisecs)");
    EXPECT_EQ(editor.asked->framelabel, "Time in seconds (coverted to millisecs)");
    EXPECT_EQ(editor.asked->frame, "2000.00000");
    EXPECT_EQ(editor.asked->value, "1500.00000");
    EXPECT_EQ(s.dirty, 0);
    EXPECT_EQ(Titles(*f.fire).size(), 1u);

    // Letters read 0; a value above the range stores its top.
    editor.answer = GraphInputTexts{"", "", "1e9", "3500.5abc"};
    editor.onGraphInput();
    const veAttributeNode& key = *f.smoke->life_keys[1];
    EXPECT_EQ(key.frame, 3500.5f);
    EXPECT_EQ(key.value, 100000.0f);
    EXPECT_EQ(Titles(*f.fire).back(), "Smoke emitter life graph node moved");
    EXPECT_EQ(f.smoke->c_life->changes.back(), 100000.0f);
    EXPECT_EQ(PlayingEmitter(1).life_keys[1]->value, 100000.0f);
    EXPECT_EQ(s.dirty, 1);

    // "nan", "inf" and hexadecimal never reach a key.
    Later();
    editor.answer = GraphInputTexts{"", "", "nan", "0x10"};
    editor.onGraphInput();
    EXPECT_EQ(key.value, 0.0f);
    EXPECT_EQ(key.frame, 0.0f);
    editor.answer = GraphInputTexts{"", "", "inf", "-inf"};
    editor.onGraphInput();
    EXPECT_EQ(key.value, 0.0f);
}

// Delete, the curve toggle and reset record their text after compiling the
// graph, so the snapshot's tables are those of its keys.
TEST_F(GraphEditorTest, DeleteCurveAndResetRecordSnapshotsOfCompiledGraphs) {
    f.smoke->velocity_keys.clear();
    f.smoke->addvelocity(0, 2);
    f.smoke->addvelocity(1, 5);
    Open(f.smoke->node, "Velocity Overtime *");
    const tEffect* root = f.fire.get();
    auto snapshotTable = [&] {
        const tEffect& snap = LastSnapshot(*root);
        return static_cast<const veEmitter*>(snap.children.at(1))->c_velocity;
    };

    Hover(At(1, 5));
    editor.onNodeIsCurve();
    EXPECT_EQ(f.smoke->velocity_keys[1]->isCurve, 1);
    EXPECT_TRUE(g().nodes[1]->HasHandles());
    EXPECT_EQ(Titles(*root).back(), "Smoke emitter velocity overtime graph node changed to curve");
    EXPECT_EQ(snapshotTable(), f.smoke->c_velocity);
    Later();
    editor.onNodeIsCurve();
    EXPECT_EQ(f.smoke->velocity_keys[1]->isCurve, 0);
    EXPECT_FALSE(g().nodes[1]->HasHandles());
    EXPECT_EQ(Titles(*root).back(), "Smoke emitter velocity overtime graph node curve removed");

    Later();
    const veEmitterArrayPtr before = f.smoke->c_velocity;
    editor.onDelete();
    ASSERT_EQ(f.smoke->velocity_keys.size(), 1u);
    EXPECT_EQ(g().nodes.size(), 1u);
    EXPECT_EQ(g().selectednode, nullptr);
    EXPECT_NE(f.smoke->c_velocity, before);
    EXPECT_EQ(f.smoke->c_velocity->changes.back(), 2.0f);
    EXPECT_EQ(snapshotTable(), f.smoke->c_velocity);
    EXPECT_EQ(Titles(*root).back(), "Smoke emitter velocity overtime graph node deleted");
    // Nothing selected: the key commands do nothing.
    const size_t count = Titles(*root).size();
    editor.onDelete();
    editor.onNodeIsCurve();
    editor.onGraphInput();
    EXPECT_EQ(Titles(*root).size(), count);

    Later();
    editor.onResetGraph();
    EXPECT_TRUE(f.smoke->velocity_keys.empty());
    EXPECT_TRUE(g().nodes.empty());
    EXPECT_EQ(f.smoke->c_velocity->changes, veTableEntries{0.0f});
    EXPECT_EQ(snapshotTable(), f.smoke->c_velocity);
    EXPECT_EQ(Titles(*root).back(), "Smoke emitter velocity overtime graph reset");
    EXPECT_EQ(view.attributelists, 1);
    // The widget stays bound: a drag on empty space starts a new first key.
    Later();
    Drag({At(0.5f, 1), At(0.5f, 1), At(0.6f, 3)});
    ASSERT_EQ(f.smoke->velocity_keys.size(), 1u);
    EXPECT_EQ(f.smoke->velocity_keys[0]->frame, 0.0f);
    EXPECT_NEAR(f.smoke->velocity_keys[0]->value, 3.0f, 0.02f);
}

TEST_F(GraphEditorTest, KeysLeftFromAnotherSelectionAreNotEdited) {
    Open(f.flame->node, "Amount");
    Hover(At(0, 1));
    ASSERT_NE(g().selectednode, nullptr);
    // The tree moves on to another emitter; the widget still holds Flame's key.
    rig.Select(f.smoke->node);
    const size_t count = Titles(*f.fire).size();
    editor.onDelete();
    editor.onNodeIsCurve();
    editor.answer = GraphInputTexts{"", "", "0", "5"};
    editor.onGraphInput();
    EXPECT_EQ(f.flame->amount_keys.size(), 1u);
    EXPECT_EQ(f.flame->amount_keys[0]->value, 1.0f);
    EXPECT_EQ(Titles(*f.fire).size(), count);
    // Nor by a drag, while the panel is disabled or not.
    editor.DisableGraphPanel();
    EXPECT_FALSE(editor.windowenabled);
    EXPECT_EQ(g().status, 0);
    Drag({At(0, 1), At(0, 10)});
    EXPECT_EQ(f.flame->amount_keys[0]->value, 1.0f);
}

TEST_F(GraphEditorTest, TheRightButtonOffersKeyCommandsOnlyOverAKey) {
    f.smoke->sizex_keys[0]->SetCurvePoints(-10, 200, 10, 200);
    Open(f.smoke->node, "Size");
    Mouse(GraphMouseEvent::RightUp, {600, 40});
    EXPECT_EQ(editor.popups, 1);
    EXPECT_FALSE(editor.menu.input);
    EXPECT_FALSE(editor.menu.curve);
    EXPECT_FALSE(editor.menu.del);
    Hover(At(0, 200));
    Mouse(GraphMouseEvent::RightUp, At(0, 200));
    EXPECT_TRUE(editor.menu.input);
    EXPECT_TRUE(editor.menu.del);
    EXPECT_TRUE(editor.menu.curvechecked);
    EXPECT_FALSE(editor.menu.paste);
}

}  // namespace
