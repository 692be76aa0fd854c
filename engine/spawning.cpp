// Spawning: the particles one emitter creates in one update, with every
// starting value. Both update modes run the same body over a value source
// (compiled tables or live keys); the random draws are made in one fixed order,
// and every listed draw is made even when its range is 0, so a run from a seed
// repeats.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/copies.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "engine/value_source.h"
#include "platform/fatal.h"
#include "platform/random.h"

namespace {

// a * b for the grid sizes of files, saturated rather than overflowing.
int SaturatedProduct(int a, int b) {
    const int64_t p = int64_t(a) * int64_t(b);
    if (p > INT32_MAX) return INT32_MAX;
    if (p < INT32_MIN) return INT32_MIN;
    return int(p);
}

inline bool TraversesLine(const veEffect& E) { return E.traverseedge && E.class_ == SpawnType::Line; }

// What is alike for every spawn of one round, read once.
struct RoundValues {
    float range;           // of the emission angle
    float globalvelocity;  // the emitter's global velocity now
    bool line;             // TraversesLine
};

// The value source of a round. The compiled mode's start values are the
// tables' first entries, alike for every spawn: they are read once. The live
// mode reads them over each particle's lifetime.
template <class Source>
class RoundSource {
public:
    static constexpr bool kCompiled = Source::kCompiled;

