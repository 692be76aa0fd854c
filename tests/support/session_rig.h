#pragma once
// An editor session over fakes of its ports, and a small library that has
// each kind of tree item: a folder, a super effect with members, an effect
// with emitters and a sub-effect. Command tests of every kind build on it.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/editor_copies.h"
#include "document/editor_session.h"
#include "document/editor_shapes.h"
#include "document/history_tab.h"
#include "document/library_tree.h"
#include "document/tree_commands.h"
#include "engine/copies.h"
#include "engine/particle_manager.h"
#include "engine/shapes.h"
#include "platform/pixmap.h"
#include "platform/clock.h"
#include "support/engine_fixture.h"
#include "support/fake_clock.h"
#include "support/memory_tree.h"
#include "support/tree_mirror.h"

// Plays copies in a real manager and records where.
class FakePreview : public PreviewPort {
public:
    struct Played {
        std::string name;
        float x, y;
    };
    FakePreview() { pm.Create(2000, 1); }
    veParticleManager* PreviewManager() override { return &pm; }
    void Play(const std::shared_ptr<veEffect>& copy, float x, float y) override {
        pm.ClearAll();
        playing = copy;
        if (!copy) {
            plays.push_back({"", x, y});
            return;
        }
        pm.AddEffect(copy, 0);
        copy->SetX(x);
        copy->SetY(y);
        copy->Capture();
        plays.push_back({copy->GetName(), x, y});
    }
    void PlayInPlace(const std::shared_ptr<veEffect>& copy) override {
        Play(copy, playing ? playing->GetX() : 0.0f, playing ? playing->GetY() : 0.0f);
    }
    void UpdateCopyFrom(const veEffect& edited) override { UpdateEffectFrom(playing.get(), &edited); }

    veParticleManager pm;
    std::shared_ptr<veEffect> playing;
    std::vector<Played> plays;
};

// Counts and records what the commands show.
class FakeView : public EditorView {
public:
    void SetTitleName() override { ++titles; }
    void ShowHistory(const HistoryTab& tab) override {
        history = tab;
        ++histories;
    }
    void ShowStatus(const std::string& text) override { status = text; }
    void TreeItemSelected() override { ++treeselections; }
    void RestartAutoplay() override { ++autoplays; }
    void ShowEffectSelected(int reselect) override {
        panels.push_back("effect " + std::to_string(reselect));
        attributerows = true;
    }
    void ShowEmitterSelected(int reselect) override {
        panels.push_back("emitter " + std::to_string(reselect));
        attributerows = true;
    }
    void BuildShapeList() override { ++shapelists; }
    void RefreshAttributeList() override { ++attributelists; }
    void BuildImageLists(tEffectslibrary& library) override {
        EditorView::BuildImageLists(library);
        ++imagelists;
    }
    void DisablePropertyTabs() override { ++propertytabsoff; }
    void DisableGraphPanel() override { ++graphpaneloff; }
    void ShowNothingSelected() override { ++nothingselected; }
    void AddShapeToList(const TAnimImagePtr& shape, int largeindex) override {
        listed.push_back(shape->name + " " + std::to_string(largeindex));
    }
    void RemoveShapeFromList(const TAnimImage* shape) override { unlisted.push_back(shape->name); }
    void ShowEmitterShape() override { ++emittershapes; }
    void ShowEmitterHandle() override { ++emitterhandles; }
    void ClearAttributeList() override { attributerows = false; }
    void ShowPreviewStatus(const std::string& text) override { previewstatus = text; }

    int titles = 0, histories = 0, treeselections = 0, autoplays = 0, shapelists = 0, attributelists = 0;
    int imagelists = 0, propertytabsoff = 0, graphpaneloff = 0, nothingselected = 0;
    int emittershapes = 0, emitterhandles = 0;
    std::vector<std::string> listed;    // shapes added to the Shapes tab: "name largeindex"
    std::vector<std::string> unlisted;  // shapes taken off it, by name
    HistoryTab history;
    std::string status;
    std::string previewstatus;  // status-bar field 1
    bool attributerows = false;  // the attribute list shows an object's rows
    std::vector<std::string> panels;
};

// Every item of the fixture library by name.
struct FixtureLibrary {
    tEffectslibraryPtr lib;
    // Fire: Flame (sub-effect Spark: Glint), Smoke.
    tEffectPtr fire, spark;
    tEmitterPtr flame, glint, smoke;
    // Duo: super effect of Calm (Breeze) and Glow (Halo).
    tEffectPtr duo, calm, glow;
    tEmitterPtr breeze, halo;
    // Weather: folder of Rain (Drops).
    tFolderPtr weather;
    tEffectPtr rain;
    tEmitterPtr drops;
    TAnimImagePtr dot, puff;  // shapes with small images 0 and 1

