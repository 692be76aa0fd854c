#include "app/effect_preview.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>

#include "app/settings.h"
#include "app/startup_values.h"
#include "document/editor_session.h"
#include "engine/copies.h"
#include "engine/editor_particle_manager.h"
#include "engine/effect.h"
#include "engine/engine_state.h"
#include "engine/particle_manager.h"

namespace {
constexpr int kPreviewParticles = 10000;
constexpr int kPreviewIdleTimeLimit = 99999999;
constexpr double kPreviewFrequency = 30;
}  // namespace

std::string PreviewStatusText(int inuse, int unused, int fps, int interval, int autoplay) {
    std::string text = "In Use: " + std::to_string(inuse) + ", Un Used: " + std::to_string(unused) +
                       ", FPS: " + std::to_string(fps) + ", Interval: " + std::to_string(interval);
    if (autoplay > 0) text += ", Effect replaying every " + std::to_string(autoplay / 1000) + " Seconds";
    return text;
}

EffectPreview::EffectPreview(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, Clock& clock)
    : GLCanvasTarget(parent, id, pos, size),
      PreviewState(clock) {
    oninit();
}

EffectPreview::~EffectPreview() {
    timer.Stop();
    statustimer.Stop();
    if (HasCapture()) ReleaseMouse();
    if (pm) pm->ClearAll();
}

void EffectPreview::oninit() {
    // The canvas paints every pixel itself; erasing would only flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Idle events drive the redraw while the preview plays (see StartMainWindow).
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    timer.SetOwner(this, kPreviewTimerId);
    statustimer.SetOwner(this, kPreviewStatusTimerId);

    pm = std::make_unique<tParticleManager>();
    pm->Create(kPreviewParticles, 1);
    pm->SetIdleTimeLimit(kPreviewIdleTimeLimit);
    pm->SetOrigin(0, 0, 1.0f);

    SetUpdateFrequency(float(kPreviewFrequency));
    Stage.Create(kPreviewFrequency);

    Bind(wxEVT_IDLE, &EffectPreview::onIdle, this);
    Bind(wxEVT_TIMER, &EffectPreview::ontick, this, kPreviewTimerId);
    Bind(wxEVT_TIMER, &EffectPreview::onstatustick, this, kPreviewStatusTimerId);
    Bind(wxEVT_SIZE, &EffectPreview::OnSize, this);
    Bind(wxEVT_PAINT, &EffectPreview::OnPaint, this);
    // Every mouse event; onMouse picks the ones it answers.
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                             wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK,
                             wxEVT_AUX1_DOWN, wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP,
                             wxEVT_AUX2_DCLICK, wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW,
                             wxEVT_MOUSEWHEEL})
        Bind(type, &EffectPreview::onMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &EffectPreview::onCaptureLost, this);

    statustimer.Start(kPreviewStatusInterval, wxTIMER_CONTINUOUS);
    timer.Start(redrawinterval_, wxTIMER_CONTINUOUS);
}

void EffectPreview::OnPaint(wxPaintEvent&) {
    // The passes that draw run here, inside the toolkit's paint cycle, at
    // most once per frame however often the timer asked. Drawing and
    // swapping straight from the timer kept other windows from ever getting
    // their paint: a notebook page just shown stayed grey. What was on screen
    // may be gone (the window was covered), so this pass draws whatever
    // changed.
    wxPaintDC dc(this);
    damaged_ = true;
    if (paused || stopdrawing) {
        // Nothing moves, but a window closed over the canvas took its frame:
        // the last one is drawn again, without running any update.
        Redraw();
        return;
    }
    render();
}

bool EffectPreview::MakeCurrent() { return MakeSharedCurrent(); }

bool EffectPreview::Drawable() const {
    // A canvas without pixels or without its window yet has nothing to draw on.
    return cw > 0 && ch > 0 && IsShownOnScreen();
}

EffectPreview::ShownFrame EffectPreview::Showing() const {
    ShownFrame f;
    f.w = cw, f.h = ch;
    f.red = clsred, f.green = clsgreen, f.blue = clsblue;
    f.checker = usechecker, f.picture = UsePicture;
    f.image = BackgroundPicture.get();
    f.x = pm->Origin_X, f.y = pm->Origin_Y, f.zoom = pm->Origin_Z;
    f.oldx = pm->Old_Origin_X, f.oldy = pm->Old_Origin_Y, f.oldzoom = pm->Old_Origin_Z;
    f.angle = pm->angle, f.oldangle = pm->oldangle;
    f.particles = pm->GetParticlesInUse() > 0;
    return f;
}

