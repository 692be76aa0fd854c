/*
 * Keeps the colour band and the emitter's red, green and blue keys in step: each notch points at
 * the very keys in the emitter's lists, so an edit changes both sides together. Hovering in Motion
 * picks the selected notch, and the drag, delete and edit functions act on that one. They hand
 * back their result but compile nothing, so the caller has to run CompileColourGraphs afterwards.
 * The hue functions work in two stages: ShiftColourHues recolours the notches alone, and
 * ApplyColourHue later writes the result to the keys.
 */
#include "editing/colour_edit.h"

#include <algorithm>
#include <utility>

namespace {
// Matches the pointer, not the frame, so another key at the same frame stays. A null key leaves
// the list alone.
void RemoveKey(veAttributeList& keys, const veAttributeNodePtr& key) {
    if (key) std::erase(keys, key);
}

// The notch's keys, each with the channel it carries.
template <class F>
void ForEachKey(const tColornotch& notch, F f) {
    // The channel comes on the notch's scale, where 1 is full, while keys hold 0 to 255; a caller
    // that writes key values multiplies by 255.
    if (notch.echanger) f(*notch.echanger, notch.color.r);
    if (notch.echangeg) f(*notch.echangeg, notch.color.g);
    if (notch.echangeb) f(*notch.echangeb, notch.color.b);
}

void SortColourKeys(veEmitterGraphs& emitter) {
    SortKeys(emitter.r_keys);
    SortKeys(emitter.g_keys);
    SortKeys(emitter.b_keys);
}

// Only the new notch is selected, as if the mouse were over it.
void SelectOnly(tColorband& band, const tColornotchPtr& notch) {
    band.unselectnotches();
    notch->selected = 1;
    band.selectednotch = notch;
}

tColornotchPtr AddWithKeys(tColorband& band, veEmitterGraphs& emitter, int red, int green, int blue,
                           float position) {
    tColornotchPtr notch = band.addcolornotch(red, green, blue, position);
    notch->echanger = emitter.addr(position, float(red));
    notch->echangeg = emitter.addg(position, float(green));
    notch->echangeb = emitter.addb(position, float(blue));
    SortColourKeys(emitter);
    SelectOnly(band, notch);
    return notch;
}
}  // namespace

std::string ColourHistoryText(const veEntity& emitter, const char* what) { return emitter.rest->name + what; }

void CompileColourGraphs(veEmitterGraphs& emitter, UpdateMode updatemode) {
    if (updatemode == UpdateMode::Compiled) {
        emitter.compile_r();
        emitter.compile_g();
        emitter.compile_b();
        // The analysis reads the compiled tables, so it follows all three compiles.
        emitter.Analyse_Emitter();
    } else {
        emitter.Compile_Quick();
        emitter.ResetByPassers();
    }
}

void LoadColourNotches(tColorband& band, const veEmitterGraphs& emitter) {
    band.clearnotches();
    band.addnotches(emitter.r_keys, emitter.g_keys, emitter.b_keys);
}

bool DragColourNotch(tColorband& band, veEmitterGraphs& emitter, float x) {
    tColornotch* notch = band.selectednotch.get();
    if (!notch || !(band.width > 0)) return false;
    const float before = notch->position;
    band.movenotch(notch, x);
    // movenotch shows a refusal only by leaving the position alone. With the band at 4 and 200
    // wide, x 54 gives 0.25, while x 300 lies outside and ends the step here.
    if (notch->position == before) return false;
    ForEachKey(*notch, [&](veAttributeNode& key, float) { key.frame = notch->position; });
    SortColourKeys(emitter);
    return true;
}

std::optional<std::string> DeleteColourNotch(tColorband& band, veEmitterGraphs& emitter) {
    // This copy of the shared pointer keeps the notch alive while the band lets go of it.
    const tColornotchPtr notch = band.selectednotch;
    if (!notch) return std::nullopt;
    RemoveKey(emitter.r_keys, notch->echanger);
    RemoveKey(emitter.g_keys, notch->echangeg);
    RemoveKey(emitter.b_keys, notch->echangeb);
    band.deletenotch(notch.get());
    return ColourHistoryText(emitter, kColourNodeDeleted);
}

