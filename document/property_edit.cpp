/*
 * Brings preview, library, history and History tab into line after a property handler has stored
 * its value. FinishPropertyEdit picks one of four fixed orders, two of them shared with direct
 * callers. Where a snapshot is taken it precedes the refill of the History tab, so the tab is
 * filled from a history that already has the new entry. The number parsing stands apart and
 * touches no session state.
 */
#include "document/property_edit.h"

#include <algorithm>
#include <climits>

#include "document/history_tab.h"

namespace {

void RecordSnapshot(EditorSession& s, const std::string& historytext) {
    // The snapshot needs a selected effect to hold it; without one only the tab is refilled.
    if (s.ef) s.ef->saveHistory(historytext, s.previewManager(), s.effectslib->history);
    updateHistoryTab(s, 1);
}

}  // namespace

void FinishLiveEdit(EditorSession& s, const std::string& historytext) {
    UpdatePreviewEffect(s, s.ef.get());
    RecordSnapshot(s, historytext);
}

void FinishRestartEdit(EditorSession& s, const std::string& historytext) {
    RestartPreviewInPlace(s);
    MarkLibraryChanged(s);
    RecordSnapshot(s, historytext);
}

void FinishPropertyEdit(EditorSession& s, PropertySequence sequence, const std::string& historytext) {
    switch (sequence) {
        case PropertySequence::Live:
            FinishLiveEdit(s, historytext);
            break;
        case PropertySequence::Restart:
            FinishRestartEdit(s, historytext);
            break;
        case PropertySequence::GroupRestart:
            RestartPreviewInPlace(s);
            MarkLibraryChanged(s);
            updateHistoryTab(s, 1);
            break;
        case PropertySequence::EffectType:
            // Unlike Restart, the snapshot is taken before the preview restarts.
            if (s.ef) s.ef->saveHistory(historytext, s.previewManager(), s.effectslib->history);
            RestartPreviewInPlace(s);
            s.dirty = 1;
            updateHistoryTab(s, 1);
            s.frameview.SetTitleName();
            if (!s.em) s.selectionview.RefreshAttributeList();
            break;
    }
}

int NumberFieldValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Capped one past INT_MAX: enough to give either end of the range.
    constexpr long long kCap = 1LL << 31;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kCap);
    // "99999999999" stops at 2147483648 and gives 2147483647; with a minus sign it gives
    // -2147483648.
    return negative ? int(-value) : int(std::min<long long>(value, INT_MAX));
}
