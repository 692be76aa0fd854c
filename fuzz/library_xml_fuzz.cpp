// "data.xml" on its own: the parse, the reading rules of every element and
// attribute, and the compiling of what was read. Every picture it names is a
// small PNG. Nothing may crash; a failure always comes with its message.
#include <cstdlib>

#include "document/library_files.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetReaderLimits(), true);
    (void)ready;
    static const std::vector<uint8_t> png = [] {
        Pixmap p(4, 4);
        p.Clear(0xFFFFFFFF);
        return p.EncodePNG();
    }();
    auto pictures = [](const std::string&, std::vector<uint8_t>& bytes) {
        bytes = png;
        return true;
    };
    std::string message;
    tEffectslibraryPtr lib = ReadLibraryXml(std::vector<uint8_t>(data, data + size), pictures, nullptr, message);
    if (!lib) {
        if (message.empty()) std::abort();
        return 0;
    }
    if (!message.empty()) std::abort();
    CompileLibrary(*lib);
    return 0;
}
