/*
 * Runs an effect privately, records its frames and keeps the dialog's values, the viewer's values
 * and the preview copy in step. Open bounds the stored values, fills the form and pre-renders;
 * afterwards each handler reads the form, updates the viewer and the copy, and asks for a refresh.
 * Changes that the recorded frames cannot show enable the Update command, which leads through
 * UpdateEffectPreview back to preloadeffect. WriteBack carries the result to an effect, and
 * onClose takes down the copy and its manager. The form's text must be current before
 * preloadeffect, which reads the seed, frame offset, loop and seamless settings from it.
 */
#include "export/anim_session.h"

#include <algorithm>
#include <cmath>

#include "document/editor_copies.h"
#include "document/ports.h"
#include "document/property_edit.h"
#include "engine/effect.h"
#include "engine/engine_state.h"
#include "platform/random.h"
#include "platform/render_ext.h"

namespace {

// A super effect never runs itself: the manager runs its members, so what
// the pre-render reads of the copy is read of them.
int LiveParticleCount(veEffect& e) {
    // An ordinary effect keeps its own count, so its particlecount field is left as it is.
    if (!e.issuper) return e.getParticlecount();
    int total = 0;
    for (const auto& m : e.effects)
        if (m) total += LiveParticleCount(*m);
    // The sum is also stored, because the loop pass in preloadeffect tests particlecount on the
    // copy itself. For a super effect that field is only as fresh as the last call here.
    e.particlecount = total;
    return total;
}

// Turns radius measuring on for the effect and, recursively, its members. It has to happen before
// the first update, since preloadeffect reads the radius after each recorded frame.
void MeasureRadius(veEffect& e) {
    e.SetRadiusCalculate(1);
    for (const auto& m : e.effects)
        if (m) MeasureRadius(*m);
}

// Every number typed into the dialog is read through this one function; range checks are left to
// the callers.
int Field(const std::string& text) { return NumberFieldValue(text); }

}  // namespace

// --- limits -------------------------------------------------------------------------------

int UpdatesPerRecordedFrame() { return int(EngineUpdateFrequency() / 30.0); }

// Uses the whole number of updates, not 1/30 s, so the result can fall short of 33.3 ms: at 100
// updates per second a frame takes 3 updates, which is 30 ms.
double RecordedFrameMs() { return UpdatesPerRecordedFrame() * 1000.0 / double(EngineUpdateFrequency()); }

int ClampAnimFrames(int frames) { return std::clamp(frames, 1, kMaxAnimFrames); }
int ClampFrameOffset(int offset) { return std::clamp(offset, 0, kMaxFrameOffset); }
int ClampAnimSize(int size) { return std::clamp(size, 1, kMaxAnimSize); }

float ClampAnimZoom(float zoom) {
    // Clamping alone would let NaN through, because its comparisons are all false. Infinities also
    // become 1 here instead of landing on a limit.
    if (!std::isfinite(zoom)) return 1.0f;
    return std::clamp(zoom, 0.01f, 9.99f);
}

int ZoomPercent(float zoom) {
    // Within a thousandth of a percent below a whole percent counts as that percent.
    return int(std::floor(double(zoom) * 100.0 + 1e-3));
}

// Goes through ZoomPercent so that the text and the zoom slider show the same number.
std::string ZoomText(float zoom) { return std::to_string(ZoomPercent(zoom)) + "%"; }

// --- the dialog -----------------------------------------------------------------------------

void AnimForm::SetFrameSlider(int min, int max, int value) {
    frameslidermin = min;
    // A maximum below the minimum would make the clamp on the next line undefined, so the range
    // shrinks to a single value instead.
    frameslidermax = std::max(min, max);
    frameslider = std::clamp(value, frameslidermin, frameslidermax);
}

