#include "app/event_table.h"

#include <wx/aui/auibook.h>
#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include <iterator>
#include <vector>

#include "app/main_window.h"
#include "app/menu_tables.h"

namespace {

#define ROW(id, kind, method) EventRow{id, EventKind::kind, #method, &EventMethod<&MainWindow::method>::Call}

const EventRow kWindowRows[] = {
    ROW(kAnyId, CloseWindow, onClose),
    ROW(kAnyId, Iconize, onIconize),
};

const EventRow kControlRows[] = {
    ROW(kAnyId, NotebookPageChanged, onTabClicked),
    // "Particle" tab
    ROW(CtrlId::PrevFrame, Button, onPreviousFrame),
    ROW(CtrlId::NextFrame, Button, onNextFrame),
    ROW(CtrlId::Animate, CheckBox, onAnimate),
    ROW(CtrlId::Once, CheckBox, onOnce),
    ROW(CtrlId::RandomStartFrame, CheckBox, onRandomStartFrame),
    ROW(CtrlId::ReverseAnimation, CheckBox, onReverseAnimation),
    ROW(CtrlId::RandomColor, CheckBox, onRandomColor),
    ROW(CtrlId::ColorRepeat, AnyScroll, onColorRepeat),
    ROW(CtrlId::AlphaRepeat, AnyScroll, onAlphaRepeat),
    ROW(CtrlId::AutoCenter, CheckBox, onAutoCenter),
    ROW(CtrlId::HandleX, Text, onHandlex),
    ROW(CtrlId::HandleY, Text, onHandley),
    ROW(CtrlId::Layer, SpinCtrl, onLayerUpdated),
    ROW(CtrlId::GroupParticles, CheckBox, onGroupParticles),
    ROW(CtrlId::AngleAlign, RadioButton, onAngleAlign),
    ROW(CtrlId::AngleRandom, RadioButton, onAngleRandom),
    ROW(CtrlId::AngleSpecify, RadioButton, onAngleSpecify),
    ROW(CtrlId::Degrees, Text, onDegrees),
    ROW(CtrlId::Additive, CheckBox, onAdditive),
    ROW(CtrlId::Relative, CheckBox, onRelative),
    ROW(CtrlId::Single, CheckBox, onSingle),
    ROW(CtrlId::OneShot, CheckBox, onOneShot),
    ROW(CtrlId::LockAngle, CheckBox, onLockAngle),
    ROW(CtrlId::AngleRelative, CheckBox, onAngleRelative),
    ROW(CtrlId::UseEffectEmission, CheckBox, onUseEffectEmission),
    // "Effect" tab
    ROW(CtrlId::Point, RadioButton, onPoint),
    ROW(CtrlId::Area, RadioButton, onArea),
    ROW(CtrlId::Line, RadioButton, onLine),
    ROW(CtrlId::Ellipse, RadioButton, onEllipse),
    ROW(CtrlId::EllipseArc, Text, onEllipseArc),
    ROW(CtrlId::EffectType, RadioBox, onEffectType),
    ROW(CtrlId::GridEmission, CheckBox, onGridEmission),
    ROW(CtrlId::GridX, Text, onGridx),
    ROW(CtrlId::GridY, Text, onGridy),
    ROW(CtrlId::GridInwards, CheckBox, onGridInwards),
    ROW(CtrlId::GridOutwards, CheckBox, onGridOutwards),
    ROW(CtrlId::GridSpecified, CheckBox, onGridSpecified),
    ROW(CtrlId::TraverseEdge, CheckBox, onTraverseEdge),
    ROW(CtrlId::DistanceSetByLife, CheckBox, onDistanceSetByLife),
    ROW(CtrlId::Kill, RadioButton, onKill),
    ROW(CtrlId::LetFree, RadioButton, onLetFree),
    ROW(CtrlId::LoopAround, RadioButton, onLoopAround),
    ROW(CtrlId::EffectLength, Text, onEffectLength),
    ROW(CtrlId::EffectHandleX, Text, onEffectHandleX),
    ROW(CtrlId::EffectHandleY, Text, onEffectHandleY),
    ROW(CtrlId::EffectHandleCenter, CheckBox, onEffectHandleCenter),
    ROW(CtrlId::ReverseSpawn, CheckBox, onReverseSpawn),
    // Graph tab scroll bars
    ROW(CtrlId::GraphHScroll, AnyScroll, onHScrollBar),
    ROW(CtrlId::GraphVScroll, AnyScroll, onVScrollBar),
    // Library tree
    ROW(CtrlId::Tree, TreeSelChanged, onTreeSelect),
    ROW(CtrlId::Tree, TreeDeleteItem, onTreeDeleteItem),
    ROW(CtrlId::Tree, TreeItemRightClick, onTreeRightClick),
    ROW(CtrlId::Tree, TreeEndLabelEdit, onTreeLabelEdit),
    ROW(CtrlId::Tree, TreeBeginDrag, onTreeBeginDrag),
    ROW(CtrlId::Tree, TreeEndDrag, onTreeEndDrag),
    ROW(CtrlId::Tree, TreeStateImageClick, onIconClicked),
    // Timers
    ROW(CtrlId::AutoSaveTimer, Timer, onAutoSave),
    ROW(CtrlId::AutoplayTimer, Timer, onAutoPlay),
};

#undef ROW

// The window's rows, a row for each menu and tool command, then the controls'.
std::vector<EventRow> AllRows() {
    std::vector<EventRow> rows(std::begin(kWindowRows), std::end(kWindowRows));
    for (const CommandRow& command : CommandRows()) {
        if (!command.run) continue;
        EventRow row{command.id, EventKind::Menu, command.name, nullptr, command.run};
        rows.push_back(row);
        if (command.connectedTwice) rows.push_back(row);
        if (command.popupLook.id) {
            row.id = command.popupLook.id;
            rows.push_back(row);
        }
    }
    rows.insert(rows.end(), std::begin(kControlRows), std::end(kControlRows));
    return rows;
}

const std::vector<EventRow>& Rows() {
    static const std::vector<EventRow> rows = AllRows();
    return rows;
}

EventTrace& Trace() {
    static EventTrace trace;
    return trace;
}

}  // namespace

std::span<const EventRow> MainWindowEventTable() { return Rows(); }

void ConnectEventTable(MainWindow& window) {
    for (const EventRow& row : Rows()) {
        const EventRow* r = &row;
        MainWindow* w = &window;
        BindEventKind(
            window, row.kind,
            [r, w](wxEvent& event) {
                if (Trace()) Trace()(*r);
                if (r->command) {
                    r->command(*w);
                } else {
                    r->call(*w, event);
                }
            },
            row.id);
    }
}

void SetEventTrace(EventTrace trace) { Trace() = std::move(trace); }

void ResetEventTrace() { Trace() = nullptr; }
