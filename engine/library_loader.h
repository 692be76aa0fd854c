#pragma once
// The engine's own reader of effects library files, for a program that only
// plays saved effects: it loads the effects, emitters and shapes of a ".eff"
// or exported ".zip" into a map keyed by upper-cased path (FIRE/SMOKE,
// FIRE/SMOKE/PUFF), from which a client plays copies. It reads the subset of
// the format the engine has objects for, walking the same tables as the
// editor's reader; super effects, icons, thumbnails and export settings are
// passed over.
//
// Files are hostile here as in the editor: entries are read within caps and
// checked against their size and CRC, "data.xml" is parsed without entities,
// DTDs or network and with bounded nesting, pictures pass the image gate and
// draw on one pixel budget per library, and compiled tables stay within one
// budget per library (an effect beyond it is left uncompiled).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/library_format.h"
#include "engine/shapes.h"
#include "platform/xml_document.h"

inline constexpr char kMsgLoaderShapes[] = "Problems loading the shapes for the effects library, check debuglog";
inline constexpr char kLogLoaderShape[] = "ERROR - Could not load ";
// Raised (FatalError) when the archive cannot be opened or holds no "DATA.XML".
inline constexpr char kErrorLoadingEffectsFile[] = "Error loading effects file!";

class veEffectsLibrary {
public:
    // Every effect and emitter of the library, sub-effects included.
    std::map<std::string, std::shared_ptr<veEntity>> effects;
    std::string name;  // the path the library was loaded from
    std::vector<TAnimImagePtr> shapelist;
    // Table entries the library's effects may still be compiled to.
    double tablebudget = LibraryTableBudget();

    veEffectsLibrary* Create() { return this; }
    // Registers the effect under its upper-cased path (replacing an entry of
    // that key), then its emitters and, below them, their sub-effects.
    void AddEffect(const veEffectPtr& effect);
    void AddEmitter(const veEmitterPtr& emitter);
    // Null when nothing, or an entry of the other kind, has that path.
    veEffectPtr GetEffect(const std::string& path) const;
    veEmitterPtr GetEmitter(const std::string& path) const;
    // Destroys every effect once (a sub-effect through the effect above it)
    // and empties the library.
    void ClearAll();
    // compile_all on the effect when its tables fit in what is left of the
    // budget; false (and nothing compiled) otherwise.
    bool CompileEffect(veEffect& effect);
};
using veEffectsLibraryPtr = std::shared_ptr<veEffectsLibrary>;

// Loads a library file; null when the path is empty or the file is no
// library (after a message), or when a shape failed (after a debug line per
// shape and one message). Raises kErrorLoadingEffectsFile when the archive
// cannot be opened or "DATA.XML" cannot be read from it. With compile set,
// every loaded effect is compiled within the library's table budget.
veEffectsLibraryPtr LoadLibraryFile(const std::string& path, int compile);

veEffectPtr ReadEffectXml(XmlNode element, const std::vector<TAnimImagePtr>& shapes, veEmitter* parentEmitter,
                          const std::string& prefix);
veEmitterPtr ReadEmitterXml(XmlNode element, const std::vector<TAnimImagePtr>& shapes, veEffect* parentEffect);
void ReadFolderXml(XmlNode folder, const std::vector<TAnimImagePtr>& shapes, veEffectsLibrary& library,
                   int compile);
