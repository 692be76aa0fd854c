// Saving libraries: a library read back compares equal field by field and
// key by key, the archive's entries and the icon records come in the visit
// order, "data.xml" is written the same whatever the locale, the export form
// keeps shapes only, and every stored name belongs to one entry.
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "document/working_file.h"
#include "library_fixture.h"
#include "platform/resources.h"

namespace {

// Values no new item has, so that a field the reader forgot shows.
template <class T, size_t N>
void VaryFields(const FieldAttribute<T> (&table)[N], T& item, int seed) {
    for (size_t i = 0; i < N; ++i) {
        const auto& row = table[i];
        // The value climbs with the row and is then held in the row's own range: with seed 1, row
        // 0 asks for 3, while a row limited to 0..1 stores 1. A float field gets ten times the
        // clamped number, so the range applies before the scaling.
        const int v = std::min(row.hi, std::max(row.lo, seed + int(i) + 2));
        if (row.int_field) item.*row.int_field = v;
        else if (row.float_field) item.*row.float_field = float(v * 10);
        else if (row.set_mode) row.set_mode(item, v);
    }
}

// Fills an effect from the field table, then through the animation setters, then option by option
// for the fields set directly below. Different seeds give two effects mostly different numbers, so
// values swapped between them show as well as values lost.
void VaryEffect(tEffect& e, int seed) {
    // The cast lets T deduce as veEffect, the type the table is written for; passing the tEffect
    // itself would give the template two conflicting types.
    VaryFields(kEffectAttributes, static_cast<veEffect&>(e), seed);
    for (size_t i = 0; i < std::size(kAnimationAttributes); ++i) {
        const AnimationAttribute& row = kAnimationAttributes[i];
        // With seed 1, row 4 is given 7. The float setters get multiples of a quarter, such as 0.5
        // for seed 1, which binary floats hold exactly, so an exact comparison after the trip
        // through text is fair.
        if (row.set_int) (e.*row.set_int)(seed * 3 + int(i));
        else if (row.set_float) (e.*row.set_float)(0.25f * float(seed + 1));
    }
    e.Seamless = 1;
    e.colouroption = seed + 1;
    e.saveoption = seed + 2;
    e.borderoption = seed + 3;
    // Zero on purpose: a file without this attribute reads back as 1, so writing 1 here would hide
    // an option that was never stored.
    e.transparencyoption = 0;
    e.aaoption = seed + 4;
    e.framestep = seed + 5;
    e.sheetcolumns = seed + 6;
    e.specifycolumns = 1;
    e.clsred = 10 + seed;
    e.clsgreen = 20 + seed;
    e.clsblue = 30 + seed;
}

// One colour throughout means that pixel (0, 0) is enough to tell which picture came back.
Pixmap Solid(int w, int h, uint32_t argb) {
    Pixmap p(w, h);
    p.Clear(argb);
    return p;
}

// Compares by content, since a picture read from a file is a different object from the one saved.
// The sizes must agree before the loops, which use the bounds of the first picture to read both.
bool SamePixels(const Pixmap& a, const Pixmap& b) {
    // Two null pictures count as equal and a null one differs from a real one, so an effect
    // without an icon must come back without one.
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.ReadPixel(x, y) != b.ReadPixel(x, y)) return false;
    return true;
}

// Compares two graphs key by key, in list order. The size check ends this function when it fails,
// which keeps the index into the second list in range; the caller goes on with its next graph.
void ExpectSameKeys(const veAttributeList& a, const veAttributeList& b, bool linear_only, const std::string& where) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (size_t i = 0; i < a.size(); ++i) {
        const veAttributeNode &x = *a[i], &y = *b[i];
        const std::string at = where + " key " + std::to_string(i);
        EXPECT_EQ(x.frame, y.frame) << at;
        EXPECT_EQ(x.value, y.value) << at;
        // Colour keys are stored without their curves.
        EXPECT_EQ(linear_only ? 0 : x.isCurve, y.isCurve) << at;
        // The handles matter only for a key that came back curved. On a linear-only graph the
        // saved key may still hold handles in memory, and those are not expected to return.
        if (y.isCurve) {
            EXPECT_EQ(x.c0x, y.c0x) << at;
            EXPECT_EQ(x.c0y, y.c0y) << at;
            EXPECT_EQ(x.c1x, y.c1x) << at;
            EXPECT_EQ(x.c1y, y.c1y) << at;
        }
    }
}