    RoundSource(const Source& src, const veEntity& any) : src_(src) {
        if constexpr (kCompiled)
            for (int g = 0; g < kEmitterGraphCount; ++g) start_[size_t(g)] = src.Start(EmitterGraph(g), any);
    }
    float Base(EmitterGraph g) const { return src_.Base(g); }
    float Start(EmitterGraph g, const veEntity& particle) const {
        if constexpr (kCompiled) return start_[size_t(g)];
        else return src_.Start(g, particle);
    }

private:
    const Source& src_;
    std::array<float, kCompiled ? kEmitterGraphCount : 0> start_{};
};

// One grid step along x for lines, or along x then y for areas. Grid sizes
// come from files: the last index is formed in 64 bits.
void StepGridBackwards(veEmitter& e, const veEffect& E, bool rows) {
    e.gx -= 1;
    if (e.gx < 0) {
        e.gx = float(int64_t(E.mgx) - 1);
        if (rows) {
            e.gy -= 1;
            if (e.gy < 0) e.gy = float(int64_t(E.mgy) - 1);
        }
    }
}

void StepGridForwards(veEmitter& e, const veEffect& E, bool rows) {
    e.gx += 1;
    if (e.gx >= float(E.mgx)) {
        e.gx = 0;
        if (rows) {
            e.gy += 1;
            if (e.gy >= float(E.mgy)) e.gy = 0;
        }
    }
}

float GridX(const veEmitter& e, const veEffect& E, float w, float hx) {
    if (E.mgx < 2) return -hx;
    return e.gx / float(E.mgx - 1) * w - hx;
}

float GridY(const veEmitter& e, const veEffect& E, float h, float hy) {
    if (E.mgy < 2) return -hy;
    return e.gy / float(E.mgy - 1) * h - hy;
}

// Places p on the effect's spawn shape; t is the spawn's fraction of this update.
void PlaceParticle(veEmitter& e, veEffect& E, veParticle& p, float t) {
    const float hx = float(E.handlex), hy = float(E.handley);
    const float w = E.currentwidth, h = E.currentheight;
    const int dir = E.spawndirection;
    switch (E.class_) {
    case SpawnType::Area:
        if (!E.emitatpoints) {
            p.x = RandomBetween(w, 0) - hx;
            p.y = RandomBetween(h, 0) - hy;
        } else {
            if (dir == -1) StepGridBackwards(e, E, true);
            p.x = GridX(e, E, w, hx);
            p.y = GridY(e, E, h, hy);
            if (dir == 1) StepGridForwards(e, E, true);
        }
        break;
    case SpawnType::Line:  // along x
        p.y = -hy;
        if (E.traverseedge && E.distancesetbylife) {
            p.x = -hx;  // the particle control moves it along
        } else if (!E.emitatpoints) {
            p.x = RandomBetween(w, 0) - hx;
        } else {
            if (dir == -1) StepGridBackwards(e, E, false);
            p.x = GridX(e, E, w, hx);
            if (dir == 1) StepGridForwards(e, E, false);
        }
        break;
    case SpawnType::Ellipse: {
        const float rx = w / 2, ry = h / 2;
        float theta;
        if (!E.emitatpoints) {
            theta = float(E.ellipseoffset) + RandomBetween(E.ellipsearc, 0);
        } else {
            if (E.mgx == 0) E.mgx = 1;
            e.gx += float(dir);
            if (e.gx >= float(E.mgx)) e.gx = 0;
            if (e.gx < 0) e.gx = float(int64_t(E.mgx) - 1);
            theta = float(E.ellipseoffset) + (E.ellipsearc / float(E.mgx)) * e.gx;
        }
        p.x = rx + rx * float(CosDeg(theta)) - hx;
        p.y = ry - ry * float(SinDeg(theta)) - hy;
        break;
    }
    default:  // point (and any class a file may carry that is not known)
        if (p.relative) {
            p.x = -hx;
            p.y = -hy;
        } else {
            // Spread the spawns of one update along the emitter's move.
            p.x = veEntity::TweenValues(e.oldwx, e.wx, t);
            p.y = veEntity::TweenValues(e.oldwy, e.wy, t);
            if (!E.handlecenter && hx + hy != 0) {
                const veVector2 off = E.matrix.transformvector({-hx, -hy});
                p.x += off.x;
                p.y += off.y;
            }
        }
        return;
    }
    if (!p.relative) {
        veVector2 v = E.matrix.transformvector({p.x, p.y});
        if (e.z != 1) {
            v.x *= e.z;
            v.y *= e.z;
        }
        p.x = E.wx + v.x;
        p.y = E.wy + v.y;
    }
}

template <class Source>
void SizeParticle(veEmitter& e, veEffect& E, veParticle& p, const Source& src) {
    const float iw = e.image ? float(e.image->width) : 0.0f;
    const float ih = e.image ? float(e.image->height) : 0.0f;
    p.gsizex = E.currentsizex;
    p.gsizey = E.currentsizey;
    const float sx0 = src.Start(kEmitterScalex, p);
    const float st0 = src.Start(kEmitterStretch, p);
    p.scalevariationx = RandomBetween(e.current_sizexvariation, 0);
    p.width = p.scalevariationx + e.current_sizex;
    p.scalex = sx0 == 0 ? 0.0f : OverSide(p.width, iw) * sx0 * p.gsizex;
    if (!e.uniform) {
        const float sy0 = src.Start(kEmitterScaley, p);
        p.scalevariationy = RandomBetween(e.current_sizeyvariation, 0);
        p.height = p.scalevariationy + e.current_sizey;
        p.scaley = sy0 == 0 ? 0.0f : OverSide(p.height, ih) * sy0 * p.gsizey;
        if (!e.bypass_stretch && p.speed != 0) {
            p.scaley = OverSide(sy0 * p.gsizey * (p.height + std::fabs(p.speed) * st0 * E.currentstretch), ih);
            if (p.scaley < p.scalex) p.scaley = p.scalex;
        }
        p.AABB_MaxWidth = e.AABB_ParticleMaxWidth;
        p.AABB_MaxHeight = e.AABB_ParticleMaxHeight;
        p.AABB_MinWidth = e.AABB_ParticleMinWidth;
        p.AABB_MinHeight = e.AABB_ParticleMinHeight;
    } else {
        p.scaley = p.scalex;
        if (!e.bypass_stretch) {
            p.scaley = OverSide(sx0 * p.gsizex * (p.width + std::fabs(p.speed) * st0 * E.currentstretch), iw);
            if (p.scaley < p.scalex) p.scaley = p.scalex;
        }
        p.AABB_MaxWidth = e.AABB_ParticleMaxWidth;
        p.AABB_MaxHeight = e.AABB_ParticleMaxWidth;
        p.AABB_MinWidth = e.AABB_ParticleMinWidth;
        p.AABB_MinHeight = e.AABB_ParticleMinWidth;
    }
}

template <class Source>
void EmitParticle(veEmitter& e, veEffect& E, veParticle& p, const Source& src, const RoundValues& round) {
    const float range = round.range;
    if (round.line) {
        // Along the line: no emission angle nor direction variation is drawn.
        p.directionlocked = 1;
        p.direction = 90;
        return;
    }
    float ea = p.emissionangle;
    if (E.class_ == SpawnType::Point) {
        ea = e.current_emissionangle + RandomBetween(-range, range);
        p.emissionangle = ea;
    } else if (!e.bypass_speed || e.angletype == 0) {
        ea = e.current_emissionangle + RandomBetween(-range, range);
        int type = E.emissiontype;
        if (type == 3) {
            type = e.diralternater == 0 ? 0 : 1;
            e.diralternater = e.diralternater == 0 ? 1 : 0;
        }
        if (type == 0) {
            ea += p.relative ? GetDirection(p.x, p.y, 0, 0) : GetDirection(p.wx, p.wy, e.wx, e.wy);
        } else if (type == 1) {
            ea += p.relative ? GetDirection(0, 0, p.x, p.y) : GetDirection(e.wx, e.wy, p.wx, p.wy);
        }
        p.emissionangle = ea;
    }
    const float dir0 = src.Start(kEmitterDirection, p);
    if (!e.bypass_directionvariation) {
        p.directionvariaion = e.current_directionvariation;
        const float v = p.directionvariaion * src.Start(kEmitterDirectionVariationOt, p);
        p.direction = ea + dir0 + RandomBetween(-v, v);
    } else {
        p.direction = ea + dir0;
    }
}

void AngleParticle(veEmitter& e, veEffect& E, veParticle& p, bool line) {
    const float o = float(e.angleoffset);
    if (!e.lockedangle) {
        switch (e.angletype) {
        case 0:
            p.angle = line ? o + E.angle : o + p.direction;
            break;
        case 1:
            p.angle = RandomBetween(o, 0);
            break;
        case 2:
            p.angle = o;
            break;
        default:
            break;
        }
    } else if (!e.bypass_weight && !e.bypass_speed && !E.bypass_weight) {
        p.speedvec = {float(SinDeg(p.direction)), float(CosDeg(p.direction))};
        p.angle = GetDirection(0, 0, p.speedvec.x, -p.speedvec.y);
    } else {
        p.angle = line ? o + E.angle : o + p.direction + e.angle;
    }
}

template <class Source>
void ColourParticle(veEmitter& e, veParticle& p, const Source& src) {
    if (!e.randomcolor) {
        p.red = SaturateToInt(src.Start(kEmitterR, p));
        p.green = SaturateToInt(src.Start(kEmitterG, p));
        p.blue = SaturateToInt(src.Start(kEmitterB, p));
        return;
    }
    if constexpr (Source::kCompiled) {
        // The index is drawn over the red table; each table is read no further
        // than its own last entry.
        const int last = e.c_r ? e.c_r->lastframe : 0;
        const int i = SaturateToInt(RandomBetween(float(last), 0));
        p.red = SaturateToInt(e.GetGraph(kEmitterR, i));
        p.green = SaturateToInt(e.GetGraph(kEmitterG, i));
        p.blue = SaturateToInt(e.GetGraph(kEmitterB, i));
    } else {
        const int i = SaturateToInt(RandomBetween(float(p.lifetime), 0));
        p.red = SaturateToInt(e.randomise_r(p, i));
        p.green = SaturateToInt(e.randomise_g(p, i));
        p.blue = SaturateToInt(e.randomise_b(p, i));
    }
}

template <class Source>
void SpawnOne(veEmitter& e, veEffect& E, veParticleManager& M, veParticle& p, const Source& src, float t,
              const RoundValues& round) {
    p.emitter = &e;
    p.parent = &e;
    p.PM = &M;
    p.effectlayer = E.effectlayer;
    p.dob = M.CURRENT_TIME;
    if (round.line) e.particlesrelative = 1;
    p.relative = e.particlesrelative;

    PlaceParticle(e, E, p, t);
    p.SetZ(e.z);
    p.avatar = e.image;
    p.handlex = e.handlex;
    p.handley = e.handley;
    p.autocenter = e.handlecenter;

    // Life. The variation is drawn whatever bypass_lifevariaton says.
    p.lifetime = SaturateToInt(e.currentlife + E.currentlife * RandomBetween(-e.current_lifevariation, e.current_lifevariation));

    // Speed.
    p.speedvec = {0, 0};
    if (!e.bypass_speed) {
        p.velvariation = RandomBetween(-e.current_speedvariation, e.current_speedvariation);
        p.basespeed = (e.current_speed + p.velvariation) * E.currentvelocity;
        p.velseed = RandomBetween(0, 1);
        p.speed = src.Start(kEmitterVelocity, p) * p.basespeed * round.globalvelocity;
    } else {
        p.speed = 0;
    }

    SizeParticle(e, E, p, src);

    if (!e.bypass_splatter) {
        const float s = src.Base(kEmitterSplatter);
        int ox, oy;
        do {
            ox = SaturateToInt(RandomBetween(-s, s));
            oy = SaturateToInt(RandomBetween(-s, s));
        } while (GetDistance(0, 0, float(ox), float(oy)) >= s && s > 0);
        if (!p.relative && e.z != 1) {
            p.x += float(ox) * e.z;
            p.y += float(oy) * e.z;
        } else {
            p.x += float(ox);
            p.y += float(oy);
        }
    }

    // A particle in world space skips MiniUpdate's turn by the angle of its
    // previous life: its matrix is set below, from the new angle, before
    // anything reads it.
    if (p.relative) p.MiniUpdate();
    else p.PlaceInWorld();
    EmitParticle(e, E, p, src, round);

    if (!e.bypass_spin)
        p.spinvariation = e.current_spin + RandomBetween(-e.current_spinvariation, e.current_spinvariation);

    if (!e.bypass_weight) {
        p.weight = src.Start(kEmitterWeight, p);
        p.weightvariation = RandomBetween(-e.current_weightvariation, e.current_weightvariation);
        p.baseweight = (e.current_weight + p.weightvariation) * E.currentweight;
    }

    AngleParticle(e, E, p, round.line);
    ColourParticle(e, p, src);

    p.alpha = src.Start(kEmitterAlpha, p) * E.currentalpha;
    p.blendmode = e.blendmode;
    p.animating = e.animate;
    p.animateonce = e.once;
    p.framerate = src.Start(kEmitterFramerate, p);
    if (e.randomstartframe) p.currentframe = RandomBetween(float(e.image ? e.image->frames : 0), 0);
    else p.currentframe = float(e.frame);

    // Sub-effects: light copies sharing the tables in the compiled mode, full
    // copies with their graphs in the live mode.
    for (const auto& sub : e.effects) {
        if (!sub) continue;
        veEffectPtr copy = Source::kCompiled ? CopyEffectForManager(*sub, &M, 0) : CopyEffectDeep(*sub, &M, 0);
        if (!copy) continue;
        copy->parent = &p;
        copy->parentEmitter = &e;
        copy->effectlayer = p.effectlayer;
        p.AddChild(copy.get());
    }

    E.veParticlesCreated = 1;
    e.AddChild(&p);

    if (!p.relative) {
        // Most particles move along their angle at first: the first update's
        // movement takes the same sine and cosine.
        double sine, cosine;
        SinCosDeg(p.angle, sine, cosine);
        p.KeepDirectionTrig(p.angle, sine, cosine);
        p.matrix = veMatrix2::Rotation(sine, cosine).transform(E.matrix);
    }
    p.relativeangle = E.relativeangle + p.angle;
    p.UpdateEntityRadius();
    p.UpdateBoundingBox();
    // The first drawing must not tween from the values of a previous life.
    p.Capture();
}

template <class Source>
void SpawnRound(veEmitter& e, veEffect& E, veParticleManager& M, veParticle* given) {
    const Source src(e, E);

    // Amount: the variation is drawn on every call.
    const float amount = src.Base(kEmitterAmount);
    const float variation = RandomBetween(src.Base(kEmitterAmountVariation), 0);
    if (!e.singleparticle)
        e.counter += (amount + variation) * E.currentamount * M.globalamountscale / EngineUpdateFrequency();

    int count = SaturateToInt(e.counter);
    if (e.singleparticle) {
        if (!e.startedspawning) {
            switch (E.class_) {
            case SpawnType::Point: count = 1; break;
            case SpawnType::Area: count = SaturatedProduct(E.mgx, E.mgy); break;
            case SpawnType::Line:
            case SpawnType::Ellipse: count = E.mgx; break;
            default: break;
            }
        } else {
            count = 0;
        }
    }
    if (count < 1 && !(e.singleparticle && !e.startedspawning)) return;

    // Values of the round, read once per call.
    e.currentlife = src.Base(kEmitterLife) * E.currentlife;
    if (!e.bypass_weight) {
        e.current_weight = src.Base(kEmitterBaseWeight);
        e.current_weightvariation = src.Base(kEmitterWeightVariation);
    }
    if (!e.bypass_speed) {
        e.current_speed = src.Base(kEmitterBaseSpeed);
        e.current_speedvariation = src.Base(kEmitterVelVariation);
    }
    if (!e.bypass_spin) {
        e.current_spin = src.Base(kEmitterBaseSpin);
        e.current_spinvariation = src.Base(kEmitterSpinVariation);
    }
    e.current_directionvariation = src.Base(kEmitterDirectionVariation);
    float range;
    if (!e.useeffectemission) {
        range = src.Base(kEmitterEmissionRange);
        e.current_emissionangle = src.Base(kEmitterEmissionAngle);
    } else {
        range = E.currentemissionrange;
        e.current_emissionangle = E.currentemissionangle;
    }
    e.current_lifevariation = src.Base(kEmitterLifeVariation);
    e.current_sizex = src.Base(kEmitterSizex);
    e.current_sizey = src.Base(kEmitterSizey);
    e.current_sizexvariation = src.Base(kEmitterSizexVariation);
    e.current_sizeyvariation = src.Base(kEmitterSizeyVariation);

    const RoundValues round{range, src.GlobalVelocity(), TraversesLine(E)};
    const RoundSource<Source> starts(src, e);

    // A given particle is reused for every spawn; no more spawns than the pool
    // could hold are made with it.
    const int limit = given ? std::min(count, std::max(M.PoolSize(), 1)) : count;
    for (int i = 1; i <= limit; ++i) {
        e.startedspawning = 1;
        veParticle* p = given ? given : M.GrabParticle(&E, e.groupparticles, e.zlayer);
        // An empty pool stays empty for the rest of this update.
        if (!p) break;
        SpawnOne(e, E, M, *p, starts, float(i) / float(count), round);
    }
    // The fraction is kept for the next update; what could not be spawned is not owed.
    e.counter -= float(count);
}

}  // namespace

void veEmitter::updatespawns(veParticle* particle) {
    veEffect* E = parentEffect;
    if (!E) return;
    veParticleManager* M = E->PM;
    if (!M) RaiseFatal(kNoParticleManager);
    switch (M->updatemode) {
    case UpdateMode::Compiled:
        SpawnRound<CompiledValues>(*this, *E, *M, particle);
        break;
    case UpdateMode::Interpolated:
        SpawnRound<LiveValues>(*this, *E, *M, nullptr);
        break;
    default:
        break;
    }
}
