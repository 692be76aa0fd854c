// Reading libraries: the reading rules of older and hand-made files, every
// failure message with nothing left behind, hostile files opened with a clear
// message or a sound document, and lookup tables compiled within a budget.
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "document/working_file.h"
#include "library_fixture.h"

namespace {

namespace fs = std::filesystem;

// Needs VE_TEST_DATA in the environment, since a std::string cannot be built from the null pointer
// getenv returns otherwise.
std::string DataPath(const std::string& name) { return std::string(std::getenv("VE_TEST_DATA")) + "/" + name; }

// The effect must have at least one child, as front() on an empty list is undefined. The result is
// null when the first child is not an emitter, and the callers dereference it unchecked.
veEmitter* FirstEmitter(const veEffect& e) { return dynamic_cast<veEmitter*>(e.children.front()); }

// Wraps a fragment of XML in a complete library file, so that a case states only the elements its
// rule is about.
class LibraryReadingTest : public LibraryFilesTest {
protected:
    // Index 5 is the one the cases below refer to. The radius of 0 and the absent import option
    // are deliberate: one case checks what the reader puts in their place.
    static constexpr char kDot[] =
        "<IMAGE WIDTH=\"4\" HEIGHT=\"4\" FRAMES=\"1\" INDEX=\"5\" MAX_RADIUS=\"0\" URL=\"Shapes/s.png\"/>";

