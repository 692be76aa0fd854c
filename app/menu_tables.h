#pragma once
// Every command of the main window's menus, pop-up menus and toolbar is one
// row (app/command_rows.cpp): its id, label with accelerator, help text, icon,
// where it appears and the command it runs. The menus, pop-ups, toolbar and
// menu event connections are all laid out from the rows, and tests walk the
// layouts against what was built.
#include <optional>
#include <span>
#include <string_view>

class MainWindow;
class wxBitmap;
class wxMenu;
class wxToolBar;

// Command ids of the menus and toolbar (a tool shares its menu item's id).
namespace CmdId {
enum : int {
    // File
    New = 5002,
    Open = 5000,
    Import = 6000,
    Save = 5003,
    SaveAs = 5004,
    Export = 6124,
    ExampleLibrary = 6136,
    ImportGreyscale = 6107,
    ImportFullColour = 6108,
    ImportAnimation = 6115,
    ImportShape = 6114,
    Exit = 5006,
    Recent1 = 6089,
    Recent2 = 6090,
    Recent3 = 6091,
    Recent4 = 6092,
    // Edit and the tree pop-up
    Undo = 5007,
    Redo = 5008,
    Cut = 5031,
    Copy = 5032,
    Paste = 5033,
    Clone = 6074,
    Rename = 6080,
    MoveUp = 6087,
    MoveDown = 6088,
    AddEffect = 6036,
    AddSuperEffect = 6128,
    AddEmitter = 6037,
    AddFolder = 6086,
    Delete = 6035,
    HideEmitters = 6105,
    HideEmittersPopup = 6123,
    AnimationProperties = 6048,
    // Help
    Help = 5009,
    About = 5014,
    // Preview
    BgBlack = 6040,
    Bg25Grey = 6041,
    Bg50Grey = 6042,
    Bg75Grey = 6043,
    BgWhite = 6044,
    BgCheckered = 6045,
    BgUsePicture = 6093,
    LoadPicture = 6094,
    Zoom25 = 6051,
    Zoom50 = 6052,
    Zoom75 = 6053,
    Zoom100 = 6054,
    Zoom150 = 6055,
    Zoom200 = 6056,
    Zoom300 = 6057,
    Zoom500 = 6058,
    Ups30 = 6116,
    Ups60 = 6117,
    Ups120 = 6118,
    Ups200 = 6119,
    Autoplay1s = 6131,
    Autoplay2s = 6132,
    Autoplay5s = 6133,
    Autoplay10s = 6134,
    AutoplayDisabled = 6135,
    CreateIcon = 6047,
    Pause = 6076,
    Tween = 6078,
    SyncRefreshRate = 6113,
    HideStats = 6112,
    Precise = 6082,
    Fast = 6081,
    // History pop-up
    ClearHistory = 6126,
    HistoryNewEffect = 6127,
    // Shapes pop-up (Import Shape and Import Animation are the File menu's)
    AssignShape = 6038,
    CreateEffectFromShape = 6095,
    ClearUnusedShapes = 6096,
    DeleteShape = 6046,
};
}  // namespace CmdId

// Both "Hide Unselected Emitters" and "Hide Stats" show CTRL+H. The key runs
// "Hide Unselected Emitters": the same text sits on the tree pop-up item, so
// it is the command the label promises wherever it is seen, and it is the
// editing command of the two; the stats can still be hidden from the menu.
inline constexpr int kCtrlHCommand = CmdId::HideEmitters;

// --- the command rows ------------------------------------------------------

// The menus a command can appear in: the menu bar's, their submenus and the
// pop-ups.
enum class Place : unsigned char {
    None,
    File,
    RecentFiles,
    ImportOptions,
    Edit,
    Preview,
    Background,
    Zoom,
    UpdatesPerSecond,
    Autoplay,
    UpdateMode,
    Help,
    TreePopup,
    HistoryPopup,
    ShapesPopup,
    Count,
};

// Where in a menu: a menu shows its items group by group with a separator
// between groups, and within a group by `order`, then in row order.
struct MenuSpot {
    Place place = Place::None;
    int group = 0;
    int order = 0;
};

// A toolbar button: the toolbar shows its buttons group by group with a
// separator between groups, and within a group by `order`, then in row order.
struct ToolSpot {
    int group = -1;             // -1: no button
    std::string_view tooltip;   // also the tool's label
    std::string_view longHelp;  // shown in the status bar
    std::string_view bitmap;
    int order = 0;
};

// What a pop-up's item shows where it differs from the menu bar's.
struct PopupLook {
    int id = 0;  // 0: the row's
    std::optional<std::string_view> label;
    std::optional<std::string_view> help;
    std::optional<std::string_view> bitmap;
};

enum class CommandKind { Normal, Check, Submenu };

// Runs a command on the window's editor state.
using Command = void (*)(MainWindow& window);

struct CommandRow {
    int id = 0;  // 0 for submenus
    std::string_view name;  // the command as traces name it
    CommandKind kind = CommandKind::Normal;
    std::string_view label;   // "\t" separates the accelerator
    std::string_view help;    // shown in status-bar field 0 while highlighted
    std::string_view bitmap;  // embedded resource name, empty for none
    bool enabled = true;      // in the menu bar when built; pop-up items start enabled
    bool checked = false;
    MenuSpot menu;   // in the menu bar or one of its submenus
    MenuSpot popup;  // in a pop-up
    PopupLook popupLook;
    ToolSpot tool;
    Place opens = Place::None;    // a submenu row: the submenu it opens
    bool connectedTwice = false;  // the first connection takes the event: it runs once
    Command run = nullptr;        // null: the pop-up's owner runs it on its own selection
};

// Every command, in the order their events are connected.
std::span<const CommandRow> CommandRows();

// --- layouts of the rows ----------------------------------------------------

enum class MenuRowKind { Normal, Check, Separator, Submenu };

// An item of a menu as it is built.
struct MenuRow {
    MenuRowKind kind = MenuRowKind::Normal;
    int id = 0;                   // 0 for separators and submenus
    std::string_view label;       // "\t" separates the accelerator
    std::string_view help;        // shown in status-bar field 0 while highlighted
    std::string_view bitmap;      // embedded resource name, empty for none
    bool enabled = true;
    bool checked = false;
    std::span<const MenuRow> submenu = {};
};

struct MenuBarEntry {
    std::string_view title;
    std::span<const MenuRow> rows;
};

struct ToolRow {
    bool separator = false;
    int id = 0;
    std::string_view tooltip;   // also the tool's label
    std::string_view longHelp;  // shown in the status bar
    std::string_view bitmap;
};

// The items of a menu or pop-up, separators and submenus included.
std::span<const MenuRow> MenuRowsOf(Place place);
std::span<const MenuRow> TreePopupMenuRows();
std::span<const MenuRow> HistoryPopupMenuRows();
std::span<const MenuRow> ShapesPopupMenuRows();
// "&File", "&Edit", "&Preview", "&Help" in menu-bar order.
std::span<const MenuBarEntry> MenuBarEntries();
std::span<const ToolRow> ToolbarRows();

// A PNG of the embedded resources; an invalid bitmap when there is none.
wxBitmap LoadResourceBitmap(std::string_view name);

// Builds a menu from rows: items with their bitmaps, kinds and initial states.
wxMenu* BuildMenu(std::span<const MenuRow> rows);
// Adds the tools and separators of ToolbarRows to toolbar (not realised).
void AddToolbarTools(wxToolBar* toolbar);