// Walks the same kind of table that VaryFields fills from, so a new row is both varied and
// compared without a change here. A row is taken as name, integer, mode or, failing these, float,
// so a row with none of the first three must have a float field.
template <class T, size_t N>
void ExpectSameFields(const FieldAttribute<T> (&table)[N], const T& a, const T& b, const std::string& where) {
    for (const auto& row : table) {
        if (row.name) EXPECT_EQ(a.GetName(), b.GetName()) << where;
        else if (row.int_field) EXPECT_EQ(a.*row.int_field, b.*row.int_field) << where << " " << row.xml;
        else if (row.get_mode) EXPECT_EQ(row.get_mode(a), row.get_mode(b)) << where << " " << row.xml;
        else EXPECT_EQ(a.*row.float_field, b.*row.float_field) << where << " " << row.xml;
    }
}

// Declared ahead because the two comparisons call each other: emitters hold sub-effects, and
// effects hold emitters. The recursion ends at an emitter without effects or an effect without
// children and members.
void ExpectSameEffect(const veEffect& a, const veEffect& b, const std::string& where);

// Compares an emitter's fields, picture, graphs and sub-effects. The label grows by one name per
// level, so a failure in the fixture's deepest part names its whole path, such as the effect, then
// "Funken", then "Sub".
void ExpectSameEmitter(const veEmitter& a, const veEmitter& b, const std::string& where) {
    ExpectSameFields(kEmitterAttributes, a, b, where);
    // Both must have a picture or both lack one before either is dereferenced. The picture is then
    // matched by name, because the reloaded shape is another object; its pixels are compared once,
    // in ExpectSameLibrary.
    ASSERT_EQ(!a.image, !b.image) << where;
    if (a.image) {
        EXPECT_EQ(IsErrorImage(a.image.get()), IsErrorImage(b.image.get())) << where;
        EXPECT_EQ(a.image->name, b.image->name) << where;
    }
    for (const auto& row : kEmitterGraphs)
        ExpectSameKeys(a.*row.keys, b.*row.keys, row.info.linear_only, where + " " + row.info.xml);
    ASSERT_EQ(a.effects.size(), b.effects.size()) << where;
    for (size_t i = 0; i < a.effects.size(); ++i)
        ExpectSameEffect(*a.effects[i], *b.effects[i], where + "/" + a.effects[i]->GetName());
}