    // A library of the given EFFECTS content; its one picture is stored as
    // "S.PNG" while the URL says "Shapes/s.png".
    tEffectslibraryPtr Open(const std::string& body, const std::string& shapes = kDot) {
        // The XML entry is stored as "DATA.xml", so each case also relies on entry names being
        // found in any case. The shapes stand after the effects, so an emitter names its shape
        // index before the list it points into has appeared.
        WriteArchive("lib.eff", {{"S.PNG", Png(4, 4, 0xFFFFFFFF)},
                                 {"DATA.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EFFECTS>" + body +
                                                  "<SHAPES>" + shapes + "</SHAPES></EFFECTS>"}});
        return OpenEffectsLibrary("lib.eff", nullptr, 0);
    }
};

TEST_F(LibraryReadingTest, OlderAndHandMadeFilesReadByTheRules) {
    struct Case {
        const char* what;
        std::string body;
        std::function<void(const tEffectslibrary&)> check;
        // Cases that leave this out get the one standard picture; those about shapes give their
        // own list, which may be empty.
        std::string shapes = kDot;
    };
    // Uses at(), so an effect that was not read throws and fails the test instead of reading past
    // the end of the list.
    auto top = [](const tEffectslibrary& l, size_t i) { return l.effects.at(i).effect; };
    const Case cases[] = {
        {"ELLIPSE_ARC 359.5 reads 359; other missing integers read 0", "<EFFECT NAME=\"E\" ELLIPSE_ARC=\"359.5\"/>",
         [&](const tEffectslibrary& l) {
             EXPECT_EQ(top(l, 0)->ellipsearc, 359.0f);
             EXPECT_EQ(top(l, 0)->lockaspect, 0);
             EXPECT_EQ(top(l, 0)->GetName(), "E");
         }},
        {"a PARTICLE without ANIMATION_DIRECTION reads 1", "<EFFECT NAME=\"E\"><PARTICLE NAME=\"P\"/></EFFECT>",
         [&](const tEffectslibrary& l) { EXPECT_EQ(FirstEmitter(*top(l, 0))->animationdirection, 1); }},
        {"missing export options read 0, but transparency 1",
         "<EFFECT NAME=\"E\"><ANIMATION_PROPERTIES FRAMES=\"8\" ZOOM=\"1.5\"/></EFFECT>",
         [&](const tEffectslibrary& l) {
             const tEffect& e = *top(l, 0);
             EXPECT_EQ(e.transparencyoption, 1);
             EXPECT_EQ(e.sheetcolumns, 0);
             EXPECT_EQ(e.getframes(), 8);
             EXPECT_EQ(e.getanimwidth(), 0);
             EXPECT_EQ(e.getzoom(), 1.5f);
         }},
        {"a stretch key (0, 1) only where there is none",
         "<EFFECT NAME=\"A\"/><EFFECT NAME=\"B\"><STRETCH VALUE=\"2\" FRAME=\"5\"/></EFFECT>",
         [&](const tEffectslibrary& l) {
             // Effect A has no stretch key and gets the neutral one; B has a key of its own at
             // frame 5 and must not receive a second one at frame 0.
             ASSERT_EQ(top(l, 0)->stretch_keys.size(), 1u);
             EXPECT_EQ(top(l, 0)->stretch_keys[0]->frame, 0.0f);
             EXPECT_EQ(top(l, 0)->stretch_keys[0]->value, 1.0f);
             ASSERT_EQ(top(l, 1)->stretch_keys.size(), 1u);
             EXPECT_EQ(top(l, 1)->stretch_keys[0]->value, 2.0f);
         }},
        {"a super effect's member with emitters reads as a plain member",
         "<SUPER_EFFECT NAME=\"S\"><AMOUNT VALUE=\"3\" FRAME=\"0\"/><EFFECT NAME=\"M\"><PARTICLE NAME=\"P\">"
         "<SHAPE_INDEX> 5 </SHAPE_INDEX></PARTICLE></EFFECT></SUPER_EFFECT>",
         [&](const tEffectslibrary& l) {
             const tEffect& s = *top(l, 0);
             EXPECT_EQ(s.issuper, 1);
             EXPECT_EQ(s.amount_keys.size(), 1u);
             ASSERT_EQ(s.effects.size(), 1u);
             EXPECT_EQ(s.effects[0]->issuper, 0);
             // The index is written with blanks around it, " 5 ", and still has to find shape 5.
             // The shape's name is the last part of its URL, "s.png" from "Shapes/s.png".
             EXPECT_EQ(FirstEmitter(*s.effects[0])->image->name, "s.png");
         }},
        {"colour keys pass their curves over; other keys keep them",
         "<EFFECT NAME=\"E\"><PARTICLE NAME=\"P\"><RED_OVERTIME VALUE=\"10\" FRAME=\"0.5\"><CURVE "
         "LEFT_CURVE_POINT_X=\"1\" LEFT_CURVE_POINT_Y=\"2\" RIGHT_CURVE_POINT_X=\"3\" RIGHT_CURVE_POINT_Y=\"4\"/>"
         "</RED_OVERTIME><ALPHA_OVERTIME VALUE=\"1\" FRAME=\"0\"><CURVE LEFT_CURVE_POINT_X=\"0.1\" "
         "LEFT_CURVE_POINT_Y=\"0.2\" RIGHT_CURVE_POINT_X=\"0.3\" RIGHT_CURVE_POINT_Y=\"0.4\"/></ALPHA_OVERTIME>"
         "</PARTICLE></EFFECT>",
         [&](const tEffectslibrary& l) {
             const veEmitter& em = *FirstEmitter(*top(l, 0));
             ASSERT_EQ(em.r_keys.size(), 1u);
             // Only the curve is dropped: the key itself stays, with its value of 10.
             EXPECT_EQ(em.r_keys[0]->isCurve, 0);
             EXPECT_EQ(em.r_keys[0]->value, 10.0f);
             ASSERT_EQ(em.alpha_keys.size(), 1u);
             EXPECT_EQ(em.alpha_keys[0]->isCurve, 1);
             // The right handle's Y is the last of the four curve numbers, so 0.4 arriving here
             // shows that the handles were not swapped.
             EXPECT_EQ(em.alpha_keys[0]->c1y, 0.4f);
         }},
        {"settings written as child elements override their attributes",
         "<EFFECT NAME=\"E\"><PARTICLE NAME=\"P\" ANGLE_TYPE=\"1\" ONE_SHOT=\"0\"><ANGLE_TYPE VALUE=\"2\"/>"
         "<ONE_SHOT VALUE=\"1\"/><HANDLE_CENTERED VALUE=\"1\"/></PARTICLE></EFFECT>",
         [&](const tEffectslibrary& l) {
             const veEmitter& em = *FirstEmitter(*top(l, 0));
             EXPECT_EQ(em.angletype, 2);
             EXPECT_EQ(em.oneshot, 1);
             EXPECT_EQ(em.handlecenter, 1);
         }},
        {"a shape index that matches no shape shows the error image",
         "<EFFECT NAME=\"E\"><PARTICLE NAME=\"P\"><SHAPE_INDEX>99</SHAPE_INDEX></PARTICLE></EFFECT>",
         [&](const tEffectslibrary& l) { EXPECT_EQ(FirstEmitter(*top(l, 0))->image, ErrorImage()); }},
        {"a library without shapes reads; its emitters show the error image",
         "<EFFECT NAME=\"E\"><PARTICLE NAME=\"P\"><SHAPE_INDEX>5</SHAPE_INDEX></PARTICLE></EFFECT>",
         [&](const tEffectslibrary& l) {
             EXPECT_TRUE(l.shapelist.empty());
             EXPECT_EQ(FirstEmitter(*top(l, 0))->image, ErrorImage());
         },
         ""},
        {"layers are held in 0..8",
         "<EFFECT NAME=\"E\"><PARTICLE NAME=\"A\" LAYER=\"99\"/><PARTICLE NAME=\"B\" LAYER=\"-3\"/></EFFECT>",
         [&](const tEffectslibrary& l) {
             EXPECT_EQ(dynamic_cast<veEmitter*>(top(l, 0)->children.at(0))->zlayer, 8);
             EXPECT_EQ(dynamic_cast<veEmitter*>(top(l, 0)->children.at(1))->zlayer, 0);
         }},
        {"children are found wherever they stand; other elements are skipped",
         "<FOO/><EFFECT NAME=\"E\"><BAR/><LIFE VALUE=\"3\" FRAME=\"0\"/><ANIMATION_PROPERTIES SEED=\"4\"/></EFFECT>"
         "<FOLDER NAME=\"F\"><EFFECT NAME=\"A\"/><PARTICLE/><SUPER_EFFECT NAME=\"S\"/></FOLDER>",
         [&](const tEffectslibrary& l) {
             // FOO adds no item, which leaves the effect and the folder. Inside the folder the
             // PARTICLE is passed over in the same way, so two effects remain there.
             ASSERT_EQ(l.effects.size(), 2u);
             EXPECT_EQ(top(l, 0)->life_keys.size(), 1u);
             EXPECT_EQ(top(l, 0)->getseed(), 4);
             const tFolder& f = *l.effects[1].folder;
             EXPECT_EQ(f.name, "F");
             ASSERT_EQ(f.effects.size(), 2u);
             EXPECT_EQ(f.effects[1]->issuper, 1);
         }},
        {"a picture without an import option is FULLCOLOUR; a zero radius is measured", "",
         [&](const tEffectslibrary& l) {
             // Both URLs, with and without the folder part, lead to the same stored entry "S.PNG".
             // The second image states a radius of 3.5, which is kept rather than measured.
             ASSERT_EQ(l.shapelist.size(), 2u);
             EXPECT_EQ(l.shapelist[0]->importoption, "FULLCOLOUR");
             EXPECT_GT(l.shapelist[0]->Max_Radius, 0.0f);
             EXPECT_EQ(l.shapelist[0]->name, "s.png");
             EXPECT_EQ(l.shapelist[0]->url, "Shapes/s.png");
             EXPECT_EQ(l.shapelist[0]->largeindex, 5);
             EXPECT_EQ(l.shapelist[1]->importoption, "GREYSCALE");
             EXPECT_EQ(l.shapelist[1]->Max_Radius, 3.5f);
         },
         std::string(kDot) +
             "<IMAGE WIDTH=\"4\" HEIGHT=\"4\" FRAMES=\"1\" INDEX=\"6\" MAX_RADIUS=\"3.5\" "
             "IMPORT_OPTION=\"GREYSCALE\" URL=\"s.png\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tEffectslibraryPtr lib = Open(c.body, c.shapes);
        ASSERT_TRUE(lib);
        // Taking the message also clears it, so a message from one case cannot be counted against
        // the next.
        EXPECT_EQ(TakeMessage(messages_), "");
        c.check(*lib);
    }
}

TEST_F(LibraryReadingTest, EveryFailureSaysWhatAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string message;
    };
    // The first 40 characters end at "<EFFECT NA", in the middle of an attribute name: 21 for the
    // declaration, 9 for the root tag and 10 more. That is the truncated case below.
    const std::string xml = "<?xml version=\"1.0\"?><EFFECTS><EFFECT NAME=\"E\"/><SHAPES/></EFFECTS>";
    const Case cases[] = {
        {"no file", [] {}, kMsgNoFile},
        {"a text file named .eff", [] { std::ofstream("lib.eff") << "hello"; }, kMsgNotZip},
        {"a folder named .eff", [] { fs::create_directory("lib.eff"); }, kMsgNotZip},
        {"a ZIP without data.xml", [&] { WriteArchive("lib.eff", {{"data.txt", xml}}); }, kMsgNotZip},
        {"truncated XML", [&] { WriteArchive("lib.eff", {{"data.xml", xml.substr(0, 40)}}); }, kMsgBadXml},
        {"root FOO", [&] { WriteArchive("lib.eff", {{"data.xml", "<FOO><EFFECT NAME=\"E\"/></FOO>"}}); }, kMsgBadRoot},
        {"an IMAGE naming a missing entry",
         [&] {
             WriteArchive("lib.eff", {{"data.xml", "<EFFECTS><SHAPES><IMAGE WIDTH=\"4\" HEIGHT=\"4\" FRAMES=\"1\" "
                                                   "URL=\"gone.png\"/></SHAPES></EFFECTS>"},
                                      {"here.png", Png(4, 4, 0xFFFFFFFF)}});
         },
         kMsgBadShape},
    };
    // The working file exists before the first failure, so the loop can show that a failed open
    // neither replaces it nor adds an entry to it.
    ASSERT_TRUE(CreateWorkingFile());
    const std::vector<uint8_t> working = Entry(kWorkingFile, "tmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_FALSE(OpenEffectsLibrary("lib.eff", nullptr, 1));
        EXPECT_EQ(TakeMessage(messages_), c.message);
        // The busy notice has to be closed on the failing paths as well, or it would stay up after
        // the message.
        EXPECT_EQ(messages_.busyOpen, 0);
        // Only the file itself and the working file from before.
        EXPECT_EQ(EntryNames(kWorkingFile), std::vector<std::string>{"tmp"});
        EXPECT_EQ(Entry(kWorkingFile, "tmp"), working);
        size_t files = 0;
        for (const auto& e : fs::recursive_directory_iterator(".")) files += e.is_regular_file() ? 1 : 0;
        // Two files are expected when "lib.eff" is a regular file, itself and the working file.
        // One is expected when it is absent or is a folder, so a picture or XML file left behind
        // raises the count.
        EXPECT_EQ(files, fs::exists("lib.eff") && fs::is_regular_file("lib.eff") ? 2u : 1u);
        // Removes a file or a folder and accepts that there is nothing to remove, as in the first
        // case, so the next case starts from the same state.
        fs::remove_all("lib.eff");
    }
    // An empty path gives no library and, unlike a path to a file that does not exist, no message.
    EXPECT_FALSE(OpenEffectsLibrary("", nullptr, 1));
    EXPECT_EQ(TakeMessage(messages_), "");
}

TEST_F(LibraryReadingTest, HostileFilesOpenWithAClearMessageOrASoundDocument) {
    const std::pair<const char*, std::string> cases[] = {
        {"sound.eff", ""},
        {"icons_length_7fffffff.eff", ""},
        {"icons_length_negative.eff", ""},
        {"frames_minus_1.eff", kMsgBadShape},
        {"frames_2147483647.eff", kMsgBadShape},
        {"frame_width_nan.eff", ""},  // "nan" reads 0: one frame of the whole picture
        {"layer_99.eff", ""},
        {"nesting_200.eff", kMsgBadRoot},
        {"external_entity.eff", kMsgBadXml},
        {"entity_expansion.eff", kMsgBadXml},
        {"data_xml_1gb.eff", kMsgNotZip},
        {"data_xml_lies.eff", kMsgNotZip},
        {"data_xml_crc.eff", kMsgNotZip},
        {"elements_600000.eff", kMsgBadXml},
        {"lives_1e9.eff", ""},
        {"png_65535.eff", kMsgBadShape},
        {"shape_is_bmp.eff", kMsgBadShape},
        {"shape_missing.eff", kMsgBadShape},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        tEffectslibraryPtr lib = OpenEffectsLibrary(DataPath(std::string("library/hostile/") + file), nullptr, 0);
        EXPECT_EQ(TakeMessage(messages_), message);
        // An empty message in the table means that the file must open, and any other text that it
        // must not. The assertion ties the two together, so a silent failure or a library returned
        // along with an error stops the test.
        ASSERT_EQ(lib != nullptr, message.empty());
        if (!lib) continue;
        ASSERT_FALSE(lib->effects.empty());
        // This covers the files with impossible icon lengths: they still open, and their effects
        // are left without icons.
        ForEachIconVisit(*lib, [](tEffect& e) { EXPECT_TRUE(e.iconpixmap.IsNull()); });
        // The table holds plain C strings, so one side is turned into a std::string to compare the
        // text rather than two addresses.
        if (std::string(file) == "layer_99.eff") {
            EXPECT_EQ(FirstEmitter(*lib->effects[0].effect)->zlayer, 8);
        }
        if (std::string(file) == "lives_1e9.eff") {
            // Beyond the table budget: left to be compiled when chosen.
            EXPECT_EQ(lib->effects[0].effect->needsrecompile, 1);
            // The emitter's table pointer is still null, so the large life span cost no table
            // memory while the library was opened.
            EXPECT_FALSE(FirstEmitter(*lib->effects[0].effect)->c_alpha);
        }
    }
    // All of them together stayed far from what the files asked for.
    rusage usage{};
    // The figure is the highest memory use of the whole process so far, earlier tests included,
    // and Linux gives it in kilobytes. The limit of 1 << 20 therefore means 1 GiB.
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 1L << 20) << "KB";
}

