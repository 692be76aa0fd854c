#pragma once
// Deep copies of editor effects and emitters (for the undo history, the
// clipboard commands, the preview and the export), the factories of new
// effects and emitters, and the name and shape look-ups of the library
// commands. The copies are the engine's deep copies (engine/copies.h) made of
// editor objects and carrying the editor's fields.
#include <string_view>

#include "document/model.h"
#include "engine/copies.h"  // the engine's look-ups by name, for effect lists and children

class veParticleManager;

// A copy of the effect with everything under it, born at the manager's
// current time and bound to it. With keepnode 1 every copied effect and
// emitter keeps its source's tree item; with 0 the copies have none. Keys are
// new objects; shapes and compiled tables are shared with the source. The
// thumbnail, recompile and import marks, history title, index and time, the
// remembered attribute and the parent emitter are not copied.
tEffectPtr CopyEditorEffect(const tEffect& effect, veParticleManager* manager, int keepnode);
// Thumbnails are no undoable state and CopyEditorEffect leaves them out: the
// copy takes those of the effect it stands for (a restored snapshot, a moved
// effect), matched by name down the tree.
void CarryThumbnails(const tEffect& live, tEffect& restored);
// A copy of the emitter with its sub-effects; its parent effect is left to the caller.
tEmitterPtr CopyEditorEmitter(const tEmitter& emitter, veParticleManager* manager, int keepnode);

// "New Effect" with one key on each of its 15 graphs; the parent emitter is
// null for a top-level effect.
tEffectPtr CreateEditorEffect(veEmitter* parentEmitter);
// "New Particle" with one key on 30 graphs (none on emission angle and range),
// showing the error image, belonging to the given effect.
tEmitterPtr CreateEditorEmitter(veEffect* parentEffect);

// 1 when the list holds a folder of that name (names compared upper-cased).
int FolderNameExists(const LibraryItemList& list, std::string_view name);
// The engine's name look-ups over the library's top-level list (folders are skipped).
int EffectNameExists(const LibraryItemList& list, std::string_view name);
// 1 when an emitter anywhere in the library (in an effect) draws with the shape.
int IsShapeUsed(const TAnimImage* shape, const tEffectslibrary& library);
int EffectUsesShape(const TAnimImage* shape, const veEffect& effect);
