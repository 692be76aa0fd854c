#pragma once
// Embedded resources, opened as "incbin::resources\NAME" wherever a file name is
// accepted.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct EmbeddedResource {
    const char* name;  // file name, e.g. "splash.png"
    const uint8_t* data;
    size_t size;
};

inline constexpr std::string_view kIncbinPrefix = "incbin::";

void RegisterResources(std::span<const EmbeddedResource> table);
void ClearResources();
std::span<const EmbeddedResource> RegisteredResources();

// The path of an embedded resource: "incbin::resources\NAME".
std::string ResourcePath(std::string_view name);
// "incbin::resources\NAME" (or with '/') -> the resource, or nullptr.
const EmbeddedResource* FindResource(std::string_view path);

// Reads a whole file or embedded resource; false when it cannot be read or is
// larger than max_bytes.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out,
                   size_t max_bytes = size_t(1) << 31);
