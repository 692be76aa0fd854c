#pragma once
// The editor's frame: it holds the editor session, the settings, the menus,
// toolbar, status bar and preview, and builds and wires the panels that own
// the rest (the library tree and the notebook's pages).
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/treebase.h>
#include <wx/valtext.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "app/file_commands.h"
#include "app/preview_commands.h"
#include "app/settings.h"
#include "app/wx_library_tree.h"
#include "document/editor_session.h"
#include "document/shape_commands.h"

class AttributesList;
class EffectPanel;
class EffectPreview;
class GraphPanel;
class HistoryPanel;
class LibraryPanel;
class ParticlePanel;
class ShapesPanel;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxToolBar;
class wxToolBarToolBase;
class wxTreeCtrl;

inline constexpr int kAutoSaveTimerId = 6129;

// The frame is the views and the preview of the editor session it holds:
// commands run on the session and reach the window through those ports (the
// file commands and the Preview menu through two more); it hands each part
// on to the panel that shows it.
class MainWindow : public wxFrame,
                   public EditorView,
                   public PreviewPort,
                   public FileCommandsPort,
                   public PreviewMenuPort {
public:
    // Building the frame runs OnInit as its last step.
    MainWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~MainWindow() override;

    // --- the editor's state; the fields below name its parts ----------------
    WxLibraryTree librarytree;  // the tree port over EffectsLibTree
    EditorSession session{librarytree, *this, *this};

    // --- the window's parts ------------------------------------------------
    // The library tree with its root node, and the attribute list beside it.
    std::unique_ptr<LibraryPanel> library;
    wxTreeCtrl* EffectsLibTree = nullptr;  // id 6001, the library panel's
    wxTreeItemId EffectsLibRootNode;       // hidden root "Effects"
    AttributesList* EffectsLibAttributesList = nullptr;  // id 6002
    EffectPreview* PreviewPane = nullptr;
    // The properties notebook and its pages, in tab order.
    wxAuiNotebook* propertiesNotebook = nullptr;
    GraphPanel* propertygraphpanel = nullptr;
    ParticlePanel* particlepropertiespanel = nullptr;
    EffectPanel* effectpropertiespanel = nullptr;
    ShapesPanel* shapelistpanel = nullptr;
    HistoryPanel* historypanel = nullptr;

    // --- menus, built from the command rows (app/menu_tables.h) -------------
    // The items named here are the ones the commands reach by name; every
    // other item is found by its command id.
    wxMenuBar* appmenu = nullptr;
    wxMenu* file_menu = nullptr;
    wxMenu* edit_menu = nullptr;
    wxMenu* preview_menu = nullptr;
    wxMenu* help_menu = nullptr;

    wxMenuItem* edit_menu_undo = nullptr;
    wxMenuItem* edit_menu_redo = nullptr;
    wxMenuItem* edit_menu_rename = nullptr;
    wxMenuItem* edit_menu_addparticle = nullptr;
    int& hideemittersstatus = session.hideemittersstatus;
    wxMenu* edit_menu_popup = nullptr;  // the library tree's pop-up

    wxMenuItem* file_menu_exampleeffects = nullptr;
    wxMenu* file_menu_importoptions = nullptr;
    wxMenu* file_menu_recent = nullptr;
    wxMenuItem* file_menu_recent1 = nullptr;  // made by UpdateRecentMenu
    wxMenuItem* file_menu_recent2 = nullptr;
    wxMenuItem* file_menu_recent3 = nullptr;
    wxMenuItem* file_menu_recent4 = nullptr;

    wxMenuItem* help_menu_about = nullptr;
    wxMenuItem* help_menu_help = nullptr;

    wxMenu* preview_menu_background = nullptr;
    wxMenu* preview_menu_zoom = nullptr;
    wxMenu* preview_menu_ups = nullptr;
    wxMenu* preview_menu_autoplay = nullptr;
    wxMenu* preview_menu_updatemode = nullptr;
    wxMenuItem* preview_menu_createicon = nullptr;

    wxMenu* history_menu = nullptr;  // the History list's pop-up
    wxMenuItem* history_menu_clear = nullptr;
    wxMenuItem* history_menu_neweffect = nullptr;

    wxToolBar* toolbar = nullptr;
    wxToolBarToolBase* toolbar_save = nullptr;
    wxToolBarToolBase* toolbar_export = nullptr;

    // --- document and selection (the session's) ------------------------------
    const tEffectPtr& ef = session.ef;          // the selected effect (or the effect of the selected emitter)
    const tEmitterPtr& em = session.em;         // the selected emitter
    const tEffectPtr& rootef = session.rootef;  // root effect of the selection
    const tFolderPtr& folder = session.folder;  // the selected folder
    int& currentvar = session.currentvar;       // attribute code being edited
    const TreeItemId& selectedtreenode = session.selectedtreenode;
    const TreeItemId& selectedtreenodeEffect = session.selectedtreenodeEffect;
    int& refreshhistorytab = session.refreshhistorytab;
    int& vetotreeselect = session.vetotreeselect;
    int folder_icon = 0;
    tEffectslibraryPtr& effectslib = session.effectslib;
    tEffectPtr& effectclip = session.effectclip;
    tEmitterPtr& emitterclip = session.emitterclip;
    tAppSettings settings;
    FileSession files{session, settings, *this};  // what the file commands work on
    wxTextValidator numbervalidator{wxFILTER_NUMERIC};  // the tabs' number fields take copies

    wxTimer* autosavetimer = nullptr;  // id 6129
    int autosave = 0;
    int autosaveevery = 5;             // minutes
    wxTimer* autoplaytimer = nullptr;  // id 6130, started by the settings and the preview
    int& dirty = session.dirty;

    // --- building ------------------------------------------------------------
    // Runs once, as the last step of building the frame.
    virtual void OnInit();
    virtual void loadsettings();
    virtual void savesettings();
    virtual void doConnectors();
    // The edited effect reaches the preview's own copy (the session's UpdatePreviewEffect).
    virtual void UpdatePreviewEffect(const veEffect* edited);

    // --- file commands -------------------------------------------------------
    virtual void createnewlib();
    virtual tEffectslibraryPtr loadeffectslibrary(const std::string& path);
    virtual void importeffects(const std::vector<tEffectPtr>& effects, const std::vector<TAnimImagePtr>& shapes);
    virtual void ReAssignShapes(veEffect& effect);
    virtual void loadrecent(const std::string& path);
    void SetTitleName() override;
    void UpdateRecentMenu() override;

    // --- the window's own commands (the command rows run them) ----------------
    void OnQuit();
    void onImportGreyscale();
    void onImportFullColour();
    void OnImportShape();
    void OnImportAnimation();
    void onHideEmitters();
    void onAnimationControls();
    void onAbout();
    void onHelp();

    void onTabClicked(wxAuiNotebookEvent& event);

    // --- Preview menu --------------------------------------------------------
    // Clear the check marks of one group of the Preview menu.
    virtual void uncheckzooms();
    virtual void uncheckbackgrounds();
    virtual void uncheckups();
    virtual void uncheckautoplays();

    // --- window events and shut-down -----------------------------------------
    void onClose(wxCloseEvent& event);
    // The one way the program ends: after the save question, the settings
    // are stored, the window destroyed and the process ended. Returns only
    // when the question kept the program running.
    virtual void ShutDown();
    void onMaximize(wxMaximizeEvent& event);
    void onSize(wxSizeEvent& event);
    void onIconize(wxIconizeEvent& event);
    void onAutoSave(wxTimerEvent& event);
    void onAutoPlay(wxTimerEvent& event);

    // --- the session's views: the frame's own parts ----------------------------
    void ShowStatus(const std::string& text) override;
    void ShowPreviewStatus(const std::string& text) override;
    void TreeItemSelected() override;
    void RestartAutoplay() override;
    void ShowNothingSelected() override;
    // The panels a selection fills, each told its part.
    void ShowEffectSelected(int reselect) override;
    void ShowEmitterSelected(int reselect) override;
    void RefreshAttributeList() override;
    void ClearAttributeList() override;
    void DisablePropertyTabs() override;
    void DisableGraphPanel() override;
    void ShowEmitterShape() override;
    void ShowEmitterHandle() override;
    // The Shapes and History pages' views, handed on.
    void BuildImageLists(tEffectslibrary& library) override;
    void BuildShapeList() override;
    void AddShapeToList(const TAnimImagePtr& shape, int largeindex) override;
    void RemoveShapeFromList(const TAnimImage* shape) override;
    void ShowHistory(const HistoryTab& tab) override;

    // --- FileCommandsPort ----------------------------------------------------------
    void StopAutoSaveTimer() override;
    void RestartAutoSaveTimer() override;
    void DisableRename() override;
    void CheckExampleLibrary(bool checked) override;
    bool SelectEffectsToImport(tEffectslibrary& other, std::vector<tEffectPtr>& checked) override;

    // --- PreviewMenuPort ------------------------------------------------------------
    void CheckMenuItem(int id, bool checked) override;
    bool MenuItemChecked(int id) const override;
    void SetRedrawInterval(int ms) override;
    void RunStatusTimer(bool run) override;
    void SetAutoplayTimer(int ms) override;
    Pixmap GrabPreviewFrame() override;
    void RedrawPreview() override;
    // What the Preview menu's commands work on.
    PreviewMenu previewMenu();

    // --- PreviewPort: the preview canvas ------------------------------------------
    veParticleManager* PreviewManager() override;
    void Play(const std::shared_ptr<veEffect>& copy, float x, float y) override;
    void PlayInPlace(const std::shared_ptr<veEffect>& copy) override;
    void UpdateCopyFrom(const veEffect& edited) override;

protected:
    // A menu choice or tool click may change what the preview shows: its
    // timer comes back to its interval first.
    bool TryBefore(wxEvent& event) override;

private:
    int autosaveinterval_ = 0;  // of the auto-save timer while a file dialog stops it
    bool ended_ = false;        // ShutDown ended the program

    // The attribute list filled with the effect (emitter) rows and the
    // remembered row opened again.
    void fillAttributeList(int emitterrows, int reselect);

    void buildMenus();
    void buildLayout();
    wxSizer* buildNotebook();  // the notebook and its pages, in their sizer
    void buildToolbar();
    void onShortcutKey(wxKeyEvent& event);

    // A window manager maps the frame first at a passing size with no room
    // for its client area and gives it its own size afterwards: maximised
    // before that, the frame came back from maximised at the passing size.
    // So the maximise waits until the frame is shown (the toolkit says so
    // once it is mapped) and has its own size.
    void maximizeAtOwnSize();
    void onShowToMaximize(wxShowEvent& event);
    void onSizeToMaximize(wxSizeEvent& event);
    bool maximizeIfAtOwnSize();
    wxSize maximizeat_;  // the frame's own size, while the maximise waits
};
