/*
 * Saves an effects library as a zip archive and reads it back. Saving writes the effects as XML,
 * stores the shapes as PNG entries and, except in the export form, adds an icon stream and
 * thumbnails. Loading builds the shapes before the effects, because emitters refer to shapes by
 * index, then reads the icons and compiles last. The icon stream carries no names, so saving and
 * loading must visit effects in the same order, which ForEachIconVisit and the two recursive icon
 * functions provide. A failed save step is noted in one flag and keeps the file from being
 * written; a failed load gives null.
 */
#include "document/library_files.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include "document/editor_shapes.h"
#include "document/working_file.h"
#include "engine/copies.h"
#include "engine/error_image.h"
#include "engine/names.h"
#include "platform/files.h"
#include "platform/image_gate.h"
#include "platform/resources.h"
#include "platform/text_format.h"
#include "platform/zip_archive.h"

namespace n = libxml_names;

namespace {

// --- the editor's rows of the animation properties ----------------------------------

struct EditorAnimationField {
    // Has to equal the attribute name of a row in kAnimationAttributes: the lookups start from
    // that table, so any other name would be neither written nor read.
    const char* xml;
    int tEffect::*field;
};
// The rows of table B that the engine has no field for.
constexpr EditorAnimationField kEditorAnimationFields[] = {
    {"SEAMLESS", &tEffect::Seamless},
    {"COLOUR_EXPORT_OPTION", &tEffect::colouroption},
    {"SAVE_EXPORT_OPTION", &tEffect::saveoption},
    {"BORDER_EXPORT_OPTION", &tEffect::borderoption},
    {"TRANSPARENCY_EXPORT_OPTION", &tEffect::transparencyoption},
    {"AA_EXPORT_OPTION", &tEffect::aaoption},
    {"FRAMESTEP_EXPORT_OPTION", &tEffect::framestep},
    {"COLUMNS_EXPORT_OPTION", &tEffect::sheetcolumns},
    {"SPECIFYCOLUMNS_EXPORT_OPTION", &tEffect::specifycolumns},
    {"CLSRED_EXPORT_OPTION", &tEffect::clsred},
    {"CLSGREEN_EXPORT_OPTION", &tEffect::clsgreen},
    {"CLSBLUE_EXPORT_OPTION", &tEffect::clsblue},
};

// Null makes both the writer and the reader pass over the row.
int tEffect::*EditorField(const char* xml) {
    for (const auto& row : kEditorAnimationFields)
        if (std::string_view(row.xml) == xml) return row.field;
    return nullptr;
}


// Lowest byte first, the order ReadEffectIcons puts together again: 258 goes out as 02 01 00 00.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The text after the last dot; empty when there is none.
std::string Extension(const std::string& s) {
    const size_t dot = s.rfind('.');
    return dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

// Entry names are found by the reader after dropping any folder part, so a
// stored name carries none.
std::string WithoutFolder(const std::string& s) {
    const size_t cut = s.find_last_of("/\\");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}

// A name no entry of the archive has yet (compared as the reader looks names
// up): the stem's trailing number is raised until the name is free. `next`
// remembers where each stem's search stopped, so many equal names stay cheap.
std::string UniqueEntryName(const std::string& name, const std::set<std::string>& used,
                            std::map<std::string, long long>& next) {
    if (!used.count(UpperName(name))) return name;
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string stem = name.substr(0, name.size() - ext.size());
    // If "spark7.png" is taken, the stem becomes "spark" and the search starts at 8, giving
    // "spark8.png". A taken "spark.png" has no number and starts at 1. Leading zeros are lost:
    // "spark007.png" also continues with "spark8.png".
    size_t digits = stem.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) --digits;
    long long number = 1;
    // Up to 17 digits fit a long long with room to count on. A longer run of digits stays part of
    // the stem, and a new number is appended after it from 1.
    if (digits < stem.size() && stem.size() - digits < 18) number = std::stoll(stem.substr(digits)) + 1;
    else if (digits < stem.size()) digits = stem.size();
    stem.resize(digits);
    // A reference into the map, so the update below is kept for the next call. A new key starts at
    // 0, which lets the number from the name win; the extension is in the key, so each extension
    // counts separately.
    long long& from = next[UpperName(stem + ext)];
    for (number = std::max(number, from);; ++number) {
        std::string candidate = stem + std::to_string(number) + ext;
        if (!used.count(UpperName(candidate))) {
            from = number + 1;
            return candidate;
        }
    }
}

// Stands in for the editor-only fields when an effect is not a tEffect, so its element still
// carries those attributes. Built once, at first use.
const tEffect& DefaultEditorEffect() {
    static const tEffect defaults;
    return defaults;
}

void ShowFailure(const std::string& path) {
    GetPrompts().Message("Could not save the effects library to \"" + path + "\".", "Error");
}

}  // namespace