// Works for plain and super effects alike: a plain effect brings its emitters in children, a super
// effect its members in effects, and an empty list adds no comparison.
void ExpectSameEffect(const veEffect& a, const veEffect& b, const std::string& where) {
    EXPECT_EQ(a.issuper, b.issuper) << where;
    ExpectSameFields(kEffectAttributes, a, b, where);
    for (const AnimationAttribute& row : kAnimationAttributes) {
        if (row.get_int) {
            EXPECT_EQ((a.*row.get_int)(), (b.*row.get_int)()) << where << " " << row.xml;
        }
        if (row.get_float) {
            EXPECT_EQ((a.*row.get_float)(), (b.*row.get_float)()) << where << " " << row.xml;
        }
    }
    // The export options live in tEffect, not in veEffect, so both sides must be editor effects,
    // nested ones included. The list below names the same twelve fields that VaryEffect sets by
    // hand; an option added there must be added here too.
    const tEffect &ta = *AsEditorEffect(&a), &tb = *AsEditorEffect(&b);
    for (int tEffect::*f : {&tEffect::Seamless, &tEffect::colouroption, &tEffect::saveoption, &tEffect::borderoption,
                            &tEffect::transparencyoption, &tEffect::aaoption, &tEffect::framestep,
                            &tEffect::sheetcolumns, &tEffect::specifycolumns, &tEffect::clsred, &tEffect::clsgreen,
                            &tEffect::clsblue})
        EXPECT_EQ(ta.*f, tb.*f) << where;
    for (const auto& row : kEffectGraphs)
        ExpectSameKeys(a.*row.keys, b.*row.keys, row.info.linear_only, where + " " + row.info.xml);
    ASSERT_EQ(a.effects.size(), b.effects.size()) << where;
    for (size_t i = 0; i < a.effects.size(); ++i)
        ExpectSameEffect(*a.effects[i], *b.effects[i], where + "/" + a.effects[i]->GetName());
    // Children are held as veEntity pointers, so they are cast before comparing. The results are
    // dereferenced directly, which requires the children of an effect to be emitters.
    std::vector<const veEmitter*> ea, eb;
    for (veEntity* c : a.children) ea.push_back(dynamic_cast<const veEmitter*>(c));
    for (veEntity* c : b.children) eb.push_back(dynamic_cast<const veEmitter*>(c));
    ASSERT_EQ(ea.size(), eb.size()) << where;
    for (size_t i = 0; i < ea.size(); ++i) ExpectSameEmitter(*ea[i], *eb[i], where + "/" + ea[i]->GetName());
}

// Builds one rich library and compares libraries in depth. The effects and shapes stay reachable
// through members, so a test can rename one or add to it between two saves without searching the
// library; they are empty until Fixture() has run.
class LibrarySaveTest : public LibraryFilesTest {
protected:
    // A top-level effect whose emitter carries a sub-effect, a top-level super
    // effect, and a folder holding a plain and a super effect; names beyond
    // ASCII and beyond Latin-1; a curved key on a base graph and on the red
    // graph; two shapes, one animated; icons and thumbnails on some effects.
    tEffectslibraryPtr Fixture() {
        auto lib = std::make_shared<tEffectslibrary>();
        lib->Create();
        glow_ = SolidShape("glow.tga", 16, 16, 1, 0xFF80FF40, "GREYSCALE");
        // The indices 3 and 7 differ from the list positions 0 and 1, so a reader that mixed up
        // index and position would give emitters the wrong picture or none.
        glow_->largeindex = 3;
        // Four frames of 16 x 16 make a sheet 64 pixels wide. Colours step by 0x101010 per frame,
        // so the last one is 0xC05070B0 and frames stored in the wrong order would show; the alpha
        // of 0xC0 checks partial transparency.
        sheet_ = SolidShape("sheet.png", 16, 16, 4, 0xC0204080);
        sheet_->largeindex = 7;
        lib->shapelist = {glow_, sheet_};

        fire_ = Effect("Flamme \xC3\xA9");
        VaryEffect(*fire_, 1);
        fire_->addamount(500, 2.5f)->SetCurvePoints(100, 1.5f, 700, 3.0f);
        fire_->addalpha(1000, 0.1f);
        tEmitterPtr sparks = Emitter(*fire_, "Funken");
        VaryFields(kEmitterAttributes, static_cast<veEmitter&>(*sparks), 5);
        sparks->setimage(glow_);
        // A curve on a colour graph is expected to be lost, while the one on the alpha graph below
        // must survive. Having both on one emitter checks the two rules side by side.
        sparks->addr(0.5f, 128)->SetCurvePoints(0.2f, 40, 0.8f, 200);
        sparks->addalpha(0.75f, 0.3f)->SetCurvePoints(0.6f, 0.9f, 0.9f, 0.1f);
        sub_ = SubEffect(*sparks, "Sub");
        tEmitterPtr subem = Emitter(*sub_, "SubEm");
        subem->setimage(sheet_);
        fire_->iconpixmap = Solid(16, 16, 0xFFFF0000);
        fire_->ThumbNail = Solid(64, 64, 0xFF200000);

        // M1 has an icon but no thumbnail and M2 the reverse, so a missing picture of either kind
        // has to keep its place without shifting the pictures that follow.
        m1_ = Effect("M1");
        Emitter(*m1_, "M1Em")->setimage(sheet_);
        m1_->iconpixmap = Solid(16, 16, 0xFF00FF00);
        m2_ = Effect("M2");
        m2_->ThumbNail = Solid(64, 64, 0xFF002000);
        super_ = Super("Super \xE7\x81\xAB", {m1_, m2_});
        VaryEffect(*super_, 2);
        super_->iconpixmap = Solid(16, 16, 0xFFFFFFFF);  // a top-level super effect's own: not stored
        super_->ThumbNail = Solid(64, 64, 0xFFFFFFFF);

        smoke_ = Effect("Rauch");
        smoke_->iconpixmap = Solid(16, 16, 0xFF0000FF);
        smoke_->ThumbNail = Solid(64, 64, 0xFF000020);
        fs1_ = Effect("FS1");
        fs1_->iconpixmap = Solid(16, 16, 0xFF00FFFF);
        fs1_->ThumbNail = Solid(64, 64, 0xFF002020);
        fsuper_ = Super("FolderSuper", {fs1_});
        fsuper_->iconpixmap = Solid(16, 16, 0xFFFFFF00);
        fsuper_->ThumbNail = Solid(64, 64, 0xFF202000);
        folder_ = Folder("Dossier \xE2\x82\xAC", {smoke_, fsuper_});

        // The positions matter to the tests: item 0 is the plain effect, item 1 the super effect
        // and item 2 the folder.
        lib->effects = {LibraryItem(fire_), LibraryItem(super_), LibraryItem(folder_)};
        return lib;
    }

