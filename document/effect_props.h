#pragma once
// The "Effect" tab over the document: what its controls show for an effect
// (a view model the wx page applies as it stands) and its edits, each a
// command over the effect and the control's value that returns its undo
// text and the ending it takes (document/property_edit.h).
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/editor_session.h"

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

struct EffectControlState {
    bool enabled = false;
    bool checked = false;  // check boxes and radio buttons
    std::string text;      // number fields
};

struct EffectTabView {
    std::array<EffectControlState, kEffectControls> controls{};
    int effecttype = -1;  // the radio box's selection; -1 leaves it as it is

    EffectControlState& operator[](EffectControl c) { return controls[std::size_t(c)]; }
    const EffectControlState& operator[](EffectControl c) const { return controls[std::size_t(c)]; }
    // Usable on screen: enabled itself and inside an enabled sub-panel.
    bool Usable(EffectControl c) const;

    // The switched groups.
    void EnableEffectTypes(bool on);
    void EnableTraverseEdgeSettings(bool on);
    void EnableEndBehaviour(bool on);
    // The whole page; enabling leaves the traversal settings and the end
    // behaviour off for the effect's flags to set.
    void EnablePage(bool on);
    // The groups as the effect's spawn class and traversal flags set them.
    void SetGroups(const veEffect& effect);
};

// The effect the tab shows and edits: the selected effect, else the effect of
// the selected emitter; null when neither is selected.
tEffect* EffectTabEffect(const EditorSession& s);

// The page filled from the effect: values, ticks and groups. Without an
// effect the page is disabled.
EffectTabView FillEffectTab(const veEffect* effect);

// The boxes "Inwards", "Outwards" and "Specified" for an emission type.
struct EmissionBoxes {
    bool inwards = false, outwards = false, specified = false;
    friend bool operator==(const EmissionBoxes&, const EmissionBoxes&) = default;
};
EmissionBoxes EmissionTypeBoxes(int emissiontype);

// --- its edits ------------------------------------------------------------------

enum class EffectEditEnding {
    Live,        // FinishLiveEdit
    Restart,     // FinishRestartEdit
    EffectType,  // FinishEffectTypeEdit
};

struct EffectEdit {
    std::string historytext;
    EffectEditEnding ending = EffectEditEnding::Live;
    // The arc field's text when the edit replaced it (a clamped arc).
    std::optional<std::string> arctext;
    // The loop length the Graph tab's widget marks from now on.
    std::optional<int> loopmarker;
    // The groups follow the effect again (type, traversal and distance edits).
    bool regroup = false;
};

// Number fields take their text as typed (NumberFieldValue); check boxes their
// state after the click. The emission boxes need no value: the new type
// follows from the old one and the box clicked.
EffectEdit onEffectType(tEffect& effect, int index);
EffectEdit onEllipseArc(tEffect& effect, std::string_view text);
EffectEdit onGridEmission(tEffect& effect, bool on);
EffectEdit onGridx(tEffect& effect, std::string_view text);
EffectEdit onGridy(tEffect& effect, std::string_view text);
EffectEdit onGridInwards(tEffect& effect);
EffectEdit onGridOutwards(tEffect& effect);
EffectEdit onGridSpecified(tEffect& effect);
EffectEdit onEffectLength(tEffect& effect, std::string_view text);
EffectEdit onTraverseEdge(tEffect& effect, bool on);
EffectEdit onDistanceSetByLife(tEffect& effect, bool on);
EffectEdit onLoopAround(tEffect& effect);
EffectEdit onKill(tEffect& effect);
EffectEdit onLetFree(tEffect& effect);
EffectEdit onEffectHandleX(tEffect& effect, std::string_view text);
EffectEdit onEffectHandleY(tEffect& effect, std::string_view text);
EffectEdit onEffectHandleCenter(tEffect& effect, bool on);
EffectEdit onReverseSpawn(tEffect& effect, bool on);

// A float as the arc's texts write it: nine significant digits, trailing
// zeros kept ("360.000000").
std::string ArcText(float degrees);

// The effect-type edit's own ending: the snapshot first, then the preview
// restarted in place, the library marked changed, the History tab refilled,
// the title refreshed and, while no emitter is selected, the attribute list
// refilled with the effect's rows.
void FinishEffectTypeEdit(EditorSession& s, const std::string& historytext);

// Runs an edit of the tab on EffectTabEffect and ends it as it says. Without
// an effect nothing runs and nothing is returned.
std::optional<EffectEdit> EditEffectTab(EditorSession& s, const std::function<EffectEdit(tEffect&)>& edit);
