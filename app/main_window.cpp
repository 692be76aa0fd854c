/*
 * Runs the editor's main frame from construction to the end of the process. OnInit() builds the
 * menus and pages, connects the events and makes an empty library, and only then applies the
 * stored settings, because these set menu marks and values inside the pages. Closing the window
 * and quitting from the menu meet in ShutDown(), which asks about unsaved changes, saves the
 * settings and exits. The flag ended_ is shared by both paths and keeps the shut-down from running
 * twice.
 */
#include "app/main_window.h"

#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include <algorithm>

#include "app/effect_preview.h"
#include "app/event_table.h"
#include "app/graph_panel.h"
#include "app/library_panel.h"
#include "app/menu_tables.h"
#include "app/process_exit.h"
#include "app/startup_log.h"
#include "editing/wx_attributes_list.h"
#include "editing/wx_graph_panel.h"
#include "engine/engine_state.h"
#include "engine/particle_manager.h"
#include "platform/renderer.h"

namespace {

constexpr const char* kConfigFile = "config.ini";
constexpr int kNotebookPageFrame = 1;  // pixels the notebook draws on each side of a page

}  // namespace

MainWindow::MainWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    OnInit();
}

MainWindow::~MainWindow() {
    // The tree is emptied while this object still lives: every deleted item
    // is an event that the connected handlers receive.
    library.reset();
    // wx does not delete a timer along with the window that receives its events.
    delete autosavetimer;
    delete autoplaytimer;
    delete edit_menu_popup;
    delete history_menu;
}

void MainWindow::OnInit() {
    autosavetimer = new wxTimer(this, CtrlId::AutoSaveTimer);
    // Converts minutes to milliseconds: a value of 5 gives 300000.
    autosavetimer->Start(autosaveevery * 60000, wxTIMER_CONTINUOUS);
    autoplaytimer = new wxTimer(this, CtrlId::AutoplayTimer);

    // Menu, toolbar and tab bitmaps come from the embedded resources as they are built.
    WriteStartupLog("Loading icon resources");
    buildMenus();

    buildLayout();
    // The notebook's best size is its widest page's, without the frame it
    // draws around the page: that page's controls were squeezed and clipped.
    propertiesNotebook->SetMinSize(propertiesNotebook->GetBestSize() + wxSize(2 * kNotebookPageFrame, 0));

    CreateStatusBar(2, 0);
    Centre(wxBOTH);

    doConnectors();

    WriteStartupLog("Creating blank lib");
    createnewlib();

    WriteStartupLog("Loading settings");
    loadsettings();

    buildToolbar();
}

void MainWindow::doConnectors() {
    ConnectEventTable(*this);
    // This event reaches the frame before the focused control gets the key, so the shortcut also
    // works while a control has the focus.
    Bind(wxEVT_CHAR_HOOK, &MainWindow::onShortcutKey, this);
}

void MainWindow::onShortcutKey(wxKeyEvent& event) {
    // Two menu items show CTRL+H; the key runs one of them, always the same.
    if (event.GetKeyCode() == 'H' && event.GetModifiers() == wxMOD_CONTROL) {
        ProcessCommand(kCtrlHCommand);
        return;
    }
    // Passes other keys on; without it the controls would receive no typing.
    event.Skip();
}

// ---------------------------------------------------------------------------
// Settings

void MainWindow::loadsettings() {
    // The callback's result tells the loader whether the picture could be read. A failed load also
    // replaces the earlier picture with null.
    const StartupSettings s = LoadAppSettings(settings, kConfigFile, [this](const std::string& path) {
        PreviewPane->BackgroundPicture = RendererImage::Load(path, kDefaultImageFlags);
        return PreviewPane->BackgroundPicture != nullptr;
    });

    const StartupWindow& w = s.window;
    // Size and position come before the maximise request, which records the size the window has at
    // that moment.
    if (w.setSize) SetSize(w.width, w.height);
    if (w.setPosition) Move(w.x, w.y);
    if (w.maximize) maximizeAtOwnSize();
    if (w.centre) Centre(wxBOTH);
    if (w.minWidth > 0) SetMinSize(wxSize(w.minWidth, w.minHeight));
    // The item shows the setting in force, also when it is the default.
    file_menu_exampleeffects->Check(s.exampleLibraryStartup);

    // Without a settings file only the import mark and the autoplay timer are set; the other marks
    // and preview values stay as they were built.
    if (!s.fromFile) {
        CheckMenuItem(CmdId::ImportGreyscale, true);
        autoplaytimer->Start(s.autoplay, wxTIMER_CONTINUOUS);
        return;
    }

    veParticleManager& pm = *PreviewPane->pm;
    pm.SetUpdateMode(s.updateMode);
    CheckMenuItem(CmdId::Precise, s.updateMode == UpdateMode::Interpolated);
    CheckMenuItem(CmdId::Fast, s.updateMode == UpdateMode::Compiled);

    pm.SetOrigin_Z(s.originZoom);
    // The marks of a group are cleared first so that a single one remains. The setting holds a
    // position in kZoomIds, not a menu id; the groups below work the same way.
    uncheckzooms();
    CheckMenuItem(kZoomIds[size_t(s.zoomItem)], true);

    // One shade goes into all three channels, giving a grey; savesettings() therefore reads back
    // only the blue one.
    PreviewPane->clsred = PreviewPane->clsgreen = PreviewPane->clsblue = s.clearShade;

    uncheckups();
    CheckMenuItem(kUpsIds[size_t(s.upsItem)], true);
    // The stage and SetUpdateFrequency() get the same rate; changing one alone would let them
    // differ.
    PreviewPane->Stage.SetUpdateFrequency(s.updateFrequency);
    SetUpdateFrequency(float(s.updateFrequency));

    uncheckautoplays();
    CheckMenuItem(kAutoplayIds[size_t(s.autoplayItem)], true);
    if (s.autoplayTimer) {
        autoplaytimer->Start(s.autoplay, wxTIMER_CONTINUOUS);
    } else {
        autoplaytimer->Stop();
    }

    PreviewPane->usechecker = s.usechecker ? 1 : 0;
    PreviewPane->UsePicture = s.usepicture ? 1 : 0;
    // Unchanged stands for no menu item, so it must not be used as an index and leaves the marks
    // alone.
    if (s.backgroundItem != BackgroundItem::Unchanged) {
        uncheckbackgrounds();
        CheckMenuItem(kBackgroundIds[size_t(s.backgroundItem)], true);
    }

    // This state is kept in three places, the menu, the pop-up menu and hideemittersstatus, which
    // have to change together.
    CheckMenuItem(CmdId::HideEmitters, s.hideEmitters);
    edit_menu_popup->Check(CmdId::HideEmittersPopup, s.hideEmitters);
    hideemittersstatus = s.hideEmitters ? 1 : 0;

    CheckMenuItem(CmdId::ImportGreyscale, s.importOption == ImportOption::Greyscale);
    CheckMenuItem(CmdId::ImportFullColour, s.importOption == ImportOption::FullColour);

    UpdateRecentMenu();

    CheckMenuItem(CmdId::HideStats, s.hideStatus);
    CheckMenuItem(CmdId::SyncRefreshRate, s.syncRefreshRate);
    if (s.hideStatus) PreviewPane->statustimer.Stop();

    propertygraphpanel->propertygraph->ApplyZoomSetting(s.graphZoom);
    EffectsLibAttributesList->popmenu_hideunusedattributes->Check(s.hideUnusedAttributes);
}

