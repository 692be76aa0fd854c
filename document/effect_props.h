#pragma once
// The "Effect" tab without its window: what each of its controls shows for
// an effect (a view the app applies to the controls), and the handlers'
// commands, each setting one value on the tab's effect and ending with its
// sequence (document/property_edit.h).
#include <cstddef>
#include <optional>
#include <string>

#include "document/editor_session.h"
#include "document/property_edit.h"
#include "document/tab_view.h"

// --- what the page shows ------------------------------------------------------

// The controls whose state the view gives, the two sub-panels among them.
enum class EffectControl : int {
    EffectType,  // the "Effect Type" radio box
    HandleCenter,
    HandleX,
    HandleY,
    EmissionPanel,  // holds every control down to Arc
    GridEmission,
    GridXLabel,
    GridX,
    GridYLabel,
    GridY,
    ReverseSpawn,
    Inwards,
    Outwards,
    Specified,
    ArcLabel,
    Arc,
    TraversalPanel,  // holds every control down to LetFree
    TraverseEdge,
    DistanceSetByLife,
    LoopAround,
    Kill,
    LetFree,
    Loop,
    Count
};
inline constexpr std::size_t kEffectControls = std::size_t(EffectControl::Count);

// Changes to the page, control by control; the effect type's value is the
// radio box's selection.
struct EffectTabView : TabView<EffectControl, kEffectControls> {
    // Usable on screen: enabled itself and inside an enabled sub-panel.
    bool Usable(EffectControl c) const;
};

// The switched groups.
EffectTabView EnableEffectTypes(bool on);
EffectTabView EnableTraverseEdgeSettings(bool on);
EffectTabView EnableEndBehaviour(bool on);
// The whole page; enabling leaves the traversal settings and the end
// behaviour off for the effect's flags to set.
EffectTabView EnableEffectTab(bool on);
// The groups as the effect's spawn class and traversal flags set them.
EffectTabView EffectTabGroups(const veEffect& effect);

// The effect the tab shows and edits: the selected effect, else the effect of
// the selected emitter; null when neither is selected.
tEffect* EffectTabEffect(const EditorSession& s);

// The page filled from the effect: values, ticks and groups; a type the
// radio box has no choice for leaves its selection. Without an effect the
// page is disabled.
EffectTabView FillEffectTab(const veEffect* effect);

// The boxes "Inwards", "Outwards" and "Specified" for an emission type.
struct EmissionBoxes {
    bool inwards = false, outwards = false, specified = false;
    friend bool operator==(const EmissionBoxes&, const EmissionBoxes&) = default;
};
EmissionBoxes EmissionTypeBoxes(int emissiontype);

// --- its edits ------------------------------------------------------------------

// One handler's change, as its ending needs it.
struct EffectEdit {
    std::string historytext;  // empty for none
    PropertySequence sequence = PropertySequence::Live;
    // The controls that follow the change: the emission boxes after a click
    // on one, the arc field's text when the edit clamped the arc, and the
    // groups after a type, traversal or distance edit.
    EffectTabView view;
    // The loop length the Graph tab's widget marks from now on.
    std::optional<int> loopmarker;
};

// Sets the control's value on the effect: the radio box's selection, a box's
// state (0 or 1), a number field's integer (see NumberFieldValue); the
// emission boxes and the end-behaviour buttons ignore it (the new emission
// type follows from the old one and the box clicked). Returns the change's
// ending; a control that is no handler's changes nothing and has no history
// text.
EffectEdit SetEffectProperty(tEffect& effect, EffectControl control, int value);

// A float as the arc's texts write it: nine significant digits, trailing
// zeros kept ("360.000000").
std::string ArcText(float degrees);

// The handler of a control: the value set on EffectTabEffect and the edit
// ended by its sequence; nullopt, doing nothing, without an effect or for a
// control that is no handler's.
std::optional<EffectEdit> EditEffectProperty(EditorSession& s, EffectControl control, int value);
