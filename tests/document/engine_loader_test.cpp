// The engine's own loader against the files the editor writes and against
// files made by hand: paths found in any letter case, the loader's own reading
// choices, every failure with what it reports, ClearAll, the example library
// playing, and the hostile corpus.
#include <sys/resource.h>

#include <filesystem>
#include <functional>

#include "engine/copies.h"
#include "platform/fatal.h"
#include "engine/library_loader.h"
#include "engine/particle_manager.h"
#include "library_fixture.h"

namespace {

namespace fs = std::filesystem;

// VE_TEST_DATA has to name the test data directory: getenv returns null when it is unset, and a
// std::string can't be built from that.
std::string DataPath(const std::string& name) { return std::string(std::getenv("VE_TEST_DATA")) + "/" + name; }

// Redirects the engine's messages and debug lines into two vectors, so a test can tell a load that
// failed with a message from one that failed silently or threw. Load builds an archive around a
// piece of EFFECTS markup and reads it back, and Play shows that a loaded effect really emits
// particles.
class EngineLoaderTest : public LibraryFilesTest {
protected:
    void SetUp() override {
        LibraryFilesTest::SetUp();
        // Installed after the base SetUp, so these hooks replace whatever that one put in place.
        // They hold a pointer to this fixture, so each test has to install its own.
        Engine().Message = [this](const std::string& t) { shown_.push_back(t); };
        Engine().DebugLog = [this](const std::string& l) { log_.push_back(l); };
    }

    // This shape leaves gaps on purpose: it has no IMPORT_OPTION and a radius of 0, for which the
    // loader has to choose or measure values. Its INDEX is 5 though it is the only shape, so an
    // emitter must find it by that number and not by its position in the list.
    static constexpr char kDot[] =
        "<IMAGE WIDTH=\"4\" HEIGHT=\"4\" FRAMES=\"1\" INDEX=\"5\" MAX_RADIUS=\"0\" URL=\"Shapes/s.png\"/>";

    // An archive of the given EFFECTS content whose one picture is stored as
    // "S.PNG" while the URL says "Shapes/s.png"; its XML entry is `xml_name`.
    veEffectsLibraryPtr Load(const std::string& body, const std::string& shapes = kDot,
                             const std::string& xml_name = "DATA.XML") {
        // The entry has neither the folder nor the letter case of the URL, so every load through
        // this helper also relies on the shape being looked up by bare name in any case.
        WriteArchive("lib.eff", {{"S.PNG", Png(4, 4, 0xFFFFFFFF)},
                                 {xml_name, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EFFECTS>" + body +
                                                "<SHAPES>" + shapes + "</SHAPES></EFFECTS>"}});
        return LoadLibraryFile("lib.eff", 1);
    }

    // Plays a copy of the effect for the given updates; the most particles seen at once.
    static int Play(const veEffect& effect, int updates) {
        // The effect is copied for this manager and the copy is played, so the library's own
        // effect stays as it was loaded. The highest count is kept because an effect may be over,
        // with its particles gone, before the updates end. The manager is cleared before it is
        // destroyed.
        std::unique_ptr<veParticleManager> pm = CreateParticleManager(5000, 1);
        veEffectPtr copy = CopyEffectDeep(effect, pm.get(), 1);
        pm->AddEffect(copy, 0);
        int most = 0;
        for (int i = 0; i < updates; ++i) {
            pm->Update();
            most = std::max(most, pm->GetParticlesInUse());
        }
        pm->ClearAll();
        pm->destroy();
        return most;
    }