    // Call this after the save, not before it: saving renames the shapes in memory, and "glow.tga"
    // would not equal the "glow.png" read back.
    void ExpectSameLibrary(const tEffectslibrary& a, const tEffectslibrary& b) {
        ASSERT_EQ(a.shapelist.size(), b.shapelist.size());
        for (size_t i = 0; i < a.shapelist.size(); ++i) {
            const TAnimImage &x = *a.shapelist[i], &y = *b.shapelist[i];
            EXPECT_EQ(x.name, y.name);
            EXPECT_EQ(x.url, y.url);
            EXPECT_EQ(x.width, y.width);
            EXPECT_EQ(x.height, y.height);
            EXPECT_EQ(x.frames, y.frames);
            EXPECT_EQ(x.largeindex, y.largeindex);
            EXPECT_EQ(x.importoption, y.importoption);
            EXPECT_EQ(x.Max_Radius, y.Max_Radius);
            EXPECT_TRUE(SamePixels(x.original, y.original)) << x.name;
        }
        ASSERT_EQ(a.effects.size(), b.effects.size());
        for (size_t i = 0; i < a.effects.size(); ++i) {
            const LibraryItem &x = a.effects[i], &y = b.effects[i];
            ASSERT_EQ(!x.folder, !y.folder);
            // A top-level effect is wrapped in a list of one, and a folder replaces that list with
            // its own effects, so both kinds of item go through the same loop.
            std::vector<tEffectPtr> ex{x.effect}, ey{y.effect};
            if (x.folder) {
                EXPECT_EQ(x.folder->name, y.folder->name);
                ex = x.folder->effects;
                ey = y.folder->effects;
            }
            ASSERT_EQ(ex.size(), ey.size());
            for (size_t k = 0; k < ex.size(); ++k) ExpectSameEffect(*ex[k], *ey[k], ex[k]->GetName());
        }
    }

    TAnimImagePtr glow_, sheet_;
    tEffectPtr fire_, sub_, m1_, m2_, super_, smoke_, fs1_, fsuper_;
    tFolderPtr folder_;
};

