#pragma once
// The OpenGL canvas that plays a copy of the selected effect live. A 1 ms
// timer drives the render passes: the fixed-rate timer says how many whole
// update periods have passed, the particle manager runs that many fixed
// steps, and the particles are drawn tweened by the rest of a period. A tick
// asks for a repaint when the picture changes and the paint runs the pass.
// While nothing plays on screen the timer rests (RedrawTimerInterval).
#include <wx/timer.h>

#include <memory>
#include <string>

#include "app/preview_state.h"
#include "app/tweener.h"
#include "gui/gl_canvas.h"
#include "platform/clock.h"
#include "platform/renderer.h"

class EditorSession;
class tAppSettings;
class veEffect;
class veParticleManager;

inline constexpr int kPreviewTimerId = 6110;
inline constexpr int kPreviewStatusTimerId = 6111;
inline constexpr int kAutoplayTimerId = 6130;

// The text of status-bar field 1: particle counts, passes per second, the
// redraw interval and, with autoplay on, its period in whole seconds.
std::string PreviewStatusText(int inuse, int unused, int fps, int interval, int autoplay);

class EffectPreview : public GLCanvasTarget, public PreviewState {
public:
    // The clock drives the fixed-rate timer; tests pass a fake one.
    EffectPreview(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, Clock& clock = SystemClock());
    ~EffectPreview() override;

    // --- fields (the background, pause, tweening and Stage are PreviewState's)
    wxTimer timer;        // redraw, id 6110
    wxTimer statustimer;  // status bar, id 6111
    int Left_mouse_state = 0;
    int cw = 0, ch = 0;  // canvas size in physical pixels from the last size event
    std::shared_ptr<veEffect> effect;  // the copy now playing
    std::unique_ptr<veParticleManager> pm;
    int stopdrawing = 0;
    int currentfps = 0;
    // Pushed by the window that holds the canvas: the session whose selected
    // effect a click restarts, and the settings a pass reads. Either may be null.
    EditorSession* session = nullptr;
    const tAppSettings* settings = nullptr;

    virtual void oninit();
    // Runs the render pass: the passes that draw run in the paint cycle.
    virtual void OnPaint(wxPaintEvent& event);
    // One render pass: the updates due, then the frame drawn and swapped.
    virtual void render();
    // Replaces the playing copy with a fresh copy of the session's selected
    // effect at (x, y); nothing happens while none is selected.
    virtual void restarteffect(float x, float y);
    // The copy plays alone at (x, y); null plays nothing.
    virtual void Play(const std::shared_ptr<veEffect>& copy, float x, float y);
    // The same where the playing copy is, or at (0, 0) when none plays.
    void PlayInPlace(const std::shared_ptr<veEffect>& copy);
    // The playing copy follows the edited effect (UpdateEffectFrom); nothing
    // happens while none plays.
    void UpdateCopyFrom(const veEffect& edited);

    void ontick(wxTimerEvent& event);
    void onstatustick(wxTimerEvent& event);
    void onIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);
    void onMouse(wxMouseEvent& event);

    // The effect position of a point in canvas pixels: relative to the centre,
    // divided by the manager's zoom.
    wxRealPoint EffectPosition(const wxPoint& pixels) const;

    // A pass that would show exactly the frame already on screen (no
    // particles then or now, the same size, background and camera, nothing
    // painted over it) runs its updates but neither draws nor swaps, and the
    // canvas asks for no repaint or idle events for it. Whatever else changes
    // the picture calls RedrawNextPass.
    void RedrawNextPass() { damaged_ = true; }
    // True when the next pass would change what is on screen (paused: never).
    bool FrameChanges() const;

    // The redraw interval chosen (render tweening on or off): the timer runs
    // at it while an effect plays and rests otherwise. Setting it restarts
    // the timer.
    void SetRedrawInterval(int ms);
    int RedrawInterval() const { return redrawinterval_; }
    PreviewActivity Activity() const;
    // Something may start to play or change the picture (a play, a selection,
    // a resize, a menu choice): a resting timer runs at the chosen interval
    // again until a tick finds nothing to draw. A stopped timer stays stopped.
    void Wake();
    // The frame as the next pass would draw it (no updates run), left in the
    // back buffer unswapped and read back: the whole canvas as RGB, top row
    // first. Null while the canvas has no pixels or no context.
    Pixmap GrabFrame();

    // GraphicsTarget: the shared context on this canvas.
    bool MakeCurrent() override;
    // The toolkit's idle time came: the timer may ask for the next frame.
    void OnInternalIdle() override;

private:
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    bool Drawable() const;
    // The fixed-rate updates due by the clock.
    void RunUpdates();
    // A tick's work: a repaint asked for, or the updates run here.
    void Tick();
    // Makes the canvas the renderer's target, one unit per pixel; false when it cannot.
    bool BeginDrawing();
    // Background and particles into the back buffer.
    void DrawFrame();
    // The frame as it stands drawn and swapped, no update run; false when
    // there is nothing to draw on.
    bool Redraw();
    // The running timer follows the preview's activity.
    void Pace();

    // What a drawn pass showed, as far as it can differ from another pass.
    struct ShownFrame {
        int w = 0, h = 0, red = 0, green = 0, blue = 0, checker = 0, picture = 0;
        const RendererImage* image = nullptr;
        float x = 0, y = 0, zoom = 0, oldx = 0, oldy = 0, oldzoom = 0, angle = 0, oldangle = 0;
        bool particles = false;
        bool operator==(const ShownFrame&) const = default;
    };
    ShownFrame Showing() const;
    ShownFrame shown_;
    bool shown_valid_ = false;
    bool damaged_ = true;  // painted over, or asked to redraw
    bool idle_due_ = false;  // a frame was drawn since the toolkit's last idle time
    int redrawinterval_ = kPreviewTweenInterval;
};
