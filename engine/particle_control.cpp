// Particle control: the values a live particle takes for its new age from its
// emitter's over-lifetime graphs. Runs for every live particle at every
// update, so it reads each value once (one table entry in the compiled mode)
// and skips whole steps the emitter's bypass flags rule out. Both update modes
// run the same body over a value source.
#include <cmath>
#include <optional>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "engine/value_source.h"
#include "platform/random.h"

namespace {

// tick is EngineUpdateTime, freq EngineUpdateFrequency.
template <class Source>
void Control(veEmitter& e, veEffect& E, veParticle& p, const Source& src, float tick, float freq) {
    const float L = float(p.lifetime);
    const float age = p.age;
    // Most reads are at the particle's age.
    auto at = src.Ages(age, L);

    // Alpha, run alpharepeat times over the life when asked.
    if (e.alpharepeat < 2) {
        p.alpha = at(kEmitterAlpha) * E.currentalpha;
    } else {
        p.rptageA += float(e.alpharepeat) * tick;
        p.alpha = src.Over(kEmitterAlpha, p.rptageA, L) * E.currentalpha;
        if (p.rptageA > L && p.acycles < e.alpharepeat) {
            p.rptageA -= L;
            p.acycles += 1;
        }
    }

    // Angle: along the movement with lock angle, else by spin.
    if (e.lockedangle && e.angletype == 0) {
        if (p.directionlocked) {
            p.angle = float(e.angleoffset) + E.angle + e.angle;
        } else if ((!e.bypass_weight && !E.bypass_weight) || p.direction != 0) {
            if (p.oldwx != p.wx && p.oldwy != p.wy) {
                const float d = p.relative ? GetDirection(p.oldx, p.oldy, p.x, p.y)
                                           : GetDirection(p.oldwx, p.oldwy, p.wx, p.wy);
                if constexpr (Source::kCompiled) p.angle = d + float(e.angleoffset);
                else p.angle = d;
                // Drawing tweens the short way round.
                if (std::fabs(p.oldangle - p.angle) > 180) p.oldangle += p.oldangle > p.angle ? -360.0f : 360.0f;
            }
        } else {
            p.angle = float(e.angleoffset) + p.direction + e.angle;
        }
    } else if (!e.bypass_spin) {
        p.angle += at(kEmitterSpin) * p.spinvariation * E.currentspin / freq;
    }

    // Direction, with the random walk stepping about every 30 ms of particle time.
    if (!p.directionlocked) {
        if (!e.bypass_directionvariation) {
            const float dv = p.directionvariaion * at(kEmitterDirectionVariationOt);
            p.timetracker = SaturateToInt(float(p.timetracker) + tick);
            if (p.timetracker > 30) {
                p.randomdirection += 22.5f * RandomBetween(-dv, dv);
                p.randomspeed += 30.0f * RandomBetween(-dv, dv);
                p.timetracker = 0;
            }
        }
        p.direction = p.emissionangle + at(kEmitterDirection) + p.randomdirection;
    } else {
        p.direction = 90;
        if (E.class_ == 2) {
            const float hx = float(E.handlex), w = E.currentwidth;
            if (E.distancesetbylife) {
                // A life of 0 or less is over at once: the particle sits at the end.
                p.x = L > 0 ? (age / L) * w - hx : w - hx;
            } else if (E.endbehaviour == 0) {
                if (p.x > w - hx || p.x < -hx) p.dead = 2;
            } else if (E.endbehaviour == 1) {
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
    const float iw = e.image ? float(e.image->width) : 0.0f;
    const float ih = e.image ? float(e.image->height) : 0.0f;
    if (!e.uniform) {
        if (!e.bypass_scalex) p.scalex = OverSide(at(kEmitterScalex) * p.gsizex * p.width, iw);
        if (!e.bypass_scaley) p.scaley = OverSide(at(kEmitterScaley) * p.gsizey * p.height, ih);
    } else if (!e.bypass_scalex) {
        p.scalex = OverSide(at(kEmitterScalex) * p.gsizex * p.width, iw);
        p.scaley = p.scalex;
    }

    // Colour, run colorrepeat times over the life when asked.
    if (!e.bypass_colour && !e.randomcolor) {
        const bool repeat = e.colorrepeat >= 2;
        if (repeat) p.rptageC += float(e.colorrepeat) * tick;
        auto colour = repeat ? src.Ages(p.rptageC, L) : at;
        p.red = SaturateToInt(colour(kEmitterR));
        p.green = SaturateToInt(colour(kEmitterG));
        p.blue = SaturateToInt(colour(kEmitterB));
        if (repeat && p.rptageC > L && p.ccycles < e.colorrepeat) {
            p.rptageC -= L;
            p.ccycles += 1;
        }
    }

    if (!e.bypass_framerate) p.framerate = float(e.animationdirection) * at(kEmitterFramerate);

    if (!e.bypass_speed)
        p.speed = at(kEmitterVelocity) * p.basespeed * src.GlobalVelocity() + p.randomspeed;
    else
        p.speed = p.randomspeed;

    // Stretch lengthens the particle along its speed in pixels per second.
    if (!e.bypass_stretch) {
        float s;
        if (!e.bypass_weight && !E.bypass_weight) {
            if (p.speed == 0) p.speedvec = {0, -p.gravity};
            else p.speedvec = {p.speedvec.x * freq, p.speedvec.y * freq - p.gravity};
            s = p.speedvec.Length();
        } else {
            s = std::fabs(p.speed);
        }
        const float st = at(kEmitterStretch);
        if (!e.uniform)
            p.scaley = OverSide(at(kEmitterScaley) * p.gsizey * (p.height + s * st * E.currentstretch), ih);
        else
            p.scaley = OverSide(at(kEmitterScalex) * p.gsizex * (p.width + s * st * E.currentstretch), iw);
        if (p.scaley < p.scalex) p.scaley = p.scalex;
    }

    if (!e.bypass_weight) p.weight = at(kEmitterWeight) * p.baseweight;
}

}  // namespace

struct veEmitter::ControlFrame {
    const veEffect* effect;
    const veParticleManager* manager;
    int mode;
    float tick, freq, step;  // the engine's update time and frequency, OverLifetimeLookupStep()
    std::optional<CompiledRows> rows;  // the compiled mode's tables
    float globalvelocity = 0;          // the live mode's global velocity at the effect's age
};

void veEmitter::UpdateChildren() {
    veEffect* E = parentEffect;
    veParticleManager* M = Manager();
    if (!E || !M) {
        ForEachChild([](veEntity& p) { p.Update(); });
        return;
    }
    // The tables, the mode and the engine's steps stay as they are while the
    // particles update: look them up once for all of them.
    ControlFrame frame{E,
                       M,
                       M->updatemode,
                       EngineUpdateTime(),
                       EngineUpdateFrequency(),
                       OverLifetimeLookupStep(),
                       std::nullopt};
    if (frame.mode == 0) frame.rows.emplace(*this);
    if (frame.mode == 1) frame.globalvelocity = LiveValues(*this, *E).GlobalVelocity();
    struct Restore {
        veEmitter& e;
        const ControlFrame* outer;
        float outerfreq;
        ~Restore() {
            e.controlframe_ = outer;
            e.controlfreq_ = outerfreq;
        }
    } restore{*this, controlframe_, controlfreq_};
    controlframe_ = &frame;
    controlfreq_ = frame.freq;
    // A particle that ends leaves the list during the walk.
    ForEachChild([](veEntity& p) { p.Update(); });
}

void veEmitter::controlparticle(veParticle* particle) {
    veEffect* E = parentEffect;
    veParticleManager* M = Manager();
    if (!particle || !E || !M) return;
    const int mode = M->updatemode;
    // Within UpdateChildren's walk: with what it looked up.
    if (const ControlFrame* f = controlframe_; f && f->effect == E && f->manager == M && f->mode == mode) {
        if (mode == 0) Control(*this, *E, *particle, CompiledValues(*f->rows, *E, f->step), f->tick, f->freq);
        else if (mode == 1) Control(*this, *E, *particle, LiveValues(*this, *E, f->globalvelocity), f->tick, f->freq);
        return;
    }
    switch (mode) {
    case 0:
        Control(*this, *E, *particle, CompiledValues(*this, *E), EngineUpdateTime(), EngineUpdateFrequency());
        break;
    case 1:
        Control(*this, *E, *particle, LiveValues(*this, *E), EngineUpdateTime(), EngineUpdateFrequency());
        break;
    default:
        break;  // any other mode leaves the particle as it is
    }
}