bool EffectPreview::FrameChanges() const {
    if (paused) return false;
    // Particles move between any two passes; without them only the rest counts.
    const ShownFrame now = Showing();
    return !shown_valid_ || now.particles || !(now == shown_);
}

PreviewActivity EffectPreview::Activity() const {
    PreviewActivity a;
    a.playing = pm->GetParticlesInUse() > 0 ||
                std::any_of(pm->effects.begin(), pm->effects.end(), [](const auto& l) { return !l.empty(); });
    a.paused = paused != 0;
    a.stopped = stopdrawing != 0;
    a.onscreen = Drawable();
    return a;
}

void EffectPreview::SetRedrawInterval(int ms) {
    redrawinterval_ = ms;
    timer.Start(RedrawTimerInterval(Activity(), ms), wxTIMER_CONTINUOUS);
}

void EffectPreview::Wake() {
    if (timer.IsRunning() && timer.GetInterval() != redrawinterval_) timer.Start(redrawinterval_, wxTIMER_CONTINUOUS);
}

void EffectPreview::Pace() {
    const int interval = RedrawTimerInterval(Activity(), redrawinterval_);
    if (timer.IsRunning() && timer.GetInterval() != interval) timer.Start(interval, wxTIMER_CONTINUOUS);
}

void EffectPreview::RunUpdates() {
    Stage.Update();
    for (int i = 0; i < Stage.getFrameTicks(); ++i) {
        Stage.UpdateExecutionTime();
        pm->Update();
    }
}

void EffectPreview::render() {
    if (stopdrawing) return;

    RunUpdates();

    if (paused || !Drawable()) return;
    if (!damaged_ && !FrameChanges()) {
        // The frame on screen is the one this pass would draw.
        currentfps = Stage.GetFps();
        return;
    }
    if (Redraw()) currentfps = Stage.GetFps();
}

bool EffectPreview::Redraw() {
    if (!Drawable() || !BeginDrawing()) return false;
    DrawFrame();
    shown_ = Showing();
    shown_valid_ = true;
    damaged_ = false;
    GLMax2D().Flip(settings ? settings->syncrefreshrate : 0);
    idle_due_ = true;
    return true;
}

void EffectPreview::OnInternalIdle() {
    GLCanvasTarget::OnInternalIdle();
    idle_due_ = false;
}

bool EffectPreview::BeginDrawing() {
    if (!DrawHere(cw, ch)) return false;
    GLMax2D().SetViewport(0, 0, cw, ch);
    return true;
}

void EffectPreview::DrawFrame() {
    Renderer2D& r = GLMax2D();
    r.SetClsColor(clsred, clsgreen, clsblue);
    r.Cls();
    if (usechecker && CheckerImage()) {
        r.SetBlend(BlendMode::Solid);
        r.SetColor(255, 255, 255);
        r.TileImage(*CheckerImage(), 0, 0, 0);
    }
    if (UsePicture && BackgroundPicture) {
        r.SetBlend(BlendMode::Solid);
        r.SetColor(255, 255, 255);
        r.TileImage(*BackgroundPicture, 0, 0, 0);
    }
    pm->DrawParticles(float(Stage.getTween()), 0);
}

Pixmap EffectPreview::GrabFrame() {
    // Drawn afresh rather than read after a swap: the back buffer's content
    // is undefined once it was swapped.
    if (cw <= 0 || ch <= 0 || !BeginDrawing()) return {};
    DrawFrame();
    GLMax2D().SetBlend(BlendMode::Solid);
    Pixmap frame = GLMax2D().GrabPixmap(0, 0, cw, ch).Convert(PixelFormat::RGB8);
    // The back buffer now holds a frame that was never shown.
    RedrawNextPass();
    return frame;
}

void EffectPreview::restarteffect(float x, float y) {
    if (session) RestartPreview(*session, x, y);
}

