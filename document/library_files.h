#pragma once
// Effects library files (".eff"): a ZIP archive of the shapes' PNGs,
// "data.xml" describing folders, effects and emitters with every graph key,
// the effects' thumbnails and an "ICONS" entry of tree icons. A path ending in
// ".zip" gets the export form for the engine's own loader: shapes under
// simplified names and "data.xml" only.
//
// Saving never destroys the old file: the archive is built in memory and
// replaces the target only when everything succeeded. Reading treats the file
// as hostile: every size is capped and checked against the bytes actually
// read, pictures go through the image gate, nesting is bounded, and the
// library's lookup tables are compiled within a budget.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/model.h"
#include "engine/library_format.h"
#include "platform/byte_stream.h"

// --- limits of what a library file may make the reader allocate ----------------
// (beside those both readers share, engine/library_format.h)

inline constexpr size_t kMaxLibraryFileBytes = size_t(1) << 30;
inline constexpr size_t kMaxIconsBytes = size_t(16) << 20;
// Icons (16x16) and thumbnails (64x64) larger than this on a side are left out.
inline constexpr int kMaxIconSide = 256;

// --- messages ------------------------------------------------------------------------

inline constexpr char kMsgNoFile[] = "Could not open library, check that the file still exists at the location.";
inline constexpr char kMsgNotZip[] = "Error opening effects library";
inline constexpr char kMsgBadShape[] = "Error loading sprites for effects library";
inline constexpr char kMsgBadFilename[] = "Not a valid filename";
inline constexpr char kMsgLoadingLibrary[] = "Loading Library...";

// --- writer --------------------------------------------------------------------------

// Writes the library to the path: the export form when the extension (without
// its dot, any case) is "zip", the full form otherwise. Shapes are renamed in
// memory to the names they are stored under. Returns true on success; on
// failure the file at the path is left as it was and a message says so.
bool SaveEffectsLibrary(tEffectslibrary& library, const std::string& path, const std::string& extension);
// Append an element with its whole content to the parent.
void WriteEffectElement(const veEffect& effect, XmlNode parent);
void WriteSuperEffectElement(const veEffect& effect, XmlNode parent);
void WriteFolderElement(const tFolder& folder, XmlNode parent);
void WriteEmitterElement(const veEmitter& emitter, XmlNode parent);
// Appends one visit's icon records (the effect's, then those of the
// sub-effects under its emitters) to the stream.
bool WriteEffectIcons(const veEffect& effect, std::vector<uint8_t>& stream);
// The pixmap as PNG; empty when it is null or cannot be encoded.
std::vector<uint8_t> PixmapToPngBank(const Pixmap& pixmap);
// The text an extension of a shape name is replaced by.
std::string PngShapeName(const std::string& name);
// The export form's simplified name: without "_", " ", "-", ")", "(", "[" and "]".
std::string ExportShapeName(const std::string& name);

// --- reader --------------------------------------------------------------------------

// Reads a library file into a new document; null after a failure, whose
// message has been shown. `fallback` serves as the shape list when the file
// holds no shapes. With makeworking 1 the file becomes the working file.
tEffectslibraryPtr OpenEffectsLibrary(const std::string& path, const std::vector<TAnimImagePtr>* fallback,
                                      int makeworking);

// The pixels of a stored picture by the name its URL gives, or empty when
// the library has no such entry.
using LibraryEntryReader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;
// The reading of "data.xml" itself, with the shapes' pictures taken from
// `entries`: the library, or null with the failure's message in `message`.
// Icons and thumbnails are not part of it.
tEffectslibraryPtr ReadLibraryXml(const std::vector<uint8_t>& xml, const LibraryEntryReader& entries,
                                  const std::vector<TAnimImagePtr>* fallback, std::string& message);

tEffectPtr ReadEditorEffectElement(XmlNode element, const std::vector<TAnimImagePtr>* shapes,
                                   veEmitter* parentEmitter);
tEffectPtr ReadEditorSuperEffectElement(XmlNode element, const std::vector<TAnimImagePtr>* shapes);
tFolderPtr ReadEditorFolderElement(XmlNode element, const std::vector<TAnimImagePtr>* shapes);
tEmitterPtr ReadEditorEmitterElement(XmlNode element, const std::vector<TAnimImagePtr>* shapes,
                                     veEffect* parentEffect);
// Reads one visit's icon records into the effect and the sub-effects under its
// emitters. A record whose length is negative or runs past the stream ends
// the icons: the stream is then left at its end. Icons larger than
// kMaxIconSide a side, or beyond what is left of the pixel budget, stay null.
void ReadEffectIcons(tEffect& effect, ByteStream& stream, int64_t* pixel_budget = nullptr);

// Calls f for every effect in the order of the icon records and thumbnail
// entries: the top-level effects (a super effect's members only), then each
// folder's effects (a super effect itself, then its members).
void ForEachIconVisit(const tEffectslibrary& library, const std::function<void(tEffect&)>& f);

// The key the library's entry names are looked up by (upper-cased as names are compared).
std::string EntryKey(std::string_view name);

// compile_all on every top-level and folder effect while the library's table
// budget lasts; an effect beyond it is marked to be compiled when selected.
void CompileLibrary(tEffectslibrary& library, double budget);
void CompileLibrary(tEffectslibrary& library);  // within LibraryTableBudget()
