/*
 * Text of a settings file passes through a name-to-text map into typed fields, and those fields
 * are then turned into the values the main window applies at start-up. LoadAppSettings resets the
 * settings, lets LoadConfig fill the map and populate copy it into the fields, and ends in
 * NormaliseAppSettings, which also writes some corrections back into the settings. On the way out
 * SaveAppSettings first copies the session state into the fields, then has SaveConfig write them.
 * Reading and writing both go through Fields(), so the Keys table alone decides which names exist
 * and in what order they are written.
 */
#include "app/settings.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/resources.h"
#include "platform/text_format.h"

namespace {

// Merges several lambdas into one callable, so that std::visit picks the one matching the field's
// pointer type. A variant alternative without a matching lambda stops the build rather than being
// skipped at run time.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The cast matters where char is signed: bytes of 0x80 and above would be negative there, pass the
// <= 32 test, and Trim would eat the ends of UTF-8 text.
bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u != 0 && u <= 32;
}

// The result is a view into the caller's text and lives no longer than it does. Text made of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A value that would break its line (or the lines after it) cannot be written.
bool Writable(std::string_view s) {
    // The length 3 is given because the set itself contains a NUL; without it the view would end
    // there and NUL would not be looked for.
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Expects a valid code point and does not check it. Example: 0xE9 takes the two-byte branch, 0xC0
// | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr int kMaxWindowSide = 32767;  // X11 window sizes are 16-bit

}  // namespace

// ---------------------------------------------------------------------------
// Value text

std::string FormatConfigInt(int value) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room. to_chars writes no terminator, hence the end taken from r.ptr.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Nine significant digits tell any two floats apart. NormaliseAppSettings relies on such
// precision, as it compares the loaded Zoom with ==.
std::string FormatConfigFloat(float value) { return FormatFloatG9(value); }

int ParseConfigInt(std::string_view text) { return ParseLeadingInt(text, true); }

float ParseConfigFloat(std::string_view text) { return ParseFloat(text); }

