// The animation command: the main preview pauses while the modal animation
// dialog records and shows the selected effect, and resumes when it closes.
#include <wx/wx.h>

#include "app/effect_preview.h"
#include "app/main_window.h"
#include "app/startup_values.h"
#include "document/editor_session.h"
#include "document/model.h"
#include "engine/particle_manager.h"
#include "export/anim_dialog.h"
#include "platform/gl_renderer.h"

void MainWindow::onAnimationControls() {
    if (!ef) return;
    const tEffectPtr effect = ef;
    EffectPreview& preview = *PreviewPane;

    // The preview draws nothing while the dialog is open.
    const int interval = preview.RedrawInterval();
    preview.timer.Stop();
    const int tween = preview.use_tween;
    preview.use_tween = 0;
    preview.stopdrawing = 1;
    if (effectslib) effectslib->ClearTextures();

    {
        AnimDialog dialog(this, wxString::FromUTF8("Animation - " + effect->GetName()),
                          AnimSettings{&settings.autoscale, &settings.animationsfolder, &settings.autofitcentered},
                          CheckerImage());
        GLMax2D().SetGraphics(dialog.canvas);
        dialog.Open(effect);
        dialog.CentreOnScreen();
        dialog.canvas->MakeCurrent();
        GetPrompts().ShowModal(dialog);
        // A stored setting that changed is a change of the library.
        if (dialog.WriteBack(*effect)) MarkLibraryChanged(session);
    }

    if (effectslib) effectslib->ClearTextures();
    GLMax2D().SetGraphics(&preview);
    preview.SetRedrawInterval(interval);
    preview.use_tween = tween;
    preview.stopdrawing = 0;
    preview.cw = preview.PixelWidth();
    preview.ch = preview.PixelHeight();
    preview.pm->SetScreenSize(preview.cw, preview.ch);
    preview.RedrawNextPass();
    preview.Refresh(false);
    Refresh(false);
    preview.restarteffect(0, 0);
}