TEST_F(LibraryReadingTest, TablesAreCompiledWithinTheLibrarysBudget) {
    // Three effects of the same make stand at the top level, in a folder and in a super effect, so
    // the budget is seen to reach into both kinds of container.
    auto lib = std::make_shared<tEffectslibrary>();
    tEffectPtr a = Effect("A"), b = Effect("B");
    Emitter(*a, "EA");
    Emitter(*b, "EB");
    tEffectPtr inner = Effect("Inner");
    Emitter(*inner, "EI");
    lib->effects = {LibraryItem(a), LibraryItem(Folder("F", {b})), LibraryItem(Super("S", {inner}))};
    const double need = EstimateTableEntries(*a);
    EXPECT_GT(need, 0.0);

    // The first effect uses one share of the budget and half a share is left, too little for the
    // effect in the folder or the member of the super effect. Both keep no tables, and the
    // folder's effect stays marked for compiling later.
    CompileLibrary(*lib, need * 1.5);
    EXPECT_TRUE(a->c_life);
    EXPECT_TRUE(FirstEmitter(*a)->c_alpha);
    EXPECT_EQ(a->needsrecompile, 0);
    EXPECT_FALSE(b->c_life);
    EXPECT_EQ(b->needsrecompile, 1);
    EXPECT_FALSE(FirstEmitter(*inner)->c_alpha);

    // The estimate bounds what compiling gives.
    for (const tEffectPtr& e : {a, b, inner}) {
        // Compiled directly here, without a budget, so that the effects skipped above can be
        // measured as well.
        e->compile_all();
        double entries = 0;
        // Adds up the stored entries of the tables that exist and passes over null ones. It is
        // called once with the effect's graphs and once with its emitter's, each with the matching
        // table of members.
        auto count = [&](const auto& owner, const auto& table) {
            for (const auto& row : table)
                if (const auto& t = owner.*row.table) entries += double(t->changes.size());
        };
        count(static_cast<const veEffectGraphs&>(*e), kEffectGraphs);
        count(static_cast<const veEmitterGraphs&>(*FirstEmitter(*e)), kEmitterGraphs);
        EXPECT_LE(entries, EstimateTableEntries(*e)) << e->GetName();
        // The estimate must not be far too high either, or libraries that fit would be left
        // uncompiled. For an estimate of 1000, a count above 250 and up to 1000 passes.
        EXPECT_GT(entries, EstimateTableEntries(*e) / 4) << e->GetName();
    }
}

