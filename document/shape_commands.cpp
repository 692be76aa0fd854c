/*
 * Takes shapes into the library, gives them to emitters and removes them. The three import routes
 * share one path: check the name, build the shape, set its name, then call AddShapeToLibrary,
 * which updates the list, the images, the view and the working file together. Removal depends on
 * which emitters draw with a shape, counted by walking the tree of effects, emitters and
 * sub-effects. The session's library, selection and preview are shared by the commands, so most of
 * them end by marking the library changed or updating the preview.
 */
#include "document/shape_commands.h"

#include <algorithm>
#include <filesystem>

#include "document/anim_shape_file.h"
#include "document/editor_copies.h"
#include "document/editor_shapes.h"
#include "document/library_tree.h"
#include "document/property_edit.h"
#include "document/working_file.h"
#include "engine/copies.h"

namespace fs = std::filesystem;

namespace {

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }
std::string Folder(const std::string& path) { return fs::path(path).parent_path().string(); }
bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
// The path with ".png" for the extension of its file name.
std::string PngPath(const std::string& path) { return fs::path(path).replace_extension(".png").string(); }

void Refuse(const std::string& name) { GetPrompts().Message(name + kMsgAlreadyExists, "Error"); }

bool NameTaken(const EditorSession& s, const std::string& name) {
    return ShapeNameExists(s.effectslib->shapelist, name) != 0;
}

// Every emitter under the effect: its own, those of its sub-effects, and
// those of the members of a super effect.
template <class F>
void ForEachEmitter(const veEffect& effect, F&& f) {
    // A super effect is walked through its members alone; its own children are not looked at.
    if (effect.issuper) {
        for (const veEffectPtr& member : effect.effects)
            if (member) ForEachEmitter(*member, f);
        return;
    }
    for (veEntity* c : effect.children) {
        // Children are held as plain entities, so the cast picks out the emitters and passes over
        // other kinds.
        const veEmitter* em = dynamic_cast<const veEmitter*>(c);
        if (!em) continue;
        f(*em);
        // Emitters can carry effects which have emitters of their own, so the walk recurses to
        // whatever depth the nesting has.
        for (const veEffectPtr& sub : em->effects)
            if (sub) ForEachEmitter(*sub, f);
    }
}

template <class F>
void ForEachLibraryEmitter(const tEffectslibrary& library, F&& f) {
    // An item holds an effect or a folder, and a folder's effects are walked one level down; null
    // entries are skipped.
    for (const LibraryItem& item : library.effects) {
        if (item.effect) ForEachEmitter(*item.effect, f);
        if (item.folder)
            for (const tEffectPtr& e : item.folder->effects)
                if (e) ForEachEmitter(*e, f);
    }
}

// Text without digits becomes 0, which the caller's test for at least 1 then turns away.
int ParseDimension(const std::string& text) { return NumberFieldValue(text); }

}  // namespace

std::string DimensionMessage(const std::string& name) {
    return "Error - check dimensions and try loading " + name + " again";
}

// Builds label and pattern pairs separated by "|". For a format "PNG" with png and a format "JPEG"
// with jpg and jpeg the result is "All formats|*.png;*.jpg;*.jpeg;|PNG (*.png)|*.png|JPEG
// (*.jpg)|*.jpg;*.jpeg".
std::string ImportShapeWildcard(std::span<const AllowedImageFormat> formats) {
    auto patterns = [](const AllowedImageFormat& f) {
        std::string out;
        for (size_t i = 0; i < f.extensions.size(); ++i) out += (i ? ";*." : "*.") + f.extensions[i];
        return out;
    };
    std::string all = "All formats|";
    std::string each;
    for (const AllowedImageFormat& f : formats) {
        // A format without extensions has no pattern, and front() below needs at least one.
        if (f.extensions.empty()) continue;
        all += patterns(f) + ";";
        each += f.description + " (*." + f.extensions.front() + ")|" + patterns(f) + "|";
    }
    std::string text = all + "|" + each;
    // Every piece ends in "|", so the last one is dropped to keep labels and patterns in pairs.
    text.pop_back();
    return text;
}

std::string ImportAnimationWildcard(std::span<const AllowedImageFormat> formats) {
    std::string text = ImportShapeWildcard(formats);
    // "*.vpa;" closes the "All formats" pattern; the ".vpa" filter ends the list.
    const size_t end = text.find('|', std::string_view("All formats|").size());
    // With no usable format the text is just "All formats|", which has no second bar to insert
    // before, so the whole filter is spelled out.
    if (end == std::string::npos) return "All formats|*.vpa;|VPA File (*.vpa)|*.vpa";
    text.insert(end, "*.vpa;");
    return text + "|VPA File (*.vpa)|*.vpa";
}

std::string StoredShapeName(const std::string& path) { return FileName(PngPath(path)); }

