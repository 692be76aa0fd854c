/*
 * Gathers the frame's window events, menu and tool commands, notebook event and timers into one
 * table of handler rows and connects them to the window. The table is built on first use and then
 * kept, so listing it and connecting it read the same rows. A separate trace callback can be set
 * or cleared, and TraceEvent passes it a row, or does nothing while none is set.
 */
#include "app/event_table.h"

#include <wx/aui/auibook.h>

#include <iterator>
#include <vector>

#include "app/main_window.h"
#include "app/menu_tables.h"

namespace {

#define ROW(id, kind, method) VE_HANDLER_ROW(MainWindow, id, kind, method)

const HandlerRow<MainWindow> kWindowRows[] = {
    ROW(kAnyId, CloseWindow, onClose),
    ROW(kAnyId, Iconize, onIconize),
};

// The panels connect their controls' rows themselves.
const HandlerRow<MainWindow> kControlRows[] = {
    ROW(kAnyId, NotebookPageChanged, onTabClicked),
    // Timers
    ROW(CtrlId::AutoSaveTimer, Timer, onAutoSave),
    ROW(CtrlId::AutoplayTimer, Timer, onAutoPlay),
};

#undef ROW

// The window's rows, a row for each menu and tool command, then the controls'.
std::vector<HandlerRow<MainWindow>> AllRows() {
    std::vector<HandlerRow<MainWindow>> rows(std::begin(kWindowRows), std::end(kWindowRows));
    for (const CommandRow& command : CommandRows()) {
        // A command with nothing to run gets no row here.
        if (!command.run) continue;
        HandlerRow<MainWindow> row{{command.id, EventKind::Menu, command.name}, nullptr, command.run};
        rows.push_back(row);
        if (command.connectedTwice) rows.push_back(row);
        // A command that also has a pop-up id gets a further row differing only in that id, so
        // both menu entries run the same code.
        if (command.popupLook.id) {
            row.id = command.popupLook.id;
            rows.push_back(row);
        }
    }
    rows.insert(rows.end(), std::begin(kControlRows), std::end(kControlRows));
    return rows;
}

const std::vector<HandlerRow<MainWindow>>& Rows() {
    static const std::vector<HandlerRow<MainWindow>> rows = AllRows();
    return rows;
}

EventTrace& Trace() {
    static EventTrace trace;
    return trace;
}

}  // namespace

std::span<const HandlerRow<MainWindow>> MainWindowEventTable() { return Rows(); }

void ConnectEventTable(MainWindow& window) { ConnectRows<MainWindow>(window, window, Rows()); }

void SetEventTrace(EventTrace trace) { Trace() = std::move(trace); }

void ResetEventTrace() { Trace() = nullptr; }

void TraceEvent(const EventRow& row) {
    if (Trace()) Trace()(row);
}
