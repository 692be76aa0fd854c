#pragma once
// A particle manager playing one effect built in code, for the spawning and
// particle-control tests: an effect and an emitter with the engine's default
// graphs, a shape without pixels, and helpers to replace a graph's keys.
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/copies.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "engine/shapes.h"

namespace rig {

using Keys = std::initializer_list<std::pair<float, float>>;

// Frames of w x h without pixels: only the numbers matter to the engine.
inline TAnimImagePtr BareShape(int w, int h, int frames = 1) {
    auto s = std::make_shared<TAnimImage>();
    s->width = w;
    s->height = h;
    s->frames = frames;
    return s;
}

inline void Set(veEmitter& e, EmitterGraph g, Keys keys) {
    e.Keys(g).clear();
    for (const auto& [frame, value] : keys) e.AddKey(g, frame, value);
}

inline void Set(veEffect& fx, EffectGraph g, Keys keys) {
    fx.Keys(g).clear();
    for (const auto& [frame, value] : keys) fx.AddKey(g, frame, value);
}

// Adds an emitter with the default graphs and a 32 x 32 shape to an effect.
inline veEmitterPtr AddEmitter(veEffect& fx) {
    veEmitterPtr em = CreateDefaultEmitter(&fx);
    em->setimage(BareShape(32, 32));
    fx.AddChild(em.get());
    return em;
}

struct Rig {
    std::unique_ptr<veParticleManager> pm;
    veEffectPtr fx;
    veEmitterPtr em;

    explicit Rig(int pool = 1000, UpdateMode mode = UpdateMode::Compiled, std::unique_ptr<veParticleManager> manager = nullptr) {
        pm = manager ? std::move(manager) : std::make_unique<veParticleManager>();
        pm->Create(pool, 1);
        pm->SetUpdateMode(mode);
        fx = CreateDefaultEffect(nullptr);
        fx->assignParticleManager(pm.get());
        em = AddEmitter(*fx);
    }
    ~Rig() {
        if (pm) pm->destroy();
    }

    // Compiles the graphs and hands the effect to the manager.
    void Start() {
        fx->compile_all();
        pm->AddEffect(fx, 0);
    }
    void Run(int updates) {
        for (int i = 0; i < updates; ++i) pm->Update();
    }
};

// The particles of an emitter in spawn order.
inline std::vector<veParticle*> Particles(const veEmitter& e) {
    std::vector<veParticle*> out;
    for (veEntity* c : e.children) out.push_back(static_cast<veParticle*>(c));
    return out;
}

}  // namespace rig