void AddShapeToLibrary(EditorSession& s, const TAnimImagePtr& shape) {
    tEffectslibrary& lib = *s.effectslib;
    lib.shapelist.push_back(shape);
    // The image indices must be stored before the Shapes tab takes the shape, because largeindex
    // is passed to it. Without an image list the shape keeps the indices it came with.
    if (lib.imagelist) {
        const ParticleImageList::Indices at = lib.imagelist->addImage(*shape);
        shape->smallindex = at.smallindex;
        shape->largeindex = at.largeindex;
    }
    s.shapesview.AddShapeToList(shape, shape->largeindex);
    AddShapeToWorkingFile(*shape);
}

void ImportShapeFiles(EditorSession& s, const std::vector<std::string>& paths, const std::string& importoption,
                      std::string& shapefolder) {
    for (const std::string& path : paths) {
        // The name it would be stored under decides: "spark.jpg" clashes with "spark.png".
        const std::string name = StoredShapeName(path);
        // Tested inside the loop because each shape taken joins the list at once: of "a/spark.png"
        // and "b/spark.jpg" in one batch, the second is refused.
        if (NameTaken(s, name)) {
            Refuse(name);
            continue;
        }
        // The busy box lives until the end of this pass, so it covers both the loading and the
        // joining of the library.
        std::unique_ptr<BusyBox> busy = GetPrompts().ShowBusy(kMsgLoadingShape);
        // Zero width and height with one frame make the whole picture a single frame.
        const TAnimImagePtr shape = LoadEditorShape(ShapeSource(Pixmap::Load(path)), 0, 0, 1, 1, importoption);
        if (!shape) continue;
        // Name and url are set before the shape is handed on, since the view and the working file
        // receive it in the next call.
        shape->name = name;
        shape->url = PngPath(path);
        AddShapeToLibrary(s, shape);
        shapefolder = Folder(path);
        MarkLibraryChanged(s);
    }
}

void ImportAnimationFiles(EditorSession& s, const std::vector<std::string>& paths, const std::string& importoption,
                          std::string& animationsfolder, PromptParent parent) {
    for (const std::string& path : paths) {
        const std::string name = FileName(path);
        const bool vpa = EndsWith(path, ".vpa");
        // The name tested for a clash is the one the shape will get: "walk.vpa" keeps its
        // extension, "walk.jpg" is tested as "walk.png".
        const std::string stored = vpa ? name : StoredShapeName(path);
        if (NameTaken(s, stored)) {
            Refuse(stored);
        } else if (vpa) {
            std::unique_ptr<BusyBox> busy = GetPrompts().ShowBusy(kMsgLoadingAnimation);
            if (const TAnimImagePtr shape = LoadAnimationShapeFile(path, importoption)) {
                shape->url = path;
                shape->name = name;
                AddShapeToLibrary(s, shape);
            }
        } else if (const std::optional<AnimationDimensions> dims = GetPrompts().AskAnimationDimensions(name, parent)) {
            const int width = ParseDimension(dims->width), height = ParseDimension(dims->height);
            const int frames = ParseDimension(dims->frames);
            TAnimImagePtr shape;
            // Stays true when the sizes are refused without opening the file, so that case ends in
            // the dimension message. Only a picture that fails to load turns it false, and then no
            // message is given here.
            bool readable = true;
            // A size of 0 would mean "the whole picture" to the builder: it is refused here.
            if (width >= 1 && height >= 1 && frames >= 1) {
                // Scoped to this block so that the busy box is gone before the error message can
                // open.
                std::unique_ptr<BusyBox> busy = GetPrompts().ShowBusy(kMsgLoadingAnimation);
                const Pixmap pixmap = Pixmap::Load(path);
                readable = !pixmap.IsNull();
                if (readable)
                    shape = LoadEditorShape(ShapeSource(pixmap), float(width), float(height), frames, 1, importoption);
            }
            if (shape) {
                shape->name = stored;
                shape->url = PngPath(path);
                AddShapeToLibrary(s, shape);
            } else if (readable) {
                GetPrompts().Message(DimensionMessage(name), "Error");
            }
        }
        MarkLibraryChanged(s);
        animationsfolder = Folder(path);
    }
}

void DropShapeFiles(EditorSession& s, const std::vector<std::string>& paths, const std::string& importoption,
                    std::string& shapefolder) {
    for (const std::string& path : paths) {
        const std::string name = FileName(path);
        // The plain file name is tested, without the change to ".png", since only files already
        // ending in ".png" or ".vpa" get further.
        if (NameTaken(s, name)) {
            Refuse(name);
            continue;
        }
        TAnimImagePtr shape;
        if (EndsWith(path, ".png")) {
            // The path itself goes to the builder here, where the import commands pass a loaded
            // pixmap or the frame sizes asked for.
            shape = LoadEditorShape(ShapeSource(path), 0, 0, 1, 0, importoption);
        } else if (EndsWith(path, ".vpa")) {
            shape = LoadAnimationShapeFile(path, importoption);
            if (shape) shape->url = path;
        }
        // Files of other kinds leave the shape null and are passed over together with those that
        // failed to load.
        if (!shape) continue;
        shape->name = name;
        AddShapeToLibrary(s, shape);
        shapefolder = Folder(path);
        MarkLibraryChanged(s);
    }
}