    std::vector<std::string> shown_, log_;
};

// Writes a library with the editor's writer and reads it with the engine's loader, so the two have
// to agree on the format. The tree holds a folder, a sub-effect, an effect without stretch keys,
// and super effects both at the top and inside the folder.
TEST_F(EngineLoaderTest, LoadsWhatTheEditorWritesUnderPathsInAnyCase) {
    auto lib = std::make_shared<tEffectslibrary>();
    TAnimImagePtr dot = SolidShape("dot.png", 8, 8, 2, 0xFFFF8000);
    // A number that isn't the shape's place in the list, so the emitter can find its image again
    // only if the index survives writing and reading.
    dot->largeindex = 3;
    lib->shapelist = {dot};
    tEffectPtr smoke = Effect("Smoke");
    tEmitterPtr puff = Emitter(*smoke, "Puff");
    puff->setimage(dot);
    puff->zlayer = 4;
    puff->addlife(500, 2000);
    tEffectPtr ember = SubEffect(*puff, "Ember");
    Emitter(*ember, "Glow");
    tEffectPtr lone = Effect("Lone");
    lone->stretch_keys.clear();
    lib->effects = {LibraryItem(Folder("Fire", {smoke, Super("Group", {Effect("Member")})})), LibraryItem(lone),
                    LibraryItem(Super("Top", {Effect("Inside")}))};
    ASSERT_TRUE(SaveEffectsLibrary(*lib, "lib.eff", "eff"));

    veEffectsLibraryPtr loaded = LoadLibraryFile("lib.eff", 1);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(loaded->name, "lib.eff");
    // The effects are kept flat under full upper-case paths, emitters and sub-effects beside their
    // parents. A folder lends its name to the paths below it but has no entry of its own.
    std::vector<std::string> keys;
    for (const auto& [key, entity] : loaded->effects) keys.push_back(key);
    // Super effects (top level or in a folder) and their members are not loaded.
    EXPECT_EQ(keys, (std::vector<std::string>{"FIRE/SMOKE", "FIRE/SMOKE/PUFF", "FIRE/SMOKE/PUFF/EMBER",
                                              "FIRE/SMOKE/PUFF/EMBER/GLOW", "LONE"}));

    // Lookup ignores letter case, while the path stored in the object keeps the spelling of the
    // file.
    veEffectPtr e = loaded->GetEffect("fire/Smoke");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->path, "Fire/Smoke");
    veEmitterPtr em = loaded->GetEmitter("Fire/SMOKE/puff");
    ASSERT_TRUE(em);
    EXPECT_EQ(em->path, "Fire/Smoke/Puff");
    EXPECT_EQ(em->parentEffect, e.get());
    // Each lookup answers for its own kind: a path that exists but names the other kind gives
    // null. A bare name without its folder isn't found either.
    EXPECT_FALSE(loaded->GetEmitter("FIRE/SMOKE"));  // an effect's path
    EXPECT_FALSE(loaded->GetEffect("FIRE/SMOKE/PUFF"));
    EXPECT_FALSE(loaded->GetEffect("SMOKE"));
    veEffectPtr sub = loaded->GetEffect("FIRE/SMOKE/PUFF/EMBER");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->parentEmitter, em.get());
    // The effect answers for what is under it.
    EXPECT_EQ(e->GetEmitter("fire/smoke/puff/ember/glow"), loaded->GetEmitter("FIRE/SMOKE/PUFF/EMBER/GLOW"));

    // The shape as written, its option kept; the emitter shows it.
    ASSERT_EQ(loaded->shapelist.size(), 1u);
    const TAnimImage& shape = *loaded->shapelist[0];
    EXPECT_EQ(shape.largeindex, 3);
    EXPECT_EQ(shape.frames, 2);
    EXPECT_EQ(shape.importoption, "FULLCOLOUR");
    EXPECT_EQ(shape.Max_Radius, dot->Max_Radius);
    // Pointer equality: the emitter shares the library's shape and doesn't hold a copy of it.
    EXPECT_EQ(em->image, loaded->shapelist[0]);
    EXPECT_EQ(em->zlayer, 4);
    ASSERT_EQ(em->life_keys.size(), puff->life_keys.size());
    EXPECT_EQ(em->life_keys.back()->value, 2000);
    // The stretch key (0, 1) is added where the file has none, and only there.
    const veEffectPtr l = loaded->GetEffect("lone");
    ASSERT_EQ(l->stretch_keys.size(), 1u);
    EXPECT_EQ(l->stretch_keys[0]->frame, 0);
    EXPECT_EQ(l->stretch_keys[0]->value, 1.0f);
    EXPECT_EQ(e->stretch_keys.size(), smoke->stretch_keys.size());
    // Compiled on request, sub-effects with them.
    EXPECT_TRUE(e->c_life);
    EXPECT_TRUE(em->c_alpha);
    EXPECT_TRUE(sub->c_life);
    EXPECT_GT(Play(*e, 60), 0);

    // The second argument asks for compiled tables. With 0 the same library loads, but its effects
    // have none.
    veEffectsLibraryPtr plain = LoadLibraryFile("lib.eff", 0);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetEffect("FIRE/SMOKE")->c_life);
}

