// The colour band's edits of an emitter's colour graphs: drags, the popup
// commands, the hue dialog, their undo texts and how the edits are compiled.
#include "editing/colour_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/particle_rig.h"
#include "support/engine_fixture.h"
#include "support/recording_graph_painter.h"

namespace {

using Frames = std::vector<std::pair<float, float>>;  // (frame, value) per key, in list order

Frames KeysOf(const veAttributeList& keys) {
    Frames out;
    for (const auto& k : keys) out.emplace_back(k->frame, k->value);
    return out;
}

struct RgbKey {
    float frame, r, g, b;
};

// Public: the tables of cases act on the fixture through lambdas.
class ColourEditTest : public EngineTest {
public:
    // "Flame": red, green and blue notches at 0, 0.5 and 0.75, every channel
    // with a key at each of them.
    void SetUp() override {
        EngineTest::SetUp();
        em.rest->name = "Flame";
        em.addlife(0, 1000);
        Load({{0, 255, 0, 0}, {0.5f, 0, 255, 0}, {0.75f, 0, 0, 255}});
    }
    // The emitter's colour keys replaced, shown on a fresh panel whose band
    // is 200 pixels wide from x 4.
    void Load(std::initializer_list<RgbKey> keys) {
        em.r_keys.clear();
        em.g_keys.clear();
        em.b_keys.clear();
        for (const RgbKey& k : keys) AddRgb(k.frame, k.r, k.g, k.b);
        control = ColourBandControl();
        control.colorgadget = CreateColorband(4, 4, 200, 22);
        LoadColourNotches(band(), em);
    }
    void AddRgb(float frame, float r, float g, float b) {
        em.addr(frame, r);
        em.addg(frame, g);
        em.addb(frame, b);
    }
    tColorband& band() { return control.colorgadget; }
    // The mouse over a notch's marker, as before a command.
    void Hover(float position) { control.Motion(int(position * 200) + 4, 10, &em); }

