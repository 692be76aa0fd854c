#pragma once
// The History tab's commands: the rows of the current root effect's
// snapshots, putting a snapshot back, Undo, Redo, Clear History and New
// Effect from a snapshot, and the notebook's page change.
#include <string>
#include <string_view>
#include <vector>

#include "document/editor_session.h"

// Where a row stands against the list's current snapshot.
enum class HistorySide { Undo, Current, Redo };

struct HistoryRow {
    std::string text;    // the snapshot's title
    int id = 0;          // the snapshot's position in its list
    tEffectPtr snapshot;
    HistorySide side = HistorySide::Undo;
};

// What the History tab shows after updateHistoryTab or a restore.
struct HistoryTab {
    int refresh = 1;       // 1: the rows are built anew; 0: only recoloured
    bool hasroot = false;  // false: no effect is selected, the list stays empty
    std::vector<HistoryRow> rows;
    int canundo = 0, canredo = 0;
    int scrollto = -1;   // the row made visible after a refill
    int selectrow = -1;  // the row put in the selected state (a restore's)
};

// Refills (1) or recolours (0) the rows for the root of the selection; the
// root's first snapshot "Original Effect" is recorded when it has none yet.
// Refilling forgets the remembered row. The view shows what is returned.
HistoryTab updateHistoryTab(EditorSession& s, int refresh);

// A row was selected: its snapshot, copied, takes the place of the root
// effect in the library and the tree, and the object selected when it was
// taken is selected again. Nothing is put back while no effect is selected
// or when the snapshot is not of the selected root's list.
void onHistorySelected(EditorSession& s, const tEffectPtr& snapshot);
// One step back (on) in the root's list, put back as a selected row. Nothing
// happens without a step to take.
void onUndo(EditorSession& s);
void onRedo(EditorSession& s);
// Empties the root's list; it stays empty until the next recorded change.
void onClearHistory(EditorSession& s);
// The remembered row's snapshot, copied with a history of its own, becomes a
// new top-level effect with a free name, selected in the tree.
void onHistoryNewEffect(EditorSession& s);
// The notebook shows the page of that text: "History" refills the rows,
// "Shapes" lists the shapes again.
void onTabClicked(EditorSession& s, std::string_view pagetext);