// Each row gives markup the editor needn't have written, and a check of what the loader made of
// it. The checks are functions returning void, as the ASSERT macros require; a failed one ends
// only its own check, and the loop goes on to the next row.
TEST_F(EngineLoaderTest, HandMadeFilesReadByTheLoadersOwnChoices) {
    struct Case {
        const char* what;
        std::string body, shapes = kDot, xml_name = "DATA.XML";
        std::function<void(const veEffectsLibrary&)> check;
    };
    const Case cases[] = {
        {"data.xml in lower case; no IMPORT_OPTION loads PASSTHROUGH; MAX_RADIUS 0 is measured", "", kDot,
         "data.xml",
         [](const veEffectsLibrary& l) {
             ASSERT_EQ(l.shapelist.size(), 1u);
             EXPECT_EQ(l.shapelist[0]->importoption, "PASSTHROUGH");
             // The url is kept whole, and the name is its last part.
             EXPECT_EQ(l.shapelist[0]->url, "Shapes/s.png");
             EXPECT_EQ(l.shapelist[0]->name, "s.png");
             EXPECT_EQ(l.shapelist[0]->largeindex, 5);
             // The picture is a solid 4 by 4 square, so its corners lie about 2.83 from the
             // centre. A radius left at 0 or taken as half the width would fall outside these
             // bounds.
             EXPECT_GT(l.shapelist[0]->Max_Radius, 2.0f);
             EXPECT_LT(l.shapelist[0]->Max_Radius, 3.0f);
         }},
        {"a MAX_RADIUS not 0 is taken; an empty IMPORT_OPTION is PASSTHROUGH", "",
         "<IMAGE WIDTH=\"4\" HEIGHT=\"4\" FRAMES=\"1\" INDEX=\"1\" MAX_RADIUS=\"17.5\" IMPORT_OPTION=\"\" "
         "URL=\"s.png\"/><IMAGE WIDTH=\"2\" HEIGHT=\"2\" FRAMES=\"4\" IMPORT_OPTION=\"GREYSCALE\" URL=\"s.png\"/>",
         "DATA.XML",
         [](const veEffectsLibrary& l) {
             ASSERT_EQ(l.shapelist.size(), 2u);
             // The radius in the file wins over the picture, even though 17.5 is far larger than a
             // 4 by 4 image. The second shape reads the same picture as four frames of 2 by 2,
             // which just fill it.
             EXPECT_EQ(l.shapelist[0]->Max_Radius, 17.5f);
             EXPECT_EQ(l.shapelist[0]->importoption, "PASSTHROUGH");
             EXPECT_EQ(l.shapelist[1]->importoption, "GREYSCALE");
             EXPECT_EQ(l.shapelist[1]->frames, 4);
         }},
        {"SUPER_EFFECT skipped at the top and in folders, FOLDER's other children too",
         "<SUPER_EFFECT NAME=\"S\"><EFFECT NAME=\"M\"/></SUPER_EFFECT><FOLDER NAME=\"F\"><SUPER_EFFECT "
         "NAME=\"S2\"/><PARTICLE NAME=\"X\"/><EFFECT NAME=\"E\"/></FOLDER><PARTICLE NAME=\"Y\"/>",
         kDot, "DATA.XML",
         [](const veEffectsLibrary& l) {
             // Only E remains. The two super effects, the member M, and the particles that stand
             // outside an effect are passed over without a message.
             ASSERT_EQ(l.effects.size(), 1u);
             EXPECT_TRUE(l.GetEffect("F/E"));
         }},
        {"attributes straight into fields, no direction fixed up, LAYER held in 0..8, older elements over "
         "attributes",
         "<EFFECT NAME=\"E\" TYPE=\"3\" ELLIPSE_ARC=\"359.5\" REVERSE_SPAWN_DIRECTION=\"1\">"
         "<ANIMATION_PROPERTIES FRAMES=\"8\" ZOOM=\"1.5\" SEAMLESS=\"1\"/>"
         "<PARTICLE NAME=\"P\" LAYER=\"99\" ANGLE_TYPE=\"1\"><ANGLE_TYPE VALUE=\"2\"/><SHAPE_INDEX>5</SHAPE_INDEX>"
         "<RED_OVERTIME VALUE=\"0.5\" FRAME=\"0\"><CURVE LEFT_CURVE_POINT_X=\"1\"/></RED_OVERTIME>"
         "<ALPHA_OVERTIME VALUE=\"0.5\" FRAME=\"0\"><CURVE LEFT_CURVE_POINT_X=\"-1\"/></ALPHA_OVERTIME>"
         "</PARTICLE><AMOUNT VALUE=\"3\" FRAME=\"0\"/><STRETCH VALUE=\"2\" FRAME=\"0\"/></EFFECT>",
         kDot, "DATA.XML",
         [](const veEffectsLibrary& l) {
             const veEffectPtr e = l.GetEffect("E");
             ASSERT_TRUE(e);
             EXPECT_EQ(e->class_, SpawnType::Ellipse);
             // The field holds a float, but the fraction of 359.5 is dropped when the file is
             // read.
             EXPECT_EQ(e->ellipsearc, 359.0f);
             EXPECT_EQ(e->reversespawn, 1);
             EXPECT_EQ(e->lockaspect, 0);  // missing reads 0
             EXPECT_EQ(e->getframes(), 8);
             EXPECT_EQ(e->getzoom(), 1.5f);
             EXPECT_EQ(e->getanimwidth(), 0);
             // The file brings its own stretch key, so the default key with value 1 isn't added to
             // it.
             ASSERT_EQ(e->stretch_keys.size(), 1u);
             EXPECT_EQ(e->stretch_keys[0]->value, 2.0f);
             EXPECT_EQ(e->amount_keys.size(), 1u);
             const veEmitterPtr p = l.GetEmitter("E/P");
             ASSERT_TRUE(p);
             EXPECT_EQ(p->animationdirection, 0);
             EXPECT_EQ(p->zlayer, 8);
             // The attribute says 1 and the child element says 2: the element wins. SHAPE_INDEX is
             // such an element as well, and its 5 matches the INDEX of the shape in kDot.
             EXPECT_EQ(p->angletype, 2);
             EXPECT_EQ(p->image, l.shapelist[0]);
             // Both keys have a CURVE child in the markup, yet the red one must come out straight
             // and the alpha one curved.
             EXPECT_FALSE(p->r_keys[0]->isCurve);
             EXPECT_TRUE(p->alpha_keys[0]->isCurve);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        veEffectsLibraryPtr lib = Load(c.body, c.shapes, c.xml_name);
        ASSERT_TRUE(lib);
        // The messages aren't cleared between rows, so this holds for all the rows up to this one.
        EXPECT_TRUE(shown_.empty());
        c.check(*lib);
    }
}

// The emitter asks for shape 42 while the library has only number 5. That isn't a load error: the
// image stays null, and updating and drawing have to cope with it.
TEST_F(EngineLoaderTest, AnEmitterWhoseShapeIsMissingPlaysWithoutOne) {
    veEffectsLibraryPtr lib = Load(
        "<EFFECT NAME=\"E\"><LIFE VALUE=\"1000\" FRAME=\"0\"/><AMOUNT VALUE=\"1\" FRAME=\"0\"/>"
        "<PARTICLE NAME=\"P\"><SHAPE_INDEX>42</SHAPE_INDEX><LIFE VALUE=\"1000\" FRAME=\"0\"/>"
        "<AMOUNT VALUE=\"50\" FRAME=\"0\"/><BASE_SIZE_X VALUE=\"10\" FRAME=\"0\"/>"
        "<ALPHA_OVERTIME VALUE=\"1\" FRAME=\"0\"/><SCALE_X_OVERTIME VALUE=\"1\" FRAME=\"0\"/>"
        "</PARTICLE></EFFECT>");
    ASSERT_TRUE(lib);
    const veEmitterPtr p = lib->GetEmitter("E/P");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->image);
    std::unique_ptr<veParticleManager> pm = CreateParticleManager(1000, 1);
    veEffectPtr copy = CopyEffectDeep(*lib->GetEffect("E"), pm.get(), 1);
    pm->AddEffect(copy, 0);
    // The counts are checked after the updates, so that the draw below really has particles
    // without an image to deal with.
    for (int i = 0; i < 300; ++i) pm->Update();
    EXPECT_GT(pm->GetParticlesInUse(), 0);
    pm->DrawParticles(0.5f, 0);
    pm->ClearAll();
    pm->destroy();
}

// Failures come in two kinds. Some show one message and return null; others, where the archive or
// its data entry can't be read, throw a FatalError. An empty path does neither and simply returns
// null.
TEST_F(EngineLoaderTest, FailuresReportAndGiveNoLibrary) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string path;
        std::string message;                // shown, "" for none
        std::vector<std::string> log;       // debug lines
        bool raised = false;
    };
    const std::string root = "<?xml version=\"1.0\"?>";
    const Case cases[] = {
        {"a shape's entry missing: every failed shape logged, one message",
         [&] {
             // The middle shape is sound, and the last one fails by its FRAMES of 0 although its
             // picture exists. Two log lines with a single message show that the loader goes on
             // after the first failure and reports once at the end. The log names the last part of
             // the URL.
             WriteArchive("lib.eff",
                          {{"a.png", Png(4, 4, 0xFFFFFFFF)},
                           {"DATA.XML", root + "<EFFECTS><EFFECT NAME=\"E\"/><SHAPES>"
                                               "<IMAGE WIDTH=\"4\" HEIGHT=\"4\" FRAMES=\"1\" URL=\"x/gone.png\"/>"
                                               "<IMAGE WIDTH=\"4\" HEIGHT=\"4\" FRAMES=\"1\" URL=\"a.png\"/>"
                                               "<IMAGE WIDTH=\"4\" HEIGHT=\"4\" FRAMES=\"0\" URL=\"a.png\"/>"
                                               "</SHAPES></EFFECTS>"}});
         },
         "lib.eff", kMsgLoaderShapes, {"ERROR - Could not load gone.png", "ERROR - Could not load a.png"}},
        {"malformed XML", [&] { WriteArchive("lib.eff", {{"DATA.XML", "<EFFECTS><EFFECT></EFFECTS>"}}); },
         "lib.eff", "Not a valid effects library", {}},
        {"a DOCTYPE", [&] { WriteArchive("lib.eff", {{"DATA.XML", "<!DOCTYPE x [<!ENTITY a \"b\">]><EFFECTS/>"}}); },
         "lib.eff", "Not a valid effects library", {}},
        {"a wrong root", [&] { WriteArchive("lib.eff", {{"DATA.XML", root + "<EFFECT NAME=\"E\"/>"}}); },
         "lib.eff", "Not a valid effects file", {}},
        {"no DATA.XML", [&] { WriteArchive("lib.eff", {{"DATA.XM", root + "<EFFECTS/>"}}); }, "lib.eff", "", {},
         true},
        {"not an archive", [&] { WriteArchive("lib.eff", {}); fs::resize_file("lib.eff", 10); }, "lib.eff", "", {},
         true},
        {"no file", [] {}, "nothing.eff", "", {}, true},
        {"an empty path", [] {}, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        log_.clear();
        c.make();
        veEffectsLibraryPtr lib;
        bool raised = false;
        try {
            // If this throws, lib keeps its initial null, so the one check below covers both kinds
            // of failure.
            lib = LoadLibraryFile(c.path, 1);
        } catch (const FatalError& e) {
            raised = true;
            EXPECT_STREQ(e.what(), "Error loading effects file!");
        }
        EXPECT_FALSE(lib);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(shown_, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(log_, c.log);
        // Removed so that a later row which writes no archive can't find an old one. Removing a
        // file that isn't there is no error, which the rows with no archive need.
        fs::remove("lib.eff");
    }
}

// The cap counts objects and not bytes, and the engine's loader and the editor's reader have to
// draw the line at the same place. Each kind of object is tried at exactly the cap, which loads,
// and at one more, which is refused as bad XML. Super effects and their members count as well,
// although the engine's loader keeps none of them.
TEST_F(EngineLoaderTest, BothReadersHoldALibraryToItsObjectCap) {
    // Each element costs kilobytes once read, a few bytes in the file.
    struct Case {
        const char* what;
        std::string unit;
        size_t objects;  // made by one unit
    };
    const Case cases[] = {
        {"effects", "<EFFECT NAME=\"E\"/>", 1},
        {"emitters", "<EFFECT NAME=\"E\"><PARTICLE NAME=\"P\"/><PARTICLE NAME=\"P\"/><PARTICLE NAME=\"P\"/></EFFECT>",
         4},
        {"folders", "<FOLDER NAME=\"F\"/>", 1},
        {"super effects", "<SUPER_EFFECT NAME=\"S\"><EFFECT NAME=\"M\"/></SUPER_EFFECT>", 2},
        {"nested sub-effects",
         "<EFFECT NAME=\"E\"><PARTICLE NAME=\"P\"><EFFECT NAME=\"S\"><PARTICLE NAME=\"Q\"><EFFECT NAME=\"T\"/>"
         "</PARTICLE></EFFECT></PARTICLE></EFFECT>",
         5},
    };
    // A library of exactly `objects` objects: units, then single effects.
    auto write = [](const Case& c, size_t objects) {
        // Whole units come first, and single effects make up the remainder, so the total is exact
        // for any unit size. Ten objects in units of four, for instance, would be two units and
        // two single effects.
        std::string xml = "<?xml version=\"1.0\"?><EFFECTS>";
        for (size_t i = 0; i < objects / c.objects; ++i) xml += c.unit;
        for (size_t i = 0; i < objects % c.objects; ++i) xml += "<EFFECT NAME=\"X\"/>";
        WriteArchive("lib.eff", {{"data.xml", xml + "</EFFECTS>"}});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const size_t objects : {kMaxLibraryObjects, kMaxLibraryObjects + 1}) {
            SCOPED_TRACE(objects);
            const bool fits = objects <= kMaxLibraryObjects;
            write(c, objects);
            if (!fits) {
                // Repeated markup compresses to almost nothing, so the size of the file says
                // nothing about the number of objects in it. This shows that the refusal can't
                // come from a file size limit.
                EXPECT_LT(fs::file_size("lib.eff"), 4096u) << "a small file";
            }
            shown_.clear();
            veEffectsLibraryPtr engine = LoadLibraryFile("lib.eff", 1);
            EXPECT_EQ(engine != nullptr, fits);
            EXPECT_EQ(shown_, fits ? std::vector<std::string>{} : std::vector<std::string>{kMsgBadXml});
            if (engine) engine->ClearAll();
            tEffectslibraryPtr editor = OpenEffectsLibrary("lib.eff", nullptr, 0);
            EXPECT_EQ(editor != nullptr, fits);
            // The editor's messages arrive in the base fixture's messages_, the engine's in
            // shown_, so each reader is checked against its own.
            EXPECT_EQ(TakeMessage(messages_), fits ? "" : kMsgBadXml);
        }
    }
}