std::string DecodeConfigText(std::string_view bytes) {
    std::string out;
    // A starting size only: a byte from 0x80 up that is read as Latin-1 becomes two bytes, so the
    // result can be longer than the input.
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t len = Utf8SequenceLength(bytes, i);
        // Length 0 means no valid sequence starts here. Just this one byte is converted and
        // decoding resumes at the next, so a stray byte does not spoil valid text after it.
        if (len == 0) {
            AppendUtf8(out, static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// veConfig

int veConfig::LoadConfig(const std::string& url) {
    // Cleared before anything can fail, so after a failed load the map is empty and no value of an
    // earlier file can reach the fields or the fallback in SaveConfig.
    map.clear();
    // A file the user protected from writing counts as not opened: the defaults apply.
    if (IsWriteProtected(url)) return 0;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(url, bytes)) return 0;

    size_t start = 0;
    // Runs one step past the last byte so that a final line without a line break is still taken.
    // With the three bytes "a=1", the pass at i = 3 closes the line.
    for (size_t i = 0; i <= bytes.size(); ++i) {
        // The bounds test must come first, as i may equal the size. A NUL ends a line just like a
        // line feed.
        if (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\0') continue;
        std::string line;
        for (size_t k = start; k < i; ++k) {
            // Carriage returns are dropped wherever they stand in the line, not only before the
            // line feed.
            if (bytes[k] != '\r') line += bytes[k];
        }
        start = i + 1;
        if (line.empty()) continue;
        line = DecodeConfigText(line);
        // Only the first "=" separates: paths may contain "=".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string_view whole(line);
        const std::string_view key = Trim(whole.substr(0, eq));
        if (key.empty()) continue;
        // The views point into line, which dies with this pass, so the map gets copies. When a key
        // occurs twice the later line wins; keys are case-sensitive.
        map[std::string(key)] = std::string(Trim(whole.substr(eq + 1)));
    }
    populate();
    return 1;
}

// A field whose name is not in the map keeps its value, which is how defaults survive a short
// file. Names in the map without a field are ignored, and SaveConfig will not write them back.
void veConfig::populate() {
    for (const Binding& b : Fields()) {
        const auto it = map.find(b.name);
        if (it == map.end()) continue;
        const std::string& value = it->second;
        std::visit(Overloaded{
                       [&](int* p) { *p = ParseConfigInt(value); },
                       [&](float* p) { *p = ParseConfigFloat(value); },
                       [&](std::string* p) { *p = value; },
                   },
                   b.field);
    }
}

bool veConfig::SaveConfig(const std::string& url) const {
    // Fields() hands out pointers for populate; here they are only read.
    const auto fields = const_cast<veConfig*>(this)->Fields();
    std::string text;
    for (const Binding& b : fields) {
        text += b.name;
        text += '=';
        std::visit(Overloaded{
                       [&](int* p) { text += FormatConfigInt(*p); },
                       [&](float* p) { text += FormatConfigFloat(*p); },
                       [&](std::string* p) {
                           // Text with a line break or NUL would be read back as several lines. If
                           // the value of the last load cannot be written either, the line is just
                           // the name and "=".
                           if (Writable(*p)) {
                               text += *p;
                               return;
                           }
                           // Keep what the file held rather than split the line.
                           const auto it = map.find(b.name);
                           if (it != map.end() && Writable(it->second)) text += it->second;
                       },
                   },
                   b.field);
        // LoadConfig splits at the line feed and drops the carriage return, so this ending reads
        // back cleanly.
        text += "\r\n";
    }
    // A write-protected file is left alone (the save refuses it), as the user asked.
    return WriteFileAtomic(url, text.data(), text.size());
}

// ---------------------------------------------------------------------------
// tAppSettings

const std::array<tAppSettings::Key, 34> tAppSettings::Keys = {{
    {"WindowWidth", &tAppSettings::WindowWidth},
    {"WindowHeight", &tAppSettings::WindowHeight},
    {"WindowPositionX", &tAppSettings::WindowPositionX},
    {"WindowPositionY", &tAppSettings::WindowPositionY},
    {"Maximized", &tAppSettings::Maximized},
    {"UpdateMode", &tAppSettings::UpdateMode},
    {"Zoom", &tAppSettings::Zoom},
    {"GraphZoom", &tAppSettings::GraphZoom},
    {"BackgroundShade", &tAppSettings::BackgroundShade},
    {"UseChecker", &tAppSettings::UseChecker},
    {"UsePicture", &tAppSettings::UsePicture},
    {"BackgroundPicture", &tAppSettings::BackgroundPicture},
    {"hideemitters", &tAppSettings::hideemitters},
    {"hideunusedattributes", &tAppSettings::hideunusedattributes},
    {"hidestatus", &tAppSettings::hidestatus},
    {"syncrefreshrate", &tAppSettings::syncrefreshrate},
    {"updatefrequency", &tAppSettings::updatefrequency},
    {"autoplay", &tAppSettings::autoplay},
    {"examplelibrarystartup", &tAppSettings::examplelibrarystartup},
    {"autoscale", &tAppSettings::autoscale},
    {"autofitcentered", &tAppSettings::autofitcentered},
    {"effectsfolder", &tAppSettings::effectsfolder},
    {"exportfolder", &tAppSettings::exportfolder},
    {"shapefolder", &tAppSettings::shapefolder},
    {"animationsfolder", &tAppSettings::animationsfolder},
    {"importfolder", &tAppSettings::importfolder},
    {"backgroundpicturefolder", &tAppSettings::backgroundpicturefolder},
    {"pvrtcBits", &tAppSettings::pvrtcBits},
    {"pvrtcQuality", &tAppSettings::pvrtcQuality},
    {"Recent1", &tAppSettings::Recent1},
    {"Recent2", &tAppSettings::Recent2},
    {"Recent3", &tAppSettings::Recent3},
    {"Recent4", &tAppSettings::Recent4},
    {"importoption", &tAppSettings::importoption},
}};

// Turns the static member pointers into addresses inside this object. The bindings are therefore
// valid only while the object lives, and must be fetched anew for a copy. The lambda names
// FieldRef as its return type because std::visit needs one common type for all alternatives.
std::vector<veConfig::Binding> tAppSettings::Fields() {
    std::vector<Binding> out;
    out.reserve(Keys.size());
    for (const Key& k : Keys) {
        out.push_back({k.name, std::visit([this](auto m) -> FieldRef { return &(this->*m); }, k.member)});
    }
    return out;
}

// Entries ahead of the path's old place move down one and the later ones stay. From a, b, c, d,
// opening c gives c, a, b, d. The path must not be a reference to one of the Recent fields, since
// these are overwritten before it is read.
void tAppSettings::NewRecent(const std::string& path) {
    if (path == Recent1) return;
    if (path == Recent2) {
        Recent2 = Recent1;
    } else if (path == Recent3) {
        Recent3 = Recent2;
        Recent2 = Recent1;
    } else {
        // Covers both a new path and one already in Recent4: either way the old fourth entry is
        // overwritten.
        Recent4 = Recent3;
        Recent3 = Recent2;
        Recent2 = Recent1;
    }
    Recent1 = path;
}

// ---------------------------------------------------------------------------
// Start-up and shut-down

StartupSettings NormaliseAppSettings(tAppSettings& s, const PictureLoader& loadPicture) {
    StartupSettings out;
    out.fromFile = true;

    // A window closed while minimised was stored at about -32000, -32000.
    StartupWindow& w = out.window;
    // 0 restores the stored place, 1 maximises and centres. With other values neither size nor
    // position is set and only the minimum size applies.
    if (s.Maximized == 0) {
        // Negative positions are legitimate, for instance x = -1920 on a monitor to the left, so
        // only values down at the minimised mark are refused.
        if (s.WindowPositionX > -32000 && s.WindowPositionY > -32000) {
            w.setSize = true;
            w.width = std::clamp(s.WindowWidth, kMinWindowWidth, kMaxWindowSide);
            w.height = std::clamp(s.WindowHeight, kMinWindowHeight, kMaxWindowSide);
            w.setPosition = true;
            w.x = s.WindowPositionX;
            w.y = s.WindowPositionY;
        } else {
            // The stored size is not used here; the window opens maximised with the minimum size
            // set, centred.
            w.maximize = true;
            w.setSize = true;
            w.width = kMinWindowWidth;
            w.height = kMinWindowHeight;
            w.centre = true;
        }
    } else if (s.Maximized == 1) {
        w.maximize = true;
        w.centre = true;
    }
    w.minWidth = kMinWindowWidth;
    w.minHeight = kMinWindowHeight;

    out.updateMode = UpdateModeOf(s.UpdateMode);

    // Only the menu's own zooms are taken; the setting itself keeps its value.
    out.originZoom = 1.0f;
    out.zoomItem = kZoom100Item;
    for (size_t i = 0; i < kPreviewZooms.size(); ++i) {
        // Exact comparison works because all the menu's zooms are exact binary fractions. A stored
        // 0.6 matches none and leaves zoom 1 and its menu item.
        if (s.Zoom == kPreviewZooms[i]) {
            out.originZoom = s.Zoom;
            out.zoomItem = static_cast<int>(i);
        }
    }

    // The clear colour clamps by itself; only the menu's own shades move its check.
    out.clearShade = s.BackgroundShade;
    out.backgroundItem = BackgroundItem::Unchanged;
    for (size_t i = 0; i < kBackgroundShades.size(); ++i) {
        // The index is cast straight to the enum, so the shades and the first five items from
        // Black on must stay in the same order: 128 is index 2, hence Grey50. A shade of 100 is
        // still applied as colour but leaves Unchanged.
        if (out.clearShade == kBackgroundShades[i]) out.backgroundItem = static_cast<BackgroundItem>(i);
    }

    // -1 marks "no match", as 0 is a valid index. A frequency of 50 ends as item 0 and 30, also in
    // the settings, so the next save stores 30.
    out.upsItem = -1;
    for (size_t i = 0; i < kUpdateFrequencies.size(); ++i) {
        if (s.updatefrequency == kUpdateFrequencies[i]) out.upsItem = static_cast<int>(i);
    }
    if (out.upsItem < 0) {
        out.upsItem = 0;
        s.updatefrequency = kUpdateFrequencies[0];
    }
    out.updateFrequency = s.updatefrequency;

    out.autoplayItem = -1;
    for (size_t i = 0; i < kAutoplayIntervals.size(); ++i) {
        if (s.autoplay == kAutoplayIntervals[i]) out.autoplayItem = static_cast<int>(i);
    }
    // Same scheme as for the frequency, but with a fallback of 5000 ms: a stored 3000 becomes
    // 5000.
    if (out.autoplayItem < 0) {
        out.autoplayItem = kAutoplay5sItem;
        s.autoplay = kAutoplayIntervals[kAutoplay5sItem];
    }
    out.autoplay = s.autoplay;
    // Interval 0 is a regular menu choice and means the timer is stopped.
    out.autoplayTimer = s.autoplay != 0;

    out.usechecker = s.UseChecker != 0;
    out.usepicture = s.UsePicture != 0;
    if (out.usepicture) {
        // The order of the tests matters: calling an empty std::function would throw.
        const bool loaded = !s.BackgroundPicture.empty() && loadPicture && loadPicture(s.BackgroundPicture);
        if (!loaded) {
            // The fallback replaces the stored shade for this start only; s.BackgroundShade keeps
            // its value, while UsePicture is switched off in the settings too.
            out.backgroundItem = BackgroundItem::Black;
            out.clearShade = 0;
            out.usepicture = false;
            s.UsePicture = 0;
        }
    }
    // With both flags set the checker gets the menu check, though the picture has been loaded and
    // usepicture stays true.
    if (out.usechecker) {
        out.backgroundItem = BackgroundItem::Checkered;
    } else if (out.usepicture) {
        out.backgroundItem = BackgroundItem::UsePicture;
    }

    out.hideEmitters = s.hideemitters != 0;

    // The graph editor only ever produces zooms from 0.25 to 2.
    if (!(std::isfinite(s.GraphZoom) && s.GraphZoom >= 0.25f && s.GraphZoom <= 2.0f)) s.GraphZoom = 1.0f;
    out.graphZoom = s.GraphZoom;

    out.hideUnusedAttributes = s.hideunusedattributes != 0;

    // The match is case-sensitive, and other text is replaced in the settings as well, since the
    // shape list passes this string on when files are dropped.
    if (s.importoption == "FULLCOLOUR") {
        out.importOption = ImportOption::FullColour;
    } else {
        out.importOption = ImportOption::Greyscale;
        s.importoption = "GREYSCALE";
    }

    out.hideStatus = s.hidestatus != 0;
    out.syncRefreshRate = s.syncrefreshrate != 0;
    out.exampleLibraryStartup = s.examplelibrarystartup != 0;
    return out;
}

StartupSettings LoadAppSettings(tAppSettings& settings, const std::string& path,
                                const PictureLoader& loadPicture) {
    // Also empties the map, so nothing of a previous load remains when the file lacks some keys.
    settings = tAppSettings{};
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be queried counts as missing.
    if (!std::filesystem::exists(path, ec)) {
        settings.WindowWidth = 1024;
        settings.WindowHeight = 768;
        settings.importoption = "GREYSCALE";
        StartupSettings out;
        out.fromFile = false;
        out.window.maximize = true;
        out.window.centre = true;
        out.window.setSize = true;
        out.window.width = 1024;
        out.window.height = 768;
        out.importOption = ImportOption::Greyscale;
        out.autoplay = settings.autoplay;
        out.autoplayTimer = true;
        return out;
    }
    // An unreadable file leaves the defaults, which are then applied as if read.
    settings.LoadConfig(path);
    // If the read failed, the default size of 0 x 0 is clamped to 1000 x 600 at position 0, 0,
    // unlike the maximised 1024 x 768 used when there is no file.
    return NormaliseAppSettings(settings, loadPicture);
}

// Overwrites just the fields the session tracks; folders, recent files and the other options keep
// what they held.
void StoreSessionState(tAppSettings& s, const SessionState& state) {
    s.WindowWidth = state.width;
    s.WindowHeight = state.height;
    s.WindowPositionX = state.x;
    s.WindowPositionY = state.y;
    s.Maximized = state.maximized ? 1 : 0;
    s.Zoom = state.originZoom;
    s.GraphZoom = state.graphZoom;
    s.hideemitters = state.hideEmittersChecked ? 1 : 0;
    s.UseChecker = state.usechecker ? 1 : 0;
    s.UsePicture = state.usepicture ? 1 : 0;
    s.BackgroundShade = state.clsblue;
}

// The state goes into settings before the write, so after a false return the settings in memory
// are newer than the file.
bool SaveAppSettings(tAppSettings& settings, const SessionState& state, const std::string& path) {
    StoreSessionState(settings, state);
    return settings.SaveConfig(path);
}