std::string EntryKey(std::string_view name) { return UpperName(name); }

// --- writer ------------------------------------------------------------------------------

std::vector<uint8_t> PixmapToPngBank(const Pixmap& pixmap) {
    // An empty result means there is no picture to store, and the save counts that as a failure.
    if (pixmap.IsNull()) return {};
    return pixmap.EncodePNG();
}

// Only the last extension is replaced: "a.b.tga" becomes "a.b.png". A name without a dot gains the
// extension, and an empty name becomes just ".png", which SaveEffectsLibrary catches.
std::string PngShapeName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".png";
}

// "fire (2)_a.png" becomes "fire2a.png". Different names can end up equal this way, so the result
// has to go through UniqueEntryName afterwards.
std::string ExportShapeName(const std::string& name) {
    std::string out;
    for (char c : name)
        if (std::string_view("_ -)([]").find(c) == std::string_view::npos) out += c;
    return out;
}

namespace {
void WriteEffectContent(const veEffect& effect, XmlNode e) {
    WriteFieldAttributes(e, kEffectAttributes, effect);
    const tEffect* editor = AsEditorEffect(&effect);
    const tEffect& fields = editor ? *editor : DefaultEditorEffect();
    XmlNode anim = XmlAddChild(e, n::kAnimationProperties);
    // The shared table sets the order of the attributes. The engine's getters come first; a row
    // without one is taken from the editor's fields, or left out if those lack it too.
    for (const AnimationAttribute& row : kAnimationAttributes) {
        if (row.get_int) WriteIntAttribute(anim, row.xml, (effect.*row.get_int)());
        else if (row.get_float) WriteFloatAttribute(anim, row.xml, (effect.*row.get_float)());
        else if (int tEffect::*field = EditorField(row.xml)) WriteIntAttribute(anim, row.xml, fields.*field);
    }
    WriteEffectKeys(e, effect);
}
}  // namespace

// Recurses together with WriteEmitterElement: an effect writes its emitters, and each emitter its
// sub-effects. Children that are not emitters are passed over.
void WriteEffectElement(const veEffect& effect, XmlNode parent) {
    XmlNode e = XmlAddChild(parent, n::kEffect);
    WriteEffectContent(effect, e);
    for (veEntity* c : effect.children)
        if (const auto* em = dynamic_cast<const veEmitter*>(c)) WriteEmitterElement(*em, e);
}

// Writes only the members, as plain effect elements; emitters directly under the super effect
// itself are not written.
void WriteSuperEffectElement(const veEffect& effect, XmlNode parent) {
    XmlNode e = XmlAddChild(parent, n::kSuperEffect);
    WriteEffectContent(effect, e);
    for (const veEffectPtr& m : effect.effects)
        if (m) WriteEffectElement(*m, e);
}

void WriteFolderElement(const tFolder& folder, XmlNode parent) {
    XmlNode f = XmlAddChild(parent, n::kFolder);
    XmlSetAttribute(f, n::kName, folder.name);
    for (const tEffectPtr& e : folder.effects) {
        if (!e) continue;
        if (e->issuper) WriteSuperEffectElement(*e, f);
        else WriteEffectElement(*e, f);
    }
}

