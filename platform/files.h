#pragma once
// Safe saving: write a temporary file beside the target, flush it, then rename
// it over the target, so a failed save leaves the old file as it was. A saved
// file keeps its permissions, and a symbolic link keeps pointing at the file
// it named, which is the one written.
#include <cstddef>
#include <string>

bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

// The file a save of `path` writes: `path` itself, or the end of its chain of
// symbolic links (which need not exist yet); empty when the links loop.
std::string SaveTargetPath(const std::string& path);
