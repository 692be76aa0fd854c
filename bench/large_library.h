#pragma once
// Large documents for the session benchmarks: an effect whose every graph
// holds many keys, and a library of many small effects.
#include <memory>
#include <string>

#include "document/editor_copies.h"
#include "document/model.h"

namespace bench {

// Emitters of 32 graphs with `keys` keys each, under an effect whose 15
// graphs hold as many; compiled.
inline tEffectPtr LargeEffect(int emitters, int keys) {
    tEffectPtr fx = CreateEditorEffect(nullptr);
    fx->setname("Large");
    for (int g = 0; g < kEffectGraphCount; ++g) {
        fx->Keys(EffectGraph(g)).clear();
        for (int k = 0; k < keys; ++k) fx->AddKey(EffectGraph(g), float(k * 100), 1 + float(k % 3));
    }
    for (int i = 0; i < emitters; ++i) {
        tEmitterPtr em = CreateEditorEmitter(fx.get());
        em->SetName("Emitter" + std::to_string(i));
        for (int g = 0; g < kEmitterGraphCount; ++g) {
            em->Keys(EmitterGraph(g)).clear();
            for (int k = 0; k < keys; ++k) em->AddKey(EmitterGraph(g), float(k) / float(keys), float(k % 5));
        }
        fx->AddChild(em.get());
    }
    fx->compile_all();
    return fx;
}

// `effects` top-level effects of `emitters` emitters each, with their default keys.
inline tEffectslibraryPtr LargeLibrary(int effects, int emitters) {
    auto lib = std::make_shared<tEffectslibrary>();
    lib->Create();
    for (int i = 0; i < effects; ++i) {
        tEffectPtr fx = CreateEditorEffect(nullptr);
        fx->setname("Effect" + std::to_string(i));
        for (int j = 0; j < emitters; ++j) {
            tEmitterPtr em = CreateEditorEmitter(fx.get());
            em->SetName("Emitter" + std::to_string(j));
            fx->AddChild(em.get());
        }
        lib->effects.push_back(fx);
    }
    return lib;
}

}  // namespace bench
