/*
 * Follows settings from the text file into a `tAppSettings` object, through start-up normalisation
 * and back to disk. The key table `tAppSettings::Keys` ties a name in the file to a member, and
 * the helpers here walk it so that comparisons cover every key in it. The file tests work on real
 * files in a temporary folder, checking exact bytes on saving and typed values on loading. The
 * start-up tests mostly skip the file: they fill an object, normalise it, then check both the
 * returned values and what was written back into the object.
 */
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }

    std::string Path(const std::string& name = "config.ini") const { return (dir_ / name).string(); }

    // Binary mode keeps CR LF and odd bytes exactly as given. The temporary stream closes at the
    // end of the statement, so the bytes are in the file before a test loads it.
    void Write(const std::string& bytes, const std::string& name = "config.ini") const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // Gives the raw bytes, line ends included; a file that cannot be opened reads as an empty
    // string.
    std::string Read(const std::string& name = "config.ini") const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempWorkingFolder folder_{"ve_settings"};
    // Refers into `folder_`, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const fs::path& dir_ = folder_.path();
};

using Value = std::variant<int, float, std::string>;

// Finds a member by its key in the file and returns its value with its type. Two variants are
// equal only if they hold the same type, so an expected value for a float key must be written
// 0.0f; a plain 0 would not match.
Value Get(const tAppSettings& s, std::string_view key) {
    for (const auto& k : tAppSettings::Keys) {
        if (k.name == key) return std::visit([&](auto m) -> Value { return s.*m; }, k.member);
    }
    // A misspelt key fails the test here; the 0 returned only lets the remaining checks run.
    ADD_FAILURE() << "no key " << key;
    return 0;
}

// Compares what the key table lists and names the key that differs. `map` is not part of the
// comparison.
void ExpectSameFields(const tAppSettings& a, const tAppSettings& b) {
    for (const auto& k : tAppSettings::Keys) EXPECT_EQ(Get(a, k.name), Get(b, k.name)) << k.name;
}

// The exact bytes of a save with untouched defaults: key order, CR LF after each line, and empty
// strings as a bare `key=`. Floats carry nine significant digits, so 1 is written 1.00000000. A
// new key or a changed default needs a change here and in the checks for 34 keys.
const char* const kDefaultFile =
    "WindowWidth=0\r\n"
    "WindowHeight=0\r\n"
    "WindowPositionX=0\r\n"
    "WindowPositionY=0\r\n"
    "Maximized=0\r\n"
    "UpdateMode=0\r\n"
    "Zoom=0.00000000\r\n"
    "GraphZoom=1.00000000\r\n"
    "BackgroundShade=0\r\n"
    "UseChecker=0\r\n"
    "UsePicture=0\r\n"
    "BackgroundPicture=\r\n"
    "hideemitters=1\r\n"
    "hideunusedattributes=0\r\n"
    "hidestatus=0\r\n"
    "syncrefreshrate=0\r\n"
    "updatefrequency=30\r\n"
    "autoplay=5000\r\n"
    "examplelibrarystartup=1\r\n"
    "autoscale=1\r\n"
    "autofitcentered=0\r\n"
    "effectsfolder=\r\n"
    "exportfolder=\r\n"
    "shapefolder=\r\n"
    "animationsfolder=\r\n"
    "importfolder=\r\n"
    "backgroundpicturefolder=\r\n"
    "pvrtcBits=0\r\n"
    "pvrtcQuality=0\r\n"
    "Recent1=\r\n"
    "Recent2=\r\n"
    "Recent3=\r\n"
    "Recent4=\r\n"
    "importoption=\r\n";

