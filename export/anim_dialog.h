/*
 * Turns the events of the animation dialog's controls into commands on one AnimDialogState. An
 * event goes through its EventTable row to a virtual handler, and most AnimDialog overrides just
 * pass Run or RunSkip the command to call as a member pointer. Data meets in the form: ReadForm
 * fills it before a command, ShowForm writes it back to the controls afterwards, and showing_
 * keeps that writing from starting commands of its own. BuildForm has to come before all of this,
 * since the control pointers are null until then.
 */
#pragma once
// The animation dialog: the generated form (AnimDialogBase: controls, layout
// and one trampoline per control event to a virtual handler that only logs
// until overridden) and AnimDialog, whose handlers read the controls into the
// form, run the command of AnimDialogState and show the form again.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "export/anim_session.h"
#include "export/animation_viewer.h"
#include "gui/event_rows.h"
#include "gui/form_dialog.h"

// Just pointers to these classes appear below, so declarations are enough and users of this header
// don't pull in the wxWidgets headers of the controls.
class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxScrollBar;
class wxSlider;
class wxSpinButton;
class wxTextCtrl;

inline constexpr int kAnimDialogWidth = 760, kAnimDialogHeight = 715;

// The inherited constructors create none of the controls below, so code that touches a control
// pointer has to come after BuildForm. A new control event needs a virtual handler here and a row
// in EventTable; to do more than log, it also needs an override in AnimDialog.
class AnimDialogBase : public FormDialog {
public:
    using FormDialog::FormDialog;

    // Raw pointers, because wxWidgets owns what they point to: a window deletes its child windows
    // and its sizer. Deleting one of them here as well would free it twice.
    wxBoxSizer* szr_preview = nullptr;
    wxScrollBar* scr_vertical = nullptr;
    wxSlider* sld_animzoom = nullptr;
    wxTextCtrl* txt_animzoomlvl = nullptr;
    wxScrollBar* scr_horizontal = nullptr;
    wxSlider* m_slider1 = nullptr;
    wxTextCtrl* txt_currentframe = nullptr;
    wxTextCtrl* txt_frames = nullptr;
    wxTextCtrl* txt_width = nullptr;
    wxTextCtrl* txt_height = nullptr;
    wxButton* btn_halfsize = nullptr;
    wxButton* btn_doublesize = nullptr;
    wxTextCtrl* txt_x = nullptr;
    wxTextCtrl* txt_y = nullptr;
    wxTextCtrl* txt_rndseed = nullptr;
    wxCheckBox* chk_seamless = nullptr;
    wxCheckBox* chk_loopanimation = nullptr;
    wxSlider* sld_zoom = nullptr;
    wxTextCtrl* txt_zoom = nullptr;
    wxSpinButton* spn_zoom = nullptr;
    wxTextCtrl* txt_frameoffset = nullptr;
    wxButton* btn_autofit = nullptr;
    wxButton* btn_update = nullptr;
    wxBitmapButton* btn_play = nullptr;
    wxBitmapButton* btn_pause = nullptr;
    wxBitmapButton* btn_record = nullptr;

    // Builds the controls and connects their events.
    void BuildForm();