void WriteEmitterElement(const veEmitter& emitter, XmlNode parent) {
    XmlNode p = XmlAddChild(parent, n::kParticle);
    WriteFieldAttributes(p, kEmitterAttributes, emitter);
    // The error image is in no shape list: an index no shape has keeps it
    // from reloading as the library's first shape.
    const TAnimImage* shape = emitter.image.get();
    // The same largeindex goes into the shape's own element on saving, and that number is the only
    // link between emitter and picture in the file.
    const std::string index = std::to_string(!shape || IsErrorImage(shape) ? -1 : shape->largeindex);
    XmlAddChild(p, n::kShapeIndex, &index);
    WriteEmitterKeys(p, emitter);
    for (const veEffectPtr& sub : emitter.effects)
        if (sub) WriteEffectElement(*sub, p);
}

// Each effect puts down a length and then that many PNG bytes, followed by its sub-effects depth
// first. An effect without an icon still writes a zero length, since the reader counts on one
// record per effect.
bool WriteEffectIcons(const veEffect& effect, std::vector<uint8_t>& stream) {
    const tEffect* editor = AsEditorEffect(&effect);
    if (editor && !editor->iconpixmap.IsNull()) {
        const std::vector<uint8_t> png = PixmapToPngBank(editor->iconpixmap);
        // Leaves the stream incomplete, which does no harm as long as the caller gives up the save
        // on false.
        if (png.empty() || png.size() > size_t(INT32_MAX)) return false;
        PutInt32(stream, int32_t(png.size()));
        stream.insert(stream.end(), png.begin(), png.end());
    } else {
        PutInt32(stream, 0);
    }
    bool ok = true;
    for (veEntity* c : effect.children)
        if (const auto* em = dynamic_cast<const veEmitter*>(c))
            for (const veEffectPtr& sub : em->effects)
                if (sub) ok = WriteEffectIcons(*sub, stream) && ok;
    return ok;
}

// The order is part of the file format: changing it would hand the icons of existing files to the
// wrong effects. Top-level entries come first, then the folders. A top-level super effect is
// passed over in favour of its members, while one inside a folder is visited before its members.
void ForEachIconVisit(const tEffectslibrary& library, const std::function<void(tEffect&)>& f) {
    for (const LibraryItem& item : library.effects) {
        if (!item.effect) continue;
        if (!item.effect->issuper) {
            f(*item.effect);
            continue;
        }
        for (const veEffectPtr& m : item.effect->effects)
            if (tEffect* t = AsEditorEffect(m.get())) f(*t);
    }
    for (const LibraryItem& item : library.effects) {
        if (!item.folder) continue;
        for (const tEffectPtr& e : item.folder->effects) {
            if (!e) continue;
            f(*e);
            if (!e->issuper) continue;
            for (const veEffectPtr& m : e->effects)
                if (tEffect* t = AsEditorEffect(m.get())) f(*t);
        }
    }
}

namespace {

// One save: the archive in memory, the names already in it, and whether
// every step so far succeeded.
struct ArchiveBuild {
    ZipWriter zip;
    std::set<std::string> used;  // upper-cased
    std::map<std::string, long long> next_number;
    bool ok = true;

