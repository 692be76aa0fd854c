/*
 * Turns window, mouse, timer and menu events into calls on the viewer state and on the dialog's
 * session. oninit has to run first, since it creates the menu and the manager and binds the
 * handlers. A playback tick goes from the timer to session->ontick, and drags go to the session
 * while Left_mouse_state is set; Changed then lets the dialog renew its controls. During an export
 * the state class calls back into the overrides here for options, file, progress and drawing
 * target.
 */
#include "export/animation_viewer.h"

#include <wx/dcclient.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>

#include "export/export_options_dialog.h"
#include "export/extra_settings.h"
#include "export/seamless_preview.h"
#include "gui/wx_prompts.h"
#include "platform/renderer.h"

AnimationViewer::AnimationViewer(wxWindow* parent) : GLCanvasTarget(parent, wxID_ANY) {
    oninit();
}

AnimationViewer::~AnimationViewer() {
    timer.Stop();
    // wx requires a window to give up the mouse before it is destroyed. The menu is deleted by
    // hand because PopupMenu takes no ownership.
    if (HasCapture()) ReleaseMouse();
    delete popmenu;
}

void AnimationViewer::oninit() {
    // Every pixel is painted by the render pass.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    popmenu = new wxMenu;
    popmenu->Append(AnimMenuId::Black, "Black");
    popmenu->Append(AnimMenuId::Grey25, "25% Grey");
    popmenu->Append(AnimMenuId::Grey50, "50% Grey");
    popmenu->Append(AnimMenuId::Grey75, "75% Grey");
    popmenu->Append(AnimMenuId::White, "White");
    popmenu->Append(AnimMenuId::Checkered, "Checkered");
    popmenu->Append(AnimMenuId::ChooseColour, "Choose Colour...");
    popmenu->AppendSeparator();
    popmenu_previewseamless = popmenu->Append(AnimMenuId::PreviewSeamless, "Preview Rendered Animation...");
    popmenu->Append(AnimMenuId::ExtraSettings, "Extra Settings...");

    timer.SetOwner(this);
    timer.Stop();
    MakeManager();

    Bind(wxEVT_TIMER, &AnimationViewer::ontick, this);
    Bind(wxEVT_PAINT, &AnimationViewer::OnPaint, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                             wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION, wxEVT_ENTER_WINDOW,
                             wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        Bind(type, &AnimationViewer::onMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &AnimationViewer::onCaptureLost, this);

    const auto background = [this](void (AnimViewerState::*choose)()) {
        return [this, choose](wxCommandEvent&) {
            (this->*choose)();
            Changed();
        };
    };
    Bind(wxEVT_MENU, background(&AnimViewerState::onBlack), AnimMenuId::Black);
    Bind(wxEVT_MENU, background(&AnimViewerState::on25Grey), AnimMenuId::Grey25);
    Bind(wxEVT_MENU, background(&AnimViewerState::on50Grey), AnimMenuId::Grey50);
    Bind(wxEVT_MENU, background(&AnimViewerState::on75Grey), AnimMenuId::Grey75);
    Bind(wxEVT_MENU, background(&AnimViewerState::onWhite), AnimMenuId::White);
    Bind(wxEVT_MENU, background(&AnimViewerState::onCheckered), AnimMenuId::Checkered);
    Bind(wxEVT_MENU, &AnimationViewer::onPreviewColourPicker, this, AnimMenuId::ChooseColour);
    Bind(wxEVT_MENU, &AnimationViewer::onPreviewSeamless, this, AnimMenuId::PreviewSeamless);
    Bind(wxEVT_MENU, &AnimationViewer::onExtraSettings, this, AnimMenuId::ExtraSettings);

    MakeCurrent();
}

bool AnimationViewer::MakeCurrent() { return MakeSharedCurrent(true); }

void AnimationViewer::OnPaint(wxPaintEvent&) {
    // The paint DC must exist even if the pass is refused, or some platforms keep sending paint
    // events.
    wxPaintDC dc(this);
    if (!BeginPaintPass(cw, ch)) return;
    // GetEffectBox leaves the sample size in the manager, so the canvas size is set again for each
    // paint.
    if (pm) pm->SetScreenSize(cw, ch);
    // A zero side means the frame area has not been laid out yet, which has to wait for a canvas
    // size.
    if (canvaswidth == 0 || canvasheight == 0) {
        SetCanvasSize();
        Changed();
    }
    render();
}

void AnimationViewer::RequestRefresh() {
    AnimViewerState::RequestRefresh();
    Refresh(false);
}

void AnimationViewer::StartPlayback() {
    AnimViewerState::StartPlayback();
    timer.Start(kPlaybackInterval, wxTIMER_CONTINUOUS);
}

void AnimationViewer::StopPlayback() {
    AnimViewerState::StopPlayback();
    timer.Stop();
}

void AnimationViewer::ontick(wxTimerEvent&) {
    if (!session) return;
    session->ontick();
    Changed();
}

void AnimationViewer::onMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        if (session) session->OnLeftDown();
        // Capture keeps motion and release events coming when the pointer leaves the canvas.
        // HasCapture guards both calls because wx stacks captures and asserts on an unmatched
        // release.
        if (!HasCapture()) CaptureMouse();
    } else if (type == wxEVT_LEFT_UP) {
        if (session) session->OnLeftUp();
        if (HasCapture()) ReleaseMouse();
    } else if (type == wxEVT_RIGHT_UP) {
        PopupMenu(popmenu, event.GetPosition());
    } else if (type == wxEVT_MOTION && session && Left_mouse_state) {
        // Canvas pixels: the drawing's units.
        const double scale = GetContentScaleFactor();
        // At a scale factor of 1.5 the event position (101, 40) becomes (152, 60): 151.5 rounds
        // away from zero.
        session->OnDrag(int(std::lround(event.GetX() * scale)), int(std::lround(event.GetY() * scale)));
        Changed();
    }
    event.Skip();
}