// With a null effect only the pointer is stored, and the viewer and form keep what they had.
// Otherwise the form has to be complete before the pre-render at the end, which takes its settings
// from there.
void AnimDialogState::Open(const tEffectPtr& libraryeffect) {
    effect = libraryeffect;
    if (!effect) return;
    AnimViewerState& v = canvas;
    if (!v.pm) v.MakeManager();
    const int frames = ClampAnimFrames(effect->getframes());
    const int offset = ClampFrameOffset(effect->getframeoffset());
    v.currentframes = frames;
    v.currentoffset = offset;
    v.currentwidth = ClampAnimSize(effect->getanimwidth());
    v.currentheight = ClampAnimSize(effect->getanimheight());
    v.currentzoom = ClampAnimZoom(effect->getzoom());
    v.currentx = effect->getanimx();
    v.currenty = effect->getanimy();
    v.pm->x = float(v.currentx);
    v.pm->y = float(v.currenty);

    form.frames = std::to_string(frames);
    form.width = std::to_string(v.currentwidth);
    form.height = std::to_string(v.currentheight);
    ShowZoom();
    form.x = std::to_string(v.currentx);
    form.y = std::to_string(v.currenty);
    form.loopanimation = effect->getlooped() != 0;
    form.seamless = effect->GetSeamless() != 0;
    // Wrapped frames give nothing to fit by, as after ticking the box.
    form.autofitEnabled = !form.seamless;
    form.rndseed = std::to_string(effect->getseed());
    // The slider counts in effect frames, so it starts at the offset: 30 frames at offset 10 give
    // 10..39. The value 0 is pulled up to the minimum, which is the first recorded frame.
    form.SetFrameSlider(offset, frames + offset - 1, 0);
    form.frameoffset = std::to_string(offset);

    preloadeffect(*effect, frames);
}

// Size, position and zoom come from the viewer, so text that was typed but not accepted is not
// stored. Frames, seed and frame offset come from their fields, since the viewer's copies of
// frames and offset change only with a pre-render.
bool AnimDialogState::WriteBack(tEffect& e) const {
    const AnimViewerState& v = canvas;
    // A stored value the dialog only brought into its range (a frame step of
    // 0 shown as 1) is no edit: it stays as stored unless the dialog's value
    // differs from it as the dialog read it.
    bool changed = false;
    // Takes the stored value, the dialog's value now, and what the dialog would show for the
    // stored one. With 5000 frames stored and 1024 shown, leaving 1024 keeps 5000, while entering
    // 1000 stores 1000. Values shown unbounded pass themselves as the third argument.
    const auto write = [&changed](auto& stored, auto now, auto shown) {
        if (now == stored || now == shown) return;
        stored = now;
        changed = true;
    };
    const auto flag = [](bool on) { return on ? 1 : 0; };
    // Read before the first write, so the comparison uses the options as they were stored.
    const ExportOptionValues shown = StoredExportOptions(e);
    const ExportOptionValues& now = v.exportoptions;
    write(e.frames, ClampAnimFrames(Field(form.frames)), ClampAnimFrames(e.frames));
    write(e.animwidth, v.currentwidth, ClampAnimSize(e.animwidth));
    write(e.animheight, v.currentheight, ClampAnimSize(e.animheight));
    write(e.animx, v.currentx, e.animx);
    write(e.animy, v.currenty, e.animy);
    write(e.zoom, v.currentzoom, ClampAnimZoom(e.zoom));
    write(e.looped, flag(form.loopanimation), flag(e.looped != 0));
    write(e.Seamless, flag(form.seamless), flag(e.Seamless != 0));
    write(e.seed, Field(form.rndseed), e.seed);
    write(e.exportframeoffset, ClampFrameOffset(Field(form.frameoffset)), ClampFrameOffset(e.exportframeoffset));
    write(e.colouroption, now.colour, shown.colour);
    write(e.saveoption, now.save, shown.save);
    write(e.transparencyoption, flag(now.transparency), flag(shown.transparency));
    write(e.aaoption, flag(now.aa), flag(shown.aa));
    write(e.borderoption, now.border, shown.border);
    write(e.framestep, now.framestep, shown.framestep);
    write(e.sheetcolumns, now.columns, shown.columns);
    write(e.specifycolumns, flag(now.specifycolumns), flag(shown.specifycolumns));
    write(e.clsred, v.clsred, e.clsred);
    write(e.clsgreen, v.clsgreen, e.clsgreen);
    write(e.clsblue, v.clsblue, e.clsblue);
    return changed;
}