    bool Add(const std::string& name, const std::vector<uint8_t>& bytes) {
        used.insert(UpperName(name));
        // The add comes first in the expression, so it runs even after an earlier failure, and ok
        // never returns to true.
        return ok = zip.Add(name, bytes) && ok;
    }
};

// The shape's PNG as stored in the working file under exactly its name, or
// false when it is not known to be there (or the entry no longer checks out).
bool CopyFromWorkingFile(ZipReader* working, const TAnimImage& shape, const std::string& png_name,
                         const std::string& noted_ext, ZipRawEntry& raw) {
    if (!working || shape.freshsave || noted_ext == "vpa") return false;
    // When the names differ, the entry of that name may be missing or hold another shape's
    // picture, so the shape is encoded anew.
    if (shape.workingname != png_name) return false;
    return working->ReadRaw(png_name, raw, kMaxImageFileBytes) == ZipResult::Ok;
}

// Encodes as PNG and deflates the entries that hold a picture, on several
// threads: the pictures are independent, and a first save encodes them all.
template <class Entry>
void EncodeEntries(std::vector<Entry>& entries) {
    // Each index is handed out once by the atomic increment, so no two threads touch the same
    // entry and the vector needs no lock. It must not be resized while they run.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < entries.size();) {
            if (!entries[i].encode) continue;
            const std::vector<uint8_t> png = PixmapToPngBank(*entries[i].encode);
            if (!png.empty()) entries[i].raw = DeflateEntry(png.data(), png.size());
        }
    };
    const size_t jobs = size_t(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.encode; }));
    // The calling thread counts as one: 3 pictures on 16 cores give two helpers plus the caller.
    // hardware_concurrency may report 0, hence the lower bound of 1. With no pictures no helper
    // starts and work() just walks the entries.
    const size_t threads = std::min<size_t>({jobs, std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    // The helpers use next and entries by reference, so they must all be done before this returns.
    for (std::thread& t : helpers) t.join();
}

}  // namespace

// Also changes the library it saves: shapes take their .png names, and any name altered to be free
// or fit for export, even if the save fails later.
bool SaveEffectsLibrary(tEffectslibrary& library, const std::string& path, const std::string& extension) {
    const bool export_form = Lower(extension) == "zip";
    if (path.empty()) {
        GetPrompts().Message(kMsgBadFilename, "");
        return false;
    }
    XmlDocument doc = XmlDocument::Create(n::kEffects);
    XmlNode root = doc.Root();
    // Effects refer to shapes by index alone, so the renaming of shapes further down does not
    // touch what is written here.
    for (const LibraryItem& item : library.effects) {
        if (item.effect && item.effect->issuper) WriteSuperEffectElement(*item.effect, root);
        else if (item.effect) WriteEffectElement(*item.effect, root);
        else if (item.folder) WriteFolderElement(*item.folder, root);
    }

    ArchiveBuild archive;
    std::unique_ptr<ZipReader> working = ZipReader::OpenFile(kWorkingFile, EntryKey);
    XmlNode shapes = XmlAddChild(root, n::kShapes);
    // Each shape's entry: copied from the working file, or encoded below.
    struct Stored {
        std::string name;
        ZipRawEntry raw;
        const Pixmap* encode = nullptr;
    };
    std::vector<Stored> stored;
    for (const TAnimImagePtr& shape : library.shapelist) {
        if (!shape) continue;
        XmlNode image = XmlAddChild(shapes, n::kImage);
        // Has to be read before the next line turns the extension into .png; CopyFromWorkingFile
        // decides by the old one.
        const std::string noted_ext = Extension(shape->url);
        shape->url = PngShapeName(shape->url);
        shape->name = PngShapeName(shape->name);
        WriteIntAttribute(image, n::kWidth, shape->width);
        WriteIntAttribute(image, n::kHeight, shape->height);
        WriteIntAttribute(image, n::kFrames, shape->frames);
        WriteIntAttribute(image, n::kIndex, shape->largeindex);
        XmlSetAttribute(image, n::kImportOption, shape->importoption);
        WriteFloatAttribute(image, n::kMaxRadius, shape->Max_Radius);
        // Kept apart from the entry name chosen below, because the working file knows the picture
        // by this one.
        const std::string png_name = shape->name;
        std::string name = WithoutFolder(export_form ? ExportShapeName(png_name) : png_name);
        // An export can strip a name bare: "(-).tga" turns into "(-).png" and then ".png", which
        // is stored as "shape.png".
        if (name.empty() || name == ".png") name = "shape.png";
        name = UniqueEntryName(name, archive.used, archive.next_number);
        // Reserved now, because the entries are added only after all shapes are named and AddRaw
        // does not record names.
        archive.used.insert(UpperName(name));
        if (name != png_name) shape->url = shape->name = name;
        Stored s{name, {}, nullptr};
        // Points into the shape rather than copying its pixels; library.shapelist keeps the shape
        // alive until the encoding is done.
        if (!CopyFromWorkingFile(working.get(), *shape, png_name, noted_ext, s.raw)) s.encode = &shape->original;
        stored.push_back(std::move(s));
        XmlSetAttribute(image, n::kUrl, name);
    }
    working.reset();
    EncodeEntries(stored);
    // Added in list order after the threads have finished, so the order of entries does not depend
    // on which picture was ready first.
    for (const Stored& s : stored) {
        // A picture that could not be encoded leaves its entry without bytes.
        if (s.encode && s.raw.data.empty()) archive.ok = false;
        archive.ok = archive.zip.AddRaw(s.name, s.raw) && archive.ok;
    }

    // Dumped only now, since the loop over the shapes was still adding their elements and final
    // entry names.
    const std::vector<uint8_t> xml = doc.Dump("ISO-8859-1");
    archive.ok = !xml.empty() && archive.ok;
    archive.Add(n::kDataEntry, xml);

    if (!export_form) {
        std::vector<uint8_t> icons;
        ForEachIconVisit(library, [&](tEffect& e) {
            archive.ok = WriteEffectIcons(e, icons) && archive.ok;
            if (e.ThumbNail.IsNull()) return;
            // Two effects of one name would share an entry; the first keeps it.
            const std::string thumb = std::string(n::kThumbnailFolder) + e.GetName() + ".png";
            if (archive.used.count(UpperName(thumb))) return;
            const std::vector<uint8_t> png = PixmapToPngBank(e.ThumbNail);
            archive.ok = !png.empty() && archive.ok;
            archive.Add(thumb, png);
        });
        // Every visited effect writes at least its four length bytes, so this is empty only when
        // no effect was visited.
        if (!icons.empty()) archive.Add(n::kIconsEntry, icons);
    }

    archive.ok = archive.zip.Finish() && archive.ok;
    // The whole archive is built in memory first, so a failure in any earlier step leaves the file
    // at the path untouched.
    if (!archive.ok || !WriteFileAtomic(path, archive.zip.Bytes().data(), archive.zip.Bytes().size())) {
        ShowFailure(path);
        return false;
    }
    return true;
}

