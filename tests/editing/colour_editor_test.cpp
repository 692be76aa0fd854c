// The colour band over a session with fake ports, driven with pixel positions
// as the panel forwards them: what it shows for a selection, a drag, the
// pop-up's commands and the hue dialog, each ending as every property edit
// does (recompiled, the preview copy updated, one History row).
#include "editing/colour_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/session_rig.h"
#include "support/recording_graph_painter.h"

namespace {

struct Rgb8 {
    int r, g, b;
    bool operator==(const Rgb8&) const = default;
};

// The panel's side, recorded; the dialogs answer from the test.
class RecordingColourEditor : public ColourEditor {
public:
    using ColourEditor::ColourEditor;

    int repaints = 0, popups = 0, captures = 0, releases = 0;
    std::vector<std::optional<Rgb8>> asked;  // the preset of each colour dialog
    std::optional<Rgb8> answer;             // OK with this colour; Cancel when unset
    std::function<bool(ColourEditor&)> hue;              // works the hue dialog; Cancel when unset

protected:
    void RepaintColourBand() override { ++repaints; }
    void CaptureColourMouse() override { ++captures; }
    void ReleaseColourMouse() override { ++releases; }
    void PopupColourMenu(int, int) override { ++popups; }
    bool AskColour(int& red, int& green, int& blue, bool preset) override {
        asked.push_back(preset ? std::optional<Rgb8>({red, green, blue}) : std::nullopt);
        if (!answer) return false;
        red = answer->r;
        green = answer->g;
        blue = answer->b;
        return true;
    }
    bool RunHueDialog() override { return hue && hue(*this); }
};

using Frames = std::vector<std::pair<float, float>>;  // (frame, value) per key

Frames KeysOf(const veAttributeList& keys) {
    Frames out;
    for (const auto& k : keys) out.emplace_back(k->frame, k->value);
    return out;
}

class ColourEditorTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Flame: red at 0, green at 0.5, blue at 0.75 of the particle's life.
        SetColours(*f.flame, {{0, 255, 0, 0}, {0.5f, 0, 255, 0}, {0.75f, 0, 0, 255}});
        // A 408 x 30 panel: the band runs 400 pixels from x 4.
        editor.OnSize(408, 30);
        Show(f.flame->node);
    }
    struct Rgb {
        float frame, r, g, b;
    };
    static void SetColours(tEmitter& em, std::initializer_list<Rgb> keys) {
        em.r_keys.clear();
        em.g_keys.clear();
        em.b_keys.clear();
        for (const Rgb& k : keys) {
            em.addr(k.frame, k.r);
            em.addg(k.frame, k.g);
            em.addb(k.frame, k.b);
        }
        em.compile_all();
    }
    // The tree selects the item and the window shows the selection; the
    // change mark and the counters start from zero a second later.
    void Show(TreeItemId item) {
        rig.Select(item);
        editor.ShowSelectedEmitter();
        s.dirty = 0;
        editor.repaints = 0;
        clock.Advance(1000);
    }
    static int X(float position) { return int(position * 400) + 4; }
    void Mouse(ColourMouseEvent::Kind kind, int x) { editor.onMouse({kind, x, 15}); }
    void Hover(float position) { Mouse(ColourMouseEvent::Motion, X(position)); }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (const LibraryItem& e : f.lib->history.getHistory(f.fire->historyId)->effects)
            out.push_back(e.effect->historyTitle);
        return out;
    }
    const veEmitter& PlayingFlame() const {
        for (const veEntity* child : rig.preview.playing->children)
            if (child->GetName() == "Flame") return *static_cast<const veEmitter*>(child);
        throw std::runtime_error("Flame is not playing");
    }
    // The copy plays what the emitter holds: its keys and its tables.
    void ExpectThePreviewPlaysFlame() const {
        const veEmitter& copy = PlayingFlame();
        EXPECT_EQ(KeysOf(copy.r_keys), KeysOf(f.flame->r_keys));
        EXPECT_EQ(KeysOf(copy.g_keys), KeysOf(f.flame->g_keys));
        EXPECT_EQ(KeysOf(copy.b_keys), KeysOf(f.flame->b_keys));
        EXPECT_EQ(copy.c_r, f.flame->c_r);
        EXPECT_EQ(copy.c_g, f.flame->c_g);
    }

    int updatemode = 0;
    RecordingColourEditor editor{s, updatemode};
};