// Replaces the manager and the copy, runs the effect from its start, and records frames 0 to
// frames - 1. The source is compiled and copied but does not run itself; particles live in the
// copy's manager and are discarded at the end, leaving the snapshots.
void AnimDialogState::preloadeffect(tEffect& source, int frames, int scale) {
    AnimViewerState& v = canvas;
    frames = ClampAnimFrames(frames);
    // Seeding comes before compiling, copying and running, so random numbers drawn from this
    // generator during the pre-render follow from the Seed field.
    SeedRnd(Field(form.rndseed));
    const int offset = ClampFrameOffset(Field(form.frameoffset));
    source.compile_all();

    // The old copy ran in the old manager: both go.
    if (v.pm) {
        // The manager is taken down before the copy is released and a new manager is made.
        // References to the old manager must not be kept across this point, which is why m is
        // bound only afterwards.
        v.pm->clearsnapshots();
        v.pm->destroy();
    }
    v.EffectPreview.reset();
    v.MakeManager();
    AnimationManager& m = *v.pm;
    m.CURRENT_TIME = 0;

    tEffectPtr copy = CopyEditorEffect(source, &m, 0);
    v.EffectPreview = copy;
    MeasureRadius(*copy);
    copy->assignParticleManager(&m);
    // The options the user chose in the viewer stay; only the first pre-render
    // takes them from the effect.
    if (!optionsloaded_) {
        v.LoadOptions(*copy);
        optionsloaded_ = true;
    }

    m.AddEffect(copy, 0);
    // The new manager has to be given the viewer's offset and canvas size again; what SetX, SetY
    // or a drag wrote went to the previous one.
    m.x = float(v.currentx);
    m.y = float(v.currenty);
    m.SetScreenSize(v.cw, v.ch);

    const int updates = UpdatesPerRecordedFrame();
    const auto advance = [&] {
        for (int u = 0; u < updates; ++u) {
            // The copy is put back at the origin before each update, so recorded positions are
            // relative to it. The viewer's x and y are added when drawing, which lets the user
            // move the effect without recording again.
            copy->SetX(0);
            copy->SetY(0);
            m.Update();
        }
    };
    // Particles grow the radius of their root: a super effect's members hang
    // below it, so the copy's radius covers them whether it is super or not.
    const auto record = [&](int frame) {
        // A frame can be recorded more than once when looping. The snapshot keeps the particles it
        // already has, and the radius keeps the larger value, so it covers all passes.
        m.makesnapshot(frame);
        if (veSnapShot* s = m.Snapshot(frame)) s->Effect_Radius = std::max(s->Effect_Radius, copy->GetEntityRadius());
    };

    {
        auto busy = GetPrompts().ShowBusy(kPreRenderBusy);
        // The first offset frames run without being recorded. With offset 10 and 30 frames, i runs
        // from 0 to 39 and i = 10 becomes frame 0. Each record follows an advance, so frame 0
        // already shows one frame's worth of updates.
        for (int i = 0; i < offset + frames; ++i) {
            advance();
            if (i >= offset) record(i - offset);
        }
    }

    if (form.loopanimation) {
        // Particles still alive carry on into frames 0, 1, 2 ...: the loop has no visible restart.
        m.ReleaseParticles();
        // Brings a super effect's particlecount up to date before the loop condition reads it for
        // the first time.
        LiveParticleCount(*copy);
        auto busy = GetPrompts().ShowBusy(kLoopBusy);
        int i = offset + frames;
        // Continues while particles live, up to 50 times the frame count after the offset, so an
        // effect whose particles never die still ends. The spawningallowed test keeps the loop
        // going until spawning has been switched off, even if no particle is alive at first.
        while ((i < offset + 50 * frames && copy->particlecount != 0) || m.spawningallowed) {
            // Not true on the first pass, so frame 0 gets one more advance before spawning stops.
            // From the second pass on, only particles that already exist are carried forward.
            if (i > offset + frames) m.spawningallowed = 0;
            advance();
            // Wraps around the recorded range: with 30 frames, i = offset + 30 adds to frame 0 and
            // i = offset + 61 adds to frame 1.
            record((i - offset) % frames);
            ++i;
            LiveParticleCount(*copy);
        }
    }

    // Wrapping needs the finished snapshots, including the particles added by the loop pass, so it
    // comes after both recordings.
    if (form.seamless) v.MakeSeamless(scale);
    else m.NormalRender = 1;

    m.spawningallowed = 1;
    m.ClearInUse();
    // The snapshots hold copies of the particle states, so the live particles can go once
    // recording is over.
    m.ClearAll();
    // The recording now matches the form, so there is nothing left to update.
    form.updateEnabled = false;
}

