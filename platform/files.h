#pragma once
// Safe saving: write a temporary file beside the target, flush it, then rename
// it over the target, so a failed save leaves the old file as it was.
#include <cstddef>
#include <string>

bool WriteFileAtomic(const std::string& path, const void* data, size_t size);