TEST_F(SettingsFileTest, DefaultSaveWritesTheKeyTableAndLoadsBackEqual) {
    tAppSettings defaults;
    ASSERT_TRUE(defaults.SaveConfig(Path()));
    EXPECT_EQ(Read(), kDefaultFile);

    tAppSettings loaded;
    // Both fields are moved off their defaults first, so the load has to overwrite them. The empty
    // value in the file must replace "stale" and not be skipped.
    loaded.autoplay = 1;
    loaded.BackgroundPicture = "stale";
    ASSERT_EQ(loaded.LoadConfig(Path()), 1);
    ExpectSameFields(loaded, defaults);
    // One entry for each of the 34 lines; keys with empty values count too.
    EXPECT_EQ(loaded.map.size(), 34u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, EveryFieldRoundTrips) {
    tAppSettings s;
    // `n` gives each key its own value, so two keys that were swapped on saving or loading would
    // show up.
    int n = 1;
    for (const auto& k : tAppSettings::Keys) {
        std::visit(
            [&](auto m) {
                using T = std::decay_t<decltype(s.*m)>;
                // Negative and different for each key: the first would be -1007, the second -2007.
                if constexpr (std::is_same_v<T, int>) s.*m = -n * 1000 - 7;
                // The small addend fills the low digits, so a save with too few digits would not
                // read back as the same float.
                if constexpr (std::is_same_v<T, float>) s.*m = 0.1f * n + 1e-7f;
                // The text has a second `=`, a space and characters of two and three UTF-8 bytes,
                // all of which have to survive the trip.
                if constexpr (std::is_same_v<T, std::string>) s.*m = "C:/dir=" + std::to_string(n) + "/M\xC3\xBCller \xE2\x82\xAC.eff";
            },
            k.member);
        ++n;
    }
    // Replaces the loop's values with the extremes: the largest finite float and the negative of
    // the smallest normal one. Nine significant digits are enough to tell any two floats apart, so
    // equality can be exact.
    s.Zoom = 3.4028235e38f;
    s.GraphZoom = -1.17549435e-38f;
    ASSERT_TRUE(s.SaveConfig(Path()));

    tAppSettings loaded;
    ASSERT_EQ(loaded.LoadConfig(Path()), 1);
    ExpectSameFields(loaded, s);
}

TEST(SettingsText, FloatFormatMatchesCFormat) {
    // The file must read like C's "%#.9g" whatever the process locale is.
    const float values[] = {0.0f, -0.0f, 1.0f, 0.25f, 0.75f, 1.5f, 5.0f, -2.5f, 0.1f, 1.0f / 3.0f,
                            123456789.0f, 1234567890.0f, 1e-4f, 9.9999e-5f, 1e-5f, 3.4028235e38f,
                            1.17549435e-38f, 1e-45f, 99999999.0f, 999999999.0f, 0.000123456f};
    // The list includes values around the switch to an exponent: 123456789 keeps fixed notation
    // with its nine digits, while 1234567890 needs ten and gets an exponent. As a float, 999999999
    // is already 1000000000 and so falls on the exponent side.
    for (float v : values) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
        EXPECT_EQ(FormatConfigFloat(v), buf) << v;
    }
    // Significant digits are counted, not decimals: 1 has eight digits after the point, but 0.25
    // has nine because its leading zero does not count.
    EXPECT_EQ(FormatConfigFloat(1.0f), "1.00000000");
    EXPECT_EQ(FormatConfigFloat(0.25f), "0.250000000");
}

// `expect` names just the keys a case is about; other keys are not checked. A value for an ignored
// line is the default of a new object.
struct ParseCase {
    const char* name;
    std::string file;
    std::vector<std::pair<std::string, Value>> expect;
};

