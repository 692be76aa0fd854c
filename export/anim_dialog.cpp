/*
 * Builds the animation dialog's controls, connects them to handlers through one table, and carries
 * values between them and a session object that does the actual work. A command started through
 * Run copies the controls into session->form, calls the session's method, then shows the changed
 * form again. The scroll bars bypass the form and hand their thumb position straight to the
 * session. Canvas and session refer to each other, so OnInit creates the form, the canvas and the
 * session in that order, and the destructor cuts the links before the child windows go. While
 * ShowForm updates the controls, showing_ keeps the resulting events from starting commands.
 */
#include "export/anim_dialog.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/mstream.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

#include "engine/engine_state.h"
#include "gui/event_rows.h"
#include "gui/form_fit.h"
#include "platform/resources.h"

namespace {

// A picture that can't be read or decoded becomes a 24 by 24 bitmap, so the button can still be
// built. The stream reads directly from bytes, which therefore has to live until LoadFile is done.
wxBitmap EmbeddedBitmap(const char* name) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(ResourcePath(name), bytes, size_t(1) << 20)) return wxBitmap(24, 24);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) return wxBitmap(24, 24);
    return wxBitmap(image);
}

// The lambda reads the field only when called, so a static table can name controls that do not
// exist yet.
#define CONTROL(field) [](const AnimDialogBase& d) -> wxWindow* { return d.field; }
// #handler keeps the method's name as text beside the pointer to it.
#define ROW(field, kind, handler) {CONTROL(field), EventKind::kind, &AnimDialogBase::handler, #handler}

// A control has one row for each kind of event it reacts to; an editable number typically needs
// Enter, text change and loss of focus. The pointers name base class methods, and calls through
// them reach the overrides in AnimDialog.
const AnimDialogBase::EventRow kEvents[] = {
    ROW(m_slider1, Slider, OnFrameSlider),
    ROW(txt_currentframe, TextEnter, OnCurrentFrameEnter),
    ROW(txt_frames, TextEnter, OnFrames),
    ROW(txt_frames, Text, OnFramesText),
    ROW(txt_frames, KillFocus, OnFramesKillFocus),
    ROW(txt_width, TextEnter, OnWidthEnter),
    ROW(txt_width, Text, OnWidthText),
    ROW(txt_width, KillFocus, OnWidthKillFocus),
    ROW(txt_height, TextEnter, OnHeightEnter),
    ROW(txt_height, Text, OnHeightText),
    ROW(txt_height, KillFocus, OnHeightKillFocus),
    ROW(btn_halfsize, Click, OnHalfSize),
    ROW(btn_doublesize, Click, OnDoubleSize),
    ROW(txt_x, TextEnter, OnXEnter),
    ROW(txt_x, Text, OnXText),
    ROW(txt_x, KillFocus, OnXKillFocus),
    ROW(txt_y, TextEnter, OnYEnter),
    ROW(txt_y, Text, OnYText),
    ROW(txt_y, KillFocus, OnYKillFocus),
    ROW(txt_rndseed, TextEnter, OnRndSeed),
    ROW(txt_rndseed, Text, OnRndSeedText),
    ROW(txt_rndseed, KillFocus, OnRndSeedKillFocus),
    ROW(txt_rndseed, LeftDClick, OnRndSeedDClick),
    ROW(chk_seamless, Click, OnSeamless),
    ROW(chk_loopanimation, Click, OnLoopAnimation),
    ROW(sld_zoom, Slider, OnZoomSlider),
    ROW(txt_zoom, TextEnter, OnZoomEnter),
    ROW(txt_zoom, Text, OnZoomText),
    ROW(txt_zoom, KillFocus, OnZoomKillFocus),
    ROW(spn_zoom, Spin, OnSpin),
    ROW(spn_zoom, SpinDown, OnSpinDown),
    ROW(spn_zoom, SpinUp, OnSpinUp),
    ROW(txt_frameoffset, TextEnter, OnFrameOffset),
    ROW(txt_frameoffset, Text, OnFrameOffsetText),
    ROW(txt_frameoffset, KillFocus, OnFrameOffsetKillFocus),
    ROW(btn_autofit, Click, OnAutoFit),
    ROW(btn_update, Click, OnUpdate),
    ROW(btn_play, Click, OnPlay),
    ROW(btn_pause, Click, OnPause),
    ROW(btn_record, Click, OnRecord),
    ROW(sld_animzoom, Slider, OnCanvasZoom),
    ROW(scr_horizontal, AnyScroll, OnHScroll),
    ROW(scr_vertical, AnyScroll, OnVScroll),
};

