#pragma once
// The effect the engine and preview benchmarks play: three emitters spawning
// over an area (alpha, scale and colour over life, spin, weight), each a third
// of the particles, so that a steady number of particles is alive once two
// lives have passed.
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/copies.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/particle_manager.h"
#include "engine/shapes.h"

namespace bench {

inline void Keys(veEmitter& e, EmitterGraph g, std::initializer_list<std::pair<float, float>> keys) {
    e.Keys(g).clear();
    for (const auto& [frame, value] : keys) e.AddKey(g, frame, value);
}

// Frames without pixels: the engine only reads the numbers.
inline TAnimImagePtr BareShape(int w, int h) {
    auto s = std::make_shared<TAnimImage>();
    s->width = w;
    s->height = h;
    s->frames = 1;
    return s;
}

// The three emitters' shapes and the particle size (0 keeps the default size).
struct SteadyLook {
    std::vector<TAnimImagePtr> shapes;
    float size = 0;
    std::vector<BlendMode> blendmodes;  // per emitter; empty keeps the default
};

// Builds the effect on `pm` (already created) so that `alive` particles are in
// use once warmed up, adds it and runs two lives of updates.
inline veEffectPtr StartSteadyEffect(veParticleManager& pm, int alive, const SteadyLook& look) {
    veEffectPtr fx = CreateDefaultEffect(nullptr);
    fx->setclass(SpawnType::Area);
    fx->Keys(kEffectWidth).clear();
    fx->addwidth(0, 400);
    fx->Keys(kEffectHeight).clear();
    fx->addheight(0, 300);
    fx->assignParticleManager(&pm);
    for (size_t i = 0; i < 3; ++i) {
        veEmitterPtr e = CreateDefaultEmitter(fx.get());
        e->setimage(look.shapes[i % look.shapes.size()]);
        if (look.size > 0) {
            Keys(*e, kEmitterSizex, {{0, look.size}});
            Keys(*e, kEmitterSizey, {{0, look.size}});
        }
        if (i < look.blendmodes.size()) e->SetBlendMode(look.blendmodes[i]);
        Keys(*e, kEmitterAmount, {{0, float(alive) / 3}});
        Keys(*e, kEmitterLife, {{0, 1000}});
        Keys(*e, kEmitterBaseSpeed, {{0, 60}});
        Keys(*e, kEmitterVelVariation, {{0, 20}});
        Keys(*e, kEmitterVelocity, {{0, 1}, {1, 0.5f}});
        Keys(*e, kEmitterAlpha, {{0, 0}, {0.2f, 1}, {1, 0}});
        Keys(*e, kEmitterScalex, {{0, 0.5f}, {0.5f, 1.5f}, {1, 1}});
        Keys(*e, kEmitterR, {{0, 255}, {0.5f, 128}, {1, 0}});
        Keys(*e, kEmitterG, {{0, 200}, {1, 50}});
        Keys(*e, kEmitterB, {{0, 0}, {1, 255}});
        Keys(*e, kEmitterBaseSpin, {{0, 90}});
        Keys(*e, kEmitterSpinVariation, {{0, 45}});
        Keys(*e, kEmitterSpin, {{0, 1}, {1, 2}});
        Keys(*e, kEmitterBaseWeight, {{0, 30}});
        Keys(*e, kEmitterWeight, {{0, 1}, {1, 2}});
        Keys(*e, kEmitterEmissionRange, {{0, 180}});
        e->setuseeffectemission(0);
        fx->AddChild(e.get());
    }
    fx->compile_all();
    pm.AddEffect(fx, 0);
    // Two lives: spawning and ending are in balance.
    for (int i = 0; i < 60; ++i) pm.Update();
    return fx;
}

}  // namespace bench