TEST_F(SettingsFileTest, ParsesLines) {
    // A bad number is not a missing one: `autoplay=abc` stores 0, whereas `autoplay` without `=`
    // leaves the default 5000. Reading stops at the first character that does not fit, so 3.25e1x
    // gives 32.5 and 1e gives 1. Out-of-range numbers go to the nearest limit, so $FFFFFFFFFF
    // becomes INT_MAX and does not wrap to -1. The NUL case passes its length, 29, because a plain
    // literal would end at the NUL. Bytes that are not valid UTF-8 are converted one by one, so FC
    // becomes C3 BC.
    const ParseCase cases[] = {
        {"blanks around key and value", " \tZoom  =  1.5 \r\n", {{"Zoom", 1.5f}}},
        {"keys are case-sensitive", "zoom=2\r\nAUTOPLAY=1000\r\n", {{"Zoom", 0.0f}, {"autoplay", 5000}}},
        {"hexadecimal", "autoplay=$FF\r\n", {{"autoplay", 255}}},
        {"binary", "autoplay=%101\r\n", {{"autoplay", 5}}},
        {"signed hexadecimal", "autoplay=-$10\r\n", {{"autoplay", -16}}},
        {"leading integer", "autoplay=-12abc\r\n", {{"autoplay", -12}}},
        {"plus sign", "autoplay=+7\r\n", {{"autoplay", 7}}},
        {"no digits", "autoplay=abc\r\nZoom=x1\r\n", {{"autoplay", 0}, {"Zoom", 0.0f}}},
        {"empty value", "autoplay=\r\nRecent1=\r\n", {{"autoplay", 0}, {"Recent1", std::string()}}},
        {"duplicates: the last wins", "autoplay=1000\r\nautoplay=2000\r\n", {{"autoplay", 2000}}},
        {"line without =", "autoplay\r\nupdatefrequency=60\r\n", {{"autoplay", 5000}, {"updatefrequency", 60}}},
        {"value with =", "BackgroundPicture=C:/a=b/c=d.png\r\n", {{"BackgroundPicture", std::string("C:/a=b/c=d.png")}}},
        {"value with inner blanks", "Recent1= /my docs/x.eff \r\n", {{"Recent1", std::string("/my docs/x.eff")}}},
        {"LF and CR LF mixed, empty lines",
         "autoplay=1000\n\n\r\nupdatefrequency=120\r\nhidestatus=1",
         {{"autoplay", 1000}, {"updatefrequency", 120}, {"hidestatus", 1}}},
        {"NUL ends a line", std::string("autoplay=12\0 34\nhidestatus=1\n", 29), {{"autoplay", 12}, {"hidestatus", 1}}},
        {"int overflow saturates", "autoplay=99999999999\r\nupdatefrequency=-99999999999\r\npvrtcBits=$FFFFFFFFFF\r\n",
         {{"autoplay", INT_MAX}, {"updatefrequency", INT_MIN}, {"pvrtcBits", INT_MAX}}},
        {"int limits", "autoplay=2147483647\r\nupdatefrequency=-2147483648\r\n",
         {{"autoplay", INT_MAX}, {"updatefrequency", INT_MIN}}},
        {"float forms", "Zoom=.5\r\nGraphZoom=3.25e1x\r\n", {{"Zoom", 0.5f}, {"GraphZoom", 32.5f}}},
        {"float exponent without digits", "Zoom=1e\r\nGraphZoom=2E+\r\n", {{"Zoom", 1.0f}, {"GraphZoom", 2.0f}}},
        {"float overflow saturates", "Zoom=1e999\r\nGraphZoom=-1000000000000000000000000000000000000000000\r\n",
         {{"Zoom", FLT_MAX}, {"GraphZoom", -FLT_MAX}}},
        {"float underflow gives zero", "Zoom=1e-999\r\nGraphZoom=0.0000000000000000000000000000000000000000000000001\r\n",
         {{"Zoom", 0.0f}, {"GraphZoom", 0.0f}}},
        {"no inf, nan or hexadecimal floats", "Zoom=inf\r\nGraphZoom=nan\r\n", {{"Zoom", 0.0f}, {"GraphZoom", 0.0f}}},
        {"hexadecimal float reads its leading 0", "Zoom=0x10\r\n", {{"Zoom", 0.0f}}},
        {"Latin-1 bytes", "Recent1=C:/M\xFCller.eff\r\n", {{"Recent1", std::string("C:/M\xC3\xBCller.eff")}}},
        {"UTF-8 kept", "Recent1=C:/M\xC3\xBCller \xE2\x82\xAC.eff\r\n",
         {{"Recent1", std::string("C:/M\xC3\xBCller \xE2\x82\xAC.eff")}}},
        {"overlong UTF-8 is Latin-1", "Recent1=\xC0\xAF\r\n", {{"Recent1", std::string("\xC3\x80\xC2\xAF")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the file of the previous case, and the new object below starts from defaults,
        // so cases cannot affect each other.
        Write(c.file);
        tAppSettings s;
        ASSERT_EQ(s.LoadConfig(Path()), 1);
        for (const auto& [key, value] : c.expect) EXPECT_EQ(Get(s, key), value) << key;
    }
}

TEST_F(SettingsFileTest, MissingFileKeepsFieldsAndClearsMap) {
    tAppSettings s;
    // 1000 is neither the default 5000 nor the 2000 in `map`, so the checks can tell a kept field
    // from one that was reset or filled from the old map.
    s.autoplay = 1000;
    s.map["autoplay"] = "2000";
    EXPECT_EQ(s.LoadConfig(Path("absent.ini")), 0);
    EXPECT_EQ(s.autoplay, 1000);
    EXPECT_TRUE(s.map.empty());

    // A folder under the name of the file has to count as a failed load as well, with the fields
    // kept.
    fs::create_directory(dir_ / "folder.ini");
    EXPECT_EQ(s.LoadConfig(Path("folder.ini")), 0);
    EXPECT_EQ(s.autoplay, 1000);
}

TEST_F(SettingsFileTest, FailedSaveLeavesTheOldFile) {
    tAppSettings s;
    // The parent folder does not exist, and saving must report that instead of creating it.
    EXPECT_FALSE(s.SaveConfig(Path("no/such/folder/config.ini")));

    // A target that cannot be replaced: the rename fails and no temporary file stays.
    fs::create_directories(dir_ / "config.ini" / "inside");
    EXPECT_FALSE(s.SaveConfig(Path()));
    // The folder that stood in the way is still there with its contents.
    EXPECT_TRUE(fs::is_directory(dir_ / "config.ini" / "inside"));
    EXPECT_FALSE(fs::exists(dir_ / "config.ini.tmp"));
}

TEST_F(SettingsFileTest, AFileTheUserProtectedIsNeitherReadNorReplaced) {
    Write("autoplay=1000\r\n");
    // Mode 0444 still permits reading, so the failed load expected below is not a matter of read
    // permission: a file that may not be written is not loaded either.
    ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
    // The child runs without privileges, so the folder and the file are handed over first.
    // Replacing a file by a rename depends on rights to the folder, so the file's own mode would
    // not be enough to stop it.
    ASSERT_TRUE(GiveToUnprivileged(dir_.string()) && GiveToUnprivileged(Path()));
    // The work runs in a child process because a privileged user is not held back by file modes.
    // Its verdict comes back as one number, 0 if the load failed, autoplay kept its default and
    // the save was refused.
    EXPECT_EQ(InChildWithoutPrivileges([&] {
                  tAppSettings s;
                  const int loaded = s.LoadConfig(Path());
                  const bool saved = s.SaveConfig(Path());
                  return loaded == 0 && s.autoplay == 5000 && !saved ? 0 : 1;
              }),
              0);
    EXPECT_EQ(Read(), "autoplay=1000\r\n");
}

TEST_F(SettingsFileTest, SaveReplacesTheOldFile) {
    // The object below never loads this file, so the save must write its defaults and carry over
    // neither the junk line nor the 1000.
    Write("junk\r\nautoplay=1000\r\n");
    tAppSettings s;
    ASSERT_TRUE(s.SaveConfig(Path()));
    EXPECT_EQ(Read(), kDefaultFile);
    EXPECT_FALSE(fs::exists(dir_ / "config.ini.tmp"));
}

TEST_F(SettingsFileTest, ValueThatWouldBreakItsLineKeepsThePreviousValue) {
    // Loading this first gives the save a previous value to fall back on.
    Write("BackgroundPicture=old.png\r\n");
    tAppSettings s;
    ASSERT_EQ(s.LoadConfig(Path()), 1);
    // Written as it is, this would end the line early and add a `Recent1` line that the next load
    // would accept.
    s.BackgroundPicture = "new.png\r\nRecent1=injected";
    s.Recent2 = std::string("a\0b", 3);  // never loaded: falls back to empty
    s.Recent3 = "line\nbreak";
    // The save still succeeds: one unusable value costs only its own change, not the whole file.
    ASSERT_TRUE(s.SaveConfig(Path()));

    const std::string text = Read();
    EXPECT_NE(text.find("\r\nBackgroundPicture=old.png\r\n"), std::string::npos);
    // `Recent1` was never set. `Recent2` and `Recent3` have no earlier value, so their lines come
    // out empty.
    EXPECT_NE(text.find("\r\nRecent1=\r\nRecent2=\r\nRecent3=\r\n"), std::string::npos);
    EXPECT_EQ(text.find("injected"), std::string::npos);
    tAppSettings loaded;
    ASSERT_EQ(loaded.LoadConfig(Path()), 1);
    EXPECT_EQ(loaded.map.size(), 34u);
}

TEST(AppSettings, NewRecent) {
    struct Case {
        std::string path;
        std::array<std::string, 4> expect;
    };
    // Each case starts from a, b, c, d. A known path moves to the front and only those before it
    // shift down, so "c" gives c, a, b, d. A new path pushes out the last, so "e" drops d. The
    // comparison is case-sensitive, so "A" counts as new beside "a".
    const Case cases[] = {
        {"a", {"a", "b", "c", "d"}},
        {"b", {"b", "a", "c", "d"}},
        {"c", {"c", "a", "b", "d"}},
        {"d", {"d", "a", "b", "c"}},
        {"e", {"e", "a", "b", "c"}},
        {"A", {"A", "a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        tAppSettings s;
        // Moved-in strings: GCC 12 warns falsely (-Wrestrict) on assigning literals here.
        s.Recent1 = std::string("a");
        s.Recent2 = std::string("b");
        s.Recent3 = std::string("c");
        s.Recent4 = std::string("d");
        s.NewRecent(c.path);
        EXPECT_EQ((std::array<std::string, 4>{s.Recent1, s.Recent2, s.Recent3, s.Recent4}), c.expect);
    }
    // On a list that is not full: x, then y, x, then x, y. The second x moves up without leaving a
    // copy, and the empty places stay at the end.
    tAppSettings empty;
    empty.NewRecent("x");
    empty.NewRecent("y");
    empty.NewRecent("x");
    EXPECT_EQ((std::array<std::string, 4>{empty.Recent1, empty.Recent2, empty.Recent3, empty.Recent4}),
              (std::array<std::string, 4>{"x", "y", "", ""}));
}

// ---------------------------------------------------------------------------
// Start-up normalisation

TEST(StartupSettingsTest, WindowPlacement) {
    struct Case {
        const char* name;
        int maximized, x, y, width, height;
        StartupWindow expect;
    };
    // A coordinate of -32000 marks a window closed while minimised, and one such coordinate is
    // enough: the stored place is dropped, the size becomes 1000 x 600 and the window is centred
    // and maximised. -31999 is still a position. Otherwise each side is raised to its minimum, so
    // 300 x 0 gives 1000 x 600, and a width of INT_MAX is cut to 32767. A maximised window gets
    // neither size nor position.
    const Case cases[] = {
        {"stored", 0, 10, 20, 1200, 800, {false, false, true, 1200, 800, true, 10, 20, 1000, 600}},
        {"negative but on screen", 0, -31999, -5, 1200, 800, {false, false, true, 1200, 800, true, -31999, -5, 1000, 600}},
        {"below the minimum size", 0, 10, 20, 300, 0, {false, false, true, 1000, 600, true, 10, 20, 1000, 600}},
        {"absurd size", 0, 0, 0, INT_MAX, 5000, {false, false, true, 32767, 5000, true, 0, 0, 1000, 600}},
        {"closed while minimised", 0, -32000, -32000, 160, 24, {true, true, true, 1000, 600, false, 0, 0, 1000, 600}},
        {"minimised y only", 0, 5, -32000, 1200, 800, {true, true, true, 1000, 600, false, 0, 0, 1000, 600}},
        {"maximised", 1, 10, 20, 1920, 1080, {true, true, false, 0, 0, false, 0, 0, 1000, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tAppSettings s;
        s.Maximized = c.maximized;
        s.WindowPositionX = c.x;
        s.WindowPositionY = c.y;
        s.WindowWidth = c.width;
        s.WindowHeight = c.height;
        const StartupWindow w = NormaliseAppSettings(s, nullptr).window;
        EXPECT_EQ(w.maximize, c.expect.maximize);
        EXPECT_EQ(w.centre, c.expect.centre);
        EXPECT_EQ(w.setSize, c.expect.setSize);
        // Without `setSize` the width and height carry no meaning, and the zeros in the table are
        // just fillers; the same goes for the position further down.
        if (c.expect.setSize) {
            EXPECT_EQ(w.width, c.expect.width);
            EXPECT_EQ(w.height, c.expect.height);
        }
        EXPECT_EQ(w.setPosition, c.expect.setPosition);
        if (c.expect.setPosition) {
            EXPECT_EQ(w.x, c.expect.x);
            EXPECT_EQ(w.y, c.expect.y);
        }
        // The minimum size is the same in every case, whatever was stored.
        EXPECT_EQ(w.minWidth, 1000);
        EXPECT_EQ(w.minHeight, 600);
    }
}

TEST(StartupSettingsTest, MenuGroups) {
    struct Case {
        const char* name;
        float zoom;
        int ups, autoplay, mode;
        float originZoom;
        int zoomItem, upsItem, storedUps, autoplayItem, storedAutoplay, updateMode;
        bool timer;
    };
    // A stored value has to equal a menu value exactly: 0.75 selects item 2, but 0.7500001 is off
    // the menu and falls back to 1.0, item 3. In the same way 45 updates become 30, and an
    // autoplay of 3000 becomes 5000. Zero is a valid autoplay choice, item 4, and it is the one
    // that stops the timer. Any update mode other than 0 acts as 1.
    const Case cases[] = {
        {"defaults of a first save", 0.0f, 30, 5000, 0, 1.0f, 3, 0, 30, 2, 5000, 0, true},
        {"menu values", 0.75f, 60, 1000, 1, 0.75f, 2, 1, 60, 0, 1000, 1, true},
        {"largest", 5.0f, 200, 10000, 0, 5.0f, 7, 3, 200, 3, 10000, 0, true},
        {"autoplay off", 0.25f, 120, 0, 0, 0.25f, 0, 2, 120, 4, 0, 0, false},
        {"off the menu", 0.7500001f, 45, 3000, 7, 1.0f, 3, 0, 30, 2, 5000, 1, true},
        {"negative", -1.0f, -30, -1000, -1, 1.0f, 3, 0, 30, 2, 5000, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tAppSettings s;
        s.Zoom = c.zoom;
        s.updatefrequency = c.ups;
        s.autoplay = c.autoplay;
        s.UpdateMode = c.mode;
        const StartupSettings out = NormaliseAppSettings(s, nullptr);
        EXPECT_EQ(out.originZoom, c.originZoom);
        EXPECT_EQ(out.zoomItem, c.zoomItem);
        EXPECT_EQ(s.Zoom, c.zoom);  // the setting keeps its value
        EXPECT_EQ(out.upsItem, c.upsItem);
        EXPECT_EQ(out.updateFrequency, c.storedUps);
        // Unlike the zoom, a frequency or autoplay time that is off the menu is also corrected in
        // the settings, so the next save would store the replacement.
        EXPECT_EQ(s.updatefrequency, c.storedUps);
        EXPECT_EQ(out.autoplayItem, c.autoplayItem);
        EXPECT_EQ(out.autoplay, c.storedAutoplay);
        EXPECT_EQ(s.autoplay, c.storedAutoplay);
        EXPECT_EQ(out.autoplayTimer, c.timer);
        EXPECT_EQ(int(out.updateMode), c.updateMode);
        // The raw mode stays too: a stored 7 acts as 1 but remains 7.
        EXPECT_EQ(s.UpdateMode, c.mode);
    }
}

TEST(StartupSettingsTest, Background) {
    struct Case {
        const char* name;
        int shade, checker, picture;
        std::string path;
        bool loads;
        int clearShade;
        BackgroundItem item;
        bool usechecker, usepicture, loaderCalled;
    };
    using B = BackgroundItem;
    // A picture that fails, or has no path, turns the shade to 0: the stored 192 is dropped and
    // Black is checked. With the checker on, the shade still becomes 0 but Checkered keeps the
    // check. The checker also wins the menu item when a picture loads, although both flags are
    // then true. A shade without a menu item, such as 100 or 300, is passed on unchanged and
    // leaves the checks alone.
    const Case cases[] = {
        {"black", 0, 0, 0, "", true, 0, B::Black, false, false, false},
        {"50% grey", 128, 0, 0, "", true, 128, B::Grey50, false, false, false},
        {"white", 255, 0, 0, "", true, 255, B::White, false, false, false},
        {"other shade keeps the checks", 100, 0, 0, "", true, 100, B::Unchanged, false, false, false},
        {"shade beyond white checks nothing", 300, 0, 0, "", true, 300, B::Unchanged, false, false, false},
        {"shade below black checks nothing", -5, 0, 0, "", true, -5, B::Unchanged, false, false, false},
        {"checker", 64, 1, 0, "", true, 64, B::Checkered, true, false, false},
        {"picture", 64, 0, 1, "bg.png", true, 64, B::UsePicture, false, true, true},
        {"picture over checker", 64, 1, 1, "bg.png", true, 64, B::Checkered, true, true, true},
        {"picture fails", 192, 0, 1, "bg.png", false, 0, B::Black, false, false, true},
        {"picture fails under checker", 192, 1, 1, "bg.png", false, 0, B::Checkered, true, false, true},
        {"no picture path", 192, 0, 1, "", true, 0, B::Black, false, false, false},
        {"picture not used", 192, 0, 0, "bg.png", true, 192, B::Grey75, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tAppSettings s;
        s.BackgroundShade = c.shade;
        s.UseChecker = c.checker;
        s.UsePicture = c.picture;
        s.BackgroundPicture = c.path;
        // Collects each request, so the comparison below also catches a second call for one
        // picture and a call with no path.
        std::vector<std::string> asked;
        const StartupSettings out = NormaliseAppSettings(s, [&](const std::string& p) {
            asked.push_back(p);
            return c.loads;
        });
        EXPECT_EQ(out.clearShade, c.clearShade);
        EXPECT_EQ(out.backgroundItem, c.item);
        EXPECT_EQ(out.usechecker, c.usechecker);
        EXPECT_EQ(out.usepicture, c.usepicture);
        // A picture that could not be used is switched off in the settings as well, so it is not
        // asked for at the next start.
        EXPECT_EQ(s.UsePicture, c.usepicture ? c.picture : 0);
        EXPECT_EQ(asked, c.loaderCalled ? std::vector<std::string>{c.path} : std::vector<std::string>{});
    }
    // Without a loader every picture fails.
    tAppSettings s;
    s.UsePicture = 1;
    s.BackgroundPicture = "bg.png";
    EXPECT_EQ(NormaliseAppSettings(s, nullptr).backgroundItem, BackgroundItem::Black);
}

TEST(StartupSettingsTest, GraphZoomAndImportOption) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 0.25 and 2 are themselves accepted; 0.2 and 2.01 are not, and fall back to 1 instead of the
    // nearest limit. NaN needs its own case because every ordered comparison with it is false, so
    // a test for "too small or too large" would let it through.
    const std::pair<float, float> zooms[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {1.5f, 1.5f}, {2.0f, 2.0f},
                                             {0.0f, 1.0f},   {0.2f, 1.0f}, {2.01f, 1.0f}, {-1.0f, 1.0f},
                                             {nan, 1.0f},    {inf, 1.0f},  {FLT_MAX, 1.0f}};
    for (const auto& [stored, expect] : zooms) {
        tAppSettings s;
        s.GraphZoom = stored;
        EXPECT_EQ(NormaliseAppSettings(s, nullptr).graphZoom, expect) << stored;
        // The replacement also goes into the settings, unlike the preview zoom, which keeps its
        // stored value.
        EXPECT_EQ(s.GraphZoom, expect) << stored;
    }

    // The names are matched with their case: "fullcolour" is unknown, and like an empty value it
    // is replaced by GREYSCALE in the settings too.
    const std::tuple<std::string, ImportOption, std::string> options[] = {
        {"GREYSCALE", ImportOption::Greyscale, "GREYSCALE"},
        {"FULLCOLOUR", ImportOption::FullColour, "FULLCOLOUR"},
        {"fullcolour", ImportOption::Greyscale, "GREYSCALE"},
        {"", ImportOption::Greyscale, "GREYSCALE"},
    };
    for (const auto& [stored, option, after] : options) {
        tAppSettings s;
        s.importoption = stored;
        EXPECT_EQ(NormaliseAppSettings(s, nullptr).importOption, option) << stored;
        EXPECT_EQ(s.importoption, after);
    }
}

TEST(StartupSettingsTest, Flags) {
    tAppSettings s;
    s.hideemitters = 0;
    // Any value but 0 has to count as set, hence 2 and not 1.
    s.hideunusedattributes = 2;
    s.hidestatus = 1;
    s.syncrefreshrate = 1;
    s.examplelibrarystartup = 0;
    StartupSettings out = NormaliseAppSettings(s, nullptr);
    // Normalising alone reports true, even with no file involved; only loading without a file
    // gives false.
    EXPECT_TRUE(out.fromFile);
    EXPECT_FALSE(out.hideEmitters);
    EXPECT_TRUE(out.hideUnusedAttributes);
    EXPECT_TRUE(out.hideStatus);
    EXPECT_TRUE(out.syncRefreshRate);
    EXPECT_FALSE(out.exampleLibraryStartup);

    // Back to defaults, where hiding emitters and the example library are on and the status is
    // shown. The first half used the opposite of each, so a fixed answer would fail one of the
    // two.
    s = tAppSettings();
    out = NormaliseAppSettings(s, nullptr);
    EXPECT_TRUE(out.hideEmitters);
    EXPECT_FALSE(out.hideStatus);
    EXPECT_TRUE(out.exampleLibraryStartup);
}

TEST_F(SettingsFileTest, LoadWithoutFileUsesFirstStartDefaults) {
    tAppSettings s;
    s.autoplay = 1000;  // replaced by a fresh object
    // Nothing has been written to this test's folder, so the load takes the first-start path.
    const StartupSettings out = LoadAppSettings(s, Path(), nullptr);
    EXPECT_FALSE(out.fromFile);
    EXPECT_TRUE(out.window.maximize);
    EXPECT_TRUE(out.window.centre);
    EXPECT_TRUE(out.window.setSize);
    EXPECT_EQ(out.window.width, 1024);
    EXPECT_EQ(out.window.height, 768);
    EXPECT_EQ(out.importOption, ImportOption::Greyscale);
    EXPECT_TRUE(out.autoplayTimer);
    EXPECT_EQ(out.autoplay, 5000);
    // The first-start values go into the settings object too, so a later save starts from the same
    // size and import option that were returned.
    EXPECT_EQ(s.WindowWidth, 1024);
    EXPECT_EQ(s.WindowHeight, 768);
    EXPECT_EQ(s.importoption, "GREYSCALE");
    EXPECT_EQ(s.autoplay, 5000);
    EXPECT_FALSE(fs::exists(Path()));  // loading never creates the file
}

TEST_F(SettingsFileTest, LoadReadsAndNormalises) {
    // Mixes values that change with values that must not: autoplay 3000 is off the menu and
    // becomes 5000, while the zoom of 1.5, the path with its `=` and the import option pass
    // through.
    Write("autoplay=3000\r\nZoom = 1.5\r\nUsePicture=1\r\nBackgroundPicture=/pics/bg=1.png\r\nimportoption=FULLCOLOUR\r\n");
    tAppSettings s;
    std::string asked;
    const StartupSettings out = LoadAppSettings(s, Path(), [&](const std::string& p) {
        asked = p;
        return true;
    });
    EXPECT_TRUE(out.fromFile);
    EXPECT_EQ(s.autoplay, 5000);
    EXPECT_EQ(out.autoplayItem, kAutoplay5sItem);
    EXPECT_EQ(out.originZoom, 1.5f);
    EXPECT_EQ(asked, "/pics/bg=1.png");
    EXPECT_EQ(out.backgroundItem, BackgroundItem::UsePicture);
    EXPECT_EQ(out.importOption, ImportOption::FullColour);
    EXPECT_EQ(s.hideemitters, 1);  // absent keys keep their defaults
}

TEST_F(SettingsFileTest, SaveStoresTheSessionState) {
    tAppSettings s;
    // Not part of the session state, so it has to reach the file from the settings object.
    s.Recent1 = "/libs/a.eff";
    SessionState state;
    // Nearly every value here differs from its default, so a field that was not copied would show
    // up after loading. The negative x also checks that the sign is kept.
    state.width = 1280;
    state.height = 900;
    state.x = -8;
    state.y = 40;
    state.maximized = true;
    state.originZoom = 1.5f;
    state.graphZoom = 0.5f;
    state.hideEmittersChecked = false;
    state.usechecker = true;
    state.usepicture = false;
    // This one value becomes `BackgroundShade`.
    state.clsblue = 192;
    ASSERT_TRUE(SaveAppSettings(s, state, Path()));

    tAppSettings loaded;
    ASSERT_EQ(loaded.LoadConfig(Path()), 1);
    // Equality with `s` shows that saving also wrote the session state into the caller's object,
    // not just into the file.
    ExpectSameFields(loaded, s);
    EXPECT_EQ(loaded.WindowWidth, 1280);
    EXPECT_EQ(loaded.WindowHeight, 900);
    EXPECT_EQ(loaded.WindowPositionX, -8);
    EXPECT_EQ(loaded.WindowPositionY, 40);
    EXPECT_EQ(loaded.Maximized, 1);
    EXPECT_EQ(loaded.Zoom, 1.5f);
    EXPECT_EQ(loaded.GraphZoom, 0.5f);
    EXPECT_EQ(loaded.hideemitters, 0);
    EXPECT_EQ(loaded.UseChecker, 1);
    EXPECT_EQ(loaded.UsePicture, 0);
    EXPECT_EQ(loaded.BackgroundShade, 192);
    EXPECT_EQ(loaded.Recent1, "/libs/a.eff");
    EXPECT_NE(Read().find("\r\nZoom=1.50000000\r\nGraphZoom=0.500000000\r\n"), std::string::npos);
}

}  // namespace
