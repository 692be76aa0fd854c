// Particle control: the values a live particle takes for its new age from its
// emitter's over-lifetime graphs. Runs for every live particle at every
// update, so it reads each value once (one table entry in the compiled mode)
// and skips whole steps the emitter's bypass flags rule out. Both update modes
// run the same body over a value source.
#include <cmath>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "engine/value_source.h"
#include "platform/random.h"

namespace {

using value_source_detail::ToInt;

inline float Over(float v, float side) { return side != 0 ? v / side : 0.0f; }

template <class Source>
void Control(veEmitter& e, veEffect& E, veParticle& p, const Source& src) {
    const float L = float(p.lifetime);
    const float age = p.age;
    const EngineState& engine = Engine();
    const float tick = engine.EngineUpdateTime;
    const float freq = engine.EngineUpdateFrequency;

    // Alpha, run alpharepeat times over the life when asked.
    if (e.alpharepeat < 2) {
        p.alpha = src.Over(kEmitterAlpha, age, L) * E.currentalpha;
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
        p.angle += src.Over(kEmitterSpin, age, L) * p.spinvariation * E.currentspin / freq;
    }

    // Direction, with the random walk stepping about every 30 ms of particle time.
    if (!p.directionlocked) {
        if (!e.bypass_directionvariation) {
            const float dv = p.directionvariaion * src.Over(kEmitterDirectionVariationOt, age, L);
            p.timetracker = ToInt(float(p.timetracker) + tick);
            if (p.timetracker > 30) {
                p.randomdirection += 22.5f * RandomBetween(-dv, dv);
                p.randomspeed += 30.0f * RandomBetween(-dv, dv);
                p.timetracker = 0;
            }
        }
        p.direction = p.emissionangle + src.Over(kEmitterDirection, age, L) + p.randomdirection;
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
        if (!e.bypass_scalex) p.scalex = Over(src.Over(kEmitterScalex, age, L) * p.gsizex * p.width, iw);
        if (!e.bypass_scaley) p.scaley = Over(src.Over(kEmitterScaley, age, L) * p.gsizey * p.height, ih);
    } else if (!e.bypass_scalex) {
        p.scalex = Over(src.Over(kEmitterScalex, age, L) * p.gsizex * p.width, iw);
        p.scaley = p.scalex;
    }

    // Colour, run colorrepeat times over the life when asked.
    if (!e.bypass_colour && !e.randomcolor) {
        float at = age;
        if (e.colorrepeat >= 2) {
            p.rptageC += float(e.colorrepeat) * tick;
            at = p.rptageC;
        }
        p.red = ToInt(src.Over(kEmitterR, at, L));
        p.green = ToInt(src.Over(kEmitterG, at, L));
        p.blue = ToInt(src.Over(kEmitterB, at, L));
        if (e.colorrepeat >= 2 && p.rptageC > L && p.ccycles < e.colorrepeat) {
            p.rptageC -= L;
            p.ccycles += 1;
        }
    }

    if (!e.bypass_framerate) p.framerate = float(e.animationdirection) * src.Over(kEmitterFramerate, age, L);

    if (!e.bypass_speed)
        p.speed = src.Over(kEmitterVelocity, age, L) * p.basespeed * src.GlobalVelocity() + p.randomspeed;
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
        const float st = src.Over(kEmitterStretch, age, L);
        if (!e.uniform)
            p.scaley = Over(src.Over(kEmitterScaley, age, L) * p.gsizey * (p.height + s * st * E.currentstretch), ih);
        else
            p.scaley = Over(src.Over(kEmitterScalex, age, L) * p.gsizex * (p.width + s * st * E.currentstretch), iw);
        if (p.scaley < p.scalex) p.scaley = p.scalex;
    }

    if (!e.bypass_weight) p.weight = src.Over(kEmitterWeight, age, L) * p.baseweight;
}

}  // namespace

void veEmitter::controlparticle(veParticle* particle) {
    veEffect* E = parentEffect;
    veParticleManager* M = Manager();
    if (!particle || !E || !M) return;
    switch (M->updatemode) {
    case 0:
        Control(*this, *E, *particle, CompiledValues(*this, *E));
        break;
    case 1:
        Control(*this, *E, *particle, LiveValues(*this, *E));
        break;
    default:
        break;  // any other mode leaves the particle as it is
    }
}
