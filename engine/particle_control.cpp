// Particle control and the update of an emitter's particles. Control gives a
// live particle the values for its new age from its emitter's over-lifetime
// graphs; it runs for every live particle at every update, so it reads each
// value once (one table entry in the compiled mode) and skips whole steps the
// emitter's bypass flags rule out. Both update modes run the same body over a
// value source. What is alike for all particles of an emitter in one update
// (its settings, its effect's current values, the boxes and radius the
// particles grow) is read once per emitter.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/entity_steps.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "engine/value_source.h"
#include "platform/random.h"

// What control reads of an emitter and its effect. None of it changes while
// the emitter's particles update.
struct ControlPlan {
    float tick, freq;  // EngineUpdateTime, EngineUpdateFrequency
    float ealpha, espin, estretch;  // the effect's current alpha, spin, stretch
    float globalvelocity;
    float angleoffset, emitterangle, lineangle;
    float alphastep, colourstep;  // repeat count x tick
    float framerate;              // animation direction
    float iw, ih;                 // shape frame size
    float hx, linewidth;          // line traversal: the effect's handle and width
    int alpharepeat, colorrepeat;
    int lineclass, distancesetbylife, endbehaviour;
    bool align;        // lock angle of type 0
    bool weighted;     // weight bypassed by neither the emitter nor its effect
    bool spin, directionvariation, scalex, scaley, uniform, colour, animate, speed, stretch, weight;
    // The usual emitter: no repeats, no lock angle, a shape with sides, a
    // uniform scale, neither direction variation nor stretch, and spin,
    // colour, animation, speed and weight all run. The walk decides it once.
    bool plain() const {
        return alpharepeat < 2 && colorrepeat < 2 && !align && iw != 0 && ih != 0 && spin && colour && animate &&
               speed && weight && uniform && scalex && !directionvariation && !stretch;
    }

    template <class Source>
    ControlPlan(const veEmitter& e, const veEffect& E, const Source& src, float tick_, float freq_)
        : tick(tick_),
          freq(freq_),
          ealpha(E.currentalpha),
          espin(E.currentspin),
          estretch(E.currentstretch),
          globalvelocity(src.GlobalVelocity()),
          angleoffset(float(e.angleoffset)),
          emitterangle(e.angle),
          lineangle(float(e.angleoffset) + E.angle + e.angle),
          alphastep(float(e.alpharepeat) * tick_),
          colourstep(float(e.colorrepeat) * tick_),
          framerate(float(e.animationdirection)),
          iw(e.image ? float(e.image->width) : 0.0f),
          ih(e.image ? float(e.image->height) : 0.0f),
          hx(float(E.handlex)),
          linewidth(E.currentwidth),
          alpharepeat(e.alpharepeat),
          colorrepeat(e.colorrepeat),
          lineclass(E.class_ == SpawnType::Line),
          distancesetbylife(E.distancesetbylife),
          endbehaviour(E.endbehaviour),
          align(e.lockedangle && e.angletype == 0),
          weighted(!e.bypass_weight && !E.bypass_weight),
          spin(!e.bypass_spin),
          directionvariation(!e.bypass_directionvariation),
          scalex(!e.bypass_scalex),
          scaley(!e.bypass_scaley),
          uniform(e.uniform != 0),
          colour(!e.bypass_colour && !e.randomcolor),
          animate(!e.bypass_framerate),
          speed(!e.bypass_speed),
          stretch(!e.bypass_stretch),
          weight(!e.bypass_weight) {}
};