TEST_F(LibrarySaveTest, ALibraryReadBackIsTheLibrarySaved) {
    tEffectslibraryPtr lib = Fixture();
    ASSERT_TRUE(SaveEffectsLibrary(*lib, "lib.eff", "eff"));
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_EQ(glow_->name, "glow.png");  // renamed in memory to the name stored
    EXPECT_EQ(glow_->url, "glow.png");

    tEffectslibraryPtr back = OpenEffectsLibrary("lib.eff", nullptr, 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(TakeMessage(messages_), "");
    // The busy notice is expected once, and the open count of zero shows that it was also closed
    // again.
    EXPECT_EQ(messages_.Busy(), std::vector<std::string>{"Loading Library..."});
    EXPECT_EQ(messages_.busyOpen, 0);
    EXPECT_EQ(back->name, "lib.eff");
    ExpectSameLibrary(*lib, *back);

    // Icons and thumbnails where the visits store them.
    auto effect_named = [&](const std::string& name) -> tEffect* {
        // Stays null when no visited effect has the name, and the last match wins when several do,
        // so the names looked up here must be unique in the library.
        tEffect* found = nullptr;
        ForEachIconVisit(*back, [&](tEffect& e) {
            if (e.GetName() == name) found = &e;
        });
        return found;
    };
    EXPECT_TRUE(SamePixels(effect_named(fire_->GetName())->iconpixmap, fire_->iconpixmap));
    EXPECT_TRUE(SamePixels(effect_named(fire_->GetName())->ThumbNail, fire_->ThumbNail));
    EXPECT_TRUE(SamePixels(effect_named("FolderSuper")->ThumbNail, fsuper_->ThumbNail));
    EXPECT_TRUE(effect_named("M1")->ThumbNail.IsNull());
    // Item 1 is the top-level super effect. The fixture gave it a white icon and thumbnail, so
    // finding none here shows they were skipped rather than never set.
    EXPECT_TRUE(back->effects[1].effect->iconpixmap.IsNull());
    EXPECT_TRUE(back->effects[1].effect->ThumbNail.IsNull());

    // Every effect read is compiled.
    EXPECT_TRUE(back->effects[0].effect->c_amount);
    EXPECT_EQ(back->effects[0].effect->needsrecompile, 0);

    // Saving what was read must give the same bytes again, which also catches a value that changes
    // a little on each trip and order that depends on how the library was built.
    ASSERT_TRUE(SaveEffectsLibrary(*back, "again.eff", "eff"));
    const std::vector<uint8_t> first = Entry("lib.eff", "data.xml");
    // Entry returns an empty vector when the archive or entry cannot be read, so without this
    // check two failed reads would compare as equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Entry("again.eff", "data.xml"), first);
}

TEST_F(LibrarySaveTest, EntriesAndIconRecordsComeInVisitOrder) {
    tEffectslibraryPtr lib = Fixture();
    ASSERT_TRUE(SaveEffectsLibrary(*lib, "lib.eff", "eff"));
    EXPECT_EQ(EntryNames("lib.eff"), (std::vector<std::string>{
                                          "glow.png",
                                          "sheet.png",
                                          "data.xml",
                                          "Thumbnails/Flamme \xC3\xA9.png",
                                          "Thumbnails/M2.png",
                                          "Thumbnails/Rauch.png",
                                          "Thumbnails/FolderSuper.png",
                                          "Thumbnails/FS1.png",
                                          "ICONS",
                                      }));
    // The records: the top-level effect and its sub-effect, the top-level
    // super effect's members (not itself), the folder's plain effect, the
    // folder's super effect and then its member.
    ByteStream icons(Entry("lib.eff", "ICONS"));
    // One colour is noted per record, with 0 for an effect without an icon. The fixture's icons
    // are opaque, so no real icon can read as 0.
    std::vector<uint32_t> colours;
    while (!icons.Eof()) {
        uint8_t len[4];
        ASSERT_EQ(icons.Read(len, 4), 4u);
        // The length is stored low byte first: the bytes 2C 01 00 00 give 300. The top byte is
        // widened to unsigned before the shift, since 0x80 or more moved up by 24 does not fit a
        // signed int.
        const uint32_t n = len[0] | len[1] << 8 | len[2] << 16 | uint32_t(len[3]) << 24;
        std::vector<uint8_t> png(n);
        ASSERT_EQ(icons.Read(png.data(), n), n);
        colours.push_back(n ? Pixmap::LoadPNGMemory(png.data(), n).ReadPixel(0, 0) : 0);
    }
    // The zeros stand for "Sub" and "M2", which have no icon but still take a record. Without
    // those empty records the later icons would land on the wrong effects. The white icon of the
    // top-level super effect is absent.
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFFFF0000, 0, 0xFF00FF00, 0, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF}));
}

