/*
 * Keeps the colour notches of a band, edits them and paints the band as gradients between
 * neighbours. Adding, moving and deleting end in sortnotches, because drawing pairs each notch
 * with the next one in the list. Each notch stores its colour as RGB together with an HSV copy,
 * which has to be recomputed whenever the RGB changes. Notches are shared pointers, and the
 * selection is held both as a flag on the notch and as selectednotch.
 */
#include "editing/colour_band.h"

#include <algorithm>

#include "engine/vemath.h"

namespace {
// Device coordinates, truncated toward zero. Positions read from a file may
// lie far outside the band: they are kept within a range where widths taken
// as differences cannot overflow and the toolkit only clips.
constexpr float kFarPixel = float(1 << 20);
// The limit is 1048576 either way, so two positions differ by at most 2097152, well within an int.
int Px(float v) { return SaturateToInt(std::clamp(v, -kFarPixel, kFarPixel)); }

// The marker's zone around a notch, pixels from its position on the band.
constexpr float kNotchZone = 8;
}  // namespace

int tColornotch::compare(const tColornotch* other) const {
    if (!other) return -1;
    const float d = position - other->position;
    if (d > 0) return 1;
    if (d < 0) return -1;
    return 0;
}

tColornotchPtr tColorband::addcolornotch(int red, int green, int blue, float position) {
    auto notch = std::make_shared<tColornotch>();
    notch->color = TColorRGB(float(red) / 255, float(green) / 255, float(blue) / 255, 1);
    notch->position = position;
    notch->hsv = notch->color.toHSV();
    colours.push_back(notch);
    sortnotches();
    return notch;
}

// Takes channels from 0 to 255. The position is untouched, so no sort is needed, and linked keys
// are not written.
void tColorband::editcolornotch(float red, float green, float blue, tColornotch* notch) {
    if (!notch) return;
    notch->color.r = red / 255;
    notch->color.g = green / 255;
    notch->color.b = blue / 255;
    notch->hsv = notch->color.toHSV();
}

void tColorband::selectnotch(float px, float /*py*/) {
    unselectnotches();
    for (const tColornotchPtr& notch : colours) {
        const float p = notch->position * width;
        // The zone reaches only to the right of the position, both ends included. With a width of
        // 200, a notch at 0.25 answers to 50 through 58; where zones overlap, the earlier notch in
        // the list wins.
        if (p <= px && px <= p + kNotchZone) {
            notch->selected = 1;
            selectednotch = notch;
            return;
        }
    }
}

void tColorband::unselectnotches() {
    for (const tColornotchPtr& notch : colours) notch->selected = 0;
    selectednotch = nullptr;
}

void tColorband::movenotch(tColornotch* notch, float px) {
    if (!notch) return;
    const float d = px - x;
    // The first notch is pinned to 0 wherever it is dragged, so the band keeps a colour at its
    // start. Others need d above 0 and so stay behind it; with x 10 and width 200, px 60 gives
    // 0.25. Outside the band they keep their position.
    if (!colours.empty() && colours.front().get() == notch) {
        notch->position = 0;
    } else if (d > 0 && d <= width) {
        // A band of no width holds no d, so this never divides by zero.
        notch->position = d / width;
    }
    sortnotches();
}

void tColorband::deletenotch(const tColornotch* notch) {
    if (!notch) return;
    // Only the address is compared. Erasing may destroy the notch, so the pointer must not be used
    // afterwards.
    std::erase_if(colours, [&](const tColornotchPtr& n) { return n.get() == notch; });
    selectednotch = nullptr;
    sortnotches();
}

void tColorband::sortnotches() {
    // Stable, so notches at equal positions keep their order and do not swap colours between
    // sorts.
    std::stable_sort(colours.begin(), colours.end(),
                     [](const tColornotchPtr& a, const tColornotchPtr& b) { return a->compare(b.get()) < 0; });
}