namespace {

template <bool kPlain = false, class Source>
[[gnu::always_inline]] inline void Control(const ControlPlan& c, veParticle& p, const Source& src) {
    const float L = float(p.lifetime);
    const float age = p.age;
    // A plain emitter's shape has sides.
    const auto over_side = [](float v, float side) { return kPlain ? v / side : OverSide(v, side); };
    // Most reads are at the particle's age.
    auto at = src.Ages(age, L);

    // Alpha, run alpharepeat times over the life when asked.
    if (kPlain || c.alpharepeat < 2) {
        p.alpha = at(kEmitterAlpha) * c.ealpha;
    } else {
        p.rest->rptageA += c.alphastep;
        p.alpha = src.Over(kEmitterAlpha, p.rest->rptageA, L) * c.ealpha;
        if (p.rest->rptageA > L && p.rest->acycles < c.alpharepeat) {
            p.rest->rptageA -= L;
            p.rest->acycles += 1;
        }
    }

    // Angle: along the movement with lock angle, else by spin.
    if (!kPlain && c.align) {
        if (p.directionlocked) {
            p.angle = c.lineangle;
        } else if (c.weighted || p.direction != 0) {
            if (p.oldwx != p.wx && p.oldwy != p.wy) {
                const float d = p.relative ? GetDirection(p.oldx, p.oldy, p.x, p.y)
                                           : GetDirection(p.oldwx, p.oldwy, p.wx, p.wy);
                if constexpr (Source::kCompiled) p.angle = d + c.angleoffset;
                else p.angle = d;
                // Drawing tweens the short way round.
                if (std::fabs(p.oldangle - p.angle) > 180) p.oldangle += p.oldangle > p.angle ? -360.0f : 360.0f;
            }
        } else {
            p.angle = c.angleoffset + p.direction + c.emitterangle;
        }
    } else if (kPlain || c.spin) {
        p.angle += at(kEmitterSpin) * p.spinvariation * c.espin / c.freq;
    }

    // Direction, with the random walk stepping about every 30 ms of particle time.
    if (!p.directionlocked) {
        if (!kPlain && c.directionvariation) {
            const float dv = p.directionvariaion * at(kEmitterDirectionVariationOt);
            p.timetracker = SaturateToInt(float(p.timetracker) + c.tick);
            if (p.timetracker > 30) {
                p.randomdirection += 22.5f * RandomBetween(-dv, dv);
                p.randomspeed += 30.0f * RandomBetween(-dv, dv);
                p.timetracker = 0;
            }
        }
        p.direction = p.emissionangle + at(kEmitterDirection) + p.randomdirection;
    } else {
        p.direction = 90;
        if (c.lineclass) {
            const float hx = c.hx, w = c.linewidth;
            if (c.distancesetbylife) {
                // A life of 0 or less is over at once: the particle sits at the end.
                p.x = L > 0 ? (age / L) * w - hx : w - hx;
            } else if (c.endbehaviour == 0) {
                if (p.x > w - hx || p.x < -hx) p.dead = 2;
            } else if (c.endbehaviour == 1) {
                bool jumped = true;
                if (p.x > w - hx) p.x = -hx;
                else if (p.x < -hx) p.x = w - hx;
                else jumped = false;
                if (jumped) {
                    // No tweened streak across the jump.
                    p.MiniUpdate();
                    p.oldx = p.x;
                    p.oldwx = p.wx;
                    p.oldwy = p.wy;
                }
            }
        }
    }

    // Scale.
    if (!kPlain && !c.uniform) {
        if (c.scalex) p.scalex = over_side(at(kEmitterScalex) * p.gsizex * p.width, c.iw);
        if (c.scaley) p.scaley = over_side(at(kEmitterScaley) * p.gsizey * p.height, c.ih);
    } else if (kPlain || c.scalex) {
        p.scalex = over_side(at(kEmitterScalex) * p.gsizex * p.width, c.iw);
        p.scaley = p.scalex;
    }

    // Colour, run colorrepeat times over the life when asked.
    if (kPlain || c.colour) {
        const bool repeat = !kPlain && c.colorrepeat >= 2;
        if (repeat) p.rest->rptageC += c.colourstep;
        auto colour = repeat ? src.Ages(p.rest->rptageC, L) : at;
        p.red = SaturateToInt(colour(kEmitterR));
        p.green = SaturateToInt(colour(kEmitterG));
        p.blue = SaturateToInt(colour(kEmitterB));
        if (repeat && p.rest->rptageC > L && p.rest->ccycles < c.colorrepeat) {
            p.rest->rptageC -= L;
            p.rest->ccycles += 1;
        }
    }

    if (kPlain || c.animate) p.framerate = c.framerate * at(kEmitterFramerate);

    if (kPlain || c.speed)
        p.speed = at(kEmitterVelocity) * p.basespeed * c.globalvelocity + p.randomspeed;
    else
        p.speed = p.randomspeed;

    // Stretch lengthens the particle along its speed in pixels per second.
    if (!kPlain && c.stretch) {
        float s;
        if (c.weighted) {
            if (p.speed == 0) p.speedvec = {0, -p.gravity};
            else p.speedvec = {p.speedvec.x * c.freq, p.speedvec.y * c.freq - p.gravity};
            s = p.speedvec.Length();
        } else {
            s = std::fabs(p.speed);
        }
        const float st = at(kEmitterStretch);
        if (!c.uniform)
            p.scaley = over_side(at(kEmitterScaley) * p.gsizey * (p.height + s * st * c.estretch), c.ih);
        else
            p.scaley = over_side(at(kEmitterScalex) * p.gsizex * (p.width + s * st * c.estretch), c.iw);
        if (p.scaley < p.scalex) p.scaley = p.scalex;
    }

    if (kPlain || c.weight) p.weight = at(kEmitterWeight) * p.baseweight;
}

}  // namespace