TEST_F(LibrarySaveTest, DataXmlIsWrittenInOrderWhateverTheLocale) {
    auto lib = std::make_shared<tEffectslibrary>();
    lib->Create();
    TAnimImagePtr dot = SolidShape("dot.bmp", 4, 4, 1, 0xFFFFFFFF);
    dot->largeindex = 0;
    dot->Max_Radius = 2.5f;
    lib->shapelist = {dot};
    auto e = std::make_shared<tEffect>();
    e->setname("Puff");
    // Fractions are what a locale can spoil: with a decimal comma, 359.5 would be written as
    // 359,5. The radius and the curve handles carry fractions for the same reason.
    e->ellipsearc = 359.5f;
    e->addlife(0, 1);
    e->addalpha(1000, 0.5f)->SetCurvePoints(250, 0.75f, 1500, 0.125f);
    auto em = std::make_shared<tEmitter>();
    // The literal is split because a hex escape takes in as many hex digits as follow; unsplit,
    // both letters "f" would be read as part of the escape.
    em->SetName("P\xC3\xBC" "ff");
    em->setimage(dot);
    em->addsizex(0, 32);
    em->addr(0, 255)->SetCurvePoints(0.1f, 1, 0.2f, 2);
    e->AddChild(em.get());
    em->setparentEffect(e.get());
    lib->effects = {LibraryItem(e)};

    // A decimal-comma locale for the whole save.
    ASSERT_EQ(setenv("LOCPATH", VE_TEST_LOCALE_DIR, 1), 0);
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "the test locale was not built";
    char probe[16];
    // Proves that the comma is really in force. If the locale loaded but kept the point, the
    // comparison below would pass without testing anything.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5");
    // The result is kept and the locale put back before the assertion, because a failing ASSERT
    // leaves the test at once and later tests would then run with the decimal comma.
    const bool saved = SaveEffectsLibrary(*lib, "lib.eff", "eff");
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(saved);

    std::ifstream golden(std::string(std::getenv("VE_TEST_DATA")) + "/library/golden_data.xml", std::ios::binary);
    ASSERT_TRUE(golden);
    std::stringstream want;
    want << golden.rdbuf();
    EXPECT_EQ(Text(Entry("lib.eff", "data.xml")), want.str());
}

