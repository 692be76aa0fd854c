#pragma once
// Editor preferences kept in "config.ini": one "name=value" line per field.
// veConfig binds such a file to the fields of a subclass through a table of
// (name, field) pairs; tAppSettings is the editor's subclass. The start-up and
// shut-down logic of the main window lives here as free functions over the
// settings and plain values, so it runs and is tested without a window.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/update_mode.h"

class veConfig {
public:
    using FieldRef = std::variant<int*, float*, std::string*>;
    struct Binding {
        std::string_view name;
        FieldRef field;
    };

    // Name to value text of the last LoadConfig; never written as a setting.
    std::map<std::string, std::string, std::less<>> map;

    veConfig() = default;
    veConfig(const veConfig&) = default;
    veConfig(veConfig&&) = default;
    veConfig& operator=(const veConfig&) = default;
    veConfig& operator=(veConfig&&) = default;
    virtual ~veConfig() = default;

    // 1 when the file was read and the fields were set, 0 when it cannot be read
    // (the fields keep their values).
    int LoadConfig(const std::string& url);
    // Writes every bound field; false (and the old file untouched) on failure.
    bool SaveConfig(const std::string& url) const;
    // Copies the values of `map` into the same-named fields.
    void populate();

protected:
    // The bound fields, base class first, in declaration order: file order.
    virtual std::vector<Binding> Fields() = 0;
};

class tAppSettings : public veConfig {
public:
    int WindowWidth = 0;
    int WindowHeight = 0;
    int WindowPositionX = 0;
    int WindowPositionY = 0;
    int Maximized = 0;
    int UpdateMode = 0;
    float Zoom = 0.0f;
    float GraphZoom = 1.0f;
    int BackgroundShade = 0;
    int UseChecker = 0;
    int UsePicture = 0;
    std::string BackgroundPicture;
    int hideemitters = 1;
    int hideunusedattributes = 0;
    int hidestatus = 0;
    int syncrefreshrate = 0;
    int updatefrequency = 30;
    int autoplay = 5000;
    int examplelibrarystartup = 1;
    int autoscale = 1;
    int autofitcentered = 0;
    std::string effectsfolder;
    std::string exportfolder;
    std::string shapefolder;
    std::string animationsfolder;
    std::string importfolder;
    std::string backgroundpicturefolder;
    int pvrtcBits = 0;
    int pvrtcQuality = 0;
    std::string Recent1;
    std::string Recent2;
    std::string Recent3;
    std::string Recent4;
    std::string importoption;

    // Moves path to the head of the four recent files (exact comparison).
    void NewRecent(const std::string& path);

    using Member = std::variant<int tAppSettings::*, float tAppSettings::*,
                                std::string tAppSettings::*>;
    struct Key {
        std::string_view name;
        Member member;
    };
    // Every key of "config.ini" in file order.
    static const std::array<Key, 34> Keys;

protected:
    std::vector<Binding> Fields() override;
};

// Value text as written to "config.ini" (locale-independent).
std::string FormatConfigInt(int value);
std::string FormatConfigFloat(float value);  // C's "%#.9g"
// Leading number of a value text; see populate. Out-of-range values saturate.
int ParseConfigInt(std::string_view text);
float ParseConfigFloat(std::string_view text);
// File bytes to UTF-8: valid UTF-8 is kept, any other byte is read as Latin-1.
std::string DecodeConfigText(std::string_view bytes);

// Choices of the Preview menu groups, in menu order.
inline constexpr std::array<float, 8> kPreviewZooms = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 5.0f};
inline constexpr std::array<int, 5> kBackgroundShades = {0, 64, 128, 192, 255};
inline constexpr std::array<int, 4> kUpdateFrequencies = {30, 60, 120, 200};
inline constexpr std::array<int, 5> kAutoplayIntervals = {1000, 2000, 5000, 10000, 0};
inline constexpr int kZoom100Item = 3;
inline constexpr int kAutoplay5sItem = 2;
inline constexpr int kMinWindowWidth = 1000;
inline constexpr int kMinWindowHeight = 600;

// Background items of the Preview menu; Unchanged leaves the checks as they are.
enum class BackgroundItem { Unchanged = -1, Black, Grey25, Grey50, Grey75, White, Checkered, UsePicture };
enum class ImportOption { Greyscale, FullColour };

struct StartupWindow {
    bool maximize = false;
    bool centre = false;
    bool setSize = false;
    int width = 0;
    int height = 0;
    bool setPosition = false;
    int x = 0;
    int y = 0;
    int minWidth = 0;  // 0: the minimum size is left alone
    int minHeight = 0;
};

// What the main window applies at start-up. The defaults are the states the
// frame is built with; without "config.ini" (fromFile false) only window,
// importOption, exampleLibraryStartup and the autoplay timer apply and the
// other menus keep those states.
struct StartupSettings {
    bool fromFile = false;
    StartupWindow window;
    UpdateMode updateMode = UpdateMode::Compiled;  // preview manager: "Fast" or "Precise"
    float originZoom = 1.0f;            // preview manager's origin zoom
    int zoomItem = kZoom100Item;        // index into kPreviewZooms, checked alone
    int clearShade = 0;                 // preview clear colour, r = g = b
    BackgroundItem backgroundItem = BackgroundItem::Unchanged;
    bool usechecker = false;
    bool usepicture = false;
    int updateFrequency = 30;           // tweener and engine-wide frequency
    int upsItem = 0;                    // index into kUpdateFrequencies
    int autoplay = 5000;                // timer interval in ms
    int autoplayItem = kAutoplay5sItem; // index into kAutoplayIntervals
    bool autoplayTimer = true;          // start (true) or stop the autoplay timer
    bool hideEmitters = false;          // both "Hide Unselected Emitters" items and hideemittersstatus
    float graphZoom = 1.0f;
    bool hideUnusedAttributes = false;
    ImportOption importOption = ImportOption::Greyscale;
    bool hideStatus = false;            // also stops the status timer
    bool syncRefreshRate = false;
    bool exampleLibraryStartup = true;
};

// Loads the background picture into the preview; false when it cannot.
using PictureLoader = std::function<bool(const std::string& path)>;

// Start-up: settings = defaults, then "config.ini" at path when it exists,
// normalised. loadPicture may be empty (every picture then fails to load).
StartupSettings LoadAppSettings(tAppSettings& settings, const std::string& path,
                                const PictureLoader& loadPicture);
// The normalisation of loaded settings alone: fixes out-of-range values in
// settings and returns what the window applies.
StartupSettings NormaliseAppSettings(tAppSettings& settings, const PictureLoader& loadPicture);

// The window and preview state stored at shut-down.
struct SessionState {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool maximized = false;
    float originZoom = 1.0f;
    float graphZoom = 1.0f;
    bool hideEmittersChecked = false;  // item 6105
    bool usechecker = false;
    bool usepicture = false;
    int clsblue = 0;
};

void StoreSessionState(tAppSettings& settings, const SessionState& state);
// Shut-down: stores the state and writes the file; false when it cannot be written.
bool SaveAppSettings(tAppSettings& settings, const SessionState& state, const std::string& path);