#undef ROW
#undef CONTROL

// The spin button only reports its direction: it rests in the middle of a wide range.
constexpr int kSpinRest = 0, kSpinRange = 1000000;

// A text field of the given width, widened where the toolkit's padding would
// hide a value of five characters (a frame size, a seed, "999%").
wxTextCtrl* Field(wxWindow* parent, const char* text, int width, long style = 0) {
    auto* field = new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxSize(width, -1), style);
    const int needed = field->GetSizeFromTextSize(field->GetTextExtent("99999")).x;
    // Sizers go by the minimum size, so raising that is enough to widen the field in its row.
    if (needed > width) field->SetMinSize(wxSize(needed, -1));
    return field;
}

void Labelled(wxWindow* parent, wxSizer* row, const char* label, wxWindow* control) {
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
}

// ChangeValue sends no text event, unlike SetValue, so showing a value does not look like typing.
// Equal text is left alone, which keeps the caret and selection where the user has them.
void ShowText(wxTextCtrl* t, const std::string& text) {
    const wxString s = wxString::FromUTF8(text);
    if (t->GetValue() != s) t->ChangeValue(s);
}

// A disabled bar gets a range of 1 and a thumb of 1, so the thumb fills it and no stale position
// remains.
void ShowScrollBar(wxScrollBar* bar, const AnimScrollBar& s) {
    if (s.enabled) bar->SetScrollbar(s.position, s.thumb, s.range, s.page);
    else bar->SetScrollbar(0, 1, 1, 1);
    bar->Enable(s.enabled);
}

}  // namespace

std::span<const AnimDialogBase::EventRow> AnimDialogBase::EventTable() { return kEvents; }

// Fallback for a handler without an override: it logs the name, and Skip lets the control's normal
// processing go on.
void AnimDialogBase::Unhandled(const char* handler, wxEvent& event) {
    EngineDebugLog(std::string("Please override AnimDialog.") + handler + "()");
    event.Skip();
}