// Only records the present size and waits. The window is maximised when it is shown, or at a later
// size event if it has not reached that size by then.
void MainWindow::maximizeAtOwnSize() {
    maximizeat_ = GetSize();
    Bind(wxEVT_SHOW, &MainWindow::onShowToMaximize, this);
}

void MainWindow::onShowToMaximize(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown()) return;
    // The wait for the first showing is over, so hiding and showing the window again does not
    // maximise it anew.
    Unbind(wxEVT_SHOW, &MainWindow::onShowToMaximize, this);
    if (!maximizeIfAtOwnSize()) Bind(wxEVT_SIZE, &MainWindow::onSizeToMaximize, this);
}

void MainWindow::onSizeToMaximize(wxSizeEvent& event) {
    // Lets the frame's own size handling run as well, which lays out its contents.
    event.Skip();
    if (maximizeIfAtOwnSize()) Unbind(wxEVT_SIZE, &MainWindow::onSizeToMaximize, this);
}

bool MainWindow::maximizeIfAtOwnSize() {
    // The minimum size may have been set after the maximise was asked for.
    const wxSize size = GetSize(), least = GetMinSize();
    // Each axis must reach the larger of the recorded and the minimum size. With 800 x 600
    // recorded and a minimum of 1024 x 500, the window has to be at least 1024 x 600. An unset
    // minimum is -1 and so has no effect.
    if (size.x < std::max(maximizeat_.x, least.x) || size.y < std::max(maximizeat_.y, least.y)) return false;
    Maximize(true);
    return true;
}

void MainWindow::savesettings() {
    SessionState state;
    const wxSize size = GetSize();
    const wxPoint pos = GetPosition();
    state.width = size.x;
    state.height = size.y;
    state.x = pos.x;
    state.y = pos.y;
    // While the window is maximised, the size and position above are those of the maximised
    // window, so the flag goes with them.
    state.maximized = IsMaximized();
    state.originZoom = PreviewPane->pm->GetOrigin_Z();
    state.graphZoom = propertygraphpanel->propertygraph->zoom;
    state.hideEmittersChecked = MenuItemChecked(CmdId::HideEmitters);
    state.usechecker = PreviewPane->usechecker != 0;
    state.usepicture = PreviewPane->UsePicture != 0;
    state.clsblue = PreviewPane->clsblue;
    // A file that cannot be written is left as it was; shut-down goes on.
    SaveAppSettings(settings, state, kConfigFile);
}

// ---------------------------------------------------------------------------
// Check groups of the Preview menu

void MainWindow::uncheckzooms() {
    for (int id : kZoomIds) CheckMenuItem(id, false);
}

void MainWindow::uncheckbackgrounds() {
    for (int id : kBackgroundIds) CheckMenuItem(id, false);
}

void MainWindow::uncheckups() {
    for (int id : kUpsIds) CheckMenuItem(id, false);
}

void MainWindow::uncheckautoplays() {
    for (int id : kAutoplayIds) CheckMenuItem(id, false);
}

// ---------------------------------------------------------------------------
// Shut-down

void MainWindow::onClose(wxCloseEvent& event) {
    ShutDown();
    // Set when the shut-down went ahead; otherwise the user kept the program running and the close
    // is vetoed where that is possible.
    if (ended_) return;
    if (event.CanVeto()) {
        event.Veto();
        return;
    }
    // The system closes the window whatever the answer.
    ended_ = true;
    savesettings();
    Destroy();
    ExitProcess(0);
}

void MainWindow::OnQuit() { ShutDown(); }

void MainWindow::ShutDown() {
    // ended_ is tested first, so a second request does not ask the save question again.
    if (ended_ || !AskSaveBeforeShutDown(files)) return;
    // Set before the steps below, so that a close event arriving during them returns at once. The
    // settings are saved before Destroy() because they are read from the window and its pages.
    ended_ = true;
    savesettings();
    Destroy();
    ExitProcess(0);
}