TEST_F(LibrarySaveTest, TheExportFormHoldsSimplifiedShapesAndTheXmlOnly) {
    tEffectslibraryPtr lib = Fixture();
    glow_->name = glow_->url = "my shape (1).tga";
    // The export form drops the hyphen, so "my-spark.png" becomes "myspark.png", the name the next
    // shape already has. That shape comes later in the list, so it is the one that moves on to
    // "myspark1.png".
    TAnimImagePtr a = SolidShape("my-spark.png", 8, 8, 1, 0xFF112233);
    TAnimImagePtr b = SolidShape("myspark.png", 8, 8, 1, 0xFF445566);
    a->largeindex = 10;
    b->largeindex = 11;
    lib->shapelist.push_back(a);
    lib->shapelist.push_back(b);
    Emitter(*m2_, "UsesB")->setimage(b);

    ASSERT_TRUE(SaveEffectsLibrary(*lib, "lib.ZIP", "ZIP"));
    EXPECT_EQ(EntryNames("lib.ZIP"),
              (std::vector<std::string>{"myshape1.png", "sheet.png", "myspark.png", "myspark1.png", "data.xml"}));
    EXPECT_EQ(glow_->name, "myshape1.png");
    EXPECT_EQ(b->name, "myspark1.png");  // the second of two equal names gets its own entry

    tEffectslibraryPtr back = OpenEffectsLibrary("lib.ZIP", nullptr, 0);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->shapelist.size(), 4u);
    // Names alone would not show two pictures stored under each other's name; the two colours do.
    EXPECT_TRUE(SamePixels(back->shapelist[2]->original, a->original));
    EXPECT_TRUE(SamePixels(back->shapelist[3]->original, b->original));
    // Item 1 is the super effect and its second member is M2, whose emitter was given the renamed
    // shape. The link from emitter to shape must survive the renaming.
    const tEffect& m2 = *AsEditorEffect(back->effects[1].effect->effects[1].get());
    EXPECT_EQ(dynamic_cast<veEmitter*>(m2.children.front())->image->name, "myspark1.png");
    ForEachIconVisit(*back, [](tEffect& e) {
        EXPECT_TRUE(e.iconpixmap.IsNull()) << e.GetName();
        EXPECT_TRUE(e.ThumbNail.IsNull()) << e.GetName();
    });
}

TEST_F(LibrarySaveTest, EveryStoredNameBelongsToOneEntry) {
    auto lib = std::make_shared<tEffectslibrary>();
    lib->Create();
    // Names that meet once renamed, in another case, or carry folders.
    const std::vector<std::pair<std::string, std::string>> shapes = {
        {"spark.tga", "spark.png"}, {"spark.png", "spark1.png"}, {"SPARK.bmp", "SPARK2.png"},
        {"dir/glow.png", "glow.png"}, {"..\\glow.png", "glow1.png"}, {"", "shape.png"},
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        // The blue part rises by 20 per shape, from 0 to 100, so no two pictures are alike.
        // "SPARK.bmp" shows the search for a free name: "SPARK.png" and "SPARK1.png" both match
        // stored names once case is ignored, so it ends at "SPARK2.png".
        TAnimImagePtr s = SolidShape(shapes[i].first, 4, 4, 1, 0xFF000000u + uint32_t(i) * 20);
        s->largeindex = int(i);
        lib->shapelist.push_back(s);
    }
    ASSERT_TRUE(SaveEffectsLibrary(*lib, "lib.eff", "eff"));
    std::vector<std::string> want;
    for (const auto& [from, to] : shapes) want.push_back(to);
    // The library has no effects, so no thumbnails follow and no "ICONS" entry is expected after
    // the XML.
    want.push_back("data.xml");
    EXPECT_EQ(EntryNames("lib.eff"), want);

    tEffectslibraryPtr back = OpenEffectsLibrary("lib.eff", nullptr, 0);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->shapelist.size(), shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(back->shapelist[i]->name, shapes[i].second);
        EXPECT_TRUE(SamePixels(back->shapelist[i]->original, lib->shapelist[i]->original)) << shapes[i].second;
    }
}

