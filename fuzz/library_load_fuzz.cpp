// The engine's own loader over whole library files: nothing may crash, leak
// or allocate without bound; a file it cannot open raises its one error; and
// whatever it loads plays in a particle manager.
#include <cstdlib>
#include <string>

#include "engine/copies.h"
#include "platform/fatal.h"
#include "engine/library_loader.h"
#include "engine/particle_manager.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetReaderLimits(), true);
    (void)ready;
    veEffectsLibraryPtr lib;
    try {
        lib = LoadLibraryFile(InputAsFile(data, size), 1);
    } catch (const FatalError& e) {
        if (std::string(e.what()) != kErrorLoadingEffectsFile) std::abort();
        return 0;
    }
    if (!lib) return 0;
    std::unique_ptr<veParticleManager> pm = CreateParticleManager(200, 1);
    for (const auto& [key, entity] : lib->effects) {
        const auto effect = std::dynamic_pointer_cast<veEffect>(entity);
        if (!effect || effect->parentEmitter) continue;
        if (lib->GetEffect(key) != effect) std::abort();
        pm->AddEffect(CopyEffectDeep(*effect, pm.get(), 1), 0);
    }
    for (int i = 0; i < 10; ++i) pm->Update();
    pm->ClearAll();
    pm->destroy();
    lib->ClearAll();
    return 0;
}