    static constexpr int kEffectIcon = 3, kSuperEffectIcon = 4, kFolderIcon = 2;

    FixtureLibrary() {
        lib = std::make_shared<tEffectslibrary>();
        lib->Create();
        lib->imagelist->folder_icon = kFolderIcon;
        lib->imagelist->effect_icon = kEffectIcon;
        lib->imagelist->supereffect_icon = kSuperEffectIcon;
        lib->imagelist->smallimages = 9;
        SetTreeEffectIcons(kEffectIcon, kSuperEffectIcon);
        dot = Shape("dot.png", 0, 0xFFB040);
        puff = Shape("puff.png", 1, 0x60A0FF);
        lib->shapelist = {dot, puff};

        fire = Effect("Fire");
        flame = Emitter(*fire, "Flame", dot);
        spark = CreateEditorEffect(flame.get());
        spark->setname("Spark");
        flame->addeffect(spark);
        glint = Emitter(*spark, "Glint", dot);
        smoke = Emitter(*fire, "Smoke", puff);

        calm = Effect("Calm");
        breeze = Emitter(*calm, "Breeze", puff);
        glow = Effect("Glow");
        halo = Emitter(*glow, "Halo", dot);
        duo = Effect("Duo");
        duo->MakeSuper();
        duo->AddGroupedEffect(calm);
        duo->AddGroupedEffect(glow);

        weather = std::make_shared<tFolder>();
        weather->Create("Weather");
        rain = Effect("Rain");
        drops = Emitter(*rain, "Drops", puff);
        weather->addeffect(rain);

        lib->effects = {fire, duo, weather};
        for (const tEffectPtr& e : {fire, spark, calm, glow, rain}) e->compile_all();
    }

    // A 16x16 soft round shape of one colour.
    static TAnimImagePtr Shape(const std::string& name, int smallindex, uint32_t rgb = 0xFFFFFF) {
        Pixmap p(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
                const uint32_t a = d >= 1 ? 0 : uint32_t(255 * (1 - d));
                p.WritePixel(x, y, a << 24 | rgb);
            }
        TAnimImagePtr s = LoadEditorShape(ShapeSource(p), 16, 16, 1, 1, "FULLCOLOUR");
        s->name = name;
        s->smallindex = smallindex;
        return s;
    }
    static tEffectPtr Effect(const std::string& name) {
        tEffectPtr e = CreateEditorEffect(nullptr);
        e->setname(name);
        return e;
    }
    static tEmitterPtr Emitter(tEffect& parent, const std::string& name, const TAnimImagePtr& shape) {
        tEmitterPtr em = CreateEditorEmitter(&parent);
        em->SetName(name);
        em->setimage(shape);
        parent.AddChild(em.get());
        return em;
    }
};

// A session over the fakes; the tree runs the session's selection handler.
struct SessionRig {
    MemoryTree tree;
    FakePreview preview;
    FakeView view;
    EditorSession session{tree, preview, view};

    SessionRig() {
        tree.onselect = [this] { onTreeSelect(session); };
    }
    // The fixture library opened in the session and shown in the tree.
    void Open(const FixtureLibrary& f) { ReplaceLibrary(session, f.lib); }
    void Select(const TreeItemId& item) { tree.SelectItem(item, true); }
};

// A command test: the fixture library open in a session, time on a fake
// clock. After each test the tree must still mirror the library, and no
// command may have touched a deleted item.
class SessionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetSystemClock(&clock);
        clock.Set(1000);
        rig.Open(f);
    }
    // Selects the item, then forgets the change mark and title refreshes the
    // selection made, so a test sees only what its own edit marks.
    void SelectUnmarked(const TreeItemId& item) {
        rig.Select(item);
        s.dirty = 0;
        view.titles = 0;
    }
    void TearDown() override {
        EXPECT_TRUE(TreeMirrorsLibrary(rig.tree, *f.lib));
        EXPECT_TRUE(rig.tree.faults.empty()) << rig.tree.faults.front();
        SetSystemClock(nullptr);
        EngineTest::TearDown();
    }

    FakeClock clock;
    FixtureLibrary f;
    SessionRig rig;
    EditorSession& s = rig.session;
    FakeView& view = rig.view;
};
