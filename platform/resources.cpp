/*
 * Keeps one process-wide table of embedded resources and reads bytes from it or from disk, as the
 * path's prefix decides. ReadFileBytes sends prefixed paths through FindResource, which searches
 * what RegisterResources appended, and opens the others as files. The table copies the records but
 * not what they point to, so names and data must outlive their registration.
 */
#include "platform/resources.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {
std::vector<EmbeddedResource>& Table() {
    static std::vector<EmbeddedResource> table;
    return table;
}
}  // namespace

void RegisterResources(std::span<const EmbeddedResource> table) {
    for (const auto& r : table) Table().push_back(r);
}

void ClearResources() { Table().clear(); }

std::span<const EmbeddedResource> RegisteredResources() { return Table(); }

std::string ResourcePath(std::string_view name) {
    std::string path(kIncbinPrefix);
    path += "resources\\";
    path += name;
    return path;
}

const EmbeddedResource* FindResource(std::string_view path) {
    if (path.substr(0, kIncbinPrefix.size()) != kIncbinPrefix) return nullptr;
    path.remove_prefix(kIncbinPrefix.size());
    constexpr std::string_view folder = "resources";
    if (path.substr(0, folder.size()) != folder || path.size() <= folder.size() ||
        (path[folder.size()] != '\\' && path[folder.size()] != '/'))
        return nullptr;
    path.remove_prefix(folder.size() + 1);
    // The first match wins when a name was registered twice. The returned pointer leads into the
    // vector, so a later registration or clearing can invalidate it.
    for (const auto& r : Table())
        if (path == r.name) return &r;
    return nullptr;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t max_bytes) {
    out.clear();
    if (path.rfind(kIncbinPrefix, 0) == 0) {
        const EmbeddedResource* r = FindResource(path);
        if (!r || r->size > max_bytes) return false;
        out.assign(r->data, r->data + r->size);
        return true;
    }
    // Only plain files: a folder or a device named like the file is not read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff len = in.tellg();
    if (len < 0 || uint64_t(len) > max_bytes) return false;
    in.seekg(0);
    out.resize(size_t(len));
    // A read that comes up short fails as a whole, and the partly filled buffer is emptied.
    if (len > 0 && !in.read(reinterpret_cast<char*>(out.data()), len)) {
        out.clear();
        return false;
    }
    return true;
}