std::optional<std::string> EditColourNotch(tColorband& band, veEmitterGraphs& emitter, int red, int green,
                                           int blue) {
    tColornotch* notch = band.selectednotch.get();
    if (!notch) return std::nullopt;
    band.editcolornotch(float(red), float(green), float(blue), notch);
    if (notch->echanger) notch->echanger->value = float(red);
    if (notch->echangeg) notch->echangeg->value = float(green);
    if (notch->echangeb) notch->echangeb->value = float(blue);
    return ColourHistoryText(emitter, kColourNodeModified);
}

std::optional<std::string> AddColourNotch(tColorband& band, veEmitterGraphs& emitter, int red, int green, int blue,
                                          float ex) {
    float position = 0;
    if (!band.colours.empty()) {
        if (!(band.width > 0)) return std::nullopt;
        // With the band at 4 and 200 wide, ex 104 gives 0.5 and ex 0 gives -0.02. An empty band
        // skips the division and keeps 0.
        position = (ex - band.x) / band.width;
    }
    AddWithKeys(band, emitter, red, green, blue, position);
    return ColourHistoryText(emitter, kColourNodeAdded);
}

std::string ClearColourNotches(tColorband& band, veEmitterGraphs& emitter) {
    emitter.r_keys.clear();
    emitter.g_keys.clear();
    emitter.b_keys.clear();
    band.clearnotches();
    AddWithKeys(band, emitter, 255, 255, 255, 0);
    return ColourHistoryText(emitter, kColoursCleared);
}

void ShiftColourHues(tColorband& band, int degrees) {
    for (const tColornotchPtr& notch : band.colours) {
        TColorHSV shifted = notch->color.toHSV();
        // The shift starts from the saved hue, not the shown one, so slider steps do not add up. A
        // saved hue of 300 shifted by 90 gives 390, wrapped to 30; moving the slider back to 20
        // then gives 320.
        shifted.h = notch->hsv.h + float(degrees);
        if (shifted.h > 360) shifted.h -= 360;
        notch->color = shifted.toRGB();
    }
}

std::string ApplyColourHue(tColorband& band, veEmitterGraphs& emitter) {
    band.UpdateHSV();
    for (const tColornotchPtr& notch : band.colours) {
        ForEachKey(*notch, [](veAttributeNode& key, float channel) { key.value = channel * 255; });
    }
    return ColourHistoryText(emitter, kColourHueAdjusted);
}

// The keys need no restoring, because ShiftColourHues never wrote to them.
void CancelColourHue(tColorband& band) {
    for (const tColornotchPtr& notch : band.colours) notch->color = notch->hsv.toRGB();
}

bool ColourBandControl::Motion(int x, int y, veEmitterGraphs* emitter) {
    ex = x;
    ey = y;
    if (Left_mouse_state == 0) {
        colorgadget.selectnotch(float(ex), float(ey));
        PopUpActive = 0;
        return false;
    }
    if (!emitter || !DragColourNotch(colorgadget, *emitter, float(ex))) return false;
    // Overwritten on each step that moves the notch, so a whole drag leaves one text; a step that
    // moves nothing keeps the earlier one.
    colourhistorytext = ColourHistoryText(*emitter, kColourNodeMoved);
    return true;
}

// Selects nothing itself: the drag takes the notch that the last hover selected.
void ColourBandControl::LeftDown() { Left_mouse_state = 1; }

std::string ColourBandControl::LeftUp() {
    Left_mouse_state = 0;
    colorgadget.unselectnotches();
    // The exchange empties the stored text, so a later click without movement returns none.
    return std::exchange(colourhistorytext, std::string());
}

ColourPopupItems ColourBandControl::RightDown() {
    PopUpActive = 1;
    const bool selected = colorgadget.selectednotch != nullptr;
    return ColourPopupItems{selected, selected, !selected};
}

void ColourBandControl::Leave() {
    if (Left_mouse_state == 0 && PopUpActive == 0) colorgadget.unselectnotches();
}
