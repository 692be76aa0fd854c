#pragma once
// Event connections of the main window and its panels as data: the source
// id, the kind of event and the handler or command. The frame's controls'
// rows are app/main_window_events.cpp, the menu and tool commands come from
// the command rows (app/menu_tables.h), each panel keeps its own rows; the
// kinds of event and their binding are gui/event_rows.h.
#include <functional>
#include <span>
#include <string_view>

#include "gui/event_rows.h"

class MainWindow;

// Window ids of the main window's controls (the menu commands are in
// menu_tables.h; a tool shares its menu item's id).
namespace CtrlId {
enum : int {
    Tree = 6001,
    AttributesList = 6002,
    ShapeList = 6039,
    HistoryList = 6125,
    GraphHScroll = 6059,
    GraphVScroll = 6060,
    // "Particle" tab
    PrevFrame = 6024,
    NextFrame = 6025,
    Animate = 6026,
    Once = 6084,
    RandomStartFrame = 6027,
    ReverseAnimation = 6028,
    RandomColor = 6029,
    ColorRepeat = 6061,
    AlphaRepeat = 6062,
    AutoCenter = 6077,
    HandleX = 6004,
    HandleY = 6005,
    Layer = 6006,
    GroupParticles = 6109,
    AngleAlign = 6007,
    AngleRandom = 6008,
    AngleSpecify = 6009,
    Degrees = 6010,
    Additive = 6030,
    Relative = 6031,
    Single = 6032,
    OneShot = 6073,
    LockAngle = 6011,
    AngleRelative = 6083,  // shares its id with EllipseArc: told apart by event kind
    UseEffectEmission = 6012,
    // "Effect" tab
    Point = 6013,
    Area = 6014,
    Line = 6015,
    Ellipse = 6016,
    EllipseArc = 6083,
    EffectType = 6071,
    GridEmission = 6017,
    GridX = 6018,
    GridY = 6019,
    GridInwards = 6020,
    GridOutwards = 6021,
    GridSpecified = 6022,
    TraverseEdge = 6063,
    DistanceSetByLife = 6067,
    Kill = 6065,
    LetFree = 6066,
    LoopAround = 6064,
    EffectLength = 6023,
    EffectHandleX = 6069,
    EffectHandleY = 6070,
    EffectHandleCenter = 6068,
    ReverseSpawn = 6072,
    // Timers owned by the frame
    AutoSaveTimer = 6129,
    AutoplayTimer = 6130,
};
}  // namespace CtrlId

// Id of rows that take the event from any source.
inline constexpr int kAnyId = -1;

// A connection as tests read it: the source, the kind of event and the
// name of the handler.
struct EventRow {
    int id;                    // kAnyId: any source
    EventKind kind;
    std::string_view handler;  // the owner's method, or the command's name
};

// A row of a window's or panel's own table: the method it runs on its owner.
template <class Owner>
struct HandlerRow : EventRow {
    void (*call)(Owner& owner, wxEvent& event);
    void (*command)(Owner& owner) = nullptr;  // a menu or tool command: runs instead of call
};

#define VE_HANDLER_ROW(Owner, id, kind, method) \
    HandlerRow<Owner> { {id, EventKind::kind, #method}, &EventMethod<&Owner::method>::Call }

// Called with each row just before its handler runs; for tests.
using EventTrace = std::function<void(const EventRow& row)>;
void SetEventTrace(EventTrace trace);
void ResetEventTrace();
void TraceEvent(const EventRow& row);

// Binds every row, in order, on `on` (the owner's window or a control of
// it); each handler runs on `owner`.
template <class Owner>
void ConnectRows(wxEvtHandler& on, Owner& owner, std::span<const HandlerRow<Owner>> rows) {
    for (const HandlerRow<Owner>& row : rows) {
        const HandlerRow<Owner>* r = &row;
        Owner* o = &owner;
        BindEventKind(
            on, row.kind,
            [r, o](wxEvent& event) {
                TraceEvent(*r);
                if (r->command) {
                    r->command(*o);
                } else {
                    r->call(*o, event);
                }
            },
            row.id);
    }
}

// The frame's own rows, in connection order.
std::span<const HandlerRow<MainWindow>> MainWindowEventTable();

// Connects every row on the window (used by MainWindow::doConnectors).
void ConnectEventTable(MainWindow& window);