TEST_F(ColourEditorTest, TheBandShowsTheSelectedEmitterAndNothingElse) {
    const tColorband& band = editor.colorgadget;
    ASSERT_EQ(band.colours.size(), 3u);
    EXPECT_EQ(band.colours[1]->echangeg, f.flame->g_keys[1]);
    EXPECT_EQ(band.width, 400);
    EXPECT_EQ(band.height, 22);
    EXPECT_EQ(editor.ShownEmitter(), f.flame.get());
    const GraphColour face{200, 200, 200, 255};
    RecordingGraphPainter painted;
    editor.Paint(painted, face);
    EXPECT_EQ(painted.Of(PaintOp::Gradient).size(), 3u);

    // An effect: the band is empty and only the background is painted.
    Show(f.fire->node);
    EXPECT_TRUE(band.colours.empty());
    EXPECT_EQ(editor.ShownEmitter(), nullptr);
    RecordingGraphPainter background;
    editor.Paint(background, face);
    ASSERT_EQ(background.ops.size(), 1u);
    EXPECT_EQ(background.ops[0].brush.colour, face);

    // A band left showing Flame while Smoke became the selection acts on
    // neither and shows nothing.
    Show(f.flame->node);
    rig.Select(f.smoke->node);
    const Frames smoke = KeysOf(f.smoke->r_keys), flame = KeysOf(f.flame->r_keys);
    const size_t rows = Titles().size();
    editor.onClear();
    Hover(0.5f);
    Mouse(ColourMouseEvent::LeftDown, X(0.5f));
    Mouse(ColourMouseEvent::Motion, X(0.9f));
    Mouse(ColourMouseEvent::LeftUp, X(0.9f));
    EXPECT_EQ(KeysOf(f.smoke->r_keys), smoke);
    EXPECT_EQ(KeysOf(f.flame->r_keys), flame);
    EXPECT_EQ(Titles().size(), rows);
    RecordingGraphPainter stale;
    editor.Paint(stale, face);
    EXPECT_EQ(stale.ops.size(), 1u);
}

TEST_F(ColourEditorTest, ADragUpdatesThePreviewOnEveryMotionAndRecordsOneRowAtTheRelease) {
    const size_t rows = Titles().size();
    const veEmitterArrayPtr before = f.flame->c_g;
    Hover(0.5f);
    ASSERT_EQ(editor.colorgadget.selectednotch, editor.colorgadget.colours[1]);
    Mouse(ColourMouseEvent::LeftDown, X(0.5f));
    EXPECT_EQ(editor.captures, 1);

    // Past the blue notch: the green key follows, the copy plays it at once.
    Mouse(ColourMouseEvent::Motion, X(0.9f));
    EXPECT_EQ(KeysOf(f.flame->g_keys), (Frames{{0, 0}, {0.75f, 0}, {0.9f, 255}}));
    EXPECT_NE(f.flame->c_g, before) << "compiled mode builds the table again";
    ExpectThePreviewPlaysFlame();
    EXPECT_EQ(s.dirty, 1);
    Mouse(ColourMouseEvent::Motion, X(0.8f));
    EXPECT_EQ(f.flame->g_keys.back()->frame, 0.8f);
    ExpectThePreviewPlaysFlame();
    EXPECT_EQ(Titles().size(), rows) << "nothing is recorded before the release";

    Mouse(ColourMouseEvent::LeftUp, X(0.8f));
    EXPECT_EQ(editor.releases, 1);
    ASSERT_EQ(Titles().size(), rows + 1);
    EXPECT_EQ(Titles().back(), "Flame emitter colour node moved");
    EXPECT_EQ(view.history.rows.size(), rows + 1);
    EXPECT_EQ(editor.colorgadget.selectednotch, nullptr);

    // A press and release on the pinned first notch records nothing.
    clock.Advance(1000);
    Hover(0);
    Mouse(ColourMouseEvent::LeftDown, X(0));
    Mouse(ColourMouseEvent::Motion, X(0.3f));
    Mouse(ColourMouseEvent::LeftUp, X(0.3f));
    EXPECT_EQ(Titles().size(), rows + 1);
    EXPECT_GE(editor.repaints, 9) << "every event repaints";
}

TEST_F(ColourEditorTest, ThePopupEnablesItsItemsByTheNotchUnderTheMouse) {
    Hover(0.75f);
    Mouse(ColourMouseEvent::RightDown, X(0.75f));
    EXPECT_EQ(editor.menu, (ColourPopupItems{true, true, false}));
    // The menu takes the mouse away; the notch stays selected for its command.
    Mouse(ColourMouseEvent::Leave, 500);
    EXPECT_EQ(editor.colorgadget.selectednotch, editor.colorgadget.colours[2]);
    Hover(0.6f);
    Mouse(ColourMouseEvent::RightDown, X(0.6f));
    EXPECT_EQ(editor.menu, (ColourPopupItems{false, false, true}));
    EXPECT_EQ(editor.popups, 2);
}