// Bounds the two fields and corrects their text before pre-rendering, because preloadeffect reads
// the frame offset from the form again. The view returns to the first frame, since the old
// position may not exist in the new range.
void AnimDialogState::UpdateEffectPreview(int scale) {
    AnimViewerState& v = canvas;
    const int raw = Field(form.frames);
    const int frames = ClampAnimFrames(raw);
    const int offset = ClampFrameOffset(Field(form.frameoffset));
    form.SetFrameSlider(offset, frames + offset - 1, offset);
    v.currentframe = 0;
    form.currentframe = std::to_string(v.currentframe + 1);
    if (raw != frames) form.frames = std::to_string(frames);
    if (Field(form.frameoffset) != offset) form.frameoffset = std::to_string(offset);
    if (v.EffectPreview) v.EffectPreview->setframes(frames);
    v.currentframes = frames;
    v.currentoffset = offset;
    if (effect) preloadeffect(*effect, frames, scale);
    v.RequestRefresh();
}

// Playback stops first so that no tick works on a manager that is going away. The copy is
// destroyed while its manager object still exists, and the manager is released last.
void AnimDialogState::onClose() {
    AnimViewerState& v = canvas;
    v.StopPlayback();
    if (v.pm) {
        v.pm->clearsnapshots();
        v.pm->destroy();
    }
    if (v.EffectPreview) v.EffectPreview->destroy();
    v.EffectPreview.reset();
    v.pm.reset();
}

// --- fields -----------------------------------------------------------------------------------

void AnimDialogState::EnableUpdateWhenSeamless() {
    // Wrapped snapshots have the frame size, zoom and offset worked into their positions, so
    // changing one of these calls for a new pre-render. Unwrapped snapshots take them at drawing
    // time and need only a refresh.
    if (form.seamless) form.updateEnabled = true;
}

// Corrects the field and the copy but leaves the viewer's frame count alone: until Update runs,
// the snapshots still cover the old count.
void AnimDialogState::OnFramesKillFocus() {
    const int raw = Field(form.frames);
    const int frames = ClampAnimFrames(raw);
    if (raw != frames) form.frames = std::to_string(frames);
    if (canvas.EffectPreview) canvas.EffectPreview->setframes(frames);
    form.updateEnabled = true;
}

void AnimDialogState::OnRerenderText() { form.updateEnabled = true; }

void AnimDialogState::SetWidth(bool enter) {
    AnimViewerState& v = canvas;
    const int w = Field(form.width);
    if (w < 1 || w > kMaxAnimSize) {
        // A rejected entry puts the last accepted width back and returns before the focus moves,
        // so Enter on a bad value leaves the user in the field.
        form.width = std::to_string(v.currentwidth);
        return;
    }
    v.currentwidth = w;
    if (v.EffectPreview) v.EffectPreview->setanimwidth(w);
    v.SetCanvasSize();
    v.RequestRefresh();
    if (enter) form.MoveFocus(AnimControl::Height, true);
    EnableUpdateWhenSeamless();
}

void AnimDialogState::OnWidthKillFocus() {
    // Focus can also leave the field when no effect is open; without a preview copy the entry is
    // ignored. The other fields' focus handlers test the same.
    if (canvas.EffectPreview) SetWidth(false);
}

void AnimDialogState::SetHeight(bool enter) {
    AnimViewerState& v = canvas;
    const int h = Field(form.height);
    if (h < 1 || h > kMaxAnimSize) {
        form.height = std::to_string(v.currentheight);
        return;
    }
    v.currentheight = h;
    if (v.EffectPreview) v.EffectPreview->setanimheight(h);
    v.SetCanvasSize();
    v.RequestRefresh();
    if (enter) form.MoveFocus(AnimControl::X, true);
    EnableUpdateWhenSeamless();
}

void AnimDialogState::OnHeightKillFocus() {
    if (canvas.EffectPreview) SetHeight(false);
}

