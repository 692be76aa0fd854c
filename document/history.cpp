// The undo history: one snapshot list per root effect. A snapshot is a deep
// copy of the whole root taken after a change; undo and redo only move the
// list's current position, and the History tab puts the copy there in place.
#include <string>

#include "document/editor_copies.h"
#include "document/model.h"
#include "platform/clock.h"

namespace {
// Snapshots asked for this soon after the last one belong to the same burst
// of edits (a key dragged, a spin button held).
constexpr int64_t kBurstMs = 250;
}  // namespace

int tEffectHistories::createHistory() {
    ++lastId;
    histories[std::to_string(lastId)] = std::make_shared<tEffectslibrary>();
    return lastId;
}

tEffectslibraryPtr tEffectHistories::getHistory(int id) const {
    const auto it = histories.find(std::to_string(id));
    return it == histories.end() ? nullptr : it->second;
}

void tEffectHistories::reset() {
    histories.clear();
    lastId = 0;
}

int tEffect::saveHistory(const std::string& title, veParticleManager* manager, tEffectHistories& store) {
    tEffect& root = Root();
    const int64_t now = MilliSecs();
    auto snapshot = [&](int64_t time) {
        tEffectPtr s = CopyEditorEffect(root, manager, 1);
        s->historyTitle = title;
        s->historyId = root.historyId;
        s->historyTime = time;
        return s;
    };

    tEffectslibraryPtr list = root.historyId ? store.getHistory(root.historyId) : nullptr;
    int64_t time = now;
    if (!list) {
        // The first snapshot (also when the store was reset under a live root).
        root.historyId = store.createHistory();
        list = store.getHistory(root.historyId);
        root.selected = 1;  // the first snapshot restores the root's own item
        time = 0;
    } else if (tEffectPtr last = list->getLastEffect();
               last && now - last->historyTime <= kBurstMs && list->selectedHistoryIndex == last->historyIndex &&
               !(last->historyIndex == 0 && last->historyTime == 0)) {
        // Within a burst the last snapshot takes the new state, so that the
        // burst's final value is in the history. The root's first snapshot
        // (time 0) is never overwritten, and after an Undo the live effect has
        // left the list: both record as usual.
        tEffectPtr s = snapshot(now);
        s->historyIndex = last->historyIndex;
        list->effects.back() = s;
        return 0;
    }

    tEffectPtr s = snapshot(time);
    list->clearForwardHistory();
    const int position = list->addeffect(s);
    s->historyIndex = position;
    list->selectedHistoryIndex = position;
    return position;
}

void tEffect::clearHistory(tEffectHistories& store) {
    const tEffectslibraryPtr list = store.getHistory(Root().historyId);
    if (!list) return;
    list->ClearAll(1);
    list->index = -1;
    list->selectedHistoryIndex = -1;
}

int tEffect::canUndo(const tEffectHistories& store) const {
    const tEffectslibraryPtr list = store.getHistory(Root().historyId);
    return list && list->selectedHistoryIndex > 0 ? 1 : 0;
}

int tEffect::canRedo(const tEffectHistories& store) const {
    const tEffectslibraryPtr list = store.getHistory(Root().historyId);
    if (!list) return 0;
    const tEffectPtr last = list->getLastEffect();
    return last && list->selectedHistoryIndex < last->historyIndex ? 1 : 0;
}

int tEffect::undo(tEffectHistories& store) {
    if (!canUndo(store)) return 0;
    return --store.getHistory(Root().historyId)->selectedHistoryIndex;
}

int tEffect::redo(tEffectHistories& store) {
    if (!canRedo(store)) return 0;
    return ++store.getHistory(Root().historyId)->selectedHistoryIndex;
}
