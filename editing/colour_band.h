#pragma once
// The colour band: one notch per key of an emitter's red graph, each holding
// the red, green and blue keys it stands for, kept in order of position (0 to
// 1 of the particle's life), and the picture the panel paints of it. Plain
// C++: the panel feeds it mouse positions and paints it through a painter.
#include <memory>
#include <vector>

#include "editing/colour.h"
#include "engine/attribute_graph.h"
#include "gui/graph_painter.h"

class tColornotch {
public:
    float position = 0;
    unsigned char selected = 0;
    // The emitter's keys in r, g and b at this notch; null where a graph has
    // no key at the notch's frame.
    veAttributeNodePtr echanger, echangeg, echangeb;
    TColorRGB color;
    // The colour in HSV as it stood before a hue adjustment began.
    TColorHSV hsv;

    // Sign of the position difference; -1 when there is no other notch.
    int compare(const tColornotch* other) const;
};
using tColornotchPtr = std::shared_ptr<tColornotch>;

class tColorband {
public:
    // The band's rectangle inside the panel, pixels.
    float x = 0, y = 0, width = 0, height = 0;
    tColornotchPtr selectednotch;
    std::vector<tColornotchPtr> colours;  // ascending position

    void setx(int v) { x = float(v); }
    void sety(int v) { y = float(v); }
    void setwidth(int v) { width = float(v); }
    void setheight(int v) { height = float(v); }
    // Channels 0..255; the new notch takes its place in order and is returned.
    tColornotchPtr addcolornotch(int red, int green, int blue, float position);
    void editcolornotch(float red, float green, float blue, tColornotch* notch);
    // The first notch whose 8-pixel zone from position x width holds x becomes
    // the only selected one; y is not used.
    void selectnotch(float x, float y);
    void unselectnotches();
    // The first notch stays at 0; another takes the position of x within the
    // band while x lies inside it (its right end included).
    void movenotch(tColornotch* notch, float x);
    void deletenotch(const tColornotch* notch);
    void sortnotches();
    // One notch per red key, with the green and blue keys at exactly its frame.
    void addnotches(const veAttributeList& red, const veAttributeList& green, const veAttributeList& blue);
    void UpdateHSV();
    void clearnotches();
};

tColorband CreateColorband(int x, int y, int width, int height);

// The panel's picture: its background in the button-face colour and, when an
// emitter is selected and the band has notches, the gradients between
// neighbouring notches, the last notch's colour to the band's end and a
// marker per notch (outlined white when selected, else black).
void DrawColourBand(GraphPainter& dc, const tColorband& band, int cw, int ch, bool emitterselected,
                    const GraphColour& buttonface);

// A notch's colour as the band paints it: channels x 255 truncated and
// limited to 0..255, opaque.
GraphColour NotchPaintColour(const tColornotch& notch);