// --- reader ------------------------------------------------------------------------------

namespace {

// What the pictures of one library may still decode to.
struct PictureBudget {
    // Runs down through one load: shapes, icons and thumbnails all draw on the same amount.
    int64_t pixels = kMaxLibraryPixels;

    bool Take(const std::vector<uint8_t>& png, int max_side) { return TakePicturePixels(png, max_side, pixels); }
};

struct LibraryReader {
    const LibraryEntryReader& entries;
    PictureBudget& budget;
    std::string message;

    TAnimImagePtr ReadImage(XmlNode image) {
        const std::string url = XmlAttribute(image, n::kUrl);
        const std::string name = WithoutFolder(url);
        std::vector<uint8_t> png;
        // The entry is looked up without its folder part, though url keeps it. A missing entry or
        // one beyond the budget gives null, for which BuildLibrary refuses the whole library.
        if (name.empty() || !entries(name, png) || !budget.Take(png, kMaxImageSide)) return nullptr;
        const float max_radius = XmlFloatAttribute(image, n::kMaxRadius);
        std::string option = XmlAttribute(image, n::kImportOption);
        if (option.empty()) option = "FULLCOLOUR";
        TAnimImagePtr shape = LoadEditorShape(ShapeSource::Stream(std::move(png), true),
                                              XmlFloatAttribute(image, n::kWidth), XmlFloatAttribute(image, n::kHeight),
                                              XmlIntAttribute(image, n::kFrames), max_radius == 0 ? 1 : 0, option);
        if (!shape) return nullptr;
        // This is the number the emitters in the file refer to. initImagelist later assigns new
        // ones, so the effects must be bound to their shapes before that.
        shape->largeindex = XmlIntAttribute(image, n::kIndex);
        shape->url = url;
        shape->name = name;
        // With a stored radius of zero, the value LoadEditorShape left in the shape stands.
        if (max_radius != 0) shape->Max_Radius = max_radius;
        return shape;
    }
};

tEffectslibraryPtr BuildLibrary(const XmlDocument& doc, const LibraryEntryReader& entries,
                                const std::vector<TAnimImagePtr>* fallback, PictureBudget& budget,
                                std::string& message) {
    XmlNode root = doc.Root();
    auto library = std::make_shared<tEffectslibrary>();
    LibraryReader reader{entries, budget, {}};
    std::vector<TAnimImagePtr> shapes;
    // A pass of its own, because saving puts the shapes element after the effects and they need
    // the complete list.
    for (XmlNode s : XmlChildElements(root)) {
        if (!XmlIsElement(s, n::kShapes)) continue;
        for (XmlNode image : XmlChildElements(s)) {
            TAnimImagePtr shape = reader.ReadImage(image);
            if (!shape) {
                message = kMsgBadShape;
                return nullptr;
            }
            shapes.push_back(std::move(shape));
        }
    }
    const std::vector<TAnimImagePtr>* list = &shapes;
    // The fallback is used only when the file has no shapes at all, never to fill gaps. It may be
    // null, which leaves the library's shape list empty.
    if (shapes.empty()) list = fallback;
    for (XmlNode c : XmlChildElements(root)) {
        if (XmlIsElement(c, n::kEffect)) library->addeffect(ReadEditorEffectElement(c, list, nullptr));
        else if (XmlIsElement(c, n::kSuperEffect)) library->addeffect(ReadEditorSuperEffectElement(c, list));
        else if (XmlIsElement(c, n::kFolder)) library->addfolder(ReadEditorFolderElement(c, list));
    }
    if (list) library->shapelist = *list;
    library->Create();
    return library;
}

}  // namespace

