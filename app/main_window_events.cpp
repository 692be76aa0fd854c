#include "app/event_table.h"

#include <wx/aui/auibook.h>
#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include "app/main_window.h"
#include "app/menu_tables.h"

namespace {

#define ROW(id, kind, method) EventRow{id, EventKind::kind, #method, &EventMethod<&MainWindow::method>::Call}

const EventRow kRows[] = {
    ROW(kAnyId, CloseWindow, onClose),
    ROW(kAnyId, Iconize, onIconize),
    ROW(CmdId::New, Menu, OnNew),
    ROW(CmdId::Exit, Menu, OnQuit),
    ROW(CmdId::Open, Menu, OnOpen),
    ROW(CmdId::Recent1, Menu, onRecent1),
    ROW(CmdId::Recent2, Menu, onRecent2),
    ROW(CmdId::Recent3, Menu, onRecent3),
    ROW(CmdId::Recent4, Menu, onRecent4),
    ROW(CmdId::Import, Menu, OnImport),
    ROW(CmdId::Save, Menu, onSave),
    ROW(CmdId::SaveAs, Menu, onSaveas),
    ROW(CmdId::Export, Menu, onExport),
    ROW(CmdId::ExampleLibrary, Menu, onExampleLibrary),
    ROW(CmdId::ImportGreyscale, Menu, onImportGreyscale),
    ROW(CmdId::ImportFullColour, Menu, onImportFullColour),
    ROW(CmdId::ImportShape, Menu, OnImportShape),
    ROW(CmdId::ImportAnimation, Menu, OnImportAnimation),
    // Connected twice; the first handler takes the event, so it runs once.
    ROW(CmdId::ExampleLibrary, Menu, onExampleLibrary),
    ROW(CmdId::Delete, Menu, onDeleteEffect),
    ROW(CmdId::AddEffect, Menu, onAddEffect),
    ROW(CmdId::AddSuperEffect, Menu, onAddSuperEffect),
    ROW(CmdId::AddEmitter, Menu, onAddParticle),
    ROW(CmdId::AddFolder, Menu, onAddFolder),
    ROW(CmdId::Undo, Menu, onUndo),
    ROW(CmdId::Redo, Menu, onRedo),
    ROW(CmdId::Cut, Menu, onCut),
    ROW(CmdId::Copy, Menu, onCopy),
    ROW(CmdId::Paste, Menu, onPaste),
    ROW(CmdId::Clone, Menu, onClone),
    ROW(CmdId::Rename, Menu, onRename),
    ROW(CmdId::MoveUp, Menu, onMoveUp),
    ROW(CmdId::MoveDown, Menu, onMoveDown),
    ROW(CmdId::HideEmitters, Menu, onHideEmitters),
    ROW(CmdId::HideEmittersPopup, Menu, onHideEmitters),
    ROW(CmdId::AnimationProperties, Menu, onAnimationControls),
    ROW(CmdId::About, Menu, onAbout),
    ROW(CmdId::Help, Menu, onHelp),
    ROW(CmdId::BgBlack, Menu, onBlack),
    ROW(CmdId::Bg25Grey, Menu, on25Grey),
    ROW(CmdId::Bg50Grey, Menu, on50Grey),
    ROW(CmdId::Bg75Grey, Menu, on75Grey),
    ROW(CmdId::BgWhite, Menu, onWhite),
    ROW(CmdId::BgCheckered, Menu, onCheckered),
    ROW(CmdId::BgUsePicture, Menu, onUsePicture),
    ROW(CmdId::LoadPicture, Menu, onLoadPicture),
    ROW(CmdId::CreateIcon, Menu, onCreateIcon),
    ROW(CmdId::Pause, Menu, onPause),
    ROW(CmdId::Tween, Menu, onTween),
    ROW(CmdId::HideStats, Menu, onHideStatus),
    ROW(CmdId::Zoom25, Menu, on25Zoom),
    ROW(CmdId::Zoom50, Menu, on50Zoom),
    ROW(CmdId::Zoom75, Menu, on75Zoom),
    ROW(CmdId::Zoom100, Menu, on100Zoom),
    ROW(CmdId::Zoom150, Menu, on150Zoom),
    ROW(CmdId::Zoom200, Menu, on200Zoom),
    ROW(CmdId::Zoom300, Menu, on300Zoom),
    ROW(CmdId::Zoom500, Menu, on500Zoom),
    ROW(CmdId::Ups30, Menu, on30UPS),
    ROW(CmdId::Ups60, Menu, on60UPS),
    ROW(CmdId::Ups120, Menu, on120UPS),
    ROW(CmdId::Ups200, Menu, on200UPS),
    ROW(CmdId::Autoplay1s, Menu, onAutoplay1s),
    ROW(CmdId::Autoplay2s, Menu, onAutoplay2s),
    ROW(CmdId::Autoplay5s, Menu, onAutoplay5s),
    ROW(CmdId::Autoplay10s, Menu, onAutoplay10s),
    ROW(CmdId::AutoplayDisabled, Menu, onAutoplayDisabled),
    ROW(CmdId::Fast, Menu, onCompiledMode),
    ROW(CmdId::Precise, Menu, onInterpolatedMode),
    ROW(CmdId::SyncRefreshRate, Menu, OnSyncRefreshRate),
    ROW(kAnyId, NotebookPageChanged, onTabClicked),
    ROW(CmdId::ClearHistory, Menu, onClearHistory),
    ROW(CmdId::HistoryNewEffect, Menu, onHistoryNewEffect),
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

EventTrace& Trace() {
    static EventTrace trace;
    return trace;
}

}  // namespace

std::span<const EventRow> MainWindowEventTable() { return kRows; }

void ConnectEventTable(MainWindow& window) {
    for (const EventRow& row : kRows) {
        const EventRow* r = &row;
        MainWindow* w = &window;
        BindEventKind(
            window, row.kind,
            [r, w](wxEvent& event) {
                if (Trace()) Trace()(*r);
                r->call(*w, event);
            },
            row.id);
    }
}

void SetEventTrace(EventTrace trace) { Trace() = std::move(trace); }

void ResetEventTrace() { Trace() = nullptr; }