// The entries of every table compile_all gave the effect, its emitters and
// their sub-effects.
double CompiledEntries(const veEffect& e) {
    // Counts what was really built, as the measure for EstimateTableEntries. The total is a
    // double, like the estimate and the budget it is compared with.
    double entries = 0;
    // Each row of a graph list holds a pointer to member that picks one table of the owner. A
    // table that was never compiled is null and adds nothing, so an uncompiled effect counts as 0.
    auto count = [&](const auto& owner, const auto& table) {
        for (const auto& row : table)
            if (const auto& t = owner.*row.table) entries += double(t->changes.size());
    };
    count(static_cast<const veEffectGraphs&>(e), kEffectGraphs);
    // The cast relies on an effect's children being emitters. Their sub-effects are reached by
    // recursion, so nesting of any depth is counted.
    for (const veEntity* c : e.children) {
        const auto& em = static_cast<const veEmitter&>(*c);
        count(static_cast<const veEmitterGraphs&>(em), kEmitterGraphs);
        for (const veEffectPtr& sub : em.effects) entries += CompiledEntries(*sub);
    }
    return entries;
}

// An effect of `emitters` emitters whose particles live 1000 ms (the LIFE
// keys given) under an effect life rising from 1 to 1.5 (times `factor`),
// with an alpha that fades over the life: 1,501 entries per alpha table.
std::string LifeEffect(const std::string& lifekeys, int emitters = 1, float factor = 1) {
    // The longest particle life is the LIFE value times the highest effect life: 1000 times 1.5 is
    // 1500 ms, with one entry per millisecond and one for the start. A factor of -1 together with
    // lives of -1000 gives the same positive product.
    std::string xml = "<EFFECT NAME=\"E\"><LIFE FRAME=\"0\" VALUE=\"" + std::to_string(factor) +
                      "\"/><LIFE FRAME=\"500\" VALUE=\"" + std::to_string(1.5f * factor) + "\"/>";
    for (int i = 0; i < emitters; ++i)
        xml += "<PARTICLE NAME=\"P" + std::to_string(i) + "\">" + lifekeys +
               "<ALPHA_OVERTIME FRAME=\"0\" VALUE=\"1\"/><ALPHA_OVERTIME FRAME=\"1\" VALUE=\"0\"/></PARTICLE>";
    return xml + "</EFFECT>";
}

