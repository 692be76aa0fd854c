#pragma once
// The editor's document: one open effects library of top-level effects, super
// effects and folders, the shapes they draw with, the image lists the panels
// show and the store of undo histories. tEffect and tEmitter are the engine's
// effect and emitter with what the editor keeps on each node: its tree item,
// selection mark, icon, thumbnail, export settings and place in the history.
//
// Ownership as in the engine: the library holds its effects, folders, shapes
// and histories by shared pointer; an effect holds its emitters (children) and
// members, an emitter its sub-effects. Parent links and tree items own nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/ports.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/graph_table.h"
#include "platform/pixmap.h"

class tEffect;
class tEmitter;
class tFolder;
class tEffectslibrary;
class veParticleManager;
using tEffectPtr = std::shared_ptr<tEffect>;
using tEmitterPtr = std::shared_ptr<tEmitter>;
using tFolderPtr = std::shared_ptr<tFolder>;
using tEffectslibraryPtr = std::shared_ptr<tEffectslibrary>;

// The attribute-list row an item last showed: its attribute code and the row's text.
struct AttributeRow {
    int code = 0;
    std::string text;
    friend bool operator==(const AttributeRow&, const AttributeRow&) = default;
};

// --- undo histories ----------------------------------------------------------

// One snapshot list per root effect, keyed by the history id in decimal.
class tEffectHistories {
public:
    virtual ~tEffectHistories() = default;

    std::map<std::string, tEffectslibraryPtr> histories;
    int lastId = 0;  // the last id given out

    // A new empty list under lastId + 1; returns the new id (the first is 1).
    virtual int createHistory();
    // The list of an id; null when there is none (always for 0).
    virtual tEffectslibraryPtr getHistory(int id) const;
    // Drops every list; ids start again at 1.
    virtual void reset();
};

// --- effects and emitters ----------------------------------------------------

class tEffect : public veEffect {
public:
    tEffect() = default;

    TreeItemId node;      // its item in the library tree
    int icon = 0;         // its tree icon's index in the small image list
    Pixmap iconpixmap;    // 16x16 tree icon; null when it has none
    int needsrecompile = 0;
    Pixmap ThumbNail;     // 64x64 thumbnail; null when it has none
    int Seamless = 0;     // export option: tile seamlessly
    int imported = 0;     // taken into another library by an import
    // Export options.
    int colouroption = 0, saveoption = 0, transparencyoption = 1, aaoption = 0, borderoption = 0, framestep = 0,
        sheetcolumns = 4, specifycolumns = 0, clsred = 0, clsgreen = 0, clsblue = 0;
    std::string historyTitle;  // snapshot only: the text the History tab shows
    int historyId = 0;         // id of its root's snapshot list; 0 = no history yet
    int historyIndex = 0;      // snapshot only: its position in the list
    // Snapshot only: the clock when taken (0 for a root's first snapshot).
    // 64 bits, as the clock is: a 32-bit copy would wrap after 24 days.
    int64_t historyTime = 0;
    int selected = 0;  // the selected item (restored from a snapshot)
    std::optional<AttributeRow> currentattribute;

    // --- undo history (document/history.cpp); each works on the root's list
    // in the store, which is the library's `history`.
    // Records a copy of the root effect bound to the manager; returns its
    // position, or 0 when the last snapshot took the new state instead.
    virtual int saveHistory(const std::string& title, veParticleManager* manager, tEffectHistories& store);
    virtual void clearHistory(tEffectHistories& store);
    virtual int canUndo(const tEffectHistories& store) const;
    virtual int canRedo(const tEffectHistories& store) const;
    // Move the current position; return the new one, or 0 without a step to take.
    virtual int undo(tEffectHistories& store);
    virtual int redo(tEffectHistories& store);

    virtual int GetSeamless() const { return Seamless; }
    virtual void SetSeamless(int flag) { Seamless = flag; }

    // 1 when the graph is empty or holds one key whose value is what a new
    // effect gets (whatever its frame); otherwise 0.
    virtual int AmountisDefault() const;
    virtual int LifeisDefault() const;
    virtual int SizexisDefault() const;
    virtual int SizeyisDefault() const;
    virtual int VelocityisDefault() const;
    virtual int SpinisDefault() const;
    virtual int AlphaisDefault() const;
    virtual int EmissionAngleisDefault() const;
    virtual int EmissionRangeisDefault() const;
    virtual int WidthisDefault() const;
    virtual int HeightisDefault() const;
    virtual int WeightisDefault() const;
    virtual int StretchisDefault() const;
    virtual int GlobalzisDefault() const;
    virtual int EffectAngleisDefault() const;

    // The top-level (or folder-level) effect this one sits under: through the
    // parent emitter's effect for a sub-effect, the super effect for a member,
    // else itself.
    virtual tEffectPtr GetRootEffect();
    // Clears the selection marks of this effect and of everything under it.
    virtual void deselectall();
    virtual void selectthis() { selected = 1; }
    // Selects and expands, in the tree, the marked item of this subtree.
    // Returns 1 when it is an emitter, 0 when it is an effect or none is marked.
    virtual int activateselected(LibraryTreeView& tree);
    // The first marked emitter (effect) of the subtree, searched in tree order; null when none.
    virtual tEmitterPtr getselectedemitter();
    virtual tEffectPtr getselectedeffect();

    // The same root as GetRootEffect, without taking a reference.
    const tEffect& Root() const;
    tEffect& Root() { return const_cast<tEffect&>(std::as_const(*this).Root()); }
};

class tEmitter : public veEmitter {
public:
    tEmitter() = default;

    TreeItemId node;
    int selected = 0;
    std::optional<AttributeRow> currentattribute;