tEffectPtr ReadEditorEffectElement(XmlNode element, const std::vector<TAnimImagePtr>* shapes,
                                   veEmitter* parentEmitter) {
    auto effect = std::make_shared<tEffect>();
    ReadFieldAttributes(element, kEffectAttributes, static_cast<veEffect&>(*effect));
    effect->setparentEmitter(parentEmitter);
    for (XmlNode c : XmlChildElements(element)) {
        if (XmlIsElement(c, n::kAnimationProperties)) {
            ReadAnimationAttributes(c, *effect);
            for (const AnimationAttribute& row : kAnimationAttributes) {
                // ReadAnimationAttributes has already dealt with the engine's rows. An editor row
                // missing from the file takes the table's value for that case rather than the
                // field's default.
                int tEffect::*field = row.EngineRow() ? nullptr : EditorField(row.xml);
                if (!field) continue;
                bool present = false;
                const std::string text = XmlAttribute(c, row.xml, &present);
                (*effect).*field = present ? ParseLeadingInt(text) : row.missing;
            }
        } else if (XmlIsElement(c, n::kParticle)) {
            tEmitterPtr em = ReadEditorEmitterElement(c, shapes, effect.get());
            effect->AddChild(em.get());
        } else {
            ReadEffectKeyElement(c, *effect);
        }
    }
    // Ensures a stretch key for an effect whose element held none.
    if (effect->stretch_keys.empty()) effect->addstretch(0, 1);
    return effect;
}

tEffectPtr ReadEditorSuperEffectElement(XmlNode element, const std::vector<TAnimImagePtr>* shapes) {
    // The element is read twice: first as a plain effect for its attributes and keys, then below
    // for its members alone.
    tEffectPtr effect = ReadEditorEffectElement(element, shapes, nullptr);
    effect->MakeSuper();
    for (XmlNode c : XmlChildElements(element))
        if (XmlIsElement(c, n::kEffect)) effect->AddGroupedEffect(ReadEditorEffectElement(c, shapes, nullptr));
    return effect;
}

