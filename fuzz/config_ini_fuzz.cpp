// "config.ini": the settings reader over any bytes. Nothing may crash, and
// the settings read must save and read back to the same values.
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>

#include "app/settings.h"
#include "fuzz_files.h"

namespace {

bool SameValues(const tAppSettings& a, const tAppSettings& b) {
    for (const tAppSettings::Key& key : tAppSettings::Keys) {
        const bool same = std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), float tAppSettings::*>)
                    return std::memcmp(&(a.*member), &(b.*member), sizeof(float)) == 0;  // -0.0 stays -0.0
                else
                    return a.*member == b.*member;
            },
            key.member);
        if (!same) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string saved = (FuzzFolder() / "config.ini").string();
    tAppSettings read;
    if (read.LoadConfig(InputAsFile(data, size)) != 1) std::abort();  // any bytes are a settings file
    if (!read.SaveConfig(saved)) std::abort();
    tAppSettings again;
    if (again.LoadConfig(saved) != 1 || !SameValues(read, again)) std::abort();
    return 0;
}
