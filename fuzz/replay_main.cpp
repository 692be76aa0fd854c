// Stands in for libFuzzer in the replay build: runs the target once on every
// file named, or found below a folder named, in a fixed order. A replay that
// could pass without running its inputs fails instead: a path that names
// nothing, a folder without a file, a file that cannot be read, or a target
// that leaves the process in another working folder (where the inputs of the
// next run would name other files).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& why) {
    std::fprintf(stderr, "replay: %s\n", why.c_str());
    return 1;
}

bool ReadAll(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    uint8_t buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Every path is resolved before the first input runs.
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        const fs::path named = fs::absolute(argv[i], ec);
        if (ec) return Fail(std::string(argv[i]) + ": " + ec.message());
        if (fs::is_directory(named, ec)) {
            const size_t before = files.size();
            for (fs::recursive_directory_iterator it(named, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file()) files.push_back(it->path());
            if (ec) return Fail(std::string(argv[i]) + ": " + ec.message());
            if (files.size() == before) return Fail(std::string(argv[i]) + " holds no input");
        } else if (fs::is_regular_file(named, ec)) {
            files.push_back(named);
        } else {
            return Fail(std::string(argv[i]) + " is no file or folder");
        }
    }
    if (files.empty()) return Fail("no inputs named");
    std::sort(files.begin(), files.end());

    const fs::path start = fs::current_path();
    std::vector<uint8_t> bytes;
    for (const fs::path& file : files) {
        if (!ReadAll(file, bytes)) return Fail("cannot read " + file.string());
        std::fprintf(stderr, "%s\n", file.c_str());  // names the input an error report follows
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        std::error_code ec;
        if (fs::current_path(ec) != start) return Fail(file.string() + " left the process in another working folder");
    }
    std::printf("%zu inputs\n", files.size());
    return 0;
}
