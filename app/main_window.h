#pragma once
// The editor's frame and the hub every panel and command reaches: the open
// library, the selection, the settings, the preview canvas and every control.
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
class EffectPreview;
class ShapePreview;
class historylist;
class shapelist;
class tColourPanel;
class tGraph;
class wxAuiNotebook;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxSlider;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
class wxAuiNotebookEvent;
class wxListCtrl;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxPanel;
class wxScrollBar;
class wxScrollEvent;
class wxSpinEvent;
class wxStaticBoxSizer;
class wxToolBar;
class wxToolBarToolBase;
class wxTreeCtrl;
class wxTreeEvent;

// The "Effect" tab's controls.
class wxCheckBox;
class wxRadioBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

inline constexpr int kAutoSaveTimerId = 6129;

// The frame is the view and the preview of the editor session it holds:
// commands run on the session and reach the window through those two ports
// (the file commands and the Preview menu through two more).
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

    // --- controls ----------------------------------------------------------
    wxTreeCtrl* EffectsLibTree = nullptr;  // id 6001
    wxTreeItemId EffectsLibRootNode;       // hidden root "Effects"
    AttributesList* EffectsLibAttributesList = nullptr;  // id 6002
    EffectPreview* PreviewPane = nullptr;
    tGraph* propertygraph = nullptr;       // graph editor of the "Graph" page
    wxPanel* particlepropertiespanel = nullptr;
    wxPanel* effectpropertiespanel = nullptr;
    wxPanel* shapelistpanel = nullptr;
    wxPanel* propertygraphpanel = nullptr;
    wxPanel* historypanel = nullptr;
    wxAuiNotebook* propertiesNotebook = nullptr;
    wxBoxSizer* szr_Main = nullptr;
    wxBoxSizer* szr_left = nullptr;
    wxBoxSizer* szr_right = nullptr;
    wxBoxSizer* szr_particlelists = nullptr;
    wxBoxSizer* szr_properties = nullptr;
    wxBoxSizer* szr_graph = nullptr;
    wxBoxSizer* szr_g_main = nullptr;  // "Graph" tab: the graph editor and its scroll bars
    wxBoxSizer* szr_g_mainrow1 = nullptr;
    wxBoxSizer* szr_g_mainrow2 = nullptr;
    wxScrollBar* g_hscrollbar = nullptr;  // id 6059
    wxScrollBar* g_vscrollbar = nullptr;  // id 6060
    wxBoxSizer* szr_s_main = nullptr;
    shapelist* s_shapelist = nullptr;  // id 6039
    // "Particle" tab: the page's sizer and its "Shape" box with the shape preview.
    wxBoxSizer* szr_pp_main = nullptr;
    wxStaticBoxSizer* szr_pp_shape = nullptr;
    ShapePreview* pp_shapecanvas = nullptr;
    // Its right side: the "Color Overtime" box with the colour band.
    wxBoxSizer* szr_pp_attributes = nullptr;
    wxStaticBoxSizer* szr_pp_colorbar = nullptr;
    tColourPanel* pp_colorbarpanel = nullptr;  // the emitter's colour over the particle's life
    // The rest of the "Particle" tab (app/particle_tab.cpp), in layout order.
    wxStaticText* pp_shapewidth = nullptr;
    wxStaticText* pp_shapeheight = nullptr;
    wxButton* pp_prevframe_btn = nullptr;  // id 6024
    wxButton* pp_nextframe_btn = nullptr;  // id 6025
    wxStaticText* pp_currentframe = nullptr;
    wxCheckBox* pp_animate_chk = nullptr;        // id 6026
    wxCheckBox* pp_once_chk = nullptr;           // id 6084
    wxCheckBox* pp_rndstartframe_chk = nullptr;  // id 6027
    wxCheckBox* pp_reverseanim_chk = nullptr;    // id 6028
    wxStaticText* pp_layer_lbl = nullptr;
    wxSpinCtrl* pp_layer = nullptr;                // id 6006
    wxCheckBox* pp_groupparticles_chk = nullptr;  // id 6109
    wxCheckBox* pp_randomcolor_chk = nullptr;     // id 6029
    wxStaticText* pp_colorrepeat = nullptr;
    wxSlider* pp_colorrepeat_sld = nullptr;  // id 6061
    wxStaticText* pp_alpharepeat = nullptr;
    wxSlider* pp_alpharepeat_sld = nullptr;  // id 6062
    wxStaticBoxSizer* szr_pp_generalsettings = nullptr;
    wxCheckBox* pp_handlecenter_chk = nullptr;  // id 6077
    wxStaticText* pp_handlex_lbl = nullptr;
    wxTextCtrl* pp_handlex = nullptr;  // id 6004
    wxStaticText* pp_handley_lbl = nullptr;
    wxTextCtrl* pp_handley = nullptr;       // id 6005
    wxCheckBox* pp_additive_chk = nullptr;  // id 6030
    wxCheckBox* pp_relative_chk = nullptr;  // id 6031
    wxCheckBox* pp_single_chk = nullptr;    // id 6032
    wxCheckBox* pp_oneshot_chk = nullptr;   // id 6073
    wxStaticBoxSizer* szr_pp_anglesettings = nullptr;
    wxRadioButton* pp_anglealign_rb = nullptr;    // id 6007
    wxRadioButton* pp_anglerandom_rb = nullptr;   // id 6008
    wxRadioButton* pp_anglespecify_rb = nullptr;  // id 6009
    wxTextCtrl* pp_degrees = nullptr;                 // id 6010
    wxCheckBox* pp_lockangle_chk = nullptr;           // id 6011
    wxCheckBox* pp_anglerelative_chk = nullptr;       // id 6083
    wxCheckBox* pp_useeffectemission_chk = nullptr;  // id 6012
    wxBoxSizer* szr_h_main = nullptr;
    historylist* h_historylist = nullptr;  // id 6125
    // "Effect" tab (app/effect_tab.cpp): its sizers, two sub-panels and controls.
    wxBoxSizer* szr_ep_main = nullptr;
    wxBoxSizer* szr_ep_effecttype = nullptr;
    wxStaticBoxSizer* szr_ep_handle = nullptr;
    wxBoxSizer* szr_ep_emissionpanel = nullptr;
    wxPanel* ep_emissionpanel = nullptr;
    wxStaticBoxSizer* szr_ep_emissiontype = nullptr;
    wxBoxSizer* szr_ep_emissiontyperow1 = nullptr;
    wxBoxSizer* szr_ep_emissiontyperow2 = nullptr;
    wxBoxSizer* szr_ep_traversalpanel = nullptr;
    wxPanel* ep_traversalpanel = nullptr;
    wxStaticBoxSizer* szr_ep_edgetraversal = nullptr;
    wxBoxSizer* szr_ep_edgetraversalrow1 = nullptr;
    wxStaticBoxSizer* szr_ep_loopsettings = nullptr;
    wxRadioBox* ep_effect_type = nullptr;  // id 6071
    wxCheckBox* ep_handlecenter_chk = nullptr;
    wxTextCtrl* ep_handlex = nullptr;
    wxTextCtrl* ep_handley = nullptr;
    wxCheckBox* ep_gridemission_chk = nullptr;
    wxStaticText* ep_gridx_lbl = nullptr;
    wxTextCtrl* ep_gridx = nullptr;
    wxStaticText* ep_gridy_lbl = nullptr;
    wxTextCtrl* ep_gridy = nullptr;
    wxCheckBox* ep_reversespawn_chk = nullptr;
    wxCheckBox* ep_inwards_chk = nullptr;
    wxCheckBox* ep_outwards_chk = nullptr;
    wxCheckBox* ep_specified_chk = nullptr;
    wxStaticText* ep_ellipsearc_lbl = nullptr;
    wxTextCtrl* ep_ellipsearc = nullptr;  // id 6083, shared with the Particle tab's "Relative"
    wxCheckBox* ep_useedgetraversal_chk = nullptr;
    wxCheckBox* ep_distancesetbylife_chk = nullptr;
    wxRadioButton* ep_looparound_rb = nullptr;
    wxRadioButton* ep_kill_rb = nullptr;
    wxRadioButton* ep_letfree_rb = nullptr;
    wxStaticText* ep_loop_lbl = nullptr;
    wxTextCtrl* ep_loop = nullptr;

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
    wxTreeItemId draggeditem;
    wxTextValidator numbervalidator;   // numeric-only, shared by the tabs' number fields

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
    virtual void layoutgraphtab();
    virtual void layoutParticleTab();
    virtual void layoutEffecttab();
    virtual void layoutshapetab();
    virtual void layoutHistoryTab();
    virtual void disableEffectPropertyTab();
    virtual void enableEffectPropertyTab();
    virtual void disableParticlePropertyTab();
    virtual void enableParticlePropertyTab();
    virtual void updateParticlePropertyTab();
    virtual void updateEffectPropertyTab();
    virtual void updateHistoryTab(int refresh);
    virtual void assignEffectIcon(tEffect& effect, tEffectslibrary& library);
    virtual tEffectPtr GetRootEffect(TreeItemId item);
    // The edited effect reaches the preview's own copy (the session's UpdatePreviewEffect).
    virtual void UpdatePreviewEffect(const veEffect* edited);
    virtual void disableEffectTypes();
    virtual void enableEffectTypes();
    virtual void disableTraverseEdgeSettings();
    virtual void enableTraverseEdgeSettings();
    virtual void disableEndBehaviour();
    virtual void enableEndBehaviour();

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

    // --- library tree --------------------------------------------------------
    void onTreeDeleteItem(wxTreeEvent& event);
    void onTreeSelect(wxTreeEvent& event);
    void onTreeRightClick(wxTreeEvent& event);
    void onTreeLabelEdit(wxTreeEvent& event);
    void onIconClicked(wxTreeEvent& event);
    void onTreeBeginDrag(wxTreeEvent& event);
    void onTreeEndDrag(wxTreeEvent& event);

    // --- "Particle" tab ------------------------------------------------------
    void onPreviousFrame(wxCommandEvent& event);
    void onNextFrame(wxCommandEvent& event);
    void onAnimate(wxCommandEvent& event);
    void onOnce(wxCommandEvent& event);
    void onRandomStartFrame(wxCommandEvent& event);
    void onReverseAnimation(wxCommandEvent& event);
    void onRandomColor(wxCommandEvent& event);
    void onColorRepeat(wxScrollEvent& event);
    void onAlphaRepeat(wxScrollEvent& event);
    void onAutoCenter(wxCommandEvent& event);
    void onHandlex(wxCommandEvent& event);
    void onHandley(wxCommandEvent& event);
    void onLayerUp(wxCommandEvent& event);
    void onLayerDown(wxCommandEvent& event);
    void onLayerUpdated(wxSpinEvent& event);
    void onGroupParticles(wxCommandEvent& event);
    void onAngleAlign(wxCommandEvent& event);
    void onAngleRandom(wxCommandEvent& event);
    void onAngleSpecify(wxCommandEvent& event);
    void onDegrees(wxCommandEvent& event);
    void onAdditive(wxCommandEvent& event);
    void onRelative(wxCommandEvent& event);
    void onSingle(wxCommandEvent& event);
    void onOneShot(wxCommandEvent& event);
    void onLockAngle(wxCommandEvent& event);
    void onAngleRelative(wxCommandEvent& event);
    void onUseEffectEmission(wxCommandEvent& event);

    // --- "Effect" tab --------------------------------------------------------
    void onPoint(wxCommandEvent& event);
    void onArea(wxCommandEvent& event);
    void onLine(wxCommandEvent& event);
    void onEllipse(wxCommandEvent& event);
    void onEllipseArc(wxCommandEvent& event);
    void onEffectType(wxCommandEvent& event);
    void onGridEmission(wxCommandEvent& event);
    void onGridx(wxCommandEvent& event);
    void onGridy(wxCommandEvent& event);
    void onGridInwards(wxCommandEvent& event);
    void onGridOutwards(wxCommandEvent& event);
    void onGridSpecified(wxCommandEvent& event);
    void onTraverseEdge(wxCommandEvent& event);
    void onDistanceSetByLife(wxCommandEvent& event);
    void onKill(wxCommandEvent& event);
    void onLetFree(wxCommandEvent& event);
    void onLoopAround(wxCommandEvent& event);
    void onEffectLength(wxCommandEvent& event);
    void onEffectHandleX(wxCommandEvent& event);
    void onEffectHandleY(wxCommandEvent& event);
    void onEffectHandleCenter(wxCommandEvent& event);
    void onReverseSpawn(wxCommandEvent& event);

    // --- window events and shut-down -----------------------------------------
    void onHScrollBar(wxScrollEvent& event);
    void onVScrollBar(wxScrollEvent& event);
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

    // --- EditorView: what the session's commands show --------------------------
    void ShowHistory(const HistoryTab& tab) override;
    void ShowStatus(const std::string& text) override;
    void TreeItemSelected() override;
    void RestartAutoplay() override;
    void ShowEffectSelected(int reselect) override;
    void ShowEmitterSelected(int reselect) override;
    void BuildShapeList() override;
    void RefreshAttributeList() override;
    void ClearAttributeList() override;
    void ShowPreviewStatus(const std::string& text) override;
    void BuildImageLists(tEffectslibrary& library) override;
    void DisablePropertyTabs() override;
    void DisableGraphPanel() override;
    void ShowNothingSelected() override;
    void AddShapeToList(const TAnimImagePtr& shape, int largeindex) override;
    void RemoveShapeFromList(const TAnimImage* shape) override;
    void ShowEmitterShape() override;
    void ShowEmitterHandle() override;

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

    // What a selection shows in the parts of the window still to come: the
    // graph panel greyed until an attribute is chosen, the attribute list
    // filled with the effect (emitter) rows and the remembered row opened
    // again, the shape preview and the colour band.
    void greyGraphPanel();
    void fillAttributeList(int emitterrows, int reselect);
    void repaintShapeViews();
    void fillColourBand();

    void buildMenus();
    void buildLayout();
    void buildNotebook();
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
