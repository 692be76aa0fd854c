#pragma once
// Safe saving: write a temporary file beside the target, flush it, then rename
// it over the target, so a failed save leaves the old file as it was. A saved
// file keeps its permissions, and a symbolic link keeps pointing at the file
// it named, which is the one written. A file the user may not write is kept:
// the save fails. The temporary file is ".<target's name>.vetmp-XXXXXX"; one
// left by a save that was killed is removed when the next save of that target
// starts.
#include <cstddef>
#include <string>

bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

// True when the file exists and the user may not write it (it is protected).
bool IsWriteProtected(const std::string& path);

// The file a save of `path` writes: `path` itself, or the end of its chain of
// symbolic links (which need not exist yet); empty when the links loop.
std::string SaveTargetPath(const std::string& path);