    // The handlers, one per control event.
    virtual void OnFrameSlider(wxEvent& event) { Unhandled("OnFrameSlider", event); }
    // Text fields can report Enter, a change of the text and the loss of the focus to separate
    // handlers, so an override can wait for a finished value. Typing 120 passes through 1 and 12
    // first.
    virtual void OnCurrentFrameEnter(wxEvent& event) { Unhandled("OnCurrentFrameEnter", event); }
    virtual void OnFrames(wxEvent& event) { Unhandled("OnFrames", event); }
    virtual void OnFramesText(wxEvent& event) { Unhandled("OnFramesText", event); }
    virtual void OnFramesKillFocus(wxEvent& event) { Unhandled("OnFramesKillFocus", event); }
    virtual void OnWidthEnter(wxEvent& event) { Unhandled("OnWidthEnter", event); }
    virtual void OnWidthText(wxEvent& event) { Unhandled("OnWidthText", event); }
    virtual void OnWidthKillFocus(wxEvent& event) { Unhandled("OnWidthKillFocus", event); }
    virtual void OnHeightEnter(wxEvent& event) { Unhandled("OnHeightEnter", event); }
    virtual void OnHeightText(wxEvent& event) { Unhandled("OnHeightText", event); }
    virtual void OnHeightKillFocus(wxEvent& event) { Unhandled("OnHeightKillFocus", event); }
    virtual void OnHalfSize(wxEvent& event) { Unhandled("OnHalfSize", event); }
    virtual void OnDoubleSize(wxEvent& event) { Unhandled("OnDoubleSize", event); }
    virtual void OnXEnter(wxEvent& event) { Unhandled("OnXEnter", event); }
    virtual void OnXText(wxEvent& event) { Unhandled("OnXText", event); }
    virtual void OnXKillFocus(wxEvent& event) { Unhandled("OnXKillFocus", event); }
    virtual void OnYEnter(wxEvent& event) { Unhandled("OnYEnter", event); }
    virtual void OnYText(wxEvent& event) { Unhandled("OnYText", event); }
    virtual void OnYKillFocus(wxEvent& event) { Unhandled("OnYKillFocus", event); }
    virtual void OnRndSeed(wxEvent& event) { Unhandled("OnRndSeed", event); }
    virtual void OnRndSeedText(wxEvent& event) { Unhandled("OnRndSeedText", event); }
    virtual void OnRndSeedKillFocus(wxEvent& event) { Unhandled("OnRndSeedKillFocus", event); }
    virtual void OnRndSeedDClick(wxEvent& event) { Unhandled("OnRndSeedDClick", event); }
    virtual void OnSeamless(wxEvent& event) { Unhandled("OnSeamless", event); }
    virtual void OnLoopAnimation(wxEvent& event) { Unhandled("OnLoopAnimation", event); }
    virtual void OnZoomSlider(wxEvent& event) { Unhandled("OnZoomSlider", event); }
    virtual void OnZoomEnter(wxEvent& event) { Unhandled("OnZoomEnter", event); }
    virtual void OnZoomText(wxEvent& event) { Unhandled("OnZoomText", event); }
    virtual void OnZoomKillFocus(wxEvent& event) { Unhandled("OnZoomKillFocus", event); }
    virtual void OnSpin(wxEvent& event) { Unhandled("OnSpin", event); }
    virtual void OnSpinDown(wxEvent& event) { Unhandled("OnSpinDown", event); }
    virtual void OnSpinUp(wxEvent& event) { Unhandled("OnSpinUp", event); }
    virtual void OnFrameOffset(wxEvent& event) { Unhandled("OnFrameOffset", event); }
    virtual void OnFrameOffsetText(wxEvent& event) { Unhandled("OnFrameOffsetText", event); }
    virtual void OnFrameOffsetKillFocus(wxEvent& event) { Unhandled("OnFrameOffsetKillFocus", event); }
    virtual void OnAutoFit(wxEvent& event) { Unhandled("OnAutoFit", event); }
    virtual void OnUpdate(wxEvent& event) { Unhandled("OnUpdate", event); }
    virtual void OnPlay(wxEvent& event) { Unhandled("OnPlay", event); }
    virtual void OnPause(wxEvent& event) { Unhandled("OnPause", event); }
    virtual void OnRecord(wxEvent& event) { Unhandled("OnRecord", event); }
    virtual void OnCanvasZoom(wxEvent& event) { Unhandled("OnCanvasZoom", event); }
    virtual void OnHScroll(wxEvent& event) { Unhandled("OnHScroll", event); }
    virtual void OnVScroll(wxEvent& event) { Unhandled("OnVScroll", event); }

    // One row per connection: the control, the kind of event and the handler.
    struct EventRow {
        // Finds the control in a given dialog. The table is shared by all dialogs while the
        // controls belong to one, so a row can't hold the control itself; the result is null
        // before BuildForm has made it.
        wxWindow* (*control)(const AnimDialogBase&);
        EventKind kind;
        // A pointer to a virtual member still dispatches on the object's real type, so a row that
        // names the AnimDialogBase handler runs the AnimDialog override.
        void (AnimDialogBase::*handler)(wxEvent&);
        const char* name;
    };
    // The span doesn't own the rows, so they need storage that outlives each use of it, such as a
    // static array.
    static std::span<const EventRow> EventTable();

protected:
    // The line an unhandled event writes to the debug log; the event goes on.
    void Unhandled(const char* handler, wxEvent& event);
};

// Keeps the widgets apart from the behaviour: what a command does belongs in AnimDialogState,
// while this class decides which event starts which command and whether the event goes on.
class AnimDialog : public AnimDialogBase {
public:
    AnimDialog(wxWindow* parent, const wxString& title, AnimSettings settings, RendererImagePtr checker);
    ~AnimDialog() override;

    AnimationViewer* canvas = nullptr;
    // The state whose member functions Run and RunSkip call, so it must exist before the first
    // control event is handled. The dialog is its sole owner.
    std::unique_ptr<AnimDialogState> session;

    virtual void OnInit();
    // Fills the dialog from the library's effect and pre-renders it.
    void Open(const tEffectPtr& effect);
    void onClose(wxCloseEvent& event);
    // Stores what the controls and the viewer show in the effect; true when a
    // stored value changed.
    bool WriteBack(tEffect& effect);

    // The form from the controls, and the controls from the form.
    void ReadForm();
    // Writing to controls can move the focus, and a kill-focus handler would then run its command
    // on a form that is half shown. showing_ is set meanwhile to prevent that.
    void ShowForm();