void AnimDialogState::Resize(int w, int h, float zoomfactor) {
    AnimViewerState& v = canvas;
    v.currentwidth = w;
    v.currentheight = h;
    form.width = std::to_string(w);
    form.height = std::to_string(h);
    if (v.EffectPreview) {
        v.EffectPreview->setanimwidth(w);
        v.EffectPreview->setanimheight(h);
    }
    // With auto scale on, the effect keeps its proportion to the frame: halving 128 to 64 at zoom
    // 1.0 gives zoom 0.5. SetZoom bounds the result, so at the zoom limits the proportion can
    // change.
    if (settings.AutoScale()) SetZoom(v.currentzoom * zoomfactor);
    EnableUpdateWhenSeamless();
    v.SetCanvasSize();
    v.RequestRefresh();
}

void AnimDialogState::OnHalfSize() {
    // The lower bound is 2, so 3 becomes 2 rather than 1.
    Resize(std::max(canvas.currentwidth / 2, 2), std::max(canvas.currentheight / 2, 2), 0.5f);
}

void AnimDialogState::OnDoubleSize() {
    // Tested against half the limit before multiplying: 4096 becomes 8192, and 5000 also becomes
    // 8192.
    const auto twice = [](int v) { return v > kMaxAnimSize / 2 ? kMaxAnimSize : v * 2; };
    Resize(twice(canvas.currentwidth), twice(canvas.currentheight), 2.0f);
}

void AnimDialogState::SetX(bool enter) {
    AnimViewerState& v = canvas;
    const int x = Field(form.x);
    // Both limits are excluded, so 999999 is accepted and 1000000 restores the last offset.
    if (x <= -1000000 || x >= 1000000) {
        form.x = std::to_string(v.currentx);
        return;
    }
    v.currentx = x;
    if (v.pm) {
        // The manager adds this offset to each state as it draws, so the move shows at the next
        // refresh.
        v.pm->x = float(x);
        v.pm->NormalRender = 1;
    }
    if (v.EffectPreview) v.EffectPreview->setanimx(x);
    v.RequestRefresh();
    if (enter) form.MoveFocus(AnimControl::Y, true);
    EnableUpdateWhenSeamless();
}

void AnimDialogState::OnXKillFocus() {
    if (canvas.EffectPreview) SetX(false);
}

void AnimDialogState::SetY(bool enter) {
    AnimViewerState& v = canvas;
    const int y = Field(form.y);
    if (y <= -1000000 || y >= 1000000) {
        form.y = std::to_string(v.currenty);
        return;
    }
    v.currenty = y;
    if (v.pm) {
        v.pm->y = float(y);
        v.pm->NormalRender = 1;
    }
    if (v.EffectPreview) v.EffectPreview->setanimy(y);
    v.RequestRefresh();
    if (enter) form.MoveFocus(AnimControl::Seed, true);
    EnableUpdateWhenSeamless();
}

void AnimDialogState::OnYKillFocus() {
    if (canvas.EffectPreview) SetY(false);
}

void AnimDialogState::OnPositionText() { EnableUpdateWhenSeamless(); }

void AnimDialogState::OnRndSeedKillFocus() {
    if (canvas.EffectPreview) canvas.EffectPreview->setseed(Field(form.rndseed));
    form.updateEnabled = true;
}

void AnimDialogState::OnRndSeedDClick() {
    form.MoveFocus(AnimControl::LoopAnimation, false);
    const int seed = int(RandomBetween(0, 10000));
    if (canvas.EffectPreview) canvas.EffectPreview->setseed(seed);
    // The field must hold the new seed before the preview is updated, because the pre-render seeds
    // the generator from the field and not from the copy.
    form.rndseed = std::to_string(seed);
    UpdateEffectPreview();
}

void AnimDialogState::OnSeamless() {
    AnimViewerState& v = canvas;
    if (v.EffectPreview) v.EffectPreview->SetSeamless(form.seamless ? 1 : 0);
    if (!form.seamless) {
        form.autofitEnabled = true;
        if (v.pm) v.pm->NormalRender = 1;
        // Switching off takes effect at once, because the unwrapped positions can be restored.
        // Switching on only marks the recording as outdated; wrapping waits for the next
        // pre-render.
        v.RestoreParticleCoords();
    } else {
        form.autofitEnabled = false;
    }
    form.updateEnabled = true;
    v.RequestRefresh();
}

