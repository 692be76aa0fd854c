#pragma once
// The Edit menu's and the tree pop-up's commands over the selected tree item,
// and dropping one tree item on another. Each builds or removes the tree
// items itself, names new objects freely, records the undo snapshot when the
// change is inside an effect and marks the library changed. The wx handlers
// read the event and call these. Those that record a snapshot return its
// text; "" when none was recorded.
#include <string>

#include "document/editor_session.h"

// The selected effect (emitter) becomes the clipboard; other items leave it as it is.
void onCopy(EditorSession& s);
// As Copy, then the effect or emitter leaves the library and the tree. With
// anything else selected while an effect is, the message says only effects
// and emitters can be cut.
std::string onCut(EditorSession& s);
// A copy of the clipboard goes where the selected item takes it: a member
// of the selected super effect (or of the selected member's), a sub-effect
// of the selected emitter or sub-effect's emitter, an emitter of the selected
// effect, an effect of the selected folder, else a top-level effect. A copy
// that leaves for the top level or a folder has a history of its own.
std::string onPaste(EditorSession& s);
// The selected item goes on the clipboard and a copy of it is put beside it.
std::string onClone(EditorSession& s);
// Asks first, then deletes the selected folder, emitter or effect and its
// own tree item. Deleting a root effect or a folder cannot be undone, and the
// question says so.
std::string onDeleteEffect(EditorSession& s);

// "New Effect" under the selected emitter, in the selected super effect, or
// at the top level; selected in the tree.
std::string onAddEffect(EditorSession& s);
// "New Super Effect" at the top level, selected.
void onAddSuperEffect(EditorSession& s);
// "New Emitter" in the selected effect, selected; a super effect refuses it.
std::string onAddParticle(EditorSession& s);
// "New Folder" at the top level, selected.
void onAddFolder(EditorSession& s);
// In-place editing of the selected item's label starts.
void onRename(EditorSession& s);
// The selected top-level or folder-level effect, emitter or folder moves one
// place up (down) in its list and its item with it, which is selected.
// Returns whether it moved.
bool onMoveUp(EditorSession& s);
bool onMoveDown(EditorSession& s);
// Toggles whether only the selected emitter spawns; returns the new state.
int onHideEmitters(EditorSession& s);

// Every item but the hidden root can be dragged.
bool CanDragTreeItem(const EditorSession& s, TreeItemId item);
// The dragged item dropped on the target: an effect moves into a folder or
// to the level of the effect it is dropped on, or a copy of it becomes a
// sub-effect of an emitter or a member of a super effect; a copy of an
// emitter joins an effect. A move selects the moved effect.
std::string DropItem(EditorSession& s, TreeItemId dragged, TreeItemId target);
