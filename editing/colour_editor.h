#pragma once
// The colour band of the "Particle" tab over the editor session: it shows the
// selected emitter's colour keys and turns mouse actions and pop-up commands
// into edits of them (colour_edit.h), each ending as every property edit
// does: the colour graphs recompiled as the update mode asks, the preview
// copy updated and the effect's history recording the edit. Plain C++: tests
// drive it with pixel positions; the wx panel (wx_colour_panel.h) reads its
// events, forwards them here and shows what the hooks below ask for.
#include <memory>
#include <string>

#include "document/editor_session.h"
#include "editing/colour_edit.h"
#include "gui/graph_painter.h"

// One mouse event of the panel, in panel pixels.
struct ColourMouseEvent {
    enum Kind { Motion, LeftDown, LeftUp, RightDown, Leave, Other } kind = Motion;
    int x = 0, y = 0;
};

class ColourEditor : public ColourBandControl {
public:
    // updatemode is the editor's setting (0 compiled tables, else live
    // interpolation); both must outlive the editor.
    ColourEditor(EditorSession& session, const int& updatemode);
    virtual ~ColourEditor() = default;
    ColourEditor(const ColourEditor&) = delete;
    ColourEditor& operator=(const ColourEditor&) = delete;

    EditorSession& session;
    const int& UpdateMode;
    int cw = 0, ch = 0;      // panel size
    ColourPopupItems menu;   // the pop-up's enabled items at its last showing

    // The band fills the panel less 4 pixels on every side.
    void OnSize(int width, int height);
    // The panel's picture: the button-face background and, while an emitter
    // is selected, its band.
    void Paint(GraphPainter& dc, const GraphColour& buttonface) const;

    // The band shows the selected emitter's keys, or nothing while no
    // emitter is selected; a drag in progress is forgotten.
    void ShowSelectedEmitter();
    // The emitter whose keys the band holds while it is still the selected
    // one; null otherwise, and then the commands do nothing.
    tEmitter* ShownEmitter() const;

    void onMouse(const ColourMouseEvent& event);
    void onDelete();
    void onEdit();
    void onAdd();
    void onClear();
    void onAdjustHue();
    // The hue dialog's slider, while the dialog is open.
    void onScroll(int degrees);

protected:
    // What the panel does on screen; tests record them.
    virtual void RepaintColourBand() {}
    virtual void CaptureColourMouse() {}
    virtual void ReleaseColourMouse() {}
    virtual void PopupColourMenu(int x, int y) {
        (void)x;
        (void)y;
    }
    // The colour dialog, preset with red, green and blue (0..255) when
    // `preset`; true on OK with the chosen colour in them.
    virtual bool AskColour(int& red, int& green, int& blue, bool preset) {
        (void)red, (void)green, (void)blue, (void)preset;
        return false;
    }
    // Shows the hue dialog modally (it calls onScroll while open); true on OK.
    virtual bool RunHueDialog() { return false; }

private:
    // The shared ending of every edit.
    void ColourUpdate(const std::string& historytext);

    std::weak_ptr<tEmitter> shown_;
};
