/*
 * Turns an emitter's particle settings into the state of the tab's controls, and a control's new
 * value into a change of the emitter. FillParticleTab reads the emitter into a full view. In the
 * other direction EditParticleProperty checks the session, SetParticleProperty sets the value and
 * words the change, and FinishPropertyEdit gets the resulting sequence and text. An empty history
 * text has a meaning: coming from SetParticleProperty, it says that the control has no handler and
 * nothing was changed.
 */
#include "document/particle_props.h"

#include <algorithm>

#include "document/property_edit.h"
#include "engine/emitter.h"
#include "engine/shapes.h"

namespace {

using C = ParticleControl;

// The controls that are switched on and off as a whole. ShapeWidth, ShapeHeight and CurrentFrame
// are left out: they only get a text.
constexpr C kPageControls[] = {
    C::PrevFrame,   C::NextFrame,      C::RandomColor,     C::HandleXLabel,      C::HandleX,
    C::HandleYLabel, C::HandleY,       C::Layer,           C::GroupParticles,    C::AngleAlign,
    C::AngleRandom, C::AngleSpecify,   C::Degrees,         C::LockAngle,         C::AngleRelative,
    C::UseEffectEmission, C::ShapeBox, C::Animate,         C::Once,              C::RandomStartFrame,
    C::ReverseAnimation, C::Additive,  C::Relativity,      C::Single,            C::OneShot,
    C::AutoCenter,  C::ColorRepeatLabel, C::ColorRepeat,   C::AlphaRepeatLabel,  C::AlphaRepeat,
    C::ShapeCanvas, C::ColourBand,
};

constexpr C kHandleControls[] = {C::HandleXLabel, C::HandleX, C::HandleYLabel, C::HandleY};

const char* TrueFalse(int flag) { return flag ? "true" : "false"; }

// The shape's name without its file extension (a dot in a folder name is not one).
std::string ShapeLabel(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return name;
    // Both kinds of slash count. In "shapes.v2/star" the last dot is at 6 and the slash at 9, so
    // the dot belongs to the folder and the name stays whole; "fx/star.png" has its dot at 7,
    // behind the slash, and gives "fx/star", folder included.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos && slash > dot) return name;
    return name.substr(0, dot);
}

std::string FrameText(const veEmitter& em) { return "Frame: " + std::to_string(em.getframe()); }

// With auto centre on, the handle fields and their labels are disabled; any nonzero value counts
// as on.
void EnableHandleFields(ParticleTabView& v, const veEmitter& em) {
    for (C c : kHandleControls) v[c].enabled = em.gethandlecenter() == 0;
}

}  // namespace

ParticleTabView EnableParticleTab(bool enable) {
    ParticleTabView v;
    for (C c : kPageControls) v[c].enabled = enable;
    return v;
}