tFolderPtr ReadEditorFolderElement(XmlNode element, const std::vector<TAnimImagePtr>* shapes) {
    auto folder = std::make_shared<tFolder>();
    folder->Create(XmlAttribute(element, n::kName));
    for (XmlNode c : XmlChildElements(element)) {
        if (XmlIsElement(c, n::kEffect)) folder->addeffect(ReadEditorEffectElement(c, shapes, nullptr));
        else if (XmlIsElement(c, n::kSuperEffect)) folder->addeffect(ReadEditorSuperEffectElement(c, shapes));
    }
    return folder;
}

tEmitterPtr ReadEditorEmitterElement(XmlNode element, const std::vector<TAnimImagePtr>* shapes,
                                     veEffect* parentEffect) {
    auto emitter = std::make_shared<tEmitter>();
    ReadFieldAttributes(element, kEmitterAttributes, static_cast<veEmitter&>(*emitter));
    // Zero is not kept as a direction but becomes 1; other values stay as read.
    if (emitter->animationdirection == 0) emitter->animationdirection = 1;
    emitter->setparentEffect(parentEffect);
    for (XmlNode c : XmlChildElements(element)) {
        if (XmlIsElement(c, n::kShapeIndex)) {
            // An index without a shape, such as the -1 written for the error image, gives the
            // emitter the error image again rather than none.
            TAnimImagePtr shape = ShapeByIndex(shapes, ParseLeadingInt(XmlText(c)));
            emitter->setimage(shape ? shape : ErrorImage());
            continue;
        }
        if (XmlIsElement(c, n::kEffect)) {
            emitter->addeffect(ReadEditorEffectElement(c, shapes, emitter.get()));
            continue;
        }
        // The older element forms are tried only for what the key reader did not recognise.
        if (!ReadEmitterKeyElement(c, *emitter)) ReadLegacyEmitterElement(c, *emitter);
    }
    return emitter;
}

// The counterpart of WriteEffectIcons, which must consume exactly what that wrote for the same
// effect. Without a pixel_budget each icon is measured against a full library allowance of its
// own.
void ReadEffectIcons(tEffect& effect, ByteStream& stream, int64_t* pixel_budget) {
    uint8_t len_bytes[4] = {};
    if (stream.Read(len_bytes, 4) != 4) {
        // Once a length cannot be read, the position of later records is unknown. Moving to the
        // end makes the remaining effects go without icons instead of reading stray bytes.
        stream.Seek(stream.Size());
        return;
    }
    const int32_t len = int32_t(uint32_t(len_bytes[0]) | uint32_t(len_bytes[1]) << 8 |
                                uint32_t(len_bytes[2]) << 16 | uint32_t(len_bytes[3]) << 24);
    // Checked before the buffer is allocated: a length of 5000 with 300 bytes left is refused, as
    // is FF FF FF FF, which reads as -1.
    if (len < 0 || size_t(len) > stream.Size() - stream.Pos()) {
        stream.Seek(stream.Size());
        return;
    }
    if (len > 0) {
        std::vector<uint8_t> png(size_t(len), 0);
        stream.Read(png.data(), png.size());
        int64_t unbounded = kMaxLibraryPixels;
        // The bytes are already consumed, so an icon that goes over the budget is dropped while
        // the next effect still finds its own record.
        if (TakePicturePixels(png, kMaxIconSide, pixel_budget ? *pixel_budget : unbounded))
            effect.iconpixmap = DecodeImage(png, ImageFormats::PNGOnly);
    }
    for (veEntity* c : effect.children)
        if (auto* em = dynamic_cast<veEmitter*>(c))
            for (const veEffectPtr& sub : em->effects)
                if (tEffect* t = AsEditorEffect(sub.get())) ReadEffectIcons(*t, stream, pixel_budget);
}

void CompileLibrary(tEffectslibrary& library) { CompileLibrary(library, LibraryTableBudget()); }

void CompileLibrary(tEffectslibrary& library, double budget) {
    auto compile = [&](tEffect& e) {
        // The budget is spent in list order, and an effect too large for the rest does not stop
        // later ones. With 100 available and needs of 60, 50 and 30, the first and third are
        // compiled and the second is only marked for later.
        const double need = EstimateTableEntries(e);
        if (need <= budget) {
            budget -= need;
            e.compile_all();
        } else {
            e.needsrecompile = 1;
        }
    };
    for (const LibraryItem& item : library.effects) {
        if (item.effect) compile(*item.effect);
        if (item.folder)
            for (const tEffectPtr& e : item.folder->effects)
                if (e) compile(*e);
    }
}