ShapeMenuState ShapePopupState(const EditorSession& s, bool itemselected) {
    ShapeMenuState state;
    state.assignshape = itemselected && s.em;
    state.createeffect = itemselected;
    state.deleteshape = itemselected;
    // Depends only on the list having shapes, not on one of them being unused.
    state.clearunused = !s.effectslib->shapelist.empty();
    return state;
}

void onAssignShape(EditorSession& s, const TAnimImagePtr& shape) {
    if (!s.em || !shape) return;
    tEmitter& em = *s.em;
    em.setimage(shape);
    if (em.node.IsOk()) s.tree.SetItemImage(em.node, shape->smallindex);
    // The old frame number may lie beyond the new shape's frames, so the emitter goes back to the
    // first.
    em.setframe(0);
    s.selectionview.ShowEmitterShape();
    // The playing copy takes the new shape before the snapshot is recorded.
    UpdatePreviewEffect(s, s.ef.get());
    if (s.ef)
        s.ef->saveHistory(em.GetName() + " emitter particle shape changed to " + shape->name, s.previewManager(),
                          s.effectslib->history);
}

void onCreateEffectFromShape(EditorSession& s, const TAnimImagePtr& shape) {
    if (!shape) return;
    // Brings the session's node in line with the tree before the selected emitter decides where
    // the effect goes.
    s.SelectTreeNode(s.tree.GetSelection());
    tEffectslibrary& lib = *s.effectslib;
    const tEmitterPtr parent = s.em;
    tEffectPtr effect = CreateEditorEffect(parent.get());
    effect->compile_all();
    TreeItemId under;
    if (parent) {
        // The name has to be free only among the effects it will sit beside: the emitter's own
        // here, the top level's in the other branch.
        effect->setname(FreeItemName("New Effect", [&](const std::string& n) {
            return EffectNameExists(parent->effects, n);
        }));
        parent->addeffect(effect);
        under = parent->node;
    } else {
        effect->setname(FreeItemName("New Effect", [&](const std::string& n) {
            return EffectNameExists(lib.effects, n);
        }));
        lib.effects.push_back(effect);
        under = s.tree.GetRootItem();
    }
    tEmitterPtr emitter = CreateEditorEmitter(effect.get());
    emitter->compile_all();
    effect->AddChild(emitter.get());
    emitter->SetName("New Emitter");
    emitter->setimage(shape);
    emitter->setframe(0);
    // The effect is whole before its item is selected: the selection plays
    // it and records its first snapshot.
    AddEffectTreeNode(effect, under, s.tree);
    s.tree.SelectItem(effect->node, true);
    MarkLibraryChanged(s);
}

bool onDeleteShape(EditorSession& s, const TAnimImagePtr& shape) {
    std::vector<TAnimImagePtr>& shapes = s.effectslib->shapelist;
    const auto it = std::find(shapes.begin(), shapes.end(), shape);
    // A null shape, or one the library does not list, is turned down before any question is asked.
    if (!shape || it == shapes.end()) return false;
    // Emitters keep the shape in memory, but a saved library no longer holds it.
    if (const int users = CountShapeUsers(shape.get(), *s.effectslib)) {
        const std::string text = shape->name + " is used by " + std::to_string(users) +
                                 (users == 1 ? " emitter" : " emitters") +
                                 ", which will lose it when the library is saved. Delete it anyway?";
        if (GetPrompts().AskYesNo(text, "Please Confirm") != PromptAnswer::Yes) return false;
    }
    // The question ran an event loop: look again.
    const auto at = std::find(shapes.begin(), shapes.end(), shape);
    if (at == shapes.end()) return false;
    // Erases through the second search's iterator; the first may no longer be valid if the list
    // changed during the question.
    shapes.erase(at);
    s.shapesview.RemoveShapeFromList(shape.get());
    MarkLibraryChanged(s);
    return true;
}

void onClearUnusedShapes(EditorSession& s) {
    tEffectslibrary& lib = *s.effectslib;
    // Unused shapes go without a question, since no emitter can lose its picture.
    std::erase_if(lib.shapelist, [&](const TAnimImagePtr& shape) { return !IsShapeUsed(shape.get(), lib); });
    // Many rows may have gone, so the list is built anew instead of taking rows out one by one as
    // onDeleteShape does.
    s.shapesview.BuildShapeList();
}

int CountShapeUsers(const TAnimImage* shape, const tEffectslibrary& library) {
    int users = 0;
    // Compares the pointer, not the name, and adds 1 for each match. A null shape would count the
    // emitters without an image, which is why onDeleteShape rejects null first.
    ForEachLibraryEmitter(library, [&](const veEmitter& em) { users += em.image.get() == shape; });
    return users;
}