void AnimDialogState::OnLoopAnimation() {
    if (canvas.EffectPreview) canvas.EffectPreview->setlooped(form.loopanimation ? 1 : 0);
    form.updateEnabled = true;
}

// The shared route for zoom changes from resizing, typing and the spin buttons: it bounds the
// value, stores it in the viewer and the copy, and shows it in both controls. The refresh is left
// to the caller.
void AnimDialogState::SetZoom(float zoom) {
    canvas.currentzoom = ClampAnimZoom(zoom);
    if (canvas.EffectPreview) canvas.EffectPreview->setzoom(canvas.currentzoom);
    ShowZoom();
}

void AnimDialogState::ShowZoom() {
    form.zoom = ZoomText(canvas.currentzoom);
    form.zoomslider = ZoomPercent(canvas.currentzoom);
}

void AnimDialogState::OnZoomSlider() {
    AnimViewerState& v = canvas;
    const int value = form.zoomslider;
    v.currentzoom = float(value) / 100.0f;
    if (v.EffectPreview) v.EffectPreview->setzoom(v.currentzoom);
    // Written from the slider's own whole number, so the text needs no rounding back from the
    // float and the slider is not set while it is being moved.
    form.zoom = std::to_string(value) + "%";
    EnableUpdateWhenSeamless();
    v.RequestRefresh();
}

void AnimDialogState::SetZoomText(bool enter) {
    const int value = Field(form.zoom);
    if (value < 1 || value > 999) {
        form.zoom = ZoomText(canvas.currentzoom);
        return;
    }
    // A typed 29 becomes 0.29, which as a float may lie just under 29 percent; ZoomPercent's
    // tolerance still shows 29.
    SetZoom(float(value) / 100.0f);
    canvas.RequestRefresh();
    if (enter) form.MoveFocus(AnimControl::FrameOffset, false);
    EnableUpdateWhenSeamless();
}

void AnimDialogState::OnZoomText() { EnableUpdateWhenSeamless(); }

void AnimDialogState::OnSpinDown() {
    const float z = canvas.currentzoom;
    // Steps by one percent, so 0.50 becomes 0.49, and stays at 0.01 once 1 percent is reached.
    SetZoom(ZoomPercent(z) <= 1 ? 0.01f : z - 0.01f);
    EnableUpdateWhenSeamless();
    canvas.RequestRefresh();
}

void AnimDialogState::OnSpinUp() {
    const float z = canvas.currentzoom;
    // At 999 percent the sum is about 10.0, and SetZoom brings it back to 9.99.
    SetZoom(ZoomPercent(z) > 999 ? 9.99f : z + 0.01f);
    EnableUpdateWhenSeamless();
    canvas.RequestRefresh();
}

void AnimDialogState::OnFrameOffsetKillFocus() {
    const int raw = Field(form.frameoffset);
    const int offset = ClampFrameOffset(raw);
    if (raw != offset) form.frameoffset = std::to_string(offset);
    if (canvas.EffectPreview) canvas.EffectPreview->setframeoffset(offset);
    form.updateEnabled = true;
}

void AnimDialogState::OnAutoFit() {
    AnimViewerState& v = canvas;
    // Playback has to stop, or the next tick would move on from the frame the fit leaves showing.
    v.StopPlayback();
    // Fitted or not, the biggest frame is the one shown now.
    const bool fitted = v.FitEffectToFrame() != 0;
    ShowCurrentFrame();
    if (!fitted) {
        GetPrompts().Message(kAutofitFailed, "");
        v.RequestRefresh();
        return;
    }
    ShowZoom();
    form.x = std::to_string(v.currentx);
    form.y = std::to_string(v.currenty);
    if (v.pm) {
        v.pm->x = float(v.currentx);
        v.pm->y = float(v.currenty);
    }
    v.RequestRefresh();
}

void AnimDialogState::OnFrameSlider() {
    AnimViewerState& v = canvas;
    // During playback the ticks move the slider themselves, so a slider event must not set the
    // frame in turn.
    if (v.playing) return;
    const int offset = Field(form.frameoffset);
    // The slider includes the frame offset and the field counts from 1: at offset 10, slider 15 is
    // frame 5 and the field shows 6.
    v.currentframe = form.frameslider - offset;
    form.currentframe = std::to_string(form.frameslider - offset + 1);
    v.RequestRefresh();
}