// Red keys create the notches; green and blue keys then fill in their channel where the frame is
// exactly equal. A red key of 255 and a green key of 51 at the same frame give (1, 0.2, 0), as a
// channel without a key stays 0. Notches are appended, so call clearnotches first when loading
// another set.
void tColorband::addnotches(const veAttributeList& red, const veAttributeList& green, const veAttributeList& blue) {
    for (const veAttributeNodePtr& key : red) {
        if (!key) continue;
        auto notch = std::make_shared<tColornotch>();
        notch->position = key->frame;
        notch->color = TColorRGB(key->value / 255, 0, 0, 1);
        notch->echanger = key;
        colours.push_back(notch);
    }
    // Keys of green or blue at a frame without a red key have no notch.
    auto attach = [&](const veAttributeList& keys, float TColorRGB::*channel, veAttributeNodePtr tColornotch::*link) {
        for (const veAttributeNodePtr& key : keys) {
            if (!key) continue;
            for (const tColornotchPtr& notch : colours) {
                if (notch->position != key->frame) continue;
                notch->color.*channel = key->value / 255;
                (*notch).*link = key;
            }
        }
    };
    attach(green, &TColorRGB::g, &tColornotch::echangeg);
    attach(blue, &TColorRGB::b, &tColornotch::echangeb);
    // Has to follow both attach calls, since the colours are complete only then.
    UpdateHSV();
    sortnotches();
}

void tColorband::UpdateHSV() {
    for (const tColornotchPtr& notch : colours) notch->hsv = notch->color.toHSV();
}

void tColorband::clearnotches() {
    colours.clear();
    // selectednotch shares ownership and would otherwise keep a removed notch alive.
    selectednotch = nullptr;
}

tColorband CreateColorband(int x, int y, int width, int height) {
    tColorband band;
    band.setx(x);
    band.sety(y);
    band.setwidth(width);
    band.setheight(height);
    return band;
}

GraphColour NotchPaintColour(const tColornotch& notch) {
    return {ColourByte(notch.color.r), ColourByte(notch.color.g), ColourByte(notch.color.b), 255};
}

void DrawColourBand(GraphPainter& dc, const tColorband& band, int cw, int ch, bool emitterselected,
                    const GraphColour& buttonface) {
    dc.SetPen(GraphPen{buttonface, 1});
    dc.SetBrush(GraphBrush{buttonface});
    dc.DrawRectangle(0, 0, cw, ch);
    if (!emitterselected || band.colours.empty()) return;

    auto notchx = [&](const tColornotch& n) { return Px(n.position * band.width + band.x); };
    const int top = Px(band.y);
    const int height = Px(band.height);
    auto fill = [&](int from, int to, const GraphColour& left, const GraphColour& right) {
        // Notches that fall on the same pixel leave no width to fill and are skipped.
        if (to > from) dc.GradientFillLinear(from, top, to - from, height, left, right);
    };
    // Written as i + 1 < size because size - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < band.colours.size(); ++i) {
        const tColornotch& left = *band.colours[i];
        const tColornotch& right = *band.colours[i + 1];
        fill(notchx(left), notchx(right), NotchPaintColour(left), NotchPaintColour(right));
    }
    const tColornotch& last = *band.colours.back();
    // Beyond the last notch its colour continues flat to the right edge.
    if (last.position < 1) {
        const GraphColour c = NotchPaintColour(last);
        fill(notchx(last), Px(band.x + band.width), c, c);
    }
    // Drawn after all gradients so that no fill covers a marker. Each is 5 pixels wide, centred on
    // its notch, and extends 2 pixels above and below the band.
    for (const tColornotchPtr& notch : band.colours) {
        const GraphColour outline = notch->selected ? GraphColour{255, 255, 255, 255} : GraphColour{0, 0, 0, 255};
        dc.SetPen(GraphPen{outline, 1});
        dc.SetBrush(GraphBrush{NotchPaintColour(*notch)});
        dc.DrawRectangle(notchx(*notch) - 2, Px(band.y - 2), 5, Px(band.height + 4));
    }
}