// Creates the controls first and binds the events last, so events sent during construction reach
// no handler. It has to run before anything reads the control fields.
void AnimDialogBase::BuildForm() {
    auto* main = new wxBoxSizer(wxVERTICAL);

    // The canvas and its scroll bars, with the canvas zoom beside the horizontal one.
    auto* view = new wxBoxSizer(wxHORIZONTAL);
    // This sizer stays empty here; OnInit puts the canvas in it. The minimum size reserves the
    // room.
    szr_preview = new wxBoxSizer(wxVERTICAL);
    szr_preview->SetMinSize(512, 512);
    view->Add(szr_preview, 1, wxEXPAND);
    scr_vertical = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    view->Add(scr_vertical, 0, wxEXPAND);
    main->Add(view, 1, wxEXPAND | wxALL, 4);

    auto* under = new wxBoxSizer(wxHORIZONTAL);
    // The starting 100 agrees with the "100%" in the field beside it. Starting values matter
    // throughout this form, because Open reads them into the session's form before it loads an
    // effect.
    sld_animzoom = new wxSlider(this, wxID_ANY, 100, 5, 500, wxDefaultPosition, wxSize(120, -1));
    under->Add(sld_animzoom, 0, wxALIGN_CENTER_VERTICAL);
    txt_animzoomlvl = Field(this, "100%", 50, wxTE_READONLY);
    under->Add(txt_animzoomlvl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    scr_horizontal = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    under->Add(scr_horizontal, 1, wxALIGN_CENTER_VERTICAL);
    main->Add(under, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* navigation = new wxStaticBoxSizer(wxHORIZONTAL, this, "Frame Navigation");
    // Controls in a static box sizer take the box itself as parent, as wxWidgets recommends; as
    // siblings of the box they may be drawn wrongly on some platforms.
    wxWindow* nav = navigation->GetStaticBox();
    // The range 1 to 100 is provisional: ShowForm replaces it with the limits held in the form.
    m_slider1 = new wxSlider(nav, wxID_ANY, 1, 1, 100);
    navigation->Add(m_slider1, 1, wxALIGN_CENTER_VERTICAL);
    txt_currentframe = Field(nav, "1", 50, wxTE_PROCESS_ENTER);
    navigation->Add(txt_currentframe, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    main->Add(navigation, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* properties = new wxStaticBoxSizer(wxVERTICAL, this, "Properties");
    wxWindow* box = properties->GetStaticBox();
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    txt_frames = Field(box, "30", 40);
    Labelled(box, row1, "Frames", txt_frames);
    txt_width = Field(box, "128", 40, wxTE_PROCESS_ENTER);
    Labelled(box, row1, "Width", txt_width);
    txt_height = Field(box, "128", 40, wxTE_PROCESS_ENTER);
    Labelled(box, row1, "Height", txt_height);
    btn_halfsize = new wxButton(box, wxID_ANY, "-", wxDefaultPosition, wxSize(18, 18), wxBU_EXACTFIT);
    SetMinSizeFitting(*btn_halfsize, 18, 18);
    row1->Add(btn_halfsize, 0, wxALIGN_CENTER_VERTICAL);
    btn_doublesize = new wxButton(box, wxID_ANY, "+", wxDefaultPosition, wxSize(18, 18), wxBU_EXACTFIT);
    SetMinSizeFitting(*btn_doublesize, 18, 18);
    row1->Add(btn_doublesize, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    txt_x = Field(box, "0", 40, wxTE_PROCESS_ENTER);
    Labelled(box, row1, "x", txt_x);
    txt_y = Field(box, "0", 40, wxTE_PROCESS_ENTER);
    Labelled(box, row1, "y", txt_y);
    txt_rndseed = Field(box, "0", 50);
    Labelled(box, row1, "Seed", txt_rndseed);
    properties->Add(row1, 0, wxEXPAND | wxBOTTOM, 4);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    chk_seamless = new wxCheckBox(box, wxID_ANY, "Seamless");
    row2->Add(chk_seamless, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    chk_loopanimation = new wxCheckBox(box, wxID_ANY, "Loop Animation");
    row2->Add(chk_loopanimation, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    txt_frameoffset = Field(box, "0", 40);
    Labelled(box, row2, "Frame Offset", txt_frameoffset);
    row2->AddStretchSpacer();
    btn_autofit = new wxButton(box, wxID_ANY, "Auto Fit");
    row2->Add(btn_autofit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    btn_update = new wxButton(box, wxID_ANY, "Update");
    row2->Add(btn_update, 0, wxALIGN_CENTER_VERTICAL);
    properties->Add(row2, 0, wxEXPAND | wxBOTTOM, 4);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    sld_zoom = new wxSlider(box, wxID_ANY, 50, 1, 999, wxDefaultPosition, wxSize(200, -1));
    row3->Add(new wxStaticText(box, wxID_ANY, "Zoom"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    row3->Add(sld_zoom, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    txt_zoom = Field(box, "100%", 40, wxTE_PROCESS_ENTER);
    row3->Add(txt_zoom, 0, wxALIGN_CENTER_VERTICAL);
    spn_zoom = new wxSpinButton(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // Equal room on both sides of the resting value lets the button go up or down from there.
    spn_zoom->SetRange(-kSpinRange, kSpinRange);
    spn_zoom->SetValue(kSpinRest);
    row3->Add(spn_zoom, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    btn_play = new wxBitmapButton(box, wxID_ANY, EmbeddedBitmap("play.png"));
    row3->Add(btn_play, 0, wxALIGN_CENTER_VERTICAL);
    btn_pause = new wxBitmapButton(box, wxID_ANY, EmbeddedBitmap("pause.png"));
    row3->Add(btn_pause, 0, wxALIGN_CENTER_VERTICAL);
    btn_record = new wxBitmapButton(box, wxID_ANY, EmbeddedBitmap("record.png"));
    row3->Add(btn_record, 0, wxALIGN_CENTER_VERTICAL);
    properties->Add(row3, 0, wxEXPAND);
    main->Add(properties, 0, wxEXPAND | wxALL, 4);

    // The toolkit's controls may need more room than the form's size.
    SetSizerGrowing(*this, main);

    for (const EventRow& row : kEvents) {
        wxWindow* control = row.control(*this);
        // Frames, Seed and Frame Offset take no Enter key: their Enter
        // handlers are never called, and the toolkit refuses the connection.
        if (row.kind == EventKind::TextEnter && !control->HasFlag(wxTE_PROCESS_ENTER)) continue;
        // r points into the static table, so the copy held by the lambda stays valid after the
        // loop and for as long as the control exists.
        const EventRow* r = &row;
        BindEventKind(*control, row.kind, [this, r](wxEvent& event) { (this->*r->handler)(event); });
    }
}

// --- AnimDialog ----------------------------------------------------------------------------

AnimDialog::AnimDialog(wxWindow* parent, const wxString& title, AnimSettings settings, RendererImagePtr checker)
    : AnimDialogBase(parent, wxID_ANY, title, wxDefaultPosition, wxSize(kAnimDialogWidth, kAnimDialogHeight),
                     wxDEFAULT_DIALOG_STYLE),
      settings_(settings),
      checker_(std::move(checker)) {
    // Called from this class's own constructor body, where settings_ and checker_ are already set
    // and virtual calls reach AnimDialog.
    OnInit();
}

// The order matters: playback stops while the session still exists, the canvas loses its links to
// it, the session is freed, and only then are the windows destroyed. The session was built on the
// canvas, so it must not outlive it.
AnimDialog::~AnimDialog() {
    // The canvas goes with the window; nothing may call back into the session.
    if (canvas) {
        canvas->StopPlayback();
        canvas->session = nullptr;
        canvas->changed = nullptr;
    }
    // The controls go while the handlers are still this class's: a field
    // losing the focus on the way runs no command.
    session.reset();
    // Left to the base class destructor, this would happen after the members here are gone. Focus
    // events sent meanwhile find a null session, and Run returns at once.
    DestroyChildren();
    // The canvas was a child window and has just been deleted, so the pointer must not be kept.
    canvas = nullptr;
}

// The steps depend on each other: BuildForm makes szr_preview for the canvas, the session needs
// the canvas, and the canvas then gets a plain pointer to the session, which this dialog owns.
void AnimDialog::OnInit() {
    BuildForm();
    canvas = new AnimationViewer(this);
    canvas->checker = checker_;
    szr_preview->Add(canvas, 1, wxEXPAND);
    session = std::make_unique<AnimDialogState>(*canvas, settings_);
    canvas->session = session.get();
    // Lets changes that begin in the canvas, rather than in a control, show up in the form.
    canvas->changed = [this] { ShowForm(); };
    Layout();
    canvas->Refresh(false);
    Bind(wxEVT_CLOSE_WINDOW, &AnimDialog::onClose, this);
}

// The form is read first so that it holds what the controls show; whatever the session leaves
// unset keeps that value when ShowForm writes it back.
void AnimDialog::Open(const tEffectPtr& effect) {
    ReadForm();
    session->Open(effect);
    ShowForm();
}

// The event is not skipped, so the default close handling does not run and the dialog object
// remains for its owner. EndModal requires that the dialog was opened with ShowModal, which then
// returns 1.
void AnimDialog::onClose(wxCloseEvent&) {
    session->onClose();
    EndModal(1);
}

// Reading the controls first includes text that was typed but not yet confirmed by Enter or by
// leaving the field. The result is the session's own answer.
bool AnimDialog::WriteBack(tEffect& effect) {
    ReadForm();
    return session->WriteBack(effect);
}

// Text is copied as UTF-8 without parsing or range checks, so the form can hold an empty or
// half-typed number. The canvas zoom label is not read, since it is output only. A session must
// exist.
void AnimDialog::ReadForm() {
    AnimForm& f = session->form;
    f.animzoom = sld_animzoom->GetValue();
    f.frameslider = m_slider1->GetValue();
    f.currentframe = txt_currentframe->GetValue().utf8_string();
    f.frames = txt_frames->GetValue().utf8_string();
    f.width = txt_width->GetValue().utf8_string();
    f.height = txt_height->GetValue().utf8_string();
    f.x = txt_x->GetValue().utf8_string();
    f.y = txt_y->GetValue().utf8_string();
    f.rndseed = txt_rndseed->GetValue().utf8_string();
    f.seamless = chk_seamless->GetValue();
    f.loopanimation = chk_loopanimation->GetValue();
    f.zoomslider = sld_zoom->GetValue();
    f.zoom = txt_zoom->GetValue().utf8_string();
    f.frameoffset = txt_frameoffset->GetValue().utf8_string();
}

void AnimDialog::ShowForm() {
    AnimForm& f = session->form;
    // Setting values and moving the focus can fire handlers. Without this flag Run would read
    // half-updated controls back into the form and overwrite values not yet shown.
    showing_ = true;
    sld_animzoom->SetValue(f.animzoom);
    ShowText(txt_animzoomlvl, f.animzoomlvl);
    // The range has to be set before the value: frame 150 would not fit while the slider still
    // ends at 100. An unchanged range is not set again.
    if (m_slider1->GetMin() != f.frameslidermin || m_slider1->GetMax() != f.frameslidermax)
        m_slider1->SetRange(f.frameslidermin, f.frameslidermax);
    m_slider1->SetValue(f.frameslider);
    ShowText(txt_currentframe, f.currentframe);
    ShowText(txt_frames, f.frames);
    ShowText(txt_width, f.width);
    ShowText(txt_height, f.height);
    ShowText(txt_x, f.x);
    ShowText(txt_y, f.y);
    ShowText(txt_rndseed, f.rndseed);
    chk_seamless->SetValue(f.seamless);
    chk_loopanimation->SetValue(f.loopanimation);
    sld_zoom->SetValue(f.zoomslider);
    ShowText(txt_zoom, f.zoom);
    ShowText(txt_frameoffset, f.frameoffset);
    btn_autofit->Enable(f.autofitEnabled);
    btn_update->Enable(f.updateEnabled);
    // The scroll bar state comes from the canvas, not from the form.
    ShowScrollBar(scr_horizontal, canvas->hscroll);
    ShowScrollBar(scr_vertical, canvas->vscroll);

    // The request is copied and cleared before it is carried out, so it is served once. Otherwise
    // each later ShowForm would pull the focus back to the same control.
    const AnimControl to = f.focus;
    const bool select = f.selectfocus;
    f.MoveFocus(AnimControl::None, false);
    wxWindow* target = nullptr;
    switch (to) {
        case AnimControl::None: break;
        case AnimControl::CurrentFrame: target = txt_currentframe; break;
        case AnimControl::Frames: target = txt_frames; break;
        case AnimControl::Width: target = txt_width; break;
        case AnimControl::Height: target = txt_height; break;
        case AnimControl::X: target = txt_x; break;
        case AnimControl::Y: target = txt_y; break;
        case AnimControl::Seed: target = txt_rndseed; break;
        case AnimControl::LoopAnimation: target = chk_loopanimation; break;
        case AnimControl::Seamless: target = chk_seamless; break;
        case AnimControl::Zoom: target = txt_zoom; break;
        case AnimControl::FrameOffset: target = txt_frameoffset; break;
    }
    if (target) {
        target->SetFocus();
        // Only text fields can select their content; for the two check boxes the cast gives null
        // and they just get the focus.
        if (auto* text = wxDynamicCast(target, wxTextCtrl); text && select) text->SelectAll();
    }
    showing_ = false;
}

// Reading before the command gives it what the user sees, and showing afterwards makes its
// corrections visible. Nothing happens while ShowForm is at work or once the session is gone.
void AnimDialog::Run(wxEvent&, void (AnimDialogState::*command)()) {
    if (showing_ || !session) return;
    ReadForm();
    ((*session).*command)();
    ShowForm();
}

// For events the control must also process itself, such as loss of focus, which wxWidgets expects
// to be skipped. Skip is called even when Run declined the command.
void AnimDialog::RunSkip(wxEvent& event, void (AnimDialogState::*command)()) {
    Run(event, command);
    event.Skip();
}

// The focus moves while showing_ is still false, so the seed field's own focus handler is free to
// act first. The double click is not skipped, so the field does not go on to select a word.
void AnimDialog::OnRndSeedDClick(wxEvent& event) {
    // The focus leaves the field before the new seed is drawn and rendered.
    chk_loopanimation->SetFocus();
    Run(event, &AnimDialogState::OnRndSeedDClick);
}

void AnimDialog::OnAutoFit(wxEvent& event) {
    Run(event, &AnimDialogState::OnAutoFit);
    // Fitting may have drawn elsewhere: the canvas is the target again.
    GLMax2D().SetGraphics(canvas);
    // Requests a repaint without erasing the background, whether or not Run carried out the
    // command.
    canvas->Refresh(false);
}

// Works without Run: the form is neither read nor shown here. The position is taken from the bar
// itself, so the same code serves each kind of scroll event.
void AnimDialog::OnHScroll(wxEvent&) {
    if (!session) return;
    session->OnHScroll(scr_horizontal->GetThumbPosition());
}

void AnimDialog::OnVScroll(wxEvent&) {
    if (!session) return;
    session->OnVScroll(scr_vertical->GetThumbPosition());
}
