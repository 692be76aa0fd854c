/*
 * Turns an effect into the state of its tab's controls, and a control's new value into a change of
 * the effect. Views are built in layers: a broad enable or disable comes first, then narrower
 * groups are applied over it, so the order of the Apply calls decides the result. An edit goes
 * from EditEffectProperty to SetEffectProperty, which changes the effect and describes the change,
 * and then to FinishPropertyEdit. The description goes back to the caller, whose page still has to
 * take its view and loop marker.
 */
#include "document/effect_props.h"

#include <cstdio>
#include <initializer_list>

namespace {

using C = EffectControl;

// Controls that are not listed keep their enabled state unset, which is different from false: the
// view then says nothing about them.
EffectTabView Enabled(std::initializer_list<EffectControl> controls, bool on) {
    EffectTabView v;
    for (EffectControl c : controls) v[c].enabled = on;
    return v;
}

// Both ends count. The test goes by enumerator order, so moving an entry of EffectControl can put
// it in or out of a sub-panel.
bool Inside(EffectControl c, EffectControl first, EffectControl last) {
    return int(c) >= int(first) && int(c) <= int(last);
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

// The names the emission-type texts use, by type.
const char* EmissionTypeName(int type) {
    // A type outside 0 to 3 gives an empty name, and the history text then ends after "set to".
    switch (type) {
        case 0:
            return "inwards";
        case 1:
            return "outwards";
        case 2:
            return "specified";
        case 3:
            return "inwards and outwards";
    }
    return "";
}

void ShowEmissionBoxes(EffectTabView& v, int emissiontype) {
    const EmissionBoxes boxes = EmissionTypeBoxes(emissiontype);
    v[C::Inwards].checked = boxes.inwards;
    v[C::Outwards].checked = boxes.outwards;
    v[C::Specified].checked = boxes.specified;
}

// The clicked box has toggled already; at least one box stays ticked and
// "Specified" never shares with the other two.
int EmissionTypeAfterClick(int type, EffectControl clicked) {
    // Indexed by the type before the click. From 0 (inwards), clicking Outwards gives 3 (both),
    // while clicking Inwards would untick the last box, so the type stays 0. From 3, clicking
    // Inwards leaves 1 (outwards). From 2 (specified), either click replaces it with the clicked
    // box's own type.
    static const int kAfterInwards[] = {0, 3, 0, 1};
    static const int kAfterOutwards[] = {3, 1, 1, 0};
    // Keeps a type outside the tables from indexing them; the clicked box then stands alone.
    const bool known = type >= 0 && type <= 3;
    switch (clicked) {
        case C::Inwards:
            return known ? kAfterInwards[type] : 0;
        case C::Outwards:
            return known ? kAfterOutwards[type] : 1;
        default:
            return 2;
    }
}

// False for a number from a file that names no type.
bool IsNamedSpawnType(SpawnType type) { return type >= SpawnType::Point && type <= SpawnType::Ellipse; }

}  // namespace

// ---------------------------------------------------------------------------
// The view

bool EffectTabView::Usable(EffectControl c) const {
    // An unset state counts as disabled here, so the answer is meaningful for a view of the whole
    // page rather than for one that carries a few changes.
    const auto on = [this](EffectControl c) { return (*this)[c].enabled.value_or(false); };
    if (!on(c)) return false;
    if (c != C::EmissionPanel && Inside(c, C::GridEmission, C::Arc) && !on(C::EmissionPanel)) return false;
    if (c != C::TraversalPanel && Inside(c, C::TraverseEdge, C::LetFree) && !on(C::TraversalPanel)) return false;
    return true;
}

// Arc and its label are left out although they lie in the same panel, because they depend on the
// ellipse type alone.
EffectTabView EnableEffectTypes(bool on) {
    return Enabled({C::EmissionPanel, C::GridX, C::GridY, C::GridXLabel, C::GridYLabel, C::Inwards, C::Outwards,
                    C::Specified, C::GridEmission, C::ReverseSpawn},
                   on);
}

EffectTabView EnableTraverseEdgeSettings(bool on) {
    return Enabled({C::DistanceSetByLife, C::LoopAround, C::Kill, C::LetFree}, on);
}

EffectTabView EnableEndBehaviour(bool on) { return Enabled({C::LoopAround, C::Kill, C::LetFree}, on); }

EffectTabView EnableEffectTab(bool on) {
    EffectTabView v = Enabled({C::EffectType, C::TraversalPanel, C::Arc, C::ArcLabel, C::HandleCenter, C::HandleX,
                               C::HandleY, C::TraverseEdge, C::Loop},
                              on);
    v.Apply(EnableEffectTypes(on));
    v.Apply(EnableTraverseEdgeSettings(on));
    // Overrides the line above when the page is enabled: the traversal settings start off, and
    // EffectTabGroups turns them on if the effect traverses its edge. When the page is disabled,
    // the line above has already switched them off.
    if (on) v.Apply(EnableTraverseEdgeSettings(false));
    return v;
}

EffectTabView EffectTabGroups(const veEffect& effect) {
    EffectTabView v;
    const SpawnType type = effect.getclass();
    // A type outside the named ones adds no type groups to the view, which then holds the
    // traversal settings alone.
    if (IsNamedSpawnType(type)) {
        v.Apply(EnableEffectTypes(type != SpawnType::Point));
        // Has to follow the call above, which switches both grid fields on for any type but a
        // point. A line thus ends with grid x on, grid y off, the traversal panel on and the arc
        // off; an ellipse with grid x and the arc on, grid y and the traversal panel off.
        if (type == SpawnType::Line || type == SpawnType::Ellipse) v.Apply(Enabled({C::GridY, C::GridYLabel}, false));
        v[C::TraversalPanel].enabled = type == SpawnType::Line;
        // The label follows its field, so a switch away from an ellipse greys both.
        v.Apply(Enabled({C::Arc, C::ArcLabel}, type == SpawnType::Ellipse));
    }
    if (!effect.gettraverseedge()) {
        v.Apply(EnableTraverseEdgeSettings(false));
    } else {
        v.Apply(EnableTraverseEdgeSettings(true));
        // Narrows the group just enabled: with distance set by life, the three end behaviour
        // buttons go off again while the DistanceSetByLife box itself stays on.
        v.Apply(EnableEndBehaviour(effect.getdistancesetbylife() == 0));
    }
    return v;
}

// The pointer is borrowed; the effect stays owned elsewhere, so don't keep it beyond the
// selection.
tEffect* EffectTabEffect(const EditorSession& s) {
    if (s.ef) return s.ef.get();
    if (s.em) return AsEditorEffect(s.em->getparentEffect());
    return nullptr;
}

EmissionBoxes EmissionTypeBoxes(int emissiontype) {
    return {emissiontype == 0 || emissiontype == 3, emissiontype == 1 || emissiontype == 3, emissiontype == 2};
}

EffectTabView FillEffectTab(const veEffect* effect) {
    // Without an effect only the disabled states are returned; texts, ticks and the type's value
    // stay unset.
    EffectTabView v = EnableEffectTab(effect != nullptr);
    if (!effect) return v;
    const SpawnType type = effect->getclass();
    if (IsNamedSpawnType(type)) v[C::EffectType].value = int(type);  // the radio box's rows are in the types' order
    // Applied over the enabled page, so these groups win where the two disagree.
    v.Apply(EffectTabGroups(*effect));

    v[C::Arc].text = std::to_string(effect->GetEllipseArc());
    v[C::HandleX].text = std::to_string(effect->gethandlex());
    v[C::HandleY].text = std::to_string(effect->gethandley());
    v[C::GridX].text = std::to_string(effect->getmgx());
    v[C::GridY].text = std::to_string(effect->getmgy());
    v[C::Loop].text = std::to_string(effect->getEffectlength());
    v[C::HandleCenter].checked = effect->gethandlecenter() != 0;
    v[C::GridEmission].checked = effect->getemitatpoints() != 0;
    v[C::ReverseSpawn].checked = effect->getreversespawn() != 0;
    ShowEmissionBoxes(v, effect->getemissiontype());
    // The three buttons share one number, and the same codes (0, 1, 2) are written back by
    // SetEffectProperty.
    v[C::Kill].checked = effect->getendbehaviour() == 0;
    v[C::LoopAround].checked = effect->getendbehaviour() == 1;
    v[C::LetFree].checked = effect->getendbehaviour() == 2;
    v[C::DistanceSetByLife].checked = effect->getdistancesetbylife() != 0;
    v[C::TraverseEdge].checked = effect->gettraverseedge() != 0;
    return v;
}

// ---------------------------------------------------------------------------
// The edits

std::string ArcText(float degrees) {
    char buf[64];
    // The # flag keeps trailing zeros, so the digits after the point vary with the size: 360 gives
    // "360.000000", 90 gives "90.0000000" and 0 gives "0.00000000".
    std::snprintf(buf, sizeof buf, "%#.9g", double(degrees));
    std::string out(buf);
    // Whatever the locale, the point is a point.
    for (char& c : out)
        if (c == ',') c = '.';
    return out;
}

EffectEdit SetEffectProperty(tEffect& effect, EffectControl control, int value) {
    static const char* const kTypeNames[] = {"point", "area", "line", "ellipse"};
    static const char* const kEndBehaviourNames[] = {"kill", "loop around", "free"};
    // Starts with the Live sequence and an empty text; the cases that need another ending replace
    // the sequence.
    EffectEdit e;
    const bool on = value != 0;
    switch (control) {
        case C::EffectType:
            effect.setclass(SpawnType(value));
            e.sequence = PropertySequence::EffectType;
            e.historytext =
                std::string("Type of effect changed to ") + (value >= 0 && value < 4 ? kTypeNames[value] : "");
            // Computed after setclass, since the groups are read from the effect and not from the
            // value.
            e.view = EffectTabGroups(effect);
            break;
        case C::Arc: {
            // 400 becomes 360 and -5 becomes 0. The field's text is sent back only in such a case,
            // so a value in range leaves what the user typed alone.
            const int arc = value > 360 ? 360 : value < 0 ? 0 : value;
            effect.SetEllipseArc(float(arc));
            e.historytext = "Ellipse Arc changed to " + ArcText(float(arc)) + "degrees";
            if (arc != value) e.view[C::Arc].text = ArcText(float(arc));
            break;
        }
        case C::GridEmission:
            effect.setemitatpoints(on ? 1 : 0);
            e.sequence = PropertySequence::Restart;
            e.historytext = std::string("Effect grid emission set to ") + (on ? "True" : "false");
            break;
        case C::GridX:
            effect.setmgx(value);
            e.sequence = PropertySequence::Restart;
            // The number is read back from the effect, so the history shows what it now holds
            // rather than what was passed in. The other grid, handle and loop texts do the same.
            e.historytext = "Effect grid x value set to " + std::to_string(effect.getmgx());
            break;
        case C::GridY:
            effect.setmgy(value);
            e.sequence = PropertySequence::Restart;
            e.historytext = "Effect grid y value set to " + std::to_string(effect.getmgy());
            break;
        case C::Inwards:
        case C::Outwards:
        case C::Specified: {
            // The new type comes from the effect's stored type, not from the boxes on screen. All
            // three boxes are then written to the view, which also re-ticks a box the click had
            // just cleared when it was the last one.
            const int type = EmissionTypeAfterClick(effect.getemissiontype(), control);
            effect.setemissiontype(type);
            ShowEmissionBoxes(e.view, type);
            e.historytext = std::string("Effect emission type set to ") + EmissionTypeName(type);
            break;
        }
        case C::Loop:
            effect.setEffectlength(value);
            e.historytext = "Effect length before looping set to " + std::to_string(effect.getEffectlength());
            e.loopmarker = effect.getEffectlength();
            break;
        case C::TraverseEdge:
            effect.settraverseedge(on ? 1 : 0);
            e.historytext = std::string("Effect traverse edge set to ") + OnOff(on);
            e.view = EffectTabGroups(effect);
            break;
        case C::DistanceSetByLife:
            effect.setdistancesetbylife(on ? 1 : 0);
            e.historytext = std::string("Effect distance set by life set to ") + OnOff(on);
            e.view = EffectTabGroups(effect);
            break;
        case C::Kill:
        case C::LoopAround:
        case C::LetFree: {
            const int behaviour = control == C::Kill ? 0 : control == C::LoopAround ? 1 : 2;
            effect.setendbehaviour(behaviour);
            e.historytext = std::string("Effect line traversal end behaviour set to ") + kEndBehaviourNames[behaviour];
            break;
        }
        case C::HandleX:
            effect.sethandlex(value);
            e.sequence = PropertySequence::Restart;
            e.historytext = "Effect handle x offset to " + std::to_string(effect.gethandlex());
            break;
        case C::HandleY:
            effect.sethandley(value);
            e.sequence = PropertySequence::Restart;
            e.historytext = "Effect handle y offset to " + std::to_string(effect.gethandley());
            break;
        case C::HandleCenter:
            effect.sethandlecenter(on ? 1 : 0);
            e.sequence = PropertySequence::Restart;
            e.historytext = "Effect handle set to auto centre";
            break;
        case C::ReverseSpawn:
            effect.setreversespawn(on ? 1 : 0);
            effect.setspawndirection();
            e.sequence = PropertySequence::Restart;
            e.historytext = std::string("Effect ") + (on ? "spawn direction reversed" : "spawn direction normal");
            break;
        default:
            break;  // a control without a handler
    }
    return e;
}

// ---------------------------------------------------------------------------
// Their endings

std::optional<EffectEdit> EditEffectProperty(EditorSession& s, EffectControl control, int value) {
    tEffect* effect = EffectTabEffect(s);
    if (!effect) return std::nullopt;
    EffectEdit e = SetEffectProperty(*effect, control, value);
    // Each handled control writes a text that begins with fixed words, so an empty one means that
    // no case matched and the effect is unchanged. Returning here keeps such a control from
    // reaching the ending. A new case in SetEffectProperty must therefore set a text, or its
    // change would be made without being finished.
    if (e.historytext.empty()) return std::nullopt;
    FinishPropertyEdit(s, e.sequence, e.historytext);
    return e;
}
