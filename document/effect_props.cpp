#include "document/effect_props.h"

#include <cstdio>
#include <initializer_list>

#include "document/history_tab.h"
#include "document/property_edit.h"

namespace {

using C = EffectControl;

void Enable(EffectTabView& v, std::initializer_list<EffectControl> controls, bool on) {
    for (EffectControl c : controls) v[c].enabled = on;
}

bool Inside(EffectControl c, EffectControl first, EffectControl last) {
    return int(c) >= int(first) && int(c) <= int(last);
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

EffectEdit Live(std::string text) { return {std::move(text), EffectEditEnding::Live, {}, {}, false}; }
EffectEdit Restart(std::string text) { return {std::move(text), EffectEditEnding::Restart, {}, {}, false}; }

// The names the emission-type texts use, by type.
const char* EmissionTypeName(int type) {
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

EffectEdit SetEmissionType(tEffect& effect, int type) {
    effect.setemissiontype(type);
    return Live(std::string("Effect emission type set to ") + EmissionTypeName(type));
}

EffectEdit SetEndBehaviour(tEffect& effect, int behaviour, const char* name) {
    effect.setendbehaviour(behaviour);
    return Live(std::string("Effect line traversal end behaviour set to ") + name);
}

}  // namespace

// ---------------------------------------------------------------------------
// The view

bool EffectTabView::Usable(EffectControl c) const {
    if (!(*this)[c].enabled) return false;
    if (c != C::EmissionPanel && Inside(c, C::GridEmission, C::Arc) && !(*this)[C::EmissionPanel].enabled) return false;
    if (c != C::TraversalPanel && Inside(c, C::TraverseEdge, C::LetFree) && !(*this)[C::TraversalPanel].enabled)
        return false;
    return true;
}

void EffectTabView::EnableEffectTypes(bool on) {
    Enable(*this,
           {C::EmissionPanel, C::GridX, C::GridY, C::GridXLabel, C::GridYLabel, C::Inwards, C::Outwards,
            C::Specified, C::GridEmission, C::ReverseSpawn},
           on);
}

void EffectTabView::EnableTraverseEdgeSettings(bool on) {
    Enable(*this, {C::DistanceSetByLife, C::LoopAround, C::Kill, C::LetFree}, on);
}

void EffectTabView::EnableEndBehaviour(bool on) { Enable(*this, {C::LoopAround, C::Kill, C::LetFree}, on); }

void EffectTabView::EnablePage(bool on) {
    Enable(*this,
           {C::EffectType, C::TraversalPanel, C::Arc, C::ArcLabel, C::HandleCenter, C::HandleX, C::HandleY,
            C::TraverseEdge, C::Loop},
           on);
    EnableEffectTypes(on);
    EnableTraverseEdgeSettings(on);
    if (on) EnableTraverseEdgeSettings(false);
}

void EffectTabView::SetGroups(const veEffect& effect) {
    const int cls = effect.getclass();
    if (cls >= 0 && cls <= 3) {
        EnableEffectTypes(cls != 0);
        if (cls == 2 || cls == 3) Enable(*this, {C::GridY, C::GridYLabel}, false);
        (*this)[C::TraversalPanel].enabled = cls == 2;
        // The label follows its field, so a switch away from an ellipse greys both.
        Enable(*this, {C::Arc, C::ArcLabel}, cls == 3);
    }
    if (!effect.gettraverseedge()) {
        EnableTraverseEdgeSettings(false);
    } else {
        EnableTraverseEdgeSettings(true);
        EnableEndBehaviour(effect.getdistancesetbylife() == 0);
    }
}

tEffect* EffectTabEffect(const EditorSession& s) {
    if (s.ef) return s.ef.get();
    if (s.em) return AsEditorEffect(s.em->getparentEffect());
    return nullptr;
}

EmissionBoxes EmissionTypeBoxes(int emissiontype) {
    return {emissiontype == 0 || emissiontype == 3, emissiontype == 1 || emissiontype == 3, emissiontype == 2};
}

EffectTabView FillEffectTab(const veEffect* effect) {
    EffectTabView v;
    if (!effect) {
        v.EnablePage(false);
        return v;
    }
    v.EnablePage(true);
    const int cls = effect->getclass();
    v.effecttype = cls >= 0 && cls <= 3 ? cls : -1;
    v.SetGroups(*effect);

    v[C::Arc].text = std::to_string(effect->GetEllipseArc());
    v[C::HandleX].text = std::to_string(effect->gethandlex());
    v[C::HandleY].text = std::to_string(effect->gethandley());
    v[C::GridX].text = std::to_string(effect->getmgx());
    v[C::GridY].text = std::to_string(effect->getmgy());
    v[C::Loop].text = std::to_string(effect->getEffectlength());
    v[C::HandleCenter].checked = effect->gethandlecenter() != 0;
    v[C::GridEmission].checked = effect->getemitatpoints() != 0;
    v[C::ReverseSpawn].checked = effect->getreversespawn() != 0;
    const EmissionBoxes boxes = EmissionTypeBoxes(effect->getemissiontype());
    v[C::Inwards].checked = boxes.inwards;
    v[C::Outwards].checked = boxes.outwards;
    v[C::Specified].checked = boxes.specified;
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
    std::snprintf(buf, sizeof buf, "%#.9g", double(degrees));
    std::string out(buf);
    // Whatever the locale, the point is a point.
    for (char& c : out)
        if (c == ',') c = '.';
    return out;
}

EffectEdit onEffectType(tEffect& effect, int index) {
    static const char* const kNames[] = {"point", "area", "line", "ellipse"};
    effect.setclass(index);
    EffectEdit edit{std::string("Type of effect changed to ") + (index >= 0 && index < 4 ? kNames[index] : ""),
                    EffectEditEnding::EffectType, {}, {}, true};
    return edit;
}

EffectEdit onEllipseArc(tEffect& effect, std::string_view text) {
    const int typed = NumberFieldValue(text);
    const int arc = typed > 360 ? 360 : typed < 0 ? 0 : typed;
    effect.SetEllipseArc(float(arc));
    EffectEdit edit = Live("Ellipse Arc changed to " + ArcText(float(arc)) + "degrees");
    if (arc != typed) edit.arctext = ArcText(float(arc));
    return edit;
}

EffectEdit onGridEmission(tEffect& effect, bool on) {
    effect.setemitatpoints(on ? 1 : 0);
    return Restart(std::string("Effect grid emission set to ") + (on ? "True" : "false"));
}

EffectEdit onGridx(tEffect& effect, std::string_view text) {
    effect.setmgx(NumberFieldValue(text));
    return Restart("Effect grid x value set to " + std::to_string(effect.getmgx()));
}

EffectEdit onGridy(tEffect& effect, std::string_view text) {
    effect.setmgy(NumberFieldValue(text));
    return Restart("Effect grid y value set to " + std::to_string(effect.getmgy()));
}

// The clicked box has toggled already; at least one box stays ticked and
// "Specified" never shares with the other two.
EffectEdit onGridInwards(tEffect& effect) {
    static const int kAfter[] = {0, 3, 0, 1};
    const int type = effect.getemissiontype();
    return SetEmissionType(effect, type >= 0 && type <= 3 ? kAfter[type] : 0);
}

EffectEdit onGridOutwards(tEffect& effect) {
    static const int kAfter[] = {3, 1, 1, 0};
    const int type = effect.getemissiontype();
    return SetEmissionType(effect, type >= 0 && type <= 3 ? kAfter[type] : 1);
}

EffectEdit onGridSpecified(tEffect& effect) { return SetEmissionType(effect, 2); }

EffectEdit onEffectLength(tEffect& effect, std::string_view text) {
    effect.setEffectlength(NumberFieldValue(text));
    EffectEdit edit = Live("Effect length before looping set to " + std::to_string(effect.getEffectlength()));
    edit.loopmarker = effect.getEffectlength();
    return edit;
}

EffectEdit onTraverseEdge(tEffect& effect, bool on) {
    effect.settraverseedge(on ? 1 : 0);
    EffectEdit edit = Live(std::string("Effect traverse edge set to ") + OnOff(on));
    edit.regroup = true;
    return edit;
}

EffectEdit onDistanceSetByLife(tEffect& effect, bool on) {
    effect.setdistancesetbylife(on ? 1 : 0);
    EffectEdit edit = Live(std::string("Effect distance set by life set to ") + OnOff(on));
    edit.regroup = true;
    return edit;
}

EffectEdit onLoopAround(tEffect& effect) { return SetEndBehaviour(effect, 1, "loop around"); }
EffectEdit onKill(tEffect& effect) { return SetEndBehaviour(effect, 0, "kill"); }
EffectEdit onLetFree(tEffect& effect) { return SetEndBehaviour(effect, 2, "free"); }

EffectEdit onEffectHandleX(tEffect& effect, std::string_view text) {
    effect.sethandlex(NumberFieldValue(text));
    return Restart("Effect handle x offset to " + std::to_string(effect.gethandlex()));
}

EffectEdit onEffectHandleY(tEffect& effect, std::string_view text) {
    effect.sethandley(NumberFieldValue(text));
    return Restart("Effect handle y offset to " + std::to_string(effect.gethandley()));
}

EffectEdit onEffectHandleCenter(tEffect& effect, bool on) {
    effect.sethandlecenter(on ? 1 : 0);
    return Restart("Effect handle set to auto centre");
}

EffectEdit onReverseSpawn(tEffect& effect, bool on) {
    effect.setreversespawn(on ? 1 : 0);
    effect.setspawndirection();
    return Restart(std::string("Effect ") + (on ? "spawn direction reversed" : "spawn direction normal"));
}

// ---------------------------------------------------------------------------
// Their endings

void FinishEffectTypeEdit(EditorSession& s, const std::string& historytext) {
    if (s.ef) s.ef->saveHistory(historytext, s.previewManager(), s.effectslib->history);
    RestartPreviewInPlace(s);
    s.dirty = 1;
    updateHistoryTab(s, 1);
    s.view.SetTitleName();
    if (!s.em) s.view.RefreshAttributeList();
}

std::optional<EffectEdit> EditEffectTab(EditorSession& s, const std::function<EffectEdit(tEffect&)>& edit) {
    tEffect* effect = EffectTabEffect(s);
    if (!effect) return std::nullopt;
    EffectEdit done = edit(*effect);
    switch (done.ending) {
        case EffectEditEnding::Live:
            FinishLiveEdit(s, done.historytext);
            break;
        case EffectEditEnding::Restart:
            FinishRestartEdit(s, done.historytext);
            break;
        case EffectEditEnding::EffectType:
            FinishEffectTypeEdit(s, done.historytext);
            break;
    }
    return done;
}
