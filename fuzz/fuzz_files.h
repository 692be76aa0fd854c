#pragma once
// What the file readers' harnesses share: a folder of the process's own for
// what they write (in memory when the machine has /dev/shm), inputs handed
// over as files that live in memory, and the limits that keep one input fast
// under the sanitizers without changing which code it reaches.
//
// Between inputs the process stays in the folder it was started in: libFuzzer
// and the replay name their inputs, and libFuzzer its findings, by paths that
// may be relative to it.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/library_format.h"
#include "platform/image_gate.h"

// Made on first use, removed at exit.
inline const std::filesystem::path& FuzzFolder() {
    namespace fs = std::filesystem;
    struct Folder {
        fs::path path;
        Folder() {
            const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
            std::string name = (base / "ve_fuzz_XXXXXX").string();
            if (!mkdtemp(name.data())) std::abort();
            path = name;
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// While it lives, FuzzFolder() is the working folder, for code that writes
// beside it (the library's working copy "tmp/").
class InFuzzFolder {
public:
    InFuzzFolder() : back_(::open(".", O_RDONLY | O_DIRECTORY)) {
        if (back_ < 0 || ::chdir(FuzzFolder().c_str()) != 0) std::abort();
    }
    ~InFuzzFolder() {
        if (::fchdir(back_) != 0) std::abort();
        ::close(back_);
    }
    InFuzzFolder(const InFuzzFolder&) = delete;
    InFuzzFolder& operator=(const InFuzzFolder&) = delete;

private:
    int back_;
};

// For LLVMFuzzerInitialize of a target that works in FuzzFolder(): what
// libFuzzer finds during an input is written while that is the working
// folder, so the paths it writes to become absolute before any input runs
// (with none given, the folder it was started in).
inline void AbsoluteArtifactPaths(int* argc, char*** argv) {
    namespace fs = std::filesystem;
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    bool prefix_given = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        for (std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
            if (arg.compare(0, flag.size(), flag) != 0) continue;
            const fs::path value = arg.substr(flag.size());
            if (!value.empty() && !value.is_absolute()) arg = std::string(flag) + (fs::current_path() / value).string();
            if (flag == "-artifact_prefix=") prefix_given = true;
        }
        args.push_back(arg);
    }
    if (!prefix_given) args.insert(args.begin() + 1, "-artifact_prefix=" + fs::current_path().string() + "/");
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    *argc = int(args.size());
    *argv = pointers.data();
}

inline void SetReaderLimits() {
    SetImageLimits({kMaxImageSide, int64_t(1) << 20});
    SetLibraryTableBudget(double(1 << 20));
}

// The input as a file: a path naming a memory file that holds exactly these bytes.
inline std::string InputAsFile(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("input", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != ssize_t(size))) std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}