    // The rule of the effect's tests, with the values a new emitter gets.
    virtual int AmountisDefault() const;
    virtual int LifeisDefault() const;
    virtual int SizexisDefault() const;
    virtual int SizeyisDefault() const;
    virtual int BasespeedisDefault() const;
    virtual int BasespinisDefault() const;
    virtual int BaseweightisDefault() const;
    virtual int velvariationisDefault() const;
    virtual int lifevariationisDefault() const;
    virtual int AmountvariationisDefault() const;
    virtual int sizexvariationisDefault() const;
    virtual int sizeyvariationisDefault() const;
    virtual int spinvariationisDefault() const;
    virtual int directionvariationisDefault() const;
    virtual int weightvariationisDefault() const;
    virtual int alphaisDefault() const;
    virtual int scalexisDefault() const;
    virtual int scaleyisDefault() const;
    virtual int spinisDefault() const;
    virtual int velocityisDefault() const;
    virtual int weightisDefault() const;
    virtual int directionisDefault() const;
    virtual int directionvariationotisDefault() const;
    virtual int framerateisDefault() const;
    virtual int stretchisDefault() const;
    virtual int globalvelocityisDefault() const;
    virtual int emissionangleisDefault() const;
    virtual int emissionrangeisDefault() const;
    virtual int splatterisDefault() const;
};

// The default tests as data: the graph each looks at and the test. The value
// it compares with is the graph's start value (the graph table's `start`).
template <class Item, class Graph>
struct DefaultTest {
    const char* name;
    Graph graph;
    int (Item::*test)() const;

    float value() const { return GraphInfoOf(graph).start; }
};
extern const std::array<DefaultTest<tEffect, EffectGraph>, 15> kEffectDefaultTests;
extern const std::array<DefaultTest<tEmitter, EmitterGraph>, 29> kEmitterDefaultTests;

// 1 when the keys are none, or one key whose value is exactly `value`.
int GraphHoldsDefault(const veAttributeList& keys, float value);

// The editor's view of engine links: null when the object is not the editor's kind.
tEffect* AsEditorEffect(veEffect* effect);
const tEffect* AsEditorEffect(const veEffect* effect);
tEmitter* AsEditorEmitter(veEntity* entity);
const tEmitter* AsEditorEmitter(const veEntity* entity);
// A reference to an object the document holds (null for one made without shared ownership).
tEffectPtr SharedEffect(tEffect* effect);
tEmitterPtr SharedEmitter(tEmitter* emitter);

// --- folders and the library -------------------------------------------------

class tFolder {
public:
    std::string name;
    std::vector<tEffectPtr> effects;  // plain and super effects; folders do not nest
    TreeItemId node;

    tFolder& Create(const std::string& folderName) {
        name = folderName;
        return *this;
    }
    void addeffect(const tEffectPtr& effect) { effects.push_back(effect); }
};

// An entry of the library's top-level list: an effect (plain or super) or a folder.
struct LibraryItem {
    LibraryItem(tEffectPtr e) : effect(std::move(e)) {}
    LibraryItem(tFolderPtr f) : folder(std::move(f)) {}
    tEffectPtr effect;  // null for a folder
    tFolderPtr folder;  // null for an effect
    friend bool operator==(const LibraryItem&, const LibraryItem&) = default;
};
using LibraryItemList = std::vector<LibraryItem>;

// Makes a library's image lists over its shape list (the app's makes wx image lists).
using ParticleImageListMaker = std::function<ParticleImageListPtr(std::vector<TAnimImagePtr>& shapes)>;

// The open document, and also one snapshot list inside a tEffectHistories:
// its effects are then the snapshots in the order they were taken.
class tEffectslibrary {
public:
    virtual ~tEffectslibrary() = default;

    LibraryItemList effects;
    tEffectHistories history;
    std::string name;                       // the library's file path
    std::vector<TAnimImagePtr> shapelist;  // in the order of the Shapes tab and of the file
    ParticleImageListPtr imagelist;
    int index = -1;                 // snapshot list: position given to the last snapshot added
    int selectedHistoryIndex = -1;  // snapshot list: position of the current snapshot

    // Makes the image lists over the shape list (image lists without images
    // when no maker is given) and returns the library.
    virtual tEffectslibrary& Create(const ParticleImageListMaker& make = {});
    // Appends an effect; index becomes selectedHistoryIndex + 1, which is returned.
    virtual int addeffect(const tEffectPtr& effect);
    // The last entry as an effect; null when there is none or it is a folder.
    virtual tEffectPtr getLastEffect() const;
    virtual void addfolder(const tFolderPtr& folder);
    // Empties the document. With destroyall 0 the effects marked imported
    // (now held by another library) are left intact; every list is emptied.
    virtual void ClearAll(int destroyall);
    // Drops the snapshots above the current position.
    virtual void clearForwardHistory();
    // Out of the top-level list and every folder, or out of its parent
    // emitter's sub-effects. Members of a super effect are not handled here.
    virtual void removeeffect(const tEffect* effect);
    // Puts the new effect where the old one's root is (top level or its
    // folder), selects that item and rebuilds it for the new effect, which
    // takes the item over. Returns the new effect; null, changing nothing,
    // when the root is in neither place.
    virtual tEffectPtr replaceEffect(tEffect& oldEffect, const tEffectPtr& newEffect, LibraryTreeView& tree);
    // Every snapshot of the list of that id gets the tree item.
    virtual void updatehistorynodes(int id, TreeItemId item);
    // Null when the effect is a top-level entry; else the first folder holding it, or null.
    virtual tFolderPtr GetContainingFolder(const tEffect* effect) const;
    // The shapes' textures are made again at their next draw.
    virtual void ClearTextures();
};
