#pragma once
// The "Particle" tab without its window: what each of its controls shows for
// an emitter (a view the app applies to the controls), and the handlers'
// commands, each setting one value on the selected emitter and ending with
// the live or restart sequence of document/property_edit.h.
#include <cstddef>
#include <optional>
#include <string>

#include "document/editor_session.h"
#include "document/property_edit.h"
#include "document/tab_view.h"

class veEmitter;
class veEffect;

// The page's controls, in layout order.
enum class ParticleControl {
    ShapeBox,  // the "Shape" box: its label names the shape
    ShapeCanvas,
    ShapeWidth,
    ShapeHeight,
    PrevFrame,
    NextFrame,
    CurrentFrame,
    Animate,
    Once,
    RandomStartFrame,
    ReverseAnimation,
    LayerLabel,
    Layer,
    GroupParticles,
    ColourBand,
    RandomColor,
    ColorRepeatLabel,
    ColorRepeat,
    AlphaRepeatLabel,
    AlphaRepeat,
    AutoCenter,
    HandleXLabel,
    HandleX,
    HandleYLabel,
    HandleY,
    Additive,
    Relativity,
    Single,
    OneShot,
    AngleAlign,
    AngleRandom,
    AngleSpecify,
    Degrees,
    LockAngle,
    AngleRelative,
    UseEffectEmission,
};
inline constexpr size_t kParticleControls = size_t(ParticleControl::UseEffectEmission) + 1;

// Changes to the page, control by control.
using ParticleTabView = TabView<ParticleControl, kParticleControls>;

// Every control the page enables and disables as a whole: both frame
// buttons, the shape box and preview, the animation and layer controls,
// "Group Particles", the colour band, the random-colour box, both sliders and
// their labels, the handle controls and every box below them. The size and
// frame texts and the layer label go with the shape box they sit in.
ParticleTabView EnableParticleTab(bool enable);

// The page filled from the emitter: enabled, then every control shows its
// value. A shape of one frame (or none) disables "Animate" and "Once";
// otherwise "Once" follows "Animate". "Additive" is left as it was unless
// the blend mode is 3 or 4. Without a shape the box has no label and sizes
// of 0 px.
ParticleTabView FillParticleTab(const veEmitter& em);

// What the handle's controls show after the handle was moved in the shape
// box: the fields, "Auto Center" and the fields enabled with their labels.
ParticleTabView ShowParticleHandle(const veEmitter& em);

// One handler's change, as its ending needs it.
struct ParticleEdit {
    std::string historytext;  // the emitter's name and the phrase; empty for none
    PropertySequence sequence = PropertySequence::Live;
    ParticleTabView view;      // the controls that follow the change
    bool repaintshape = false;  // the shape preview repaints
};

// Sets the control's value on the emitter: a box's state (0 or 1), a
// slider's or the spin control's value, a number field's integer (see
// NumberFieldValue); buttons and radio buttons ignore it. "Group Particles"
// is not one of them: it sets every emitter of the root effect
// (EditParticleProperty). Returns the change's ending.
ParticleEdit SetParticleProperty(veEmitter& em, ParticleControl control, int value);

// The handler of a control: the value set on the session's selected emitter
// and the edit ended by its sequence; nullopt, doing nothing, without a
// selected emitter (or, for "Group Particles", a root effect) or for a
// control that is no handler's. "Use effect emission settings" refills the
// attribute list before the preview takes the change.
std::optional<ParticleEdit> EditParticleProperty(EditorSession& s, ParticleControl control, int value);
