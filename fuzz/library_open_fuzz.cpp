// Whole library files: the archive, "data.xml", the shapes, "ICONS", the
// thumbnails, the tables and the working copy. Nothing may crash, and a
// library that opened must save and open again with the same contents.
#include <cstdlib>

#include "document/library_files.h"
#include "fuzz_files.h"

namespace {
size_t Count(const tEffectslibrary& lib) {
    size_t n = 0;
    ForEachIconVisit(lib, [&](tEffect&) { ++n; });
    return n + lib.shapelist.size() * 1000;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AbsoluteArtifactPaths(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetReaderLimits(), true);
    (void)ready;
    // The working copy "tmp/working.eff" and the saved file are the process's own.
    const InFuzzFolder inside;
    tEffectslibraryPtr lib = OpenEffectsLibrary(InputAsFile(data, size), nullptr, 1);
    if (!lib) return 0;
    if (!SaveEffectsLibrary(*lib, "again.eff", "eff")) std::abort();
    tEffectslibraryPtr again = OpenEffectsLibrary("again.eff", nullptr, 0);
    if (!again || again->effects.size() != lib->effects.size() || Count(*again) != Count(*lib)) std::abort();
    return 0;
}