// The boxes of an emitter and of every entity above it, and the radius of
// the particles' root, held while the emitter's particles grow them one after
// another: the same steps in the same order as each particle's own climb, with
// the constants of the climb worked out once. Whatever else may touch them
// (sub-effects, a particle updated the ordinary way) sees them stored first.
class AncestorBounds {
public:
    static constexpr int kMaxDepth = 8;

    explicit AncestorBounds(veEntity& emitter) {
        for (veEntity* a = &emitter; a; a = a->parent) {
            if (n_ == kMaxDepth) {
                n_ = 0;  // deeper than any real tree: particles climb on their own
                return;
            }
            chain_[n_++] = a;
        }
        Load();
    }
    ~AncestorBounds() { Store(); }
    AncestorBounds(const AncestorBounds&) = delete;
    AncestorBounds& operator=(const AncestorBounds&) = delete;

    bool Usable() const { return n_ > 0; }

    void Load() {
        for (int l = 0; l < n_; ++l) {
            const veEntity& a = *chain_[l];
            box_[l][0] = a.AABB_xmin, box_[l][1] = a.AABB_ymin, box_[l][2] = a.AABB_xmax, box_[l][3] = a.AABB_ymax;
            if (l + 1 < n_) {
                dx_[l] = a.wx - chain_[l + 1]->wx;
                dy_[l] = a.wy - chain_[l + 1]->wy;
            }
        }
        if (n_) wx_ = chain_[0]->wx, wy_ = chain_[0]->wy;
        if (root_) {
            radius_ = root_->Entity_Radius, radiusd_ = radius_;
            rootw_[0] = root_->wx, rootw_[1] = root_->wy;
            rootwxd_ = rootw_[0], rootwyd_ = rootw_[1];
            RadiusChanged();
        }
        settled_ = false;
    }
    void Store() {
        for (int l = 0; l < n_; ++l) {
            veEntity& a = *chain_[l];
            a.AABB_xmin = box_[l][0], a.AABB_ymin = box_[l][1], a.AABB_xmax = box_[l][2], a.AABB_ymax = box_[l][3];
        }
        if (root_) root_->Entity_Radius = radius_;
    }

