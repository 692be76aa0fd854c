#pragma once
// The effects library file's XML vocabulary and how it maps onto engine
// objects, as data: the attributes of effects (their animation properties
// too) and of emitters, and, through the graph table, the key elements of
// every graph. The editor's writer and reader and the engine's own loader all
// walk these rows, so the three agree on every name and on the order things
// are written in.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "platform/xml_document.h"

// --- element and attribute names ------------------------------------------------

namespace libxml_names {
inline constexpr char kEffects[] = "EFFECTS";
inline constexpr char kEffect[] = "EFFECT";
inline constexpr char kSuperEffect[] = "SUPER_EFFECT";
inline constexpr char kFolder[] = "FOLDER";
inline constexpr char kParticle[] = "PARTICLE";
inline constexpr char kShapeIndex[] = "SHAPE_INDEX";
inline constexpr char kAnimationProperties[] = "ANIMATION_PROPERTIES";
inline constexpr char kCurve[] = "CURVE";
inline constexpr char kShapes[] = "SHAPES";
inline constexpr char kImage[] = "IMAGE";
inline constexpr char kName[] = "NAME";
inline constexpr char kValue[] = "VALUE";
inline constexpr char kFrame[] = "FRAME";
inline constexpr char kLeftX[] = "LEFT_CURVE_POINT_X";
inline constexpr char kLeftY[] = "LEFT_CURVE_POINT_Y";
inline constexpr char kRightX[] = "RIGHT_CURVE_POINT_X";
inline constexpr char kRightY[] = "RIGHT_CURVE_POINT_Y";
// IMAGE, in the order written.
inline constexpr char kWidth[] = "WIDTH";
inline constexpr char kHeight[] = "HEIGHT";
inline constexpr char kFrames[] = "FRAMES";
inline constexpr char kIndex[] = "INDEX";
inline constexpr char kImportOption[] = "IMPORT_OPTION";
inline constexpr char kMaxRadius[] = "MAX_RADIUS";
inline constexpr char kUrl[] = "URL";
// Entries of the archive.
inline constexpr char kDataEntry[] = "data.xml";
inline constexpr char kIconsEntry[] = "ICONS";
inline constexpr char kThumbnailFolder[] = "Thumbnails/";
}  // namespace libxml_names

// --- what a library file may make either reader allocate ---------------------------

inline constexpr size_t kMaxDataXmlBytes = size_t(32) << 20;
inline constexpr size_t kMaxDataXmlElements = 500000;
// Elements nested deeper than this are refused (about 30 levels of sub-effects).
inline constexpr size_t kMaxLibraryNesting = 64;
// Pixels all the shapes, icons and thumbnails of one library may decode to.
inline constexpr int64_t kMaxLibraryPixels = int64_t(64) << 20;
// Effects (super effects and sub-effects too), emitters and folders one
// library may make: far more than a library anyone browses in a tree. Each
// costs kilobytes once read and compiled but only a few bytes of compressed
// XML, so without this a file of 20 KB could ask for a gigabyte.
inline constexpr size_t kMaxLibraryObjects = 10000;

inline constexpr char kMsgBadXml[] = "Not a valid effects library";
inline constexpr char kMsgBadRoot[] = "Not a valid effects file";

// --- attributes stored straight in a field ---------------------------------------

// One attribute of EFFECT / SUPER_EFFECT or of PARTICLE. Exactly one of the
// four targets is set: an int field, a float field, the entity's name, or a
// field holding a named mode (ModeAttribute).
template <class T>
struct FieldAttribute {
    const char* xml;
    int T::*int_field = nullptr;
    float T::*float_field = nullptr;  // written as a float, read as an integer
    bool name = false;
    bool legacy_element = false;  // also read from a child element <XML VALUE="..."/>
    int lo = INT_MIN, hi = INT_MAX;  // the range a value read is held in
    // A mode's number in the file, read from and written to its field.
    int (*get_mode)(const T&) = nullptr;
    void (*set_mode)(T&, int) = nullptr;
};

// The row of a field holding a named mode (an enumeration over int): any
// number a file holds is kept as it is.
template <class T, auto Field>
constexpr FieldAttribute<T> ModeAttribute(const char* xml) {
    FieldAttribute<T> row{xml};
    row.get_mode = [](const T& item) { return int(item.*Field); };
    row.set_mode = [](T& item, int v) { item.*Field = std::remove_cvref_t<decltype(item.*Field)>(v); };
    return row;
}