ParticleTabView FillParticleTab(const veEmitter& em) {
    // Everything starts enabled and the lines below take that back where a setting rules a control
    // out, so this has to come first.
    ParticleTabView v = EnableParticleTab(true);
    v[C::RandomColor].checked = em.getrandomcolor() != 0;
    v[C::HandleX].text = std::to_string(em.GetHandleX());
    v[C::HandleY].text = std::to_string(em.GetHandleY());
    // Only the shown value is held to 0 to 8: a layer of 12 shows as 8 while the emitter keeps 12.
    v[C::Layer].value = std::clamp(em.getzlayer(), 0, 8);
    v[C::GroupParticles].checked = em.getgroupparticles() != 0;

    const int angletype = em.getangletype();
    // One number drives three choices, so at most one is checked; a value outside 0 to 2 checks
    // none. SetParticleProperty writes the same numbers.
    v[C::AngleAlign].checked = angletype == 0;
    v[C::AngleRandom].checked = angletype == 1;
    v[C::AngleSpecify].checked = angletype == 2;
    v[C::Degrees].text = std::to_string(em.getangleoffset());
    v[C::LockAngle].checked = em.getlockangle() != 0;
    v[C::AngleRelative].checked = em.getanglerelative() != 0;
    v[C::UseEffectEmission].checked = em.getuseeffectemission() != 0;

    // An emitter may have no shape (a library's shape gone missing): it shows none.
    const TAnimImage* shape = em.getimage().get();
    v[C::ShapeBox].text = shape ? ShapeLabel(shape->name) : std::string();
    v[C::ShapeWidth].text = "Width: " + std::to_string(shape ? shape->getwidth() : 0) + "px";
    v[C::ShapeHeight].text = "Height: " + std::to_string(shape ? shape->getheight() : 0) + "px";
    v[C::CurrentFrame].text = FrameText(em);

    v[C::Animate].checked = em.getanimate() != 0;
    v[C::Once].checked = em.getonce() != 0;
    // A shape with one frame has nothing to animate. Once also needs animate to be on: with 4
    // frames and animate off, Animate is enabled and Once is not. The check marks still show the
    // stored flags.
    const bool animated = em.ShapeFrames() > 1;
    v[C::Animate].enabled = animated;
    v[C::Once].enabled = animated && em.getanimate() != 0;

    v[C::RandomStartFrame].checked = em.getrandomstartframe() != 0;
    // Only 1 and -1 are translated; with another direction the check mark is left as the new view
    // has it. The blend mode below is treated the same way.
    if (em.getanimationdirection() == 1) v[C::ReverseAnimation].checked = false;
    if (em.getanimationdirection() == -1) v[C::ReverseAnimation].checked = true;
    if (em.GetBlendMode() == BlendMode::Light) v[C::Additive].checked = true;
    if (em.GetBlendMode() == BlendMode::Alpha) v[C::Additive].checked = false;

    v[C::Relativity].checked = em.getParticlesrelative() != 0;
    v[C::Single].checked = em.getsingleparticle() != 0;
    v[C::OneShot].checked = em.getoneshot() != 0;
    v[C::AutoCenter].checked = em.gethandlecenter() != 0;

    EnableHandleFields(v, em);
    // One shot can be chosen only for a single-particle emitter; SetParticleProperty applies the
    // same rule when Single changes.
    v[C::OneShot].enabled = em.getsingleparticle() != 0;

    v[C::ColorRepeat].value = em.getcolorrepeat();
    v[C::AlphaRepeat].value = em.getalpharepeat();
    return v;
}

ParticleTabView ShowParticleHandle(const veEmitter& em) {
    ParticleTabView v;
    v[C::HandleX].text = std::to_string(em.GetHandleX());
    v[C::HandleY].text = std::to_string(em.GetHandleY());
    v[C::AutoCenter].checked = em.gethandlecenter() != 0;
    for (C c : kHandleControls) v[c].enabled = true;
    return v;
}

