#include "document/library_commands.h"

#include <functional>

#include "document/editor_copies.h"
#include "document/history_tab.h"
#include "document/library_files.h"
#include "document/library_tree.h"
#include "document/working_file.h"
#include "engine/copies.h"
#include "engine/error_image.h"
#include "engine/particle_manager.h"

namespace {

// Nothing is selected: the menus, the attribute list and the History tab show it.
void ShowNothingSelected(EditorSession& s) {
    s.frameview.ShowNothingSelected();
    s.selectionview.ClearAttributeList();
    updateHistoryTab(s, 1);
}

void StopPreview(EditorSession& s) {
    s.preview.Play(nullptr, 0, 0);
    // The counts are refreshed only while something plays: left alone they
    // would show what played before.
    s.frameview.ShowPreviewStatus("");
}

// An effect's tree image: its icon when it has one, else the image of its kind.
void ShowEffectIcon(EditorSession& s, tEffect& effect, tEffectslibrary& library) {
    if (effect.iconpixmap.IsNull()) {
        s.tree.SetItemImage(effect.node, effect.issuper ? TreeSuperEffectIcon() : TreeEffectIcon());
    } else {
        assignEffectIcon(s.tree, effect, library);
    }
}

void ShowEntryIcons(EditorSession& s, const tEffectPtr& effect, tEffectslibrary& library) {
    if (!effect) return;
    ShowEffectIcon(s, *effect, library);
    if (!effect->issuper) return;
    for (const veEffectPtr& member : effect->effects)
        if (tEffect* m = AsEditorEffect(member.get())) ShowEffectIcon(s, *m, library);
}

// The tree images of a library's effects and folders.
void ShowLibraryIcons(EditorSession& s, tEffectslibrary& library) {
    for (const LibraryItem& entry : library.effects) {
        ShowEntryIcons(s, entry.effect, library);
        if (!entry.folder) continue;
        s.tree.SetItemImage(entry.folder->node, library.imagelist ? library.imagelist->folder_icon : -1);
        for (const tEffectPtr& effect : entry.folder->effects) ShowEntryIcons(s, effect, library);
    }
}

// Every emitter under the effect: its own, its sub-effects' and, for a super
// effect, its members', at any depth.
void ForEachEmitterUnder(const veEffect& effect, const std::function<void(veEmitter&)>& f) {
    for (veEntity* child : effect.children) {
        auto* em = dynamic_cast<veEmitter*>(child);
        if (!em) continue;
        f(*em);
        for (const veEffectPtr& sub : em->effects)
            if (sub) ForEachEmitterUnder(*sub, f);
    }
    for (const veEffectPtr& member : effect.effects)
        if (member) ForEachEmitterUnder(*member, f);
}

}  // namespace

bool HasUnsavedChanges(const EditorSession& s) {
    const tEffectslibrary& lib = *s.effectslib;
    const bool content = s.ef || !lib.effects.empty() || !lib.shapelist.empty();
    return content && s.dirty == 1;
}

void createnewlib(EditorSession& s) {
    if (s.effectslib) s.effectslib->ClearAll(1);
    auto library = std::make_shared<tEffectslibrary>();
    library->Create();
    // The image lists first: the tree's effect images come from them.
    s.shapesview.BuildImageLists(*library);
    ReplaceLibrary(s, library);
    s.shapesview.BuildShapeList();
    s.selectionview.DisablePropertyTabs();
    CreateWorkingFile();
    StopPreview(s);
    ShowNothingSelected(s);
    s.frameview.ShowStatus("");
    s.selectionview.DisableGraphPanel();
}

tEffectslibraryPtr loadeffectslibrary(EditorSession& s, const std::string& path) {
    tEffectslibraryPtr library = OpenEffectsLibrary(path, nullptr, 1);
    s.effectclip = nullptr;
    s.emitterclip = nullptr;
    if (library) s.shapesview.BuildImageLists(*library);
    return library;
}

void UseLoadedLibrary(EditorSession& s, const tEffectslibraryPtr& library) {
    if (!library) return;
    if (s.effectslib && s.effectslib != library) s.effectslib->ClearAll(1);
    ReplaceLibrary(s, library);
    ShowLibraryIcons(s, *library);
    s.shapesview.BuildShapeList();
    s.selectionview.DisablePropertyTabs();
    ShowNothingSelected(s);
    StopPreview(s);
    // The panel would keep showing a graph of the replaced library.
    s.selectionview.DisableGraphPanel();
}

std::vector<tEffectPtr> ImportableEffects(const tEffectslibrary& library) {
    std::vector<tEffectPtr> out;
    for (const LibraryItem& entry : library.effects)
        if (entry.effect) out.push_back(entry.effect);
    for (const LibraryItem& entry : library.effects)
        if (entry.folder)
            for (const tEffectPtr& effect : entry.folder->effects)
                if (effect) out.push_back(effect);
    return out;
}

void setusedshapes(const veEffect& effect) {
    ForEachEmitterUnder(effect, [](veEmitter& em) {
        if (em.image && !IsErrorImage(em.image.get())) em.image->selected = 1;
    });
}

void ReAssignShapes(EditorSession& s, veEffect& effect) {
    const std::vector<TAnimImagePtr>& shapes = s.effectslib->shapelist;
    ForEachEmitterUnder(effect, [&](veEmitter& em) {
        if (!em.image || IsErrorImage(em.image.get())) return;
        if (TAnimImagePtr shape = GetShapeByName(shapes, em.image->name)) em.setimage(shape);
    });
}

void importeffects(EditorSession& s, const std::vector<tEffectPtr>& effects, const std::vector<TAnimImagePtr>& shapes) {
    tEffectslibrary& lib = *s.effectslib;
    for (const TAnimImagePtr& shape : shapes) {
        if (!shape || !shape->selected || ShapeNameExists(lib.shapelist, shape->name)) continue;
        lib.shapelist.push_back(shape);
        if (lib.imagelist) {
            const ParticleImageList::Indices at = lib.imagelist->addImage(*shape);
            shape->smallindex = at.smallindex;
            shape->largeindex = at.largeindex;
        }
        AddShapeToWorkingFile(*shape);
    }
    s.shapesview.BuildShapeList();

    // Names are made free among the library's effects and those imported
    // before them, so that no two effects of the top level share a name.
    std::vector<tEffectPtr> named;
    auto taken = [&](const std::string& name) {
        return EffectNameExists(lib.effects, name) || EffectNameExists(named, name);
    };
    for (const tEffectPtr& effect : effects) {
        if (!effect) continue;
        const std::string base = effect->GetName();
        for (int n = 1; taken(effect->GetName()); ++n) effect->setname(base + std::to_string(n));
        ReAssignShapes(s, *effect);
        named.push_back(effect);
    }

    {
        VetoTreeSelect veto(s);
        BuildLibraryTree(nullptr, s.tree.GetRootItem(), s.tree, &named);
    }
    for (const tEffectPtr& effect : named) {
        if (!effect->iconpixmap.IsNull() && lib.imagelist) {
            effect->icon = lib.imagelist->addIcon(effect->iconpixmap);
            s.tree.SetItemImage(effect->node, effect->icon);
        }
        lib.effects.push_back(effect);
    }
    s.selectionview.DisablePropertyTabs();
}