    // A particle of the emitter at (wx, wy), with its own box `box` (xmin,
    // ymin, xmax, ymax) and no children. A step that leaves a box as it was
    // leaves it so for the same input, so once the emitter's box stops
    // changing and every box above took the last steps unchanged, the climb
    // stops at the emitter.
    void GrowBoxes(float wx, float wy, Box4 box) {
        const float dx = wx - wx_, dy = wy - wy_;
        if (GrowBox(box, Box4Of(dx, dy, dx, dy), box_[0]) && settled_) return;
        bool settled = true;
        for (int l = 1; l < n_; ++l)
            settled = GrowBox(box, Box4Of(dx_[l - 1], dy_[l - 1], dx_[l - 1], dy_[l - 1]), box_[l]) && settled;
        settled_ = settled;
    }
    // A particle of root `root`, alpha `alpha` and radius `image_radius` at (wx, wy).
    void GrowRoot(veEntity* root, float alpha, float wx, float wy, float image_radius) {
        if (root != root_) {
            Store();
            root_ = root;
            Load();
        }
        if (!NonZero(alpha)) return;
        {
            // Far inside the radius: the distance to the root is at most
            // far + (sqrt(2) - 1) near, and a margin of 1e-5 covers this
            // sum's roundings and the test below, which would pass and add
            // 0 to a radius above 0 (no change). A radius below 0 only
            // widens the room the test below finds.
            // (ax, ay, 0, 0) at once, then far = ax > ay ? ax : ay and
            // near = ay < ax ? ay : ax, without a branch the data decides
            // (NaN fails below).
#if VE_SSE2
            const __m128 a = _mm_and_ps(_mm_sub_ps(_mm_load_ps(rootw_), _mm_setr_ps(wx, wy, 0, 0)),
                                        _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
            const __m128 b = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 2, 0, 1));
            const float far = _mm_cvtss_f32(_mm_max_ss(a, b)), near = _mm_cvtss_f32(_mm_min_ss(b, a));
#else
            const float ax = std::fabs(rootw_[0] - wx), ay = std::fabs(rootw_[1] - wy);
            const float far = SseMax(ax, ay), near = SseMin(ay, ax);
#endif
            if (far + 0.4143f * near + std::fabs(image_radius) < inner_radius_) return;
        }
        const double dx = rootwxd_ - wx, dy = rootwyd_ - wy;
        // GrowRootRadius's test for no growth, with the root's place and
        // radius widened once.
        const double room = radiusd_ - double(image_radius);
        if (room > 1e-30 && room < 1e30 && dx * dx + dy * dy < room * room * (1 - 1e-6)) {
            radius_ += 0.0f;
            return;
        }
        GrowRootRadius(radius_, dx, dy, image_radius);
        radiusd_ = radius_;
        RadiusChanged();
    }

private:
    // GrowParentBox on a kept box: `box` becomes the parent's grown box; true
    // when that left the parent's box as it was, bit for bit.
    static bool GrowBox(Box4& box, Box4 d, float* parent) {
        const Box4 old = LoadAlignedBox4(parent);
        box = GrowParentBox(box, d, old);
        StoreAlignedBox4(parent, box);
        return SameBits(box, old);
    }

    veEntity* chain_[kMaxDepth] = {};
    int n_ = 0;
    alignas(16) float box_[kMaxDepth][4] = {};
    float dx_[kMaxDepth] = {}, dy_[kMaxDepth] = {};
    float wx_ = 0, wy_ = 0;  // the emitter's place
    veEntity* root_ = nullptr;
    // Outside the range where it holds, the bound of the test for a particle
    // far inside is 0, which no sum passes.
    void RadiusChanged() { inner_radius_ = radius_ > 1e-20f && radius_ < 1e29f ? radius_ * 0.99999f : 0.0f; }

    float radius_ = 0;
    alignas(16) float rootw_[4] = {};  // the root's wx, wy, then 0, 0
    double radiusd_ = 0, rootwxd_ = 0, rootwyd_ = 0;  // widened
    float inner_radius_ = 0;
    // The boxes above the emitter's took the last climb unchanged.
    bool settled_ = false;
};

// Asks for the lines of a particle that its update reads: a particle starts
// a line and so does the run, so one address per line covers it.
static_assert(alignof(veParticle) % 64 == 0 && kParticleReadBegin % 64 == 0);
// A null particle (the end of the list) asks for addresses near 0, which a
// prefetch may: it never faults.
inline void PrefetchParticle(const veEntity* e) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(e);
    for (std::uintptr_t line = kParticleReadBegin; line < kParticleReadEnd; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(at + line));
}

// The rest of what every particle of the walk reads alike.
struct ParticleWalk {
    veEmitter* emitter;
    veParticleManager* manager;
    float now;     // the manager's clock
    float freq;    // EngineUpdateFrequency
    bool release;  // the emitter is dying or one-shot
    bool single;   // single-particle emitter
    const TAnimImage* shape;  // the emitter's shape, which its particles mostly share
    ShapeSides sides;         // its sides
    const ControlPlan& plan;
    AncestorBounds& bounds;
    const void* source;  // the walk's value source, of the type UpdateInWalk is made for
};