// Each handled case changes the emitter and builds its phrase. Where the phrase reads the getter,
// it tells what the emitter now holds, even if the setter adjusted the value. Number controls use
// `value` as it is, on/off controls use `flag`, and the frame buttons and angle types ignore both.
ParticleEdit SetParticleProperty(veEmitter& em, ParticleControl control, int value) {
    ParticleEdit e;
    std::string phrase;
    const int flag = value != 0;
    switch (control) {
        case C::PrevFrame:
        case C::NextFrame:
            if (control == C::PrevFrame) {
                em.previousframe();
            } else {
                em.nextframe();
            }
            e.view[C::CurrentFrame].text = FrameText(em);
            e.repaintshape = true;
            phrase = " emitter particle shape frame changed to " + std::to_string(em.getframe());
            break;
        case C::Animate:
            em.setanimate(flag);
            e.view[C::Once].enabled = em.getanimate() != 0;
            phrase = std::string(" emitter particle shape animate set to ") + TrueFalse(em.getanimate());
            break;
        case C::Once:
            em.setonce(flag);
            phrase = std::string(" emitter particle shape animate once set to ") + TrueFalse(em.getonce());
            break;
        case C::RandomStartFrame:
            em.setrandomstartframe(flag);
            phrase = std::string(" emitter particle shape random start frame set to ") +
                     TrueFalse(em.getrandomstartframe());
            break;
        case C::ReverseAnimation:
            // Reverse is stored as a direction, -1 for on and 1 for off. The phrase tells the
            // state of the box, so direction 1 reads as "false".
            em.setanimationdirection(flag ? -1 : 1);
            phrase = std::string(" emitter particle shape animation direction set to ") +
                     (em.getanimationdirection() == 1 ? "false" : "true");
            break;
        case C::RandomColor:
            em.setrandomcolor(flag);
            phrase = std::string(" emitter random colour set to ") + TrueFalse(em.getrandomcolor());
            break;
        case C::ColorRepeat:
            em.setcolorrepeat(value);
            phrase = " emitter colour repeat set to " + std::to_string(em.getcolorrepeat());
            break;
        case C::AlphaRepeat:
            em.setalpharepeat(value);
            phrase = " emitter alpha repeat set to " + std::to_string(em.getalpharepeat());
            break;
        case C::AutoCenter:
            em.sethandlecenter(flag);
            EnableHandleFields(e.view, em);
            e.repaintshape = true;
            phrase = std::string(" emitter auto centre set to ") + TrueFalse(em.gethandlecenter());
            break;
        case C::HandleX:
            em.SetHandleX(value);
            e.repaintshape = true;
            phrase = " emitter handle x set to " + std::to_string(em.GetHandleX());
            break;
        case C::HandleY:
            em.SetHandleY(value);
            e.repaintshape = true;
            phrase = " emitter handle y set to " + std::to_string(em.GetHandleY());
            break;
        case C::Layer:
            em.setzlayer(value);
            phrase = " emitter layer set to " + std::to_string(em.getzlayer());
            break;
        case C::AngleAlign:
            em.setangletype(0);
            phrase = " emitter angle type set to align";
            break;
        case C::AngleRandom:
            em.setangletype(1);
            phrase = " emitter angle type set to random";
            break;
        case C::AngleSpecify:
            em.setangletype(2);
            phrase = " emitter angle type set to specify";
            break;
        case C::Degrees:
            em.setangleoffset(value);
            phrase = " emitter angle degrees set to " + std::to_string(em.getangleoffset());
            break;
        case C::Additive:
            em.SetBlendMode(flag ? BlendMode::Light : BlendMode::Alpha);
            phrase = std::string(" emitter blend mode centre set to ") + (flag ? "additive" : "alpha");
            break;
        case C::Relativity:
            em.setParticlesrelative(flag);
            phrase = std::string(" emitter relative set to ") + TrueFalse(em.getParticlesrelative());
            break;
        case C::Single:
            em.setsingleparticle(flag);
            e.view[C::OneShot].enabled = em.getsingleparticle() != 0;
            e.sequence = PropertySequence::Restart;
            phrase = std::string(" emitter single particle set to ") + TrueFalse(em.getsingleparticle());
            break;
        case C::OneShot:
            em.setoneshot(flag);
            e.sequence = PropertySequence::Restart;
            phrase = std::string(" emitter one shot particle set to ") + TrueFalse(em.getoneshot());
            break;
        case C::LockAngle:
            em.setlockangle(flag);
            phrase = std::string(" emitter lock angle to direction set to ") + TrueFalse(em.getlockangle());
            break;
        case C::AngleRelative:
            em.setanglerelative(flag);
            phrase = std::string(" emitter angle relative set to ") + TrueFalse(em.getanglerelative());
            break;
        case C::UseEffectEmission:
            em.setuseeffectemission(flag);
            phrase = std::string(" emitter use effect emission set to ") + TrueFalse(em.getuseeffectemission());
            break;
        default:
            // The history text is still empty, and EditParticleProperty takes that as nothing
            // changed. GroupParticles would end up here too, as it has no case above.
            return e;  // a control without a handler
    }
    // The phrases start with a space so that the name fits in front: an emitter named Sparks set
    // to layer 3 gives "Sparks emitter layer set to 3".
    e.historytext = em.GetName() + phrase;
    return e;
}

std::optional<ParticleEdit> EditParticleProperty(EditorSession& s, ParticleControl control, int value) {
    if (!s.em) return std::nullopt;
    // This control must be caught before SetParticleProperty, which does not handle it. It changes
    // the root effect, so it needs a root as well as an emitter.
    if (control == C::GroupParticles) {
        if (!s.rootef) return std::nullopt;
        // Every emitter of the root changes; that is a change to the library
        // even though it leaves no History row.
        s.rootef->SetGroupParticles(value != 0);
        ParticleEdit e;
        e.sequence = PropertySequence::GroupRestart;
        FinishPropertyEdit(s, e.sequence, e.historytext);
        return e;
    }
    ParticleEdit e = SetParticleProperty(*s.em, control, value);
    if (e.historytext.empty()) return std::nullopt;
    if (control == C::UseEffectEmission) s.selectionview.RefreshAttributeList();
    // Runs after the emitter has been changed, so whatever it does with the history text sees the
    // new state. Controls without a handler have already left above.
    FinishPropertyEdit(s, e.sequence, e.historytext);
    return e;
}