// Two keys of the same value, with a curve on the first. The value and both handle heights alike
// make a flat curve; a higher right handle lifts the curve between two keys that are still equal.
std::string CurvedLife(float value, float lefty, float righty) {
    const std::string v = std::to_string(value);
    return "<LIFE FRAME=\"0\" VALUE=\"" + v + "\"><CURVE LEFT_CURVE_POINT_X=\"0\" LEFT_CURVE_POINT_Y=\"" +
           std::to_string(lefty) + "\" RIGHT_CURVE_POINT_X=\"300\" RIGHT_CURVE_POINT_Y=\"" + std::to_string(righty) +
           "\"/></LIFE><LIFE FRAME=\"1000\" VALUE=\"" + v + "\"/>";
}

// The estimate decides whether a library is compiled, so it may be too high but never too low.
// Rows marked tight also bound how far above it may lie. With a raised handle the life stays below
// the handle's height, so only the upper bound is asked for.
TEST_F(EngineLoaderTest, TheTableEstimateBoundsTheCompiledTablesClosely) {
    struct Case {
        const char* what;
        std::string effect;
        bool tight;  // within 1 % of the tables
    };
    const Case cases[] = {
        {"straight life keys", LifeEffect("<LIFE FRAME=\"0\" VALUE=\"1000\"/><LIFE FRAME=\"1000\" VALUE=\"1000\"/>"),
         true},
        {"a flat curve on the first life key", LifeEffect(CurvedLife(1000, 1000, 1000)), true},
        // The curve rises towards its handle, never past it.
        {"a handle above the keys", LifeEffect(CurvedLife(1000, 1000, 3000)), false},
        {"a handle beyond the life's clamp", LifeEffect(CurvedLife(1000, 1000, 1e30f)), false},
        {"a negative life under a negative effect life",
         LifeEffect("<LIFE FRAME=\"0\" VALUE=\"-1000\"/><LIFE FRAME=\"1000\" VALUE=\"-1000\"/>", 1, -1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        veEffectsLibraryPtr lib = Load(c.effect);
        ASSERT_TRUE(lib);
        const veEffectPtr e = lib->GetEffect("E");
        // Without compiled tables the count would be 0, and any estimate would pass as a bound.
        // The lower limit of 1500 further down serves the same end: the alpha table alone exceeds
        // it.
        ASSERT_TRUE(e->c_life) << "compiled";
        const double tables = CompiledEntries(*e);
        EXPECT_GT(tables, 1500.0);
        EXPECT_GE(EstimateTableEntries(*e), tables);
        if (c.tight) {
            EXPECT_LE(EstimateTableEntries(*e), tables * 1.01);
        }
        lib->ClearAll();
    }
}

// Runs one file through both readers twice, first under the normal budget and then under one just
// below its real table size. Going over the budget isn't a failure: the library still loads, only
// without its tables.
TEST_F(EngineLoaderTest, BothReadersCompileALibraryWhoseTablesFitAndDeferOneBeyondTheBudget) {
    // 230 emitters of a curved life: about 360K entries, 1 % of the budget.
    WriteArchive("lib.eff",
                 {{"data.xml", "<?xml version=\"1.0\"?><EFFECTS>" + LifeEffect(CurvedLife(1000, 1000, 1000), 230) +
                                   "</EFFECTS>"}});
    veEffectsLibraryPtr engine = LoadLibraryFile("lib.eff", 1);
    ASSERT_TRUE(engine);
    const veEffectPtr e = engine->GetEffect("E");
    ASSERT_EQ(e->children.size(), 230u);
    ASSERT_TRUE(e->c_life);
    const double tables = CompiledEntries(*e);
    // Each emitter's alpha table has 1,501 entries, so 230 of them already pass this limit.
    EXPECT_GT(tables, 230 * 1500.0);
    // The last emitter is checked because a compile that stopped partway would have left it
    // without tables.
    EXPECT_TRUE(engine->GetEmitter("E/P229")->c_alpha);
    engine->ClearAll();
    tEffectslibraryPtr editor = OpenEffectsLibrary("lib.eff", nullptr, 0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->effects[0].effect->needsrecompile, 0);
    EXPECT_TRUE(static_cast<veEmitter*>(editor->effects[0].effect->children.back())->c_alpha);

    // A budget the real tables exceed: left uncompiled by the engine's
    // loader, compiled when chosen by the editor.
    SetLibraryTableBudget(tables - 1);
    // The budget is one entry less than the tables need. As the estimate is never below the real
    // count, it must exceed the budget too.
    engine = LoadLibraryFile("lib.eff", 1);
    editor = OpenEffectsLibrary("lib.eff", nullptr, 0);
    // Restored before any ASSERT can leave the test, since the budget would otherwise stay small
    // for the tests that follow.
    ResetLibraryTableBudget();
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->GetEffect("E")->c_life);
    engine->ClearAll();
    ASSERT_TRUE(editor);
    // The mark left on the effect tells the editor that its tables are still to be built. Under
    // the full budget it was 0.
    EXPECT_EQ(editor->effects[0].effect->needsrecompile, 1);
    EXPECT_FALSE(editor->effects[0].effect->c_life);
}

// An effect that counts how often it is destroyed.
class CountedEffect : public veEffect {
public:
    // Keeps a reference to the caller's map, so the map has to outlive every effect made with it.
    // The test declares it first for that reason.
    explicit CountedEffect(std::map<std::string, int>& counts) : counts_(counts) {}
    // The name is read before the base class tears the effect down, so the count doesn't depend on
    // what is left afterwards.
    void Destroy() override {
        ++counts_[GetName()];
        veEffect::Destroy();
    }

private:
    std::map<std::string, int>& counts_;
};

// Builds A with emitter P, its sub-effect Sub with emitter Q and that one's sub-effect Deeper, and
// beside them B. Sub and Deeper can be reached twice, through their parent and through their own
// entry in the library, so a plain walk over both would destroy them twice.
TEST_F(EngineLoaderTest, ClearAllDestroysEveryEffectOnce) {
    std::map<std::string, int> destroyed;
    auto effect = [&](const std::string& name, veEmitter* parent) {
        auto e = std::make_shared<CountedEffect>(destroyed);
        e->SetName(name);
        // The path is put together from the parent's, so parents have to be made before their
        // children.
        e->path = (parent ? parent->path + "/" : "") + name;
        e->setparentEmitter(parent);
        return e;
    };
    auto emitter = [](veEffect& parent, const std::string& name) {
        veEmitterPtr em = NewBareEmitter();
        em->SetName(name);
        em->path = parent.path + "/" + name;
        em->setparentEffect(&parent);
        // The child is added as a raw pointer, so the caller keeps the returned pointer for as
        // long as the tree is in use.
        parent.AddChild(em.get());
        return em;
    };
    auto a = effect("A", nullptr);
    veEmitterPtr pa = emitter(*a, "P");
    auto sub = effect("Sub", pa.get());
    pa->addeffect(sub);
    veEmitterPtr ps = emitter(*sub, "Q");
    auto deeper = effect("Deeper", ps.get());
    ps->addeffect(deeper);
    auto b = effect("B", nullptr);

    veEffectsLibrary lib;
    lib.AddEffect(a);
    lib.AddEffect(b);
    // Adding A enters its whole tree: A, P, Sub, Q and Deeper make five entries, and B is the
    // sixth.
    EXPECT_EQ(lib.effects.size(), 6u);
    EXPECT_EQ(lib.GetEffect("a/p/sub/q/deeper"), deeper);
    lib.AddEffect(sub);  // again: the same keys, nothing added
    EXPECT_EQ(lib.effects.size(), 6u);

    lib.ClearAll();
    // The whole map is compared, so an effect left out, destroyed twice or listed unexpectedly
    // would fail alike. Emitters aren't counted.
    EXPECT_EQ(destroyed, (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"Deeper", 1}, {"Sub", 1}}));
    EXPECT_TRUE(lib.effects.empty());
    EXPECT_TRUE(lib.name.empty());
    EXPECT_TRUE(lib.shapelist.empty());
}