// wx has already taken the capture away here, so ReleaseMouse must not be called; clearing
// Left_mouse_state stops onMouse from dragging.
void AnimationViewer::onCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the drag is over.
    Left_mouse_state = 0;
}

void AnimationViewer::onPreviewColourPicker(wxCommandEvent&) {
    const std::optional<PromptColour> c = GetPrompts().AskColour({clsred, clsgreen, clsblue}, true, Over(GetParent()));
    if (!c) return;
    SetBackground(c->red, c->green, c->blue);
    Changed();
}

void AnimationViewer::onExtraSettings(wxCommandEvent&) {
    if (!dialog) return;
    ExtraSettings settings(GetParent(), *dialog);
    settings.CentreOnParent();
    GetPrompts().ShowModal(settings);
}

void AnimationViewer::onPreviewSeamless(wxCommandEvent&) {
    RendererImagePtr image = recordanimation(0, 0);
    // Runs even for a cancelled export, because recordanimation has stopped playback and the
    // controls must show it.
    Changed();
    if (!image) return;
    if (!renderedpreview) renderedpreview = new SeamlessPreview(GetParent(), this);
    SeamlessPreview* preview = renderedpreview;
    preview->canvas->anim = image;
    if (dialog && dialog->form.seamless) preview->canvas->seamless = 1;
    preview->SetSize(kSeamlessPreviewWidth, kSeamlessPreviewHeight);
    preview->CentreOnParent();
    GetPrompts().ShowModal(*preview);
    // Each opening builds a new preview.
    if (renderedpreview == preview) renderedpreview = nullptr;
    // The timer stops first because Destroy may delete a top-level window only later, while events
    // still arrive.
    if (preview->canvas) preview->canvas->timer.Stop();
    preview->Destroy();
    // The preview may have become the graphics target, so this canvas takes it back before
    // repainting.
    if (GLMax2D().SetGraphics(this)) SetCurrentRenderer(&GLMax2D());
    Refresh(false);
}

bool AnimationViewer::ShowExportOptions(ExportOptionsForm& form, int record) {
    // This local dialog is the options window and hides the member of the same name. ReadForm has
    // to precede the copy, and form stays untouched on cancel.
    ExportOptions dialog(GetParent(), record);
    dialog.Show(form);
    dialog.CentreOnScreen();
    if (GetPrompts().ShowModal(dialog) != PromptAnswer::Ok) return false;
    dialog.ReadForm();
    form = dialog.form;
    return true;
}

ExportSaveAnswer AnimationViewer::AskExportFile(const ExportSaveRequest& request) {
    wxWindow* dialog = wxGetTopLevelParent(this);
    return AskExportSaveFile(request, Over(dialog ? dialog->GetParent() : nullptr));
}

std::unique_ptr<ProgressBox> AnimationViewer::ShowExportProgress(int maximum) {
    return GetPrompts().ShowProgress(kExportProgressTitle, kExportProgressMessage, maximum, Over(this));
}

void AnimationViewer::MakeExportTarget() {
    cw = PixelWidth();
    ch = PixelHeight();
    if (GLMax2D().SetGraphics(this)) SetCurrentRenderer(&GLMax2D());
}