    void OnFrameSlider(wxEvent& event) override { Run(event, &AnimDialogState::OnFrameSlider); }
    void OnCurrentFrameEnter(wxEvent& event) override { Run(event, &AnimDialogState::OnCurrentFrameEnter); }
    // The frame count, the random seed and the frame offset share OnRerenderText for a changed
    // text; the command of the single field follows when it loses the focus.
    void OnFramesText(wxEvent& event) override { Run(event, &AnimDialogState::OnRerenderText); }
    // RunSkip rather than Run: wxWidgets controls handle focus events themselves, so a kill-focus
    // event that stops here can leave the control with a wrong caret or focus state.
    void OnFramesKillFocus(wxEvent& event) override { RunSkip(event, &AnimDialogState::OnFramesKillFocus); }
    void OnWidthEnter(wxEvent& event) override { Run(event, &AnimDialogState::OnWidthEnter); }
    // Empty on purpose of the event flow: without this override each typed character would be
    // logged as unhandled. The width is taken on Enter or when the focus leaves, and the height
    // works the same way.
    void OnWidthText(wxEvent&) override {}
    void OnWidthKillFocus(wxEvent& event) override { RunSkip(event, &AnimDialogState::OnWidthKillFocus); }
    void OnHeightEnter(wxEvent& event) override { Run(event, &AnimDialogState::OnHeightEnter); }
    void OnHeightText(wxEvent&) override {}
    void OnHeightKillFocus(wxEvent& event) override { RunSkip(event, &AnimDialogState::OnHeightKillFocus); }
    void OnHalfSize(wxEvent& event) override { Run(event, &AnimDialogState::OnHalfSize); }
    void OnDoubleSize(wxEvent& event) override { Run(event, &AnimDialogState::OnDoubleSize); }
    void OnXEnter(wxEvent& event) override { Run(event, &AnimDialogState::OnXEnter); }
    // X and Y share one command for typing, since the command reads the position from the form and
    // needn't know which of the two fields changed.
    void OnXText(wxEvent& event) override { Run(event, &AnimDialogState::OnPositionText); }
    void OnXKillFocus(wxEvent& event) override { RunSkip(event, &AnimDialogState::OnXKillFocus); }
    void OnYEnter(wxEvent& event) override { Run(event, &AnimDialogState::OnYEnter); }
    void OnYText(wxEvent& event) override { Run(event, &AnimDialogState::OnPositionText); }
    void OnYKillFocus(wxEvent& event) override { RunSkip(event, &AnimDialogState::OnYKillFocus); }
    void OnRndSeedText(wxEvent& event) override { Run(event, &AnimDialogState::OnRerenderText); }
    void OnRndSeedKillFocus(wxEvent& event) override { RunSkip(event, &AnimDialogState::OnRndSeedKillFocus); }
    void OnRndSeedDClick(wxEvent& event) override;
    void OnSeamless(wxEvent& event) override { Run(event, &AnimDialogState::OnSeamless); }
    void OnLoopAnimation(wxEvent& event) override { Run(event, &AnimDialogState::OnLoopAnimation); }
    void OnZoomSlider(wxEvent& event) override { Run(event, &AnimDialogState::OnZoomSlider); }
    void OnZoomEnter(wxEvent& event) override { Run(event, &AnimDialogState::OnZoomEnter); }
    void OnZoomText(wxEvent& event) override { Run(event, &AnimDialogState::OnZoomText); }
    void OnZoomKillFocus(wxEvent& event) override { RunSkip(event, &AnimDialogState::OnZoomKillFocus); }
    // The two directions have their own commands. The general OnSpin keeps its logging base
    // version, as do OnFrames, OnRndSeed and OnFrameOffset.
    void OnSpinDown(wxEvent& event) override { Run(event, &AnimDialogState::OnSpinDown); }
    void OnSpinUp(wxEvent& event) override { Run(event, &AnimDialogState::OnSpinUp); }
    void OnFrameOffsetText(wxEvent& event) override { Run(event, &AnimDialogState::OnRerenderText); }
    void OnFrameOffsetKillFocus(wxEvent& event) override {
        RunSkip(event, &AnimDialogState::OnFrameOffsetKillFocus);
    }
    void OnAutoFit(wxEvent& event) override;
    void OnUpdate(wxEvent& event) override { Run(event, &AnimDialogState::OnUpdate); }
    void OnPlay(wxEvent& event) override { Run(event, &AnimDialogState::OnPlay); }
    void OnPause(wxEvent& event) override { Run(event, &AnimDialogState::OnPause); }
    void OnRecord(wxEvent& event) override { Run(event, &AnimDialogState::OnRecord); }
    void OnCanvasZoom(wxEvent& event) override { Run(event, &AnimDialogState::OnCanvasZoom); }
    void OnHScroll(wxEvent& event) override;
    void OnVScroll(wxEvent& event) override;

private:
    // A command takes no arguments and returns nothing, so it learns what the user did from the
    // form alone. That is why the controls must be read before the call and shown again after it.
    void Run(wxEvent& event, void (AnimDialogState::*command)());
    // Lost focus: the event goes on afterwards.
    void RunSkip(wxEvent& event, void (AnimDialogState::*command)());

    AnimSettings settings_;
    RendererImagePtr checker_;
    bool showing_ = false;  // ShowForm runs; focus changes it makes run no commands
};