// Table A, in the order written.
extern const FieldAttribute<veEffect> kEffectAttributes[16];
// Table D, in the order written.
extern const FieldAttribute<veEmitter> kEmitterAttributes[24];

// Table B: the attributes of ANIMATION_PROPERTIES, in the order written. The
// engine's rows go through the effect's getters and setters; the other rows
// are the editor's export settings, which the engine has no field for (their
// accessors are null here and the editor supplies them).
struct AnimationAttribute {
    const char* xml;
    int (veEffect::*get_int)() const = nullptr;
    void (veEffect::*set_int)(int) = nullptr;
    float (veEffect::*get_float)() const = nullptr;
    void (veEffect::*set_float)(float) = nullptr;
    int missing = 0;  // the value when the attribute is absent

    bool EngineRow() const { return set_int || set_float; }
};
extern const AnimationAttribute kAnimationAttributes[21];

// --- reading -----------------------------------------------------------------------

// Attribute values by the library's reading rules: integers as the leading
// decimal integer (saturating), floats with ParseFloat; missing reads 0 (or "").
int XmlIntAttribute(XmlNode node, const char* name);
float XmlFloatAttribute(XmlNode node, const char* name);

template <class T>
void ReadFieldAttribute(XmlNode node, const FieldAttribute<T>& row, T& target);
// Every row of the table from the element's attributes.
template <class T, size_t N>
void ReadFieldAttributes(XmlNode node, const FieldAttribute<T> (&table)[N], T& target) {
    for (const auto& row : table) ReadFieldAttribute(node, row, target);
}
// The engine's rows of table B through the setters.
void ReadAnimationAttributes(XmlNode node, veEffect& effect);

// An older file's setting as a child element <NAME VALUE="..."/> over the
// attribute of that name; false when the element is none of them.
bool ReadLegacyEmitterElement(XmlNode node, veEmitter& emitter);

// "data.xml" parsed within the caps, its root checked and the objects it
// would make counted; false with the message to show (kMsgBadXml or
// kMsgBadRoot).
bool ParseLibraryXml(const std::vector<uint8_t>& xml, XmlDocument& doc, std::string& message);

// Takes a stored picture's pixels from the budget when its header is a PNG of
// at most max_side a side and the budget still holds them.
bool TakePicturePixels(const std::vector<uint8_t>& png, int max_side, int64_t& pixels);

// A key element: the key is appended with FRAME and VALUE, then, unless the
// graph is linear-only, each CURVE child sets its control points.
void ReadKeyElement(XmlNode node, veAttributeList& keys, bool linear_only);
// When `node` is a key element of one of the graphs, reads it and returns true.
bool ReadEffectKeyElement(XmlNode node, veEffectGraphs& effect);
bool ReadEmitterKeyElement(XmlNode node, veEmitterGraphs& emitter);

// --- writing -----------------------------------------------------------------------

template <class T, size_t N>
void WriteFieldAttributes(XmlNode node, const FieldAttribute<T> (&table)[N], const T& source);
void WriteIntAttribute(XmlNode node, const char* name, int value);
void WriteFloatAttribute(XmlNode node, const char* name, float value);
// The key elements of every graph, graph after graph in table order.
void WriteEffectKeys(XmlNode node, const veEffectGraphs& effect);
void WriteEmitterKeys(XmlNode node, const veEmitterGraphs& emitter);

// --- compiled tables -----------------------------------------------------------------

// An upper bound on the entries compile_all would give the effect's lookup
// tables (members, emitters and sub-effects included), worked out from the
// keys without compiling anything. A library compiles its effects within a
// budget of entries, so a small file cannot ask for gigabytes of tables.
double EstimateTableEntries(const veEffect& effect);
// 32M entries: 128 MB of tables.
inline constexpr double kLibraryTableBudget = 32.0 * 1024 * 1024;

// The table budget of every library read: kLibraryTableBudget unless a test
// or fuzzing harness set another.
double LibraryTableBudget();
void SetLibraryTableBudget(double entries);
void ResetLibraryTableBudget();