void EffectPreview::Play(const std::shared_ptr<veEffect>& copy, float x, float y) {
    // The playing copy belongs to the preview's manager; edits reach it only
    // through explicit updates, never by sharing the document's effect.
    effect = copy;
    pm->ClearAll();
    if (!effect) return;
    pm->AddEffect(effect, 0);
    effect->SetX(x);
    effect->SetY(y);
    effect->Capture();
    Wake();
}

void EffectPreview::PlayInPlace(const std::shared_ptr<veEffect>& copy) {
    Play(copy, effect ? effect->GetX() : 0.0f, effect ? effect->GetY() : 0.0f);
}

void EffectPreview::UpdateCopyFrom(const veEffect& edited) { UpdateEffectFrom(effect.get(), &edited); }

void EffectPreview::ontick(wxTimerEvent&) {
    if (stopdrawing) return;
    Tick();
    Pace();
}

void EffectPreview::Tick() {
    // A picture that changes is drawn by the paint the repaint brings (the
    // tick stays short, so the timer never keeps the toolkit from its
    // events). Otherwise, or while no paint can come, the updates go on here.
    if (Drawable() && FrameChanges()) {
        // A frame drawn waits for the toolkit's idle time before the next is
        // asked for: a pass longer than the tick would keep the timer and the
        // paints due all the time, and what waits for idle time (calls queued
        // for later, the layout of the lists) would never run.
        if (!idle_due_) Refresh(false);
        return;
    }
    RunUpdates();
    if (paused || !Drawable()) return;
    if (FrameChanges()) {
        Refresh(false);
    } else {
        // A pass that shows the frame already on screen.
        currentfps = Stage.GetFps();
    }
}

void EffectPreview::onstatustick(wxTimerEvent&) {
    if (!effect) return;
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    // A frame passing through a tiny size (a window manager's first show)
    // leaves the field no room, and the toolkit would be asked to redraw it
    // at a negative size; the next tick writes the text.
    wxRect field;
    if (!bar || !bar->GetFieldRect(1, field) || field.IsEmpty()) return;
    std::string text = PreviewStatusText(pm->GetParticlesInUse(), pm->GetParticlesUnUsed(), currentfps,
                                         RedrawInterval(), settings ? settings->autoplay : 0);
    frame->SetStatusText(wxString::FromUTF8(text), 1);
}

void EffectPreview::onIdle(wxIdleEvent& event) {
    // While nothing changes, the loop may wait for the next timer tick.
    if (stopdrawing || !FrameChanges()) return;
    Refresh(false);
    event.RequestMore();
}

void EffectPreview::OnSize(wxSizeEvent& event) {
    cw = PixelWidth();
    ch = PixelHeight();
    pm->SetScreenSize(cw, ch);
    Refresh(false);
    Wake();
    event.Skip();
}

wxRealPoint EffectPreview::EffectPosition(const wxPoint& pixels) const {
    double scale = GetContentScaleFactor();
    int px = int(std::lround(pixels.x * scale)), py = int(std::lround(pixels.y * scale));
    float zoom = pm->GetOrigin_Z();
    return wxRealPoint(float(px - cw / 2) / zoom, float(py - ch / 2) / zoom);
}

void EffectPreview::onMouse(wxMouseEvent& event) {
    wxEventType type = event.GetEventType();
    const bool selected = session && session->ef;
    if (type == wxEVT_LEFT_DOWN) {
        if (Left_mouse_state == 0 && selected) {
            wxRealPoint p = EffectPosition(event.GetPosition());
            restarteffect(float(p.x), float(p.y));
        }
        Left_mouse_state = 1;
        if (!HasCapture()) CaptureMouse();
    } else if (type == wxEVT_LEFT_UP) {
        Left_mouse_state = 0;
        if (HasCapture()) ReleaseMouse();
    } else if (type == wxEVT_MOTION) {
        if (Left_mouse_state == 1 && effect) {
            wxRealPoint p = EffectPosition(event.GetPosition());
            effect->SetX(float(p.x));
            effect->SetY(float(p.y));
        }
    } else if (type == wxEVT_LEFT_DCLICK) {
        if (Left_mouse_state == 0 && selected) {
            wxRealPoint p = EffectPosition(event.GetPosition());
            restarteffect(float(p.x), float(p.y));
        }
    }
    event.Skip();
}

void EffectPreview::onCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the button is as good as released.
    Left_mouse_state = 0;
}

