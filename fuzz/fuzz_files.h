#pragma once
// What the file readers' harnesses share: a working folder of their own (in
// memory when the machine has /dev/shm), inputs handed over as files that
// live in memory, and the limits that keep one input fast under the
// sanitizers without changing which code it reaches.
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "document/library_files.h"
#include "platform/image_gate.h"

// Called once, from the first input: the replay build has no initialiser.
inline void EnterFuzzWorkingFolder() {
    namespace fs = std::filesystem;
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    static std::string folder = (base / "ve_fuzz_XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    fs::current_path(folder);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    SetImageLimits({kMaxImageSide, int64_t(1) << 20});
    SetLibraryTableBudget(double(1 << 20));
}

// The input as a file: a path naming a memory file that holds exactly these bytes.
inline std::string InputAsFile(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("input", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != ssize_t(size))) std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}
