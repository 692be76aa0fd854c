#pragma once
// The sequences a property handler ends with, after it has read its control
// and set the value on the selected emitter or effect, and the conversion of
// the tabs' number fields.
#include <string>
#include <string_view>

#include "document/editor_session.h"

// Live update: the playing copy takes the edit (which marks the library
// changed), the snapshot is recorded on the selected effect and the History
// tab refilled.
void FinishLiveEdit(EditorSession& s, const std::string& historytext);
// Restart: the preview plays a fresh copy at the playing copy's position
// ((0, 0) when none plays), the library is marked changed and the title
// refreshed, the snapshot recorded and the History tab refilled.
void FinishRestartEdit(EditorSession& s, const std::string& historytext);

// How a handler ends.
enum class PropertySequence {
    Live,     // FinishLiveEdit
    Restart,  // FinishRestartEdit
    // "Group Particles": the preview restarted in place, the library marked
    // changed and the title refreshed, the History tab refilled; no snapshot.
    GroupRestart,
    // The effect type: the snapshot first, then the preview restarted in
    // place, the library marked changed, the History tab refilled, the title
    // refreshed and, while no emitter is selected, the attribute list refilled
    // with the effect's rows.
    EffectType,
};
void FinishPropertyEdit(EditorSession& s, PropertySequence sequence, const std::string& historytext);

// A number field's text as an integer: leading blanks, an optional sign,
// then digits up to the first other character; no digits give 0 ("12.7"
// gives 12). Values beyond the int range give its nearest end.
int NumberFieldValue(std::string_view text);