// Works from XML alone: the icons are not read, nothing is compiled, and the reason for a failure
// is handed back in message instead of being shown.
tEffectslibraryPtr ReadLibraryXml(const std::vector<uint8_t>& xml, const LibraryEntryReader& entries,
                                  const std::vector<TAnimImagePtr>* fallback, std::string& message) {
    XmlDocument doc;
    if (!ParseLibraryXml(xml, doc, message)) return nullptr;
    PictureBudget budget;
    return BuildLibrary(doc, entries, fallback, budget, message);
}

tEffectslibraryPtr OpenEffectsLibrary(const std::string& path, const std::vector<TAnimImagePtr>* fallback,
                                      int makeworking) {
    if (path.empty()) return nullptr;
    Prompts& messages = GetPrompts();
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as a missing file.
    if (!std::filesystem::exists(path, ec)) {
        messages.Message(kMsgNoFile, "");
        return nullptr;
    }
    // Read once and shared with the zip reader, so the working file made at the end holds the very
    // bytes that were parsed.
    auto file = std::make_shared<std::vector<uint8_t>>();
    std::unique_ptr<ZipReader> zip;
    std::vector<uint8_t> xml;
    if (ReadFileBytes(path, *file, kMaxLibraryFileBytes)) zip = ZipReader::OpenMemory(file, EntryKey);
    // An unreadable or oversized file, one that is no zip, and a zip without usable DATA.XML all
    // get the same message.
    if (!zip || zip->Read("DATA.XML", xml, kMaxDataXmlBytes) != ZipResult::Ok) {
        messages.Message(kMsgNotZip, "");
        return nullptr;
    }
    std::string message;
    XmlDocument doc;
    if (!ParseLibraryXml(xml, doc, message)) {
        messages.Message(message, "");
        return nullptr;
    }
    std::unique_ptr<BusyBox> busy = messages.ShowBusy(kMsgLoadingLibrary);
    PictureBudget budget;
    auto entries = [&](const std::string& name, std::vector<uint8_t>& bytes) {
        return zip->Read(name, bytes, kMaxImageFileBytes) == ZipResult::Ok;
    };
    tEffectslibraryPtr library = BuildLibrary(doc, entries, fallback, budget, message);
    if (!library) {
        // Taken down before the message; on success it stays up until the function returns.
        busy.reset();
        messages.Message(message, "");
        return nullptr;
    }
    library->name = path;

    std::vector<uint8_t> icons;
    // Thumbnails are looked for only alongside the icons entry; an exported library is saved with
    // neither.
    if (zip->Read(n::kIconsEntry, icons, kMaxIconsBytes) == ZipResult::Ok) {
        ByteStream stream(std::move(icons));
        ForEachIconVisit(*library, [&](tEffect& e) {
            // Icons and thumbnails get what the shapes have left of the budget. Going over it
            // costs only the picture, not the load.
            ReadEffectIcons(e, stream, &budget.pixels);
            std::vector<uint8_t> png;
            const std::string thumb = std::string(n::kThumbnailFolder) + e.GetName() + ".png";
            if (zip->Read(thumb, png, kMaxImageFileBytes) == ZipResult::Ok &&
                budget.Take(png, kMaxIconSide))
                e.ThumbNail = DecodeImage(png, ImageFormats::PNGOnly);
        });
    }

    CompileLibrary(*library);

    if (makeworking == 1) {
        // If the copy failed, the names are emptied so that a later save encodes the pictures
        // instead of looking for them in the working file.
        const bool copied = ReplaceWorkingFile(*file);
        for (const TAnimImagePtr& shape : library->shapelist)
            if (shape) shape->workingname = copied ? shape->name : std::string();
    }
    return library;
}