// veParticle::Update, with what is alike for all particles read from the walk.
template <bool kPlain, class Source>
void veParticle::UpdateInWalk(const ParticleWalk& w) {
    AncestorBounds& bounds = w.bounds;
    Capture();
    if (w.release || dead) releasesingleparticle = 1;
    if (w.single && !releasesingleparticle) {
        age = w.now - dob;
        if (age > float(lifetime)) {
            // A single particle lives its life again and again until released.
            age = 0;
            dob = w.now;
        }
    } else {
        age = w.now - dob;
    }
    Advance(w.freq);
    // The growth takes the values just worked out as they are, not read back.
    const float placex = wx, placey = wy;
    if (AABB_Calculate) {
        const Box4 box = SetOwnBox();
        if (!haschildren_) bounds.GrowBoxes(placex, placey, box);
    }
    if (Radius_Calculate) {
        const TAnimImage* a = avatar.get();
        if (a == w.shape) SetOwnRadius(a ? &w.sides : nullptr);
        else SetOwnRadius();
        if (rootparent) bounds.GrowRoot(rootparent, alpha, placex, placey, Image_Radius);
    }
    if (haschildren_) {
        // The sub-effects' particles grow the same boxes and radius.
        bounds.Store();
        UpdateChildren();
        bounds.Load();
    }
    const bool ends = age > float(lifetime) || dead == 2;
    if (ends) {
        dead = 1;
        if (!haschildren_) {
            w.manager->ReleaseParticle(this);
            w.emitter->RemoveChild(this);
            reset();
            return;
        }
    }
    Control<kPlain>(w.plan, *this, *static_cast<const Source*>(w.source));
    // A particle whose life is over is still drawn with its final values
    // until its sub-effects have ended.
    if (ends) KillChildren();
}

template <class Source>
void veEmitter::WalkParticles(veEffect& E, veParticleManager& M, const Source& src) {
    const float tick = EngineUpdateTime(), freq = EngineUpdateFrequency();
    const ControlPlan plan(*this, E, src, tick, freq);
    AncestorBounds bounds(*this);
    const ParticleWalk walk{this, &M, M.CURRENT_TIME, freq, dying == 1 || oneshot != 0, singleparticle != 0,
                            image.get(), image ? ShapeSides(*image) : ShapeSides(), plan, bounds, &src};
    // A particle that ends leaves the list during the walk.
    auto walk_all = [&]<bool kPlain>() {
        ForEachChild([&](veEntity& c) {
            // The next particle's lines are on their way while this one updates.
            PrefetchParticle(c.link.next);
            veParticle* p = c.IsParticle() ? static_cast<veParticle*>(&c) : nullptr;
            if (p && p->emitter == this && p->parent == this && p->PM == &M) {
                p->UpdateInWalk<kPlain, Source>(walk);
            } else {
                bounds.Store();
                c.Update();
                bounds.Load();
            }
        });
    };
    if (!bounds.Usable()) ForEachChild([](veEntity& c) { c.Update(); });
    else if (plan.plain()) walk_all.template operator()<true>();
    else walk_all.template operator()<false>();
}

void veEmitter::UpdateChildren() {
    veEffect* E = parentEffect;
    veParticleManager* M = Manager();
    const bool controlled = E && M;
    if (controlled && M->updatemode == UpdateMode::Compiled) {
        const CompiledRows rows(*this);
        if (rows.one_life && rows.one_length && liferows_.Refresh(*this, rows))
            WalkParticles(*E, *M, CompiledOneLifeValues(rows, liferows_, *E, OverLifetimeLookupStep()));
        else WalkParticles(*E, *M, CompiledValues(rows, *E, OverLifetimeLookupStep()));
    } else if (controlled && M->updatemode == UpdateMode::Interpolated) {
        livegraphs_.Build(*this);
        WalkParticles(*E, *M, LiveValues(*this, *E, livegraphs_));
    } else {
        // No control to run: each particle only moves and ages.
        ForEachChild([](veEntity& p) { p.Update(); });
    }
}

void veEmitter::controlparticle(veParticle* particle) {
    veEffect* E = parentEffect;
    veParticleManager* M = Manager();
    if (!particle || !E || !M) return;
    switch (M->updatemode) {
    case UpdateMode::Compiled: {
        const CompiledValues src(*this, *E);
        Control(ControlPlan(*this, *E, src, EngineUpdateTime(), EngineUpdateFrequency()), *particle, src);
        break;
    }
    case UpdateMode::Interpolated: {
        const LiveValues src(*this, *E);
        Control(ControlPlan(*this, *E, src, EngineUpdateTime(), EngineUpdateFrequency()), *particle, src);
        break;
    }
    default:
        break;  // any other mode leaves the particle as it is
    }
}
