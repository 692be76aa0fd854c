#pragma once
// The operations the file commands share over the editor session: an empty
// library in place of the open one, a library file read as the next
// document, and effects merged in from another library. The menu commands
// around them (questions, file dialogs, settings) live in app/.
#include <string>
#include <vector>

#include "document/editor_session.h"

// Names the library takes: after New, and the file opened at start-up.
inline constexpr char kUntitledName[] = "Untitled";
inline constexpr char kExampleLibraryFile[] = "LibraryExamples.eff";

// The library has content (a selected effect, a top-level entry or a shape)
// and unsaved changes: the commands that drop it ask first.
bool HasUnsavedChanges(const EditorSession& s);

// The open library is cleared and an empty one (with an empty name) takes
// its place: the tree, image lists and shape list show it, the property tabs
// and graph panel are disabled, the working file is made anew, the preview
// plays nothing and nothing is selected. The changed mark and title stay.
void createnewlib(EditorSession& s);

// Reads the library file as the next document (the file becomes the working
// file) with image lists of its own. The clipboard is emptied whatever the
// result. Null after a failure (the reader has said why), with nothing else
// changed; the caller makes the library the open one (UseLoadedLibrary).
tEffectslibraryPtr loadeffectslibrary(EditorSession& s, const std::string& path);

// A library from loadeffectslibrary takes the place of the open one, which
// is cleared: the tree (with the effects' icons) and the shape list show it,
// the property tabs are disabled, nothing is selected and the preview plays
// nothing.
void UseLoadedLibrary(EditorSession& s, const tEffectslibraryPtr& library);

// The effects of another library listed for the import, in list order: the
// top-level effects, then each folder's effects. Members and sub-effects
// come along with the effect holding them.
std::vector<tEffectPtr> ImportableEffects(const tEffectslibrary& library);

// Marks (`selected`) every shape the effect draws with: its emitters', its
// sub-effects' and, for a super effect, its members' (the error image is
// no shape of a library and stays unmarked).
void setusedshapes(const veEffect& effect);

// Every emitter of the effect, its sub-effects and, for a super effect, its
// members takes the open library's shape of the same name; an emitter keeps
// the shape it has when the library has none of that name.
void ReAssignShapes(EditorSession& s, veEffect& effect);

// Merges effects of another library into the open one: its marked shapes
// that the library has no shape of that name for, then the effects under
// free names, bound to the library's shapes, appended to the top level and
// the tree. The property tabs are disabled.
void importeffects(EditorSession& s, const std::vector<tEffectPtr>& effects, const std::vector<TAnimImagePtr>& shapes);