TEST_F(ColourEditorTest, EveryCommandEndsAsAPropertyEditWithItsHistoryText) {
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* text;  // nullptr: nothing changes and nothing is recorded
        Frames red;        // Flame's red keys afterwards
    };
    const Frames original{{0, 255}, {0.5f, 0}, {0.75f, 0}};
    const Case cases[] = {
        {"delete",
         [this] {
             Hover(0.5f);
             editor.onDelete();
         },
         "Flame emitter colour node deleted", {{0, 255}, {0.75f, 0}}},
        {"edit, preset with the notch's colour",
         [this] {
             Hover(0.5f);
             editor.answer = Rgb8{10, 20, 30};
             editor.onEdit();
             EXPECT_EQ(editor.asked, (std::vector<std::optional<Rgb8>>{Rgb8{0, 255, 0}}));
             EXPECT_EQ(KeysOf(f.flame->g_keys)[1], (std::pair<float, float>{0.5f, 20}));
         },
         "Flame emitter colour node modified", {{0, 255}, {0.5f, 10}, {0.75f, 0}}},
        {"edit cancelled",
         [this] {
             Hover(0.5f);
             editor.onEdit();
         },
         nullptr, original},
        {"add where the menu was opened, without a preset",
         [this] {
             Hover(0.25f);
             editor.answer = Rgb8{100, 0, 0};
             editor.onAdd();
             EXPECT_EQ(editor.asked, (std::vector<std::optional<Rgb8>>{std::nullopt}));
         },
         "Flame emitter colour node added", {{0, 255}, {0.25f, 100}, {0.5f, 0}, {0.75f, 0}}},
        {"add cancelled",
         [this] {
             Hover(0.25f);
             editor.onAdd();
         },
         nullptr, original},
        {"clear all", [this] { editor.onClear(); }, "Flame emitter colours cleared", {{0, 255}}},
        {"hue shifted by 180 and OK",
         [this] {
             editor.hue = [](ColourEditor& e) {
                 e.onScroll(90);
                 e.onScroll(180);
                 return true;
             };
             editor.onAdjustHue();
             // Red became cyan.
             EXPECT_EQ(KeysOf(f.flame->g_keys)[0], (std::pair<float, float>{0, 255}));
         },
         "Flame emitter colour hue adjusted", {{0, 0}, {0.5f, 255}, {0.75f, 255}}},
        {"hue shifted and cancelled",
         [this] {
             editor.hue = [](ColourEditor& e) {
                 e.onScroll(120);
                 EXPECT_NEAR(e.colorgadget.colours[0]->color.g, 1, 1e-5) << "red shown as green while open";
                 return false;
             };
             editor.onAdjustHue();
             EXPECT_NEAR(editor.colorgadget.colours[0]->color.r, 1, 1e-5);
             EXPECT_NEAR(editor.colorgadget.colours[0]->color.g, 0, 1e-5);
         },
         nullptr, original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetColours(*f.flame, {{0, 255, 0, 0}, {0.5f, 0, 255, 0}, {0.75f, 0, 0, 255}});
        Show(f.flame->node);
        editor.asked.clear();
        editor.answer.reset();
        editor.hue = nullptr;
        const size_t rows = Titles().size();
        const veEmitterArrayPtr table = f.flame->c_r;

        c.run();

        EXPECT_EQ(KeysOf(f.flame->r_keys), c.red);
        if (!c.text) {
            EXPECT_EQ(Titles().size(), rows);
            EXPECT_EQ(s.dirty, 0);
            EXPECT_EQ(f.flame->c_r, table);
            continue;
        }
        ASSERT_EQ(Titles().size(), rows + 1);
        EXPECT_EQ(Titles().back(), c.text);
        EXPECT_EQ(s.dirty, 1);
        EXPECT_NE(f.flame->c_r, table);
        ExpectThePreviewPlaysFlame();
        // The band mirrors the keys it edited.
        ASSERT_EQ(editor.colorgadget.colours.size(), f.flame->r_keys.size());
        for (size_t i = 0; i < f.flame->r_keys.size(); ++i)
            EXPECT_EQ(editor.colorgadget.colours[i]->echanger, f.flame->r_keys[i]);
    }
}

TEST_F(ColourEditorTest, TheUpdateModeDecidesHowTheColourTablesAreBuilt) {
    // Compiled: one white table entry, so the colour is bypassed at its age-0 value.
    editor.onClear();
    EXPECT_EQ(f.flame->bypass_colour, 1);
    EXPECT_EQ(f.flame->c_r->changes.back(), 255);

    // Live interpolation: the quick tables are built and nothing is bypassed,
    // though the emitter was bypassing before.
    updatemode = 1;
    SetColours(*f.flame, {{0, 255, 0, 0}});
    f.flame->Analyse_Emitter();
    Show(f.flame->node);
    ASSERT_EQ(f.flame->bypass_colour, 1);
    editor.onClear();
    EXPECT_EQ(f.flame->bypass_colour, 0);
    EXPECT_EQ(f.flame->c_r->changes.size(), 1u);
    EXPECT_EQ(Titles().back(), "Flame emitter colours cleared");
}

}  // namespace
