/*
 * Connects the band's edits to the editor session. Mouse events pass through onMouse to the
 * inherited mouse state, and the pop-up commands call the edit functions directly; a finished edit
 * then goes through ColourUpdate, which compiles, records and repaints. Edits first ask
 * ShownEmitter whether the band still belongs to the selected emitter, so ShowSelectedEmitter has
 * to run after each change of selection before they work again.
 */
#include "editing/colour_editor.h"

#include "document/property_edit.h"

ColourEditor::ColourEditor(EditorSession& s, const int& updatemode) : session(s), UpdateMode(updatemode) {
    // The band has no size until OnSize runs; until then drags are refused, as are additions to a
    // band that has notches.
    colorgadget = CreateColorband(4, 4, 0, 0);
}

void ColourEditor::OnSize(int width, int height) {
    cw = width;
    ch = height;
    // Takes off the 4-pixel margin on both sides: a panel 208 wide gives a band of 200. Below 8
    // the width turns negative, which the edits' width tests also reject.
    colorgadget.setwidth(cw - 8);
    colorgadget.setheight(ch - 8);
}

void ColourEditor::Paint(GraphPainter& dc, const GraphColour& buttonface) const {
    DrawColourBand(dc, colorgadget, cw, ch, ShownEmitter() != nullptr, buttonface);
}

void ColourEditor::ShowSelectedEmitter() {
    if (session.em) {
        LoadColourNotches(colorgadget, *session.em);
    } else {
        colorgadget.clearnotches();
    }
    shown_ = session.em;
    // Without this, the release of a drag begun on the previous emitter would record its text
    // against the new one.
    colourhistorytext.clear();
    RepaintColourBand();
}

tEmitter* ColourEditor::ShownEmitter() const {
    const tEmitterPtr shown = shown_.lock();
    return shown && shown == session.em ? shown.get() : nullptr;
}

void ColourEditor::ColourUpdate(const std::string& historytext) {
    // Not tested for null here: callers must have found a shown emitter first.
    tEmitter* em = ShownEmitter();
    // Compiled before the snapshot: a snapshot shares the tables.
    CompileColourGraphs(*em, UpdateModeOf(UpdateMode));
    FinishLiveEdit(session, historytext);
    RepaintColourBand();
}

void ColourEditor::onMouse(const ColourMouseEvent& e) {
    tEmitter* em = ShownEmitter();
    switch (e.kind) {
        case ColourMouseEvent::Motion:
            // Motion returns true only when it was given an emitter, so em can be dereferenced
            // inside.
            if (Motion(e.x, e.y, em)) {
                // The preview follows the drag; the snapshot waits for the release.
                CompileColourGraphs(*em, UpdateModeOf(UpdateMode));
                UpdatePreviewEffect(session, session.ef.get());
            }
            break;
        case ColourMouseEvent::LeftDown:
            LeftDown();
            CaptureColourMouse();
            break;
        case ColourMouseEvent::LeftUp: {
            // Runs even without an emitter, so the button state and the mouse capture end with the
            // press.
            const std::string text = LeftUp();
            ReleaseColourMouse();
            if (!text.empty() && em) ColourUpdate(text);
            break;
        }
        case ColourMouseEvent::RightDown:
            menu = RightDown();
            PopupColourMenu(e.x, e.y);
            break;
        case ColourMouseEvent::Leave:
            Leave();
            break;
        case ColourMouseEvent::Other:
            break;
    }
    RepaintColourBand();
}

void ColourEditor::onDelete() {
    tEmitter* em = ShownEmitter();
    if (!em) return;
    if (const auto text = DeleteColourNotch(colorgadget, *em)) ColourUpdate(*text);
}

void ColourEditor::onEdit() {
    tEmitter* em = ShownEmitter();
    // Holding the notch through the dialog keeps its address from being reused, so the comparison
    // afterwards is reliable.
    const tColornotchPtr notch = colorgadget.selectednotch;
    if (!em || !notch) return;
    int red = ColourByte(notch->color.r), green = ColourByte(notch->color.g), blue = ColourByte(notch->color.b);
    if (!AskColour(red, green, blue, true)) return;
    // The dialog may have let other events through: the notch must still be the one.
    if (ShownEmitter() != em || colorgadget.selectednotch != notch) return;
    if (const auto text = EditColourNotch(colorgadget, *em, red, green, blue)) ColourUpdate(*text);
}

void ColourEditor::onAdd() {
    tEmitter* em = ShownEmitter();
    if (!em) return;
    int red = 0, green = 0, blue = 0;
    if (!AskColour(red, green, blue, false)) return;
    if (ShownEmitter() != em) return;
    if (const auto text = AddColourNotch(colorgadget, *em, red, green, blue, float(ex))) ColourUpdate(*text);
}

void ColourEditor::onClear() {
    tEmitter* em = ShownEmitter();
    if (!em) return;
    ColourUpdate(ClearColourNotches(colorgadget, *em));
}

void ColourEditor::onAdjustHue() {
    tEmitter* em = ShownEmitter();
    if (!em) return;
    // If the shown emitter changed during the dialog, even OK takes the cancel branch and no keys
    // are written.
    if (RunHueDialog() && ShownEmitter() == em) {
        ColourUpdate(ApplyColourHue(colorgadget, *em));
    } else {
        CancelColourHue(colorgadget);
        RepaintColourBand();
    }
}

void ColourEditor::onScroll(int degrees) {
    ShiftColourHues(colorgadget, degrees);
    RepaintColourBand();
}
