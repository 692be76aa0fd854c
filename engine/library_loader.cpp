/*
 * Builds a library object from a zipped effects file. LoadLibraryFile reads and checks the XML,
 * loads the shapes and then reads effects and folders. ReadEffectXml and ReadEmitterXml call each
 * other to follow sub-effects down, and a child's path is built from its parent's. Shapes come
 * first because emitters look them up by index. Effects and emitters are listed in one map under
 * their UpperName paths, and effects that get compiled draw on the library's shared table budget.
 */
#include "engine/library_loader.h"

#include <set>

#include "engine/copies.h"
#include "engine/engine_state.h"
#include "platform/fatal.h"
#include "engine/names.h"
#include "platform/image_gate.h"
#include "platform/text_format.h"
#include "platform/zip_archive.h"

namespace n = libxml_names;

// --- the library ---------------------------------------------------------------------

void veEffectsLibrary::AddEffect(const veEffectPtr& effect) {
    if (!effect) return;
    // A later entity with the same upper-cased path replaces the earlier entry.
    effects[UpperName(effect->getpath())] = effect;
    effect->ForEachEmitter([&](veEmitter& em) {
        AddEmitter(std::dynamic_pointer_cast<veEmitter>(em.weak_from_this().lock()));
    });
}

void veEffectsLibrary::AddEmitter(const veEmitterPtr& emitter) {
    if (!emitter) return;
    effects[UpperName(emitter->getpath())] = emitter;
    // AddEffect calls this method in turn, so nested sub-effects are listed too. The loop runs
    // over a copy, which stays valid whatever happens to emitter->effects meanwhile.
    for (const veEffectPtr& sub : std::vector<veEffectPtr>(emitter->effects)) AddEffect(sub);
}

veEffectPtr veEffectsLibrary::GetEffect(const std::string& path) const {
    auto it = effects.find(UpperName(path));
    return it == effects.end() ? nullptr : std::dynamic_pointer_cast<veEffect>(it->second);
}

veEmitterPtr veEffectsLibrary::GetEmitter(const std::string& path) const {
    auto it = effects.find(UpperName(path));
    return it == effects.end() ? nullptr : std::dynamic_pointer_cast<veEmitter>(it->second);
}

void veEffectsLibrary::ClearAll() {
    name.clear();
    // An effect's destroy reaches its emitters and their sub-effects, so only
    // the effects that no other listed effect holds are destroyed here.
    std::set<const veEffect*> listed;
    for (const auto& [key, entity] : effects)
        if (const auto* e = dynamic_cast<const veEffect*>(entity.get())) listed.insert(e);
    auto held_by_listed = [&](const veEffect& e) {
        for (const veEmitter* em = e.parentEmitter; em && em->parentEffect; em = em->parentEffect->parentEmitter)
            if (listed.count(em->parentEffect)) return true;
        return false;
    };
    // The roots are picked before the first destroy, because held_by_listed follows parent
    // pointers that must still be valid.
    std::vector<veEffectPtr> roots;
    for (const auto& [key, entity] : effects)
        if (auto e = std::dynamic_pointer_cast<veEffect>(entity); e && !held_by_listed(*e)) roots.push_back(e);
    for (const veEffectPtr& e : roots) e->destroy();
    effects.clear();
    shapelist.clear();
}

bool veEffectsLibrary::CompileEffect(veEffect& effect) {
    const double need = EstimateTableEntries(effect);
    // Negated so that a NaN estimate is refused too. A refusal takes nothing from the budget: with
    // 1000 entries left, an effect needing 600 leaves 400, a second such effect stays uncompiled,
    // and one needing 300 still compiles.
    if (!(need <= tablebudget)) return false;
    tablebudget -= need;
    effect.compile_all();
    return true;
}

// --- reading -----------------------------------------------------------------------------

namespace {

// The text after the last "/".
std::string FileNamePart(const std::string& url) {
    const size_t cut = url.rfind('/');
    return cut == std::string::npos ? url : url.substr(cut + 1);
}

TAnimImagePtr ReadShape(ZipReader& zip, XmlNode image, const std::string& name, int64_t& pixels) {
    std::vector<uint8_t> png;
    // The order matters: pixels are taken from the shared budget once the entry has been read, and
    // before LoadShapeFromStream is given the bytes.
    if (name.empty() || zip.Read(name, png, kMaxImageFileBytes) != ZipResult::Ok ||
        !TakePicturePixels(png, kMaxImageSide, pixels))
        return nullptr;
    std::string option = XmlAttribute(image, n::kImportOption);
    if (option.empty()) option = "PASSTHROUGH";
    const float max_radius = XmlFloatAttribute(image, n::kMaxRadius);
    // A missing MAX_RADIUS reads as 0, and then the fifth argument is 1. A radius given in the
    // file is instead put into the shape at the end, over whatever the load left there.
    TAnimImagePtr shape = LoadShapeFromStream(ShapeSource::Stream(std::move(png), true),
                                              XmlFloatAttribute(image, n::kWidth), XmlFloatAttribute(image, n::kHeight),
                                              XmlIntAttribute(image, n::kFrames), max_radius == 0 ? 1 : 0, option);
    if (!shape) return nullptr;
    shape->largeindex = XmlIntAttribute(image, n::kIndex);
    shape->url = XmlAttribute(image, n::kUrl);
    shape->name = name;
    if (max_radius != 0) shape->Max_Radius = max_radius;
    return shape;
}

// A loaded effect answers look-ups of its own emitters and sub-effects.
void GiveDirectory(veEffect& effect) {
    effect.directory = std::make_unique<veEffect::Directory>();
    effect.AddEffect(&effect);
}

}  // namespace

