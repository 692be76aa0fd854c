#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

constexpr std::string_view kTempMark = ".vetmp-";
constexpr size_t kTempRandomChars = 6;  // mkstemp's XXXXXX

// What the temporary file of a save of `target` is named before its random part.
std::string TempPrefix(const fs::path& target) { return "." + target.filename().string() + std::string(kTempMark); }

bool IsTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTempRandomChars || name.substr(0, prefix.size()) != prefix) return false;
    for (char c : name.substr(prefix.size()))
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9')) return false;
    return true;
}

// A save killed between making its temporary file and the rename leaves that
// file behind: only such files of this target, never anything else, go.
void RemoveStaleTempFiles(const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (IsTempName(name, prefix) && it->symlink_status(kind).type() == fs::file_type::regular)
            fs::remove(it->path(), kind);
    }
}

}  // namespace

bool IsWriteProtected(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
}

std::string SaveTargetPath(const std::string& path) {
    // A chain of links is followed to its end, as opening the file would.
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target.string();
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) return {};
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return {};  // a loop
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    const fs::path target = SaveTargetPath(path);
    if (target.empty() || IsWriteProtected(target)) return false;

    // The new file takes the old one's mode (and owner, where we may), or what
    // a plain create would give.
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    mode_t mode = 0;
    if (existed) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // The temporary file sits beside the target, so that the rename stays
    // within one file system.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TempPrefix(target);
    RemoveStaleTempFiles(folder, prefix);
    std::string tmp = (folder / (prefix + "XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = size == 0 || WriteAll(fd, data, size);
    if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