// Runs the complete path on a real library: load, compile, copy, play. Neither a message nor a
// debug line may appear.
TEST_F(EngineLoaderTest, TheExampleLibraryLoadsAndEveryEffectPlays) {
    veEffectsLibraryPtr lib = LoadLibraryFile(VE_EXAMPLE_LIBRARY, 1);
    ASSERT_TRUE(lib);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(lib->shapelist.empty());
    int played = 0;
    for (const auto& [key, entity] : lib->effects) {
        const veEffectPtr e = std::dynamic_pointer_cast<veEffect>(entity);
        // The list is flat. The cast drops the emitters, and the parent check drops the
        // sub-effects, which play as part of their root effect.
        if (!e || e->parentEmitter) continue;
        SCOPED_TRACE(key);
        EXPECT_TRUE(e->c_life);
        for (veEntity* c : e->children) EXPECT_TRUE(static_cast<veEmitter*>(c)->image) << c->GetName();
        EXPECT_GT(Play(*e, 300), 0);
        ++played;
    }
    EXPECT_GE(played, 7);  // the campfire is a super effect
    lib->ClearAll();
}

// Each file has one expected outcome: an empty string for a library that loads, the message shown,
// or "raised" for a FatalError. The memory check at the end covers all of them together.
TEST_F(EngineLoaderTest, HostileFilesLoadOrFailCleanlyWithinBoundedMemory) {
    const std::pair<const char*, std::string> cases[] = {
        {"sound.eff", ""},
        {"icons_length_7fffffff.eff", ""},
        {"icons_length_negative.eff", ""},
        {"frames_minus_1.eff", kMsgLoaderShapes},
        {"frames_2147483647.eff", kMsgLoaderShapes},
        {"frame_width_nan.eff", ""},
        {"layer_99.eff", ""},
        {"nesting_200.eff", kMsgBadRoot},
        {"external_entity.eff", kMsgBadXml},
        {"entity_expansion.eff", kMsgBadXml},
        {"data_xml_1gb.eff", "raised"},
        {"data_xml_lies.eff", "raised"},
        {"data_xml_crc.eff", "raised"},
        {"elements_600000.eff", kMsgBadXml},
        {"lives_1e9.eff", ""},
        {"png_65535.eff", kMsgLoaderShapes},
        {"shape_is_bmp.eff", kMsgLoaderShapes},
        {"shape_missing.eff", kMsgLoaderShapes},
    };
    size_t files = 0;
    // Each entry adds 1 if it is a regular file and 0 otherwise. The count must match the table,
    // so a file added to the directory without a row here fails the test.
    for (const auto& e : fs::directory_iterator(DataPath("library/hostile"))) files += e.is_regular_file();
    EXPECT_EQ(files, std::size(cases)) << "a hostile file without its case";
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        shown_.clear();
        std::string outcome;
        veEffectsLibraryPtr lib;
        try {
            lib = LoadLibraryFile(DataPath(std::string("library/hostile/") + file), 1);
            outcome = shown_.empty() ? "" : shown_.back();
        } catch (const FatalError&) {
            outcome = "raised";
        }
        EXPECT_EQ(outcome, expected);
        // A library must come back exactly when no failure is expected. This stops the test on a
        // mismatch, because the checks below would use a null library or skip one that should have
        // loaded.
        ASSERT_EQ(lib != nullptr, expected.empty());
        if (!lib) continue;
        // An empty library would let the loops below pass without checking anything.
        ASSERT_FALSE(lib->effects.empty());
        for (const auto& [key, entity] : lib->effects)
            if (const auto em = std::dynamic_pointer_cast<veEmitter>(entity)) {
                // Whatever layer a file asks for, the emitter's layer has to lie in 0..8 after
                // loading, as with the 99 that becomes 8 in the hand-made files.
                EXPECT_GE(em->zlayer, 0);
                EXPECT_LE(em->zlayer, 8);
            }
        if (std::string(file) == "lives_1e9.eff") {
            // Beyond the table budget: left uncompiled.
            for (const auto& [key, entity] : lib->effects) {
                if (const auto e = std::dynamic_pointer_cast<veEffect>(entity)) {
                    EXPECT_FALSE(e->c_life) << key;
                }
            }
        }
        lib->ClearAll();
    }
    // ru_maxrss is the peak of the whole process, given in kilobytes on Linux, so 1 << 20 stands
    // for one gibibyte. Tests run earlier in the same process count towards it, and a peak reached
    // during any one load shows even if the memory was freed again.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 1L << 20) << "KB";
}

}  // namespace