TEST_F(LibrarySaveTest, AnEmitterShowingTheErrorImageReloadsWithIt) {
    auto lib = std::make_shared<tEffectslibrary>();
    lib->Create();
    TAnimImagePtr first = SolidShape("first.png", 4, 4, 1, 0xFF00FF00);
    first->largeindex = 0;  // the index a new emitter's error image used to write
    lib->shapelist = {first};
    tEffectPtr e = Effect("E");
    Emitter(*e, "New")->setimage(ErrorImage());
    Emitter(*e, "None")->setimage(nullptr);
    lib->effects = {LibraryItem(e)};
    ASSERT_TRUE(SaveEffectsLibrary(*lib, "lib.eff", "eff"));
    EXPECT_NE(Text(Entry("lib.eff", "data.xml")).find("<SHAPE_INDEX>-1</SHAPE_INDEX>"), std::string::npos);

    tEffectslibraryPtr back = OpenEffectsLibrary("lib.eff", nullptr, 0);
    ASSERT_TRUE(back);
    // The emitter saved without a picture also comes back with the error image. ExpectSameEmitter
    // would reject that change from null, so the two emitters are checked directly here.
    for (veEntity* c : back->effects[0].effect->children)
        EXPECT_EQ(dynamic_cast<veEmitter*>(c)->image, ErrorImage()) << c->GetName();
}

TEST_F(LibrarySaveTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
    tEffectslibraryPtr lib = Fixture();
    EXPECT_FALSE(SaveEffectsLibrary(*lib, "", "eff"));
    EXPECT_EQ(TakeMessage(messages_), "Not a valid filename");
    // TakeMessage removed the message it returned, so an empty list now means that the refused
    // name led to exactly one message.
    EXPECT_TRUE(messages_.Shown().empty());

    EXPECT_FALSE(SaveEffectsLibrary(*lib, "missing/lib.eff", "eff"));
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Messages()[0].caption, "Error");
    // The record is emptied so that the count after the failed save further down starts from zero.
    messages_.asked.clear();
    EXPECT_FALSE(std::filesystem::exists("missing"));

    // A shape that cannot be encoded fails the save: no archive without its picture.
    ASSERT_TRUE(SaveEffectsLibrary(*lib, "lib.eff", "eff"));
    const std::vector<uint8_t> before = Entry("lib.eff", "data.xml");
    // This shape has a name but was given no pixels, so there is nothing to encode as a PNG.
    auto broken = std::make_shared<TAnimImage>();
    broken->name = "broken.png";
    lib->shapelist.push_back(broken);
    // With a new name in the library, a save that replaced the file despite failing would give a
    // different "data.xml"; with an unchanged library the comparison below could not tell.
    fire_->setname("Changed");
    EXPECT_FALSE(SaveEffectsLibrary(*lib, "lib.eff", "eff"));
    EXPECT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(Entry("lib.eff", "data.xml"), before);
}

TEST_F(LibrarySaveTest, ALibraryTheUserProtectedIsKept) {
    tEffectslibraryPtr lib = Fixture();
    ASSERT_TRUE(SaveEffectsLibrary(*lib, "lib.eff", "eff"));
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadFileBytes("lib.eff", before));
    // The folder is the user's, so the rename would be allowed: only the file is protected.
    ASSERT_EQ(::chmod("lib.eff", 0444), 0);
    // The ownership has to pass to the account the child runs under, so that the write bit removed
    // from the file is what stands in the way, not a folder belonging to someone else.
    ASSERT_TRUE(GiveToUnprivileged(".") && GiveToUnprivileged("lib.eff"));
    fire_->setname("Changed");

    // Root may write to a read-only file, so the save runs in a child without that right. Messages
    // recorded there stay in the child's memory, so they are judged inside the callback and only 0
    // or 1 comes back as the exit status. A failed fork or privilege drop gives -1 or 99 and fails
    // the test too.
    EXPECT_EQ(InChildWithoutPrivileges([&] {
                  messages_.asked.clear();
                  const bool saved = SaveEffectsLibrary(*lib, "lib.eff", "eff");
                  return !saved && messages_.Shown().size() == 1 &&
                                 messages_.Messages()[0].text == "Could not save the effects library to \"lib.eff\"." &&
                                 messages_.Messages()[0].caption == "Error"
                             ? 0
                             : 1;
              }),
              0);
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadFileBytes("lib.eff", after));
    // The whole file is compared, not one entry, so even a rewrite with equal contents but
    // different archive bytes would be noticed.
    EXPECT_EQ(after, before);
}

}  // namespace
