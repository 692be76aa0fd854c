#pragma once
// The library tree's commands: selecting an item, the pop-up's right click
// and in-place renaming. The wx handlers read the event and call these.
#include <optional>
#include <string>

#include "document/editor_session.h"

// The tree's selection decides the session's: an effect or an emitter is
// selected, marked, recompiled when it needs it, shown in the panels and
// played in the preview; a folder only becomes the selected folder. Does
// nothing while vetotreeselect is set.
void onTreeSelect(EditorSession& s);

// The clicked item becomes the selection. Returns whether "Add Emitter"
// applies to it: true for an effect, false for an emitter, nothing for
// other items.
std::optional<bool> onTreeRightClick(EditorSession& s, TreeItemId item);

// An in-place edit of the item's label ended. Returns false when the new
// name is refused (it clashes, without regard to case, with a name in the
// object's list, its own included); the message says so. An accepted name
// is set on the object and its item and marks the library changed.
bool onTreeLabelEdit(EditorSession& s, TreeItemId item, const std::string& label, bool cancelled);

// The panels, status text and preview of a selected effect (emitter), as a
// tree selection and a History restore end. With reselect 1 the attribute
// the object remembers is opened again.
void ShowEffectSelection(EditorSession& s, int reselect);
void ShowEmitterSelection(EditorSession& s, int reselect);
