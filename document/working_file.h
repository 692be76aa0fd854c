#pragma once
// The working file "tmp/working.eff" under the working folder: a ZIP archive
// beside the open document holding the PNG bytes of the library's shapes as
// they were stored or imported, so that a save copies them instead of
// encoding every shape again. It is made afresh for a new library, replaced by
// a copy of each library opened as the document and grown by shape imports.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/shapes.h"

inline constexpr char kWorkingFolder[] = "tmp";
inline constexpr char kWorkingFile[] = "tmp/working.eff";

// The new-library command's working file: one entry "tmp" holding the 32-bit
// integer 1. False when it could not be written.
bool CreateWorkingFile();
// The working file becomes a copy of these bytes (a library just opened);
// when that fails it is deleted, so that no save copies from a stale one.
bool ReplaceWorkingFile(const std::vector<uint8_t>& bytes);
// Adds the shape's PNG under its name, or, when an entry of that name (in any
// case) is there already, marks the shape to be encoded at the next save.
// A working file that is missing or unreadable is left alone.
void AddShapeToWorkingFile(TAnimImage& shape);