    veEmitterGraphs em;
    ColourBandControl control;
};

TEST_F(ColourEditTest, ADragMovesTheNotchAndItsKeysAndLeavesOneTextForTheRelease) {
    Hover(0.5f);
    ASSERT_EQ(band().selectednotch, band().colours[1]);
    const tColornotchPtr green = band().selectednotch;
    control.LeftDown();

    // Past the blue notch: notches and keys take the new order.
    EXPECT_TRUE(control.Motion(184, 10, &em));
    EXPECT_EQ(band().colours.back(), green);
    EXPECT_FLOAT_EQ(green->position, 0.9f);
    EXPECT_EQ(KeysOf(em.r_keys), (Frames{{0, 255}, {0.75f, 0}, {0.9f, 0}}));
    EXPECT_EQ(KeysOf(em.g_keys), (Frames{{0, 0}, {0.75f, 0}, {0.9f, 255}}));
    EXPECT_EQ(KeysOf(em.b_keys), (Frames{{0, 0}, {0.75f, 255}, {0.9f, 0}}));

    // Beyond the right end nothing moves; the end itself is 1.
    EXPECT_FALSE(control.Motion(250, 10, &em));
    EXPECT_FLOAT_EQ(green->position, 0.9f);
    EXPECT_TRUE(control.Motion(204, 10, &em));
    EXPECT_EQ(em.g_keys.back()->frame, 1);

    EXPECT_EQ(control.LeftUp(), "Flame emitter colour node moved");
    EXPECT_EQ(band().selectednotch, nullptr);
    EXPECT_EQ(green->selected, 0);
    EXPECT_EQ(control.LeftUp(), "") << "one text per drag";

    // The first notch stays at 0: a drag of it changes nothing and records nothing.
    Hover(0);
    control.LeftDown();
    EXPECT_FALSE(control.Motion(120, 10, &em));
    EXPECT_EQ(band().colours.front()->position, 0);
    EXPECT_EQ(control.LeftUp(), "");

    // Pressing on empty band and moving drags nothing.
    control.Motion(60, 10, &em);
    control.LeftDown();
    EXPECT_FALSE(control.Motion(70, 10, &em));
    EXPECT_EQ(control.LeftUp(), "");
}

TEST_F(ColourEditTest, TheHoverSelectionAndThePopupMenu) {
    Hover(0.75f);
    const tColornotchPtr blue = band().selectednotch;
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(control.ex, 154);
    EXPECT_EQ(control.RightDown(), (ColourPopupItems{true, true, false}));
    // The menu takes the mouse away: the panel keeps the notch for the command.
    control.Leave();
    EXPECT_EQ(band().selectednotch, blue);

    control.Motion(60, 10, &em);  // over no notch
    EXPECT_EQ(control.PopUpActive, 0);
    EXPECT_EQ(control.RightDown(), (ColourPopupItems{false, false, true}));

    Hover(0.75f);
    control.Leave();
    EXPECT_EQ(band().selectednotch, nullptr) << "leaving the panel ends the hover";
    EXPECT_EQ(blue->selected, 0);

    // A drag holds its notch when the mouse leaves the panel.
    Hover(0.75f);
    control.LeftDown();
    control.Leave();
    EXPECT_EQ(band().selectednotch, blue);
}

TEST_F(ColourEditTest, PopupCommandsAndTheirUndoTexts) {
    using Command = std::function<std::optional<std::string>(ColourEditTest&)>;
    struct Case {
        const char* name;
        Command run;
        std::string text;
        Frames red;  // the red graph afterwards
        std::vector<float> notches;
    };
    const Case cases[] = {
        {"delete the middle notch",
         [](ColourEditTest& t) {
             t.Hover(0.5f);
             return DeleteColourNotch(t.band(), t.em);
         },
         "Flame emitter colour node deleted", {{0, 255}, {0.75f, 0}}, {0, 0.75f}},
        {"delete the first notch",
         [](ColourEditTest& t) {
             t.Hover(0);
             return DeleteColourNotch(t.band(), t.em);
         },
         "Flame emitter colour node deleted", {{0.5f, 0}, {0.75f, 0}}, {0.5f, 0.75f}},
        {"edit",
         [](ColourEditTest& t) {
             t.Hover(0.75f);
             return EditColourNotch(t.band(), t.em, 10, 20, 30);
         },
         "Flame emitter colour node modified", {{0, 255}, {0.5f, 0}, {0.75f, 10}}, {0, 0.5f, 0.75f}},
        {"add where the menu opened",
         [](ColourEditTest& t) {
             t.control.Motion(54, 10, &t.em);
             return AddColourNotch(t.band(), t.em, 7, 8, 9, float(t.control.ex));
         },
         "Flame emitter colour node added", {{0, 255}, {0.25f, 7}, {0.5f, 0}, {0.75f, 0}}, {0, 0.25f, 0.5f, 0.75f}},
        {"add in the left margin: not clamped",
         [](ColourEditTest& t) { return AddColourNotch(t.band(), t.em, 7, 8, 9, 2); },
         "Flame emitter colour node added", {{-0.01f, 7}, {0, 255}, {0.5f, 0}, {0.75f, 0}},
         {-0.01f, 0, 0.5f, 0.75f}},
        {"clear all",
         [](ColourEditTest& t) -> std::optional<std::string> { return ClearColourNotches(t.band(), t.em); },
         "Flame emitter colours cleared", {{0, 255}}, {0}},
        {"hue adjusted",
         [](ColourEditTest& t) -> std::optional<std::string> {
             ShiftColourHues(t.band(), 180);
             return ApplyColourHue(t.band(), t.em);
         },
         "Flame emitter colour hue adjusted", {{0, 0}, {0.5f, 255}, {0.75f, 255}}, {0, 0.5f, 0.75f}},
    };
    for (const Case& c : cases) {
        Load({{0, 255, 0, 0}, {0.5f, 0, 255, 0}, {0.75f, 0, 0, 255}});
        EXPECT_EQ(c.run(*this), c.text) << c.name;
        EXPECT_EQ(KeysOf(em.r_keys), c.red) << c.name;
        std::vector<float> positions;
        for (const auto& n : band().colours) positions.push_back(n->position);
        EXPECT_EQ(positions, c.notches) << c.name;
        // The band still stands for the emitter's keys, notch by notch.
        ASSERT_EQ(em.r_keys.size(), band().colours.size()) << c.name;
        for (size_t i = 0; i < em.r_keys.size(); ++i) {
            EXPECT_EQ(band().colours[i]->echanger, em.r_keys[i]) << c.name;
            EXPECT_EQ(band().colours[i]->echangeg, em.g_keys[i]) << c.name;
            EXPECT_EQ(band().colours[i]->echangeb, em.b_keys[i]) << c.name;
        }
    }
}

TEST_F(ColourEditTest, ClearAllLeavesOneWhiteKeyInEachGraph) {
    AddRgb(1, 9, 9, 9);
    em.addg(0.3f, 100);  // a green key without a notch goes too
    EXPECT_EQ(ClearColourNotches(band(), em), "Flame emitter colours cleared");
    for (const veAttributeList* keys : {&em.r_keys, &em.g_keys, &em.b_keys}) {
        EXPECT_EQ(KeysOf(*keys), (Frames{{0, 255}}));
    }
    ASSERT_EQ(band().colours.size(), 1u);
    const tColornotch& white = *band().colours[0];
    EXPECT_EQ(white.position, 0);
    EXPECT_EQ(white.color.r + white.color.g + white.color.b, 3);
    EXPECT_EQ(band().selectednotch, band().colours[0]);
    EXPECT_EQ(white.selected, 1);

    RecordingGraphPainter dc;
    DrawColourBand(dc, band(), 208, 30, true, GraphColour{});
    const auto fills = dc.Of(PaintOp::Gradient);
    ASSERT_EQ(fills.size(), 1u) << "white from start to end";
    EXPECT_EQ(fills[0].x, 4);
    EXPECT_EQ(fills[0].width, 200);
    EXPECT_EQ(fills[0].from, (GraphColour{255, 255, 255, 255}));
}

TEST_F(ColourEditTest, AddOnAnEmptyBandPutsTheNotchAtTheStart) {
    for (float ex : {150.0f, -40.0f}) {
        SCOPED_TRACE(ex);
        ClearColourNotches(band(), em);
        DeleteColourNotch(band(), em);
        ASSERT_TRUE(band().colours.empty());
        ASSERT_TRUE(em.r_keys.empty());
        EXPECT_EQ(AddColourNotch(band(), em, 1, 2, 3, ex), "Flame emitter colour node added");
        EXPECT_EQ(KeysOf(em.r_keys), (Frames{{0, 1}}));
        EXPECT_EQ(KeysOf(em.g_keys), (Frames{{0, 2}}));
        EXPECT_EQ(KeysOf(em.b_keys), (Frames{{0, 3}}));
        EXPECT_EQ(band().selectednotch, band().colours.at(0));
        EXPECT_EQ(band().colours[0]->position, 0);
    }
}

TEST_F(ColourEditTest, CommandsWithoutTheirNotchOrOnABandOfNoWidthDoNothing) {
    const Frames red = KeysOf(em.r_keys);
    EXPECT_EQ(DeleteColourNotch(band(), em), std::nullopt);
    EXPECT_EQ(EditColourNotch(band(), em, 1, 2, 3), std::nullopt);
    EXPECT_FALSE(DragColourNotch(band(), em, 100));

    Hover(0.5f);
    band().setwidth(0);
    EXPECT_FALSE(DragColourNotch(band(), em, 100));
    EXPECT_EQ(AddColourNotch(band(), em, 1, 2, 3, 50), std::nullopt);
    band().setwidth(-4);
    EXPECT_EQ(AddColourNotch(band(), em, 1, 2, 3, 50), std::nullopt);
    EXPECT_EQ(KeysOf(em.r_keys), red);
    EXPECT_EQ(band().colours.size(), 3u);
    EXPECT_EQ(band().selectednotch->position, 0.5f);
}

// Red keys at 0 and 1; green only at 0, blue only at 1, and a lone blue key
// at 0.5 that no notch shows.
TEST_F(ColourEditTest, AChannelWithoutAKeyAtTheNotchIsLeftAloneByEveryEdit) {
    using Edit = std::function<void(ColourEditTest&)>;
    struct Case {
        const char* name;
        Edit run;
        Frames green, blue;
    };
    const Case cases[] = {
        {"drag",
         [](ColourEditTest& t) {
             t.Hover(1);
             t.control.LeftDown();
             t.control.Motion(184, 10, &t.em);
         },
         {{0, 51}}, {{0.5f, 9}, {0.9f, 204}}},
        {"edit",
         [](ColourEditTest& t) {
             t.Hover(1);
             EditColourNotch(t.band(), t.em, 1, 2, 3);
         },
         {{0, 51}}, {{0.5f, 9}, {1, 3}}},
        {"delete",
         [](ColourEditTest& t) {
             t.Hover(1);
             DeleteColourNotch(t.band(), t.em);
         },
         {{0, 51}}, {{0.5f, 9}}},
        {"hue",
         [](ColourEditTest& t) {
             ShiftColourHues(t.band(), 120);
             ApplyColourHue(t.band(), t.em);
         },
         {{0, 255}}, {{0.5f, 9}, {1, 0}}},
    };
    for (const Case& c : cases) {
        Load({});
        em.addr(0, 255);
        em.addg(0, 51);
        em.addr(1, 0);
        em.addb(0.5f, 9);
        em.addb(1, 204);
        LoadColourNotches(band(), em);
        ASSERT_EQ(band().colours.size(), 2u);
        ASSERT_EQ(band().colours[1]->echangeg, nullptr);
        ASSERT_EQ(band().colours[0]->echangeb, nullptr);
        c.run(*this);
        EXPECT_EQ(KeysOf(em.g_keys), c.green) << c.name;
        EXPECT_EQ(KeysOf(em.b_keys), c.blue) << c.name;
    }
}

TEST_F(ColourEditTest, HueShiftsAreProvisionalUntilOk) {
    Load({{0, 255, 0, 0}, {0.5f, 128, 128, 128}, {1, 51, 102, 153}});  // red, grey, steel blue
    const Frames red = KeysOf(em.r_keys);
    auto colours = [&] {
        std::vector<std::vector<float>> out;
        for (const auto& n : band().colours) out.push_back({n->color.r, n->color.g, n->color.b});
        return out;
    };
    const auto before = colours();

    ShiftColourHues(band(), 180);
    EXPECT_EQ(NotchPaintColour(*band().colours[0]), (GraphColour{0, 255, 255, 255})) << "red turns cyan";
    EXPECT_EQ(NotchPaintColour(*band().colours[1]), (GraphColour{128, 128, 128, 255})) << "grey stays";
    // Each slider position starts from the colours before the dialog.
    ShiftColourHues(band(), 300);
    ShiftColourHues(band(), 0);
    for (size_t i = 0; i < before.size(); ++i) {
        for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(colours()[i][c], before[i][c], 1e-5f) << i << c;
    }
    ShiftColourHues(band(), 200);
    CancelColourHue(band());
    for (size_t i = 0; i < before.size(); ++i) {
        for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(colours()[i][c], before[i][c], 1e-5f) << i << c;
    }
    EXPECT_EQ(KeysOf(em.r_keys), red) << "the keys wait for OK";

    // An edit, then the hue: the edited colour is shifted.
    Hover(0.5f);
    EditColourNotch(band(), em, 0, 255, 0);
    ShiftColourHues(band(), 120);
    ApplyColourHue(band(), em);
    EXPECT_FLOAT_EQ(em.b_keys[1]->value, 255);
    EXPECT_FLOAT_EQ(em.g_keys[1]->value, 0);
    // The shifted colours are the starting point of the next dialog.
    ShiftColourHues(band(), 0);
    EXPECT_EQ(NotchPaintColour(*band().colours[1]), (GraphColour{0, 0, 255, 255}));
}

TEST_F(ColourEditTest, CompiledModeBuildsTheColourTablesAndAnalyses) {
    em.compile_all();
    Hover(0.5f);
    EditColourNotch(band(), em, 0, 0, 200);
    CompileColourGraphs(em, UpdateMode::Compiled);
    EXPECT_GT(em.c_b->lastframe, 0);
    EXPECT_NEAR(em.get_b(500, 1000), 200, 1);
    EXPECT_NEAR(em.get_g(500, 1000), 0, 1);
    EXPECT_EQ(em.bypass_colour, 0);

    // With one red key left the analysis bypasses the colour.
    Hover(0.5f);
    DeleteColourNotch(band(), em);
    Hover(0.75f);
    DeleteColourNotch(band(), em);
    CompileColourGraphs(em, UpdateMode::Compiled);
    EXPECT_EQ(em.bypass_colour, 1);
    EXPECT_EQ(em.b_red, 255);
}

// Live interpolation: a colour edit must not leave the particles frozen on
// the quick tables' age-0 values. A frame rate that holds 0 for half the life
// reads 0 there; one that rises from 0 at once reads a little above it (the
// segment starts a millisecond before its key).
TEST_F(ColourEditTest, PreciseModeEditsKeepParticlesAnimating) {
    const rig::Keys framerates[] = {{{0, 0}, {1, 30}}, {{0, 0}, {0.5f, 0}, {1, 30}}};
    for (const rig::Keys& keys : framerates) {
        SCOPED_TRACE(keys.size());
        rig::Rig r(100, UpdateMode::Interpolated);
        r.em->setimage(rig::BareShape(16, 16, 8));
        r.em->setanimate(1);
        rig::Set(*r.em, kEmitterFramerate, keys);
        rig::Set(*r.em, kEmitterAmount, {{0, 30}});  // one per update
        rig::Set(*r.em, kEmitterLife, {{0, 1000}});
        r.Start();

        // Any earlier edit in this mode left the quick tables behind.
        r.em->Compile_Quick();
        r.em->ResetByPassers();
        LoadColourNotches(band(), *r.em);
        Hover(0);
        ASSERT_TRUE(EditColourNotch(band(), *r.em, 255, 0, 0));
        CompileColourGraphs(*r.em, r.pm->updatemode);
        EXPECT_EQ(r.em->bypass_framerate, 0);

        r.Run(20);  // the oldest particle is two thirds through its life
        const auto particles = rig::Particles(*r.em);
        ASSERT_FALSE(particles.empty());
        const veParticle* oldest = particles.front();
        EXPECT_GT(oldest->framerate, 0);
        EXPECT_GT(oldest->currentframe, 0);
        EXPECT_EQ(oldest->red, 255);
    }
}

}  // namespace