TEST_F(LibraryReadingTest, PicturesDrawOnOneBudgetPerLibrary) {
    // Png returns a string while the budget check takes bytes, so the picture is converted once in
    // a lambda called on the spot, which lets the result be const.
    const std::vector<uint8_t> png8 = [&] {
        const std::string s = Png(8, 8, 0xFFFFFFFF);
        return std::vector<uint8_t>(s.begin(), s.end());
    }();
    const std::vector<uint8_t> wide = [&] {
        const std::string s = Png(300, 1, 0xFFFFFFFF);
        return std::vector<uint8_t>(s.begin(), s.end());
    }();
    int64_t pixels = 100;
    // An 8 x 8 picture costs 64 pixels, which leaves 36 of the 100. The second one needs 64 again
    // and is refused.
    EXPECT_TRUE(TakePicturePixels(png8, kMaxIconSide, pixels));
    EXPECT_EQ(pixels, 36);
    EXPECT_FALSE(TakePicturePixels(png8, kMaxIconSide, pixels));
    pixels = 1000;
    // The picture has only 300 pixels and fits the budget of 1000, so it is the side limit that
    // refuses it. With a limit of 300 it passes, which shows that a side equal to the limit is
    // allowed.
    EXPECT_FALSE(TakePicturePixels(wide, kMaxIconSide, pixels));
    EXPECT_TRUE(TakePicturePixels(wide, 300, pixels));
    // Bytes that do not start as a PNG are refused even though budget remains.
    EXPECT_FALSE(TakePicturePixels(std::vector<uint8_t>{'B', 'M', 0, 0}, kMaxIconSide, pixels));
}

}  // namespace
