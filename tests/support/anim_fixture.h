#pragma once
// A busy editor effect for the animation export's tests and benchmark: an
// animated shape, several blend modes and z-layers, grouped particles, and a
// sub-effect carried by particles. `rate` is the spawn amount per second of
// each of the three emitters, `life` their particles' life in milliseconds.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "document/editor_copies.h"
#include "document/editor_shapes.h"
#include "document/model.h"
#include "platform/pixmap.h"

namespace animfix {

inline void Keys(veEmitter& e, EmitterGraph g, std::initializer_list<std::pair<float, float>> keys) {
    e.Keys(g).clear();
    for (const auto& [frame, value] : keys) e.AddKey(g, frame, value);
}

// Four 16 x 16 frames of soft dots in one colour, side by side.
inline TAnimImagePtr DotShape(const std::string& name, uint32_t rgb = 0xFFFFFF, int frames = 4) {
    Pixmap p(16 * frames, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 * frames; ++x) {
            const float d = std::hypot(float(x % 16) - 7.5f, float(y) - 7.5f) / 8.0f;
            const uint32_t a = d >= 1 ? 0 : uint32_t(255 * (1 - d));
            p.WritePixel(x, y, a << 24 | rgb);
        }
    TAnimImagePtr s = LoadEditorShape(ShapeSource(p), 16, 16, frames, 1, "FULLCOLOUR");
    s->name = name;
    return s;
}

inline tEmitterPtr AddEmitter(tEffect& fx, const std::string& name, const TAnimImagePtr& shape, float rate, float life,
                              BlendMode blend, int zlayer) {
    tEmitterPtr e = CreateEditorEmitter(&fx);
    e->SetName(name);
    e->setimage(shape);
    e->SetBlendMode(blend);
    e->setzlayer(zlayer);
    e->setanimate(1);
    Keys(*e, kEmitterAmount, {{0, rate}});
    Keys(*e, kEmitterLife, {{0, life}});
    Keys(*e, kEmitterLifeVariation, {{0, life / 4}});
    Keys(*e, kEmitterSizex, {{0, 16}});
    Keys(*e, kEmitterSizey, {{0, 16}});
    Keys(*e, kEmitterBaseSpeed, {{0, 80}});
    Keys(*e, kEmitterVelVariation, {{0, 40}});
    Keys(*e, kEmitterBaseSpin, {{0, 90}});
    Keys(*e, kEmitterSpinVariation, {{0, 90}});
    Keys(*e, kEmitterBaseWeight, {{0, 20}});
    Keys(*e, kEmitterAlpha, {{0, 0.3f}, {0.2f, 1}, {1, 0}});
    Keys(*e, kEmitterScalex, {{0, 0.5f}, {1, 1.5f}});
    Keys(*e, kEmitterR, {{0, 255}, {1, 60}});
    Keys(*e, kEmitterG, {{0, 180}, {1, 40}});
    Keys(*e, kEmitterEmissionRange, {{0, 180}});
    e->setuseeffectemission(0);
    fx.AddChild(e.get());
    return e;
}

// "Busy": Sparks (blend 3, z-layer 4), Embers (light, z-layer 1) and Glow
// (screen, z-layer 0) over a 200 x 100 area. Sparks are grouped, and each
// carries a sub-effect "Trail" whose Dust particles are grouped too (the
// grouped particles of a sub-effect are drawn only under a grouped carrier).
inline tEffectPtr BusyEffect(float rate = 60, float life = 1000) {
    tEffectPtr fx = CreateEditorEffect(nullptr);
    fx->setname("Busy");
    fx->setclass(SpawnType::Area);
    fx->Keys(kEffectWidth).clear();
    fx->addwidth(0, 200);
    fx->Keys(kEffectHeight).clear();
    fx->addheight(0, 100);
    TAnimImagePtr dot = DotShape("dot.png", 0xFFC060);
    tEmitterPtr sparks = AddEmitter(*fx, "Sparks", dot, rate, life, BlendMode::Alpha, 4);
    sparks->SetGroupParticles(1);
    AddEmitter(*fx, "Embers", dot, rate, life, BlendMode::Light, 1);
    AddEmitter(*fx, "Glow", dot, rate, life, BlendMode::Screen, 0);

    tEffectPtr trail = CreateEditorEffect(sparks.get());
    trail->setname("Trail");
    AddEmitter(*trail, "Dust", DotShape("dust.png", 0x8080FF, 1), 10, 300, BlendMode::Alpha, 2);
    trail->SetGroupParticles(1);
    sparks->addeffect(trail);
    fx->compile_all();
    return fx;
}

}  // namespace animfix