void AnimDialogState::OnCurrentFrameEnter() {
    AnimViewerState& v = canvas;
    if (v.playing) return;
    const int n = Field(form.currentframe);
    // Accepts 1 up to the number of recorded frames, so the zero-based frame stays inside the
    // recording. Other entries bring back the current number.
    if (n < 1 || n > v.currentframes) {
        form.currentframe = std::to_string(v.currentframe + 1);
        return;
    }
    v.currentframe = n - 1;
    form.SetFrameSlider(form.frameslidermin, form.frameslidermax, n - 1 + Field(form.frameoffset));
    v.RequestRefresh();
}

void AnimDialogState::OnCanvasZoom() {
    AnimViewerState& v = canvas;
    // This zoom only magnifies the view and leaves the effect's zoom alone. The view is centred
    // again, because an origin scrolled to at the old magnification need not suit the new range.
    v.canvaszoom = float(form.animzoom) / 100.0f;
    form.animzoomlvl = std::to_string(form.animzoom) + "%";
    v.SetCanvasSize();
    if (v.pm) {
        v.pm->Origin_X = 0;
        v.pm->Origin_Y = 0;
    }
    v.RequestRefresh();
}

void AnimDialogState::OnHScroll(int thumb) {
    AnimViewerState& v = canvas;
    v.hscroll.position = thumb;
    // The middle of the range is origin 0, and the distance from it is divided by both zooms to
    // turn canvas pixels into effect units. With range 400, thumb 300, canvas zoom 2 and effect
    // zoom 0.5, the origin becomes 100.
    if (v.pm) v.pm->Origin_X = float(thumb - v.canvasxrange / 2) / (v.canvaszoom * v.currentzoom);
    v.RequestRefresh();
}

void AnimDialogState::OnVScroll(int thumb) {
    AnimViewerState& v = canvas;
    v.vscroll.position = thumb;
    if (v.pm) v.pm->Origin_Y = float(thumb - v.canvasyrange / 2) / (v.canvaszoom * v.currentzoom);
    v.RequestRefresh();
}

void AnimDialogState::ontick() {
    AnimViewerState& v = canvas;
    ++v.currentframe;
    // Playback wraps to frame 0 after the last one: with 30 frames, 29 is followed by 0.
    if (v.currentframe >= v.currentframes) v.currentframe = 0;
    ShowCurrentFrame();
    v.RequestRefresh();
}

void AnimDialogState::ShowCurrentFrame() {
    const AnimViewerState& v = canvas;
    // Adds the offset the frames were recorded with, so the slider stays right while an edited
    // offset waits for Update.
    form.SetFrameSlider(form.frameslidermin, form.frameslidermax, v.currentframe + v.currentoffset);
    form.currentframe = std::to_string(v.currentframe + 1);
}

namespace {

void Flip(int* setting) {
    // A setting that was not supplied is null and the click does nothing. Otherwise 0 becomes 1,
    // and other values become 0.
    if (setting) *setting = *setting == 0 ? 1 : 0;
}

}  // namespace

void AnimDialogState::OnAutoScale() { Flip(settings.autoscale); }

void AnimDialogState::OnCenterAutofit() { Flip(settings.autofitcentered); }

void AnimDialogState::OnDrag(int mousex, int mousey) {
    AnimViewerState& v = canvas;
    if (!v.Left_mouse_state || !v.EffectPreview || !v.pm) return;
    const float scale = v.currentzoom * v.canvaszoom;
    // Places the effect's origin under the mouse, undoing the centring, both zooms and the scroll.
    // On a canvas 400 wide, mouse x 300 at scale 2 and origin 0 gives 50. Saturation keeps a
    // result too large for an int at the limit.
    v.currentx = SaturateToInt(float(mousex - v.cw / 2) / scale + v.pm->Origin_X);
    v.currenty = SaturateToInt(float(mousey - v.ch / 2) / scale + v.pm->Origin_Y);
    v.pm->x = float(v.currentx);
    v.pm->y = float(v.currenty);
    form.x = std::to_string(v.currentx);
    form.y = std::to_string(v.currenty);
    EnableUpdateWhenSeamless();
    v.pm->NormalRender = 1;
    v.RequestRefresh();
}