veEffectPtr ReadEffectXml(XmlNode element, const std::vector<TAnimImagePtr>& shapes, veEmitter* parentEmitter,
                          const std::string& prefix) {
    auto effect = std::make_shared<veEffect>();
    ReadFieldAttributes(element, kEffectAttributes, *effect);
    effect->setparentEmitter(parentEmitter);
    // The path is set before the children are read, since theirs are built from it: effect Torch
    // in folder Fire with emitter Smoke gives Fire/Torch and Fire/Torch/Smoke. A sub-effect
    // ignores prefix and uses its emitter's path.
    effect->path = (parentEmitter ? parentEmitter->path + "/" : prefix) + effect->GetName();
    for (XmlNode c : XmlChildElements(element)) {
        if (XmlIsElement(c, n::kAnimationProperties)) {
            ReadAnimationAttributes(c, *effect);
        } else if (XmlIsElement(c, n::kParticle)) {
            veEmitterPtr em = ReadEmitterXml(c, shapes, effect.get());
            effect->AddChild(em.get());
        } else {
            ReadEffectKeyElement(c, *effect);
        }
    }
    // This is known only after the loop: an effect without stretch keys gets one of 1.0 at frame
    // 0.
    if (effect->stretch_keys.empty()) effect->addstretch(0, 1.0f);
    return effect;
}

veEmitterPtr ReadEmitterXml(XmlNode element, const std::vector<TAnimImagePtr>& shapes, veEffect* parentEffect) {
    auto emitter = std::make_shared<veEmitter>();
    ReadFieldAttributes(element, kEmitterAttributes, *emitter);
    emitter->setparentEffect(parentEffect);
    emitter->path = (parentEffect ? parentEffect->path : std::string()) + "/" + emitter->GetName();
    for (XmlNode c : XmlChildElements(element)) {
        if (XmlIsElement(c, n::kShapeIndex)) {
            // No shape of that index: the emitter plays without one.
            emitter->setimage(ShapeByIndex(shapes, ParseLeadingInt(XmlText(c))));
        } else if (XmlIsElement(c, n::kEffect)) {
            emitter->addeffect(ReadEffectXml(c, shapes, emitter.get(), ""));
        } else if (!ReadEmitterKeyElement(c, *emitter)) {
            ReadLegacyEmitterElement(c, *emitter);
        }
    }
    return emitter;
}

void ReadFolderXml(XmlNode folder, const std::vector<TAnimImagePtr>& shapes, veEffectsLibrary& library,
                   int compile) {
    const std::string prefix = XmlAttribute(folder, n::kName) + "/";
    for (XmlNode c : XmlChildElements(folder)) {
        if (!XmlIsElement(c, n::kEffect)) continue;
        veEffectPtr effect = ReadEffectXml(c, shapes, nullptr, prefix);
        library.AddEffect(effect);
        // The result is not used: an effect beyond the budget stays in the library without being
        // compiled here.
        if (compile) library.CompileEffect(*effect);
        GiveDirectory(*effect);
    }
}

veEffectsLibraryPtr LoadLibraryFile(const std::string& path, int compile) {
    if (path.empty()) return nullptr;
    // Entry names are matched as every name in the program is.
    std::unique_ptr<ZipReader> zip = ZipReader::OpenFile(path, UpperName);
    std::vector<uint8_t> xml;
    // The name is in upper case because UpperName is applied to entry names. The lines below use
    // zip without a test and so rely on RaiseFatal not returning.
    if (!zip || zip->Read("DATA.XML", xml, kMaxDataXmlBytes) != ZipResult::Ok)
        RaiseFatal(kErrorLoadingEffectsFile);
    XmlDocument doc;
    std::string message;
    const bool parsed = ParseLibraryXml(xml, doc, message);
    // Swapping with an empty vector gives the memory back before the shapes are loaded; clear()
    // would keep the capacity.
    std::vector<uint8_t>().swap(xml);
    if (!parsed) {
        EngineMessage(message);
        return nullptr;
    }
    XmlNode root = doc.Root();

    // Shapes get a pass of their own over the root, so SHAPES may stand after the effects that use
    // it.
    std::vector<TAnimImagePtr> shapes;
    int64_t pixels = kMaxLibraryPixels;
    bool failed = false;
    for (XmlNode s : XmlChildElements(root)) {
        if (!XmlIsElement(s, n::kShapes)) continue;
        for (XmlNode image : XmlChildElements(s)) {
            const std::string name = FileNamePart(XmlAttribute(image, n::kUrl));
            if (TAnimImagePtr shape = ReadShape(*zip, image, name, pixels)) {
                shapes.push_back(std::move(shape));
            } else {
                EngineDebugLog(kLogLoaderShape + name);
                // The loop goes on after a bad shape so that each one is logged; a single failure
                // still ends the load below.
                failed = true;
            }
        }
    }
    if (failed) {
        EngineMessage(kMsgLoaderShapes);
        return nullptr;
    }

    auto library = std::make_shared<veEffectsLibrary>();
    for (XmlNode c : XmlChildElements(root)) {
        if (XmlIsElement(c, n::kEffect)) {
            veEffectPtr effect = ReadEffectXml(c, shapes, nullptr, "");
            if (compile) library->CompileEffect(*effect);
            library->AddEffect(effect);
            GiveDirectory(*effect);
        } else if (XmlIsElement(c, n::kFolder)) {
            ReadFolderXml(c, shapes, *library, compile);
        }
    }
    // Moved only now, since the reads above look shapes up in this vector.
    library->shapelist = std::move(shapes);
    library->name = path;
    return library;
}
