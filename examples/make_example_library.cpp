// Writes the example library "LibraryExamples.eff": effects defined here in
// code, drawn with shapes painted here too, saved with the editor's own writer.
//
//   make_example_library OUTPUT
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "document/editor_copies.h"
#include "document/editor_shapes.h"
#include "document/library_files.h"

namespace {

// --- painting ------------------------------------------------------------------------

constexpr double kPi = 3.14159265358979323846;

// Clamping comes first because the painters let their sums run past 1; an unclamped 1.4 would
// round to 357 and spill out of the eight alpha bits when shifted. An alpha of 0.5 is 127.5,
// rounds to 128 and gives 0x80FFFFFF. The colour stays white, so a tint can be applied later.
uint32_t White(double alpha) {
    const int a = int(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    return uint32_t(a) << 24 | 0xFFFFFF;
}

// Paints a w x h picture of white pixels whose alpha is f(x, y), with x and y
// measured from the centre in units of the half size (so -1 .. 1).
template <class F>
Pixmap Paint(int w, int h, F&& f) {
    Pixmap p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples the middle of each pixel, which keeps the picture symmetric. At a width of
            // 64, x = 0 gives -0.984 and x = 63 gives 0.984; neither the exact centre nor the
            // exact edge is ever sampled.
            const double u = (x + 0.5 - w / 2.0) / (w / 2.0), v = (y + 0.5 - h / 2.0) / (h / 2.0);
            p.WritePixel(x, y, White(f(u, v)));
        }
    return p;
}

// Eases from 0 at e0 to 1 at e1 with zero slope at both ends, and stays flat outside them. e0 and
// e1 must differ, since their difference is the divisor. Smooth(0.35, 1, 0.675) has t = 0.5 and
// returns 0.5.
double Smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Value noise on a lattice, from a fixed hash: the same picture every build.
double Lattice(int x, int y) {
    // The arithmetic is unsigned so that overflow wraps in a defined way, and a negative
    // coordinate converts modulo 2^32 to a usable value.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits over 65535 give a value from 0 to 1, both ends included.
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(double x, double y) {
    // Floor, not a cast, keeps the fraction within 0 to 1 below zero too: -0.3 falls in cell -1
    // with fraction 0.7. A cast would pick cell 0 with fraction -0.3, which Smooth would flatten
    // to 0.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = Smooth(0, 1, x - ix), fy = Smooth(0, 1, y - iy);
    const double a = Lattice(ix, iy), b = Lattice(ix + 1, iy), c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    // Blends the upper pair of corners by fx, then moves toward the blend of the lower pair by fy.
    // The result stays between the smallest and largest corner, so within 0 to 1.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Adds four layers of noise, each at twice the frequency and half the strength of the one before.
// The strengths 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so the final division restores the
// range 0 to 1. A different number of layers needs a different divisor.
double Fractal(double x, double y) {
    double sum = 0, amp = 0.5;
    for (int o = 0; o < 4; ++o, x *= 2, y *= 2, amp /= 2) sum += amp * Noise(x, y);
    return sum / 0.9375;
}

Pixmap SoftGlow() {
    return Paint(64, 64, [](double u, double v) {
        const double r = std::hypot(u, v);
        // The corners lie beyond radius 1, where 1 - r is negative and pow with a fractional
        // exponent would give NaN; max turns them into plain transparency. Halfway out, 0.5 to the
        // power 2.2 leaves an alpha of about 0.22.
        return std::pow(std::max(0.0, 1 - r), 2.2);
    });
}

Pixmap SparkDot() {
    return Paint(32, 32, [](double u, double v) {
        const double r = std::hypot(u, v);
        // A tight core over a wide, weaker halo. At the edge the halo alone would still be 0.45 *
        // exp(-5), about 0.003, which rounds to an alpha byte of 1 and would show the square's
        // outline; the fade from 0.7 to 1 removes it. Near the centre the sum exceeds 1 and White
        // clamps it.
        return std::exp(-r * r * 30) + 0.45 * std::exp(-r * r * 5) * (1 - Smooth(0.7, 1, r));
    });
}

Pixmap SmokePuff() {
    return Paint(128, 128, [](double u, double v) {
        const double r = std::hypot(u, v);
        const double body = 1 - Smooth(0.35, 1.0, r);
        // The factor 3 spreads about six noise cells across the picture. The offsets keep the
        // coordinates positive and away from the lattice origin, whose hash is 0.
        const double n = Fractal(u * 3 + 10, v * 3 + 20);
        // Even where the noise is 0 a quarter of the body remains, so the puff has thin spots but
        // no holes. The clamp takes over at noise of about 0.79, and the last factor holds the
        // densest smoke at 0.9.
        return body * std::clamp(0.25 + 0.95 * n, 0.0, 1.0) * 0.9;
    });
}

// Rays along the axes (and, rotated, along the diagonals) over a soft core.
double StarAt(double u, double v, double turn, double size) {
    // Turns and scales the sample point instead of the star, so dividing by a larger size draws a
    // larger star. size must not be 0.
    const double c = std::cos(turn), s = std::sin(turn);
    const double x = (u * c - v * s) / size, y = (u * s + v * c) / size;
    const double r = std::hypot(x, y);
    const double core = std::exp(-r * r * 18);
    // A narrow band along the x axis: it drops to 1/e at |y| = 1/30, about one pixel in a 64-pixel
    // frame at size 1, and tapers linearly to nothing at |x| = 1. ray2 is the same along y.
    const double ray1 = std::exp(-y * y * 900) * std::max(0.0, 1 - std::fabs(x));
    const double ray2 = std::exp(-x * x * 900) * std::max(0.0, 1 - std::fabs(y));
    // d1 and d2 are the coordinates along the two diagonals. The factor 1.8 ends these rays at
    // about 0.56 of the size, and 0.45 keeps them fainter than the main ones.
    const double d1 = (x + y) / std::sqrt(2.0), d2 = (x - y) / std::sqrt(2.0);
    const double diag = 0.45 * (std::exp(-d2 * d2 * 1200) * std::max(0.0, 1 - 1.8 * std::fabs(d1)) +
                                std::exp(-d1 * d1 * 1200) * std::max(0.0, 1 - 1.8 * std::fabs(d2)));
    const double halo = 0.35 * std::exp(-r * r * 4);
    // The parts overlap at the centre, where they would add up to 4.25, hence the cap.
    return std::min(1.0, core + ray1 + ray2 + diag + halo);
}

Pixmap Star() {
    return Paint(64, 64, [](double u, double v) { return StarAt(u, v, 0, 1); });
}

Pixmap Ring() {
    return Paint(128, 128, [](double u, double v) {
        // d is the distance from radius 0.78 counted in widths of 0.07, so the bright line falls
        // off equally inward and outward. The second term of the sum adds a wider, faint glow
        // centred slightly inside it, at 0.7.
        const double r = std::hypot(u, v), d = (r - 0.78) / 0.07;
        return std::exp(-d * d) * 0.9 + 0.15 * std::exp(-(r - 0.7) * (r - 0.7) * 40);
    });
}

// Eight frames of a star that turns and breathes, left to right.
Pixmap TwinkleSheet() {
    Pixmap sheet(64 * 8, 64);
    for (int f = 0; f < 8; ++f) {
        // Both motions close over the eight frames. Each frame turns by 11.25 degrees, so a ninth
        // would stand at 90, where the four-fold star looks as it did at 0. The size swings
        // through one full sine, from 1.0 at frame 2 to 0.3 at frame 6, and never reaches 0.
        // Changing the frame count means changing both divisors.
        const double turn = f * kPi / 16, size = 0.65 + 0.35 * std::sin(f * kPi / 4);
        Pixmap frame = Paint(64, 64, [&](double u, double v) { return StarAt(u, v, turn, size); });
        sheet.Paste(frame, f * 64, 0);
    }
    return sheet;
}

// Expects the frames side by side in one row, with a picture width that divides evenly by their
// number: 512 over 8 gives 64. A failure ends the program here, so callers use the result without
// testing it.
TAnimImagePtr Shape(const std::string& name, const Pixmap& pixels, int frames = 1) {
    const int fw = pixels.Width() / frames;
    TAnimImagePtr s = LoadEditorShape(pixels, float(fw), float(pixels.Height()), frames, 1, "FULLCOLOUR");
    if (!s) {
        std::fprintf(stderr, "make_example_library: cannot make the shape %s\n", name.c_str());
        std::exit(1);
    }
    s->name = s->url = name;
    return s;
}

// --- effects -----------------------------------------------------------------------------

struct Key {
    // For graphs read over a particle's life the frame is a fraction, 0 at birth and 1 at the end;
    // for base graphs such as amount_keys it is the effect's age, as in {150, 0}.
    float frame, value;
};
struct Colour {
    // The frame is a fraction of the particle's life; the channels run from 0 to 255.
    float frame;
    int r, g, b;
};

// Clears first, so the graph ends up with exactly the keys given and nothing the newly created
// effect or emitter already held. Keys are appended in the order written, so list them by rising
// frame.
void Set(veAttributeList& keys, std::initializer_list<Key> ks) {
    keys.clear();
    for (const Key& k : ks) AppendKey(keys, k.frame, k.value);
}

// Writes one key per channel at each frame, which keeps the three lists equal in length and
// aligned in time.
void SetColour(veEmitter& e, std::initializer_list<Colour> cs) {
    e.r_keys.clear();
    e.g_keys.clear();
    e.b_keys.clear();
    for (const Colour& c : cs) {
        AppendKey(e.r_keys, c.frame, float(c.r));
        AppendKey(e.g_keys, c.frame, float(c.g));
        AppendKey(e.b_keys, c.frame, float(c.b));
    }
}

tEffectPtr NewEffect(const std::string& name) {
    tEffectPtr e = CreateEditorEffect(nullptr);
    e->setname(name);
    return e;
}

// Attaches the emitter to the effect before any of its graphs are set; callers fill in the keys
// afterwards through the returned pointer. Graphs they leave alone keep what CreateEditorEmitter
// put there.
tEmitterPtr NewEmitter(tEffect& effect, const std::string& name, const TAnimImagePtr& shape) {
    tEmitterPtr em = CreateEditorEmitter(&effect);
    em->SetName(name);
    em->setimage(shape);
    effect.AddChild(em.get());
    return em;
}

// A sub-effect every particle of the emitter carries.
tEffectPtr NewSubEffect(tEmitter& emitter, const std::string& name) {
    tEffectPtr e = CreateEditorEffect(&emitter);
    e->setname(name);
    emitter.addeffect(e);
    return e;
}

// Handles shared by the effect builders: glow alone serves flames, the explosion and snow. main
// fills all six before it builds the first effect.
struct Shapes {
    TAnimImagePtr glow, spark, smoke, star, ring, twinkle;
};

tEffectPtr Flames(const Shapes& s) {
    tEffectPtr e = NewEffect("Flames");
    e->setclass(SpawnType::Area);
    e->setemissiontype(2);
    Set(e->width_keys, {{0, 46}});
    Set(e->height_keys, {{0, 6}});
    Set(e->emissionrange_keys, {{0, 8}});

    tEmitterPtr flame = NewEmitter(*e, "Flame", s.glow);
    Set(flame->amount_keys, {{0, 150}});
    Set(flame->life_keys, {{0, 950}});
    Set(flame->lifevariation_keys, {{0, 300}});
    Set(flame->sizex_keys, {{0, 40}});
    Set(flame->sizexvariation_keys, {{0, 18}});
    // Speed is set by two graphs: this base value, read at the effect's age, and velocity_keys,
    // which shape it over each particle's life. Spin and weight are paired in the same way, so set
    // both halves when changing one.
    Set(flame->basespeed_keys, {{0, 140}});
    Set(flame->velvariation_keys, {{0, 35}});
    Set(flame->directionvariation_keys, {{0, 5}});
    Set(flame->velocity_keys, {{0, 1}, {1, 0.6f}});
    Set(flame->scalex_keys, {{0, 0.55f}, {0.25f, 1}, {1, 0.15f}});
    // Starts and ends at 0 so that particles neither pop in nor vanish abruptly. With a life of
    // 950 the peak of 0.55 comes at 0.12 * 950 = 114.
    Set(flame->alpha_keys, {{0, 0}, {0.12f, 0.55f}, {0.6f, 0.3f}, {1, 0}});
    SetColour(*flame, {{0, 255, 236, 150}, {0.3f, 255, 150, 45}, {0.7f, 220, 70, 20}, {1, 120, 25, 10}});

    // A smaller, shorter-lived and paler layer within the flame, which gives the fire a bright
    // base.
    tEmitterPtr core = NewEmitter(*e, "Core", s.glow);
    Set(core->amount_keys, {{0, 45}});
    Set(core->life_keys, {{0, 420}});
    Set(core->sizex_keys, {{0, 30}});
    Set(core->sizexvariation_keys, {{0, 10}});
    Set(core->basespeed_keys, {{0, 60}});
    Set(core->velocity_keys, {{0, 1}});
    Set(core->scalex_keys, {{0, 1}, {1, 0.4f}});
    Set(core->alpha_keys, {{0, 0}, {0.2f, 0.5f}, {1, 0}});
    SetColour(*core, {{0, 255, 252, 225}, {1, 255, 200, 90}});
    return e;
}

tEffectPtr Smoke(const Shapes& s) {
    tEffectPtr e = NewEffect("Smoke");
    e->setclass(SpawnType::Area);
    e->setemissiontype(2);
    Set(e->width_keys, {{0, 30}});
    Set(e->height_keys, {{0, 4}});
    Set(e->emissionrange_keys, {{0, 14}});

    tEmitterPtr puff = NewEmitter(*e, "Puff", s.smoke);
    // Alpha blending lets the dark grey cover what lies behind it; adding colours could only
    // brighten the background.
    puff->SetBlendMode(BlendMode::Alpha);
    puff->setangletype(1);
    puff->setangleoffset(360);
    Set(puff->amount_keys, {{0, 18}});
    Set(puff->life_keys, {{0, 3200}});
    Set(puff->lifevariation_keys, {{0, 800}});
    Set(puff->sizex_keys, {{0, 60}});
    Set(puff->sizexvariation_keys, {{0, 20}});
    Set(puff->basespeed_keys, {{0, 48}});
    Set(puff->velvariation_keys, {{0, 12}});
    Set(puff->basespin_keys, {{0, 0}});
    Set(puff->spinvariation_keys, {{0, 35}});
    Set(puff->spin_keys, {{0, 1}});
    Set(puff->directionvariation_keys, {{0, 3}});
    Set(puff->velocity_keys, {{0, 1}, {1, 0.5f}});
    Set(puff->scalex_keys, {{0, 0.5f}, {1, 2.4f}});
    Set(puff->alpha_keys, {{0, 0}, {0.15f, 0.5f}, {0.7f, 0.28f}, {1, 0}});
    SetColour(*puff, {{0, 70, 66, 62}, {1, 150, 150, 155}});
    return e;
}

tEffectPtr Sparks(const Shapes& s) {
    tEffectPtr e = NewEffect("Sparks");
    Set(e->emissionrange_keys, {{0, 45}});

    tEmitterPtr spark = NewEmitter(*e, "Spark", s.spark);
    spark->setlockangle(1);
    spark->setangletype(0);
    Set(spark->amount_keys, {{0, 55}});
    Set(spark->life_keys, {{0, 1000}});
    Set(spark->lifevariation_keys, {{0, 350}});
    Set(spark->sizex_keys, {{0, 9}});
    Set(spark->sizexvariation_keys, {{0, 4}});
    Set(spark->basespeed_keys, {{0, 270}});
    Set(spark->velocity_keys, {{0, 1}});
    Set(spark->velvariation_keys, {{0, 120}});
    Set(spark->baseweight_keys, {{0, 420}});
    Set(spark->weight_keys, {{0, 1}});
    Set(spark->stretch_keys, {{0, 0.05f}});
    Set(spark->directionvariation_keys, {{0, 1}});
    Set(spark->alpha_keys, {{0, 1}, {0.7f, 0.9f}, {1, 0}});
    SetColour(*spark, {{0, 255, 245, 190}, {0.35f, 255, 170, 50}, {1, 210, 60, 20}});
    return e;
}

tEffectPtr Explosion(const Shapes& s) {
    tEffectPtr e = NewEffect("Explosion");

    // The flash and the shockwave are each a single one-shot particle, so neither sets
    // amount_keys, and their whole course lies in the scale, alpha and colour graphs.
    tEmitterPtr flash = NewEmitter(*e, "Flash", s.glow);
    flash->setsingleparticle(1);
    flash->setoneshot(1);
    Set(flash->life_keys, {{0, 380}});
    Set(flash->sizex_keys, {{0, 280}});
    Set(flash->scalex_keys, {{0, 0.5f}, {1, 1.2f}});
    Set(flash->alpha_keys, {{0, 1}, {1, 0}});
    SetColour(*flash, {{0, 255, 250, 230}, {1, 255, 150, 60}});

    tEmitterPtr wave = NewEmitter(*e, "Shockwave", s.ring);
    wave->setsingleparticle(1);
    wave->setoneshot(1);
    Set(wave->life_keys, {{0, 650}});
    Set(wave->sizex_keys, {{0, 80}});
    // Widens 22.5-fold over its life, from 0.2 to 4.5, while the alpha falls to 0, so the ring has
    // faded by the time it is largest.
    Set(wave->scalex_keys, {{0, 0.2f}, {1, 4.5f}});
    Set(wave->alpha_keys, {{0, 0.9f}, {1, 0}});
    SetColour(*wave, {{0, 255, 215, 150}, {1, 255, 120, 60}});

    tEmitterPtr fire = NewEmitter(*e, "Fireball", s.glow);
    // Goes together with the emission range set on the emitter itself just below; the explosion
    // effect sets no emission keys of its own.
    fire->setuseeffectemission(0);
    Set(fire->emissionrange_keys, {{0, 180}});
    // A burst: the amount falls from 700 to 0 by age 150 and stays at the last key's 0 afterwards.
    // Particles spawned near the end still live about 900, so the fire remains visible until
    // roughly age 1050, before variation.
    Set(fire->amount_keys, {{0, 700}, {150, 0}});
    Set(fire->life_keys, {{0, 900}});
    Set(fire->lifevariation_keys, {{0, 300}});
    Set(fire->sizex_keys, {{0, 70}});
    Set(fire->sizexvariation_keys, {{0, 40}});
    Set(fire->basespeed_keys, {{0, 110}});
    Set(fire->velvariation_keys, {{0, 80}});
    Set(fire->velocity_keys, {{0, 1}, {1, 0.05f}});
    Set(fire->scalex_keys, {{0, 0.5f}, {1, 1.6f}});
    Set(fire->alpha_keys, {{0, 0.9f}, {0.5f, 0.6f}, {1, 0}});
    SetColour(*fire, {{0, 255, 230, 160}, {0.3f, 255, 120, 30}, {1, 90, 25, 12}});

    tEmitterPtr smoke = NewEmitter(*e, "Smoke", s.smoke);
    smoke->SetBlendMode(BlendMode::Alpha);
    smoke->setuseeffectemission(0);
    smoke->setangletype(1);
    smoke->setangleoffset(360);
    Set(smoke->emissionrange_keys, {{0, 180}});
    // Spawns for longer than the fireball, until 250 instead of 150, and lives nearly three times
    // as long, so smoke is left once the fire has gone.
    Set(smoke->amount_keys, {{0, 160}, {250, 0}});
    Set(smoke->life_keys, {{0, 2600}});
    Set(smoke->lifevariation_keys, {{0, 600}});
    Set(smoke->sizex_keys, {{0, 90}});
    Set(smoke->sizexvariation_keys, {{0, 30}});
    Set(smoke->basespeed_keys, {{0, 55}});
    Set(smoke->velvariation_keys, {{0, 30}});
    Set(smoke->velocity_keys, {{0, 1}, {1, 0.2f}});
    Set(smoke->scalex_keys, {{0, 0.6f}, {1, 1.8f}});
    Set(smoke->alpha_keys, {{0, 0}, {0.1f, 0.55f}, {1, 0}});
    SetColour(*smoke, {{0, 60, 50, 45}, {1, 110, 108, 105}});

    tEmitterPtr debris = NewEmitter(*e, "Debris", s.spark);
    debris->setuseeffectemission(0);
    debris->setlockangle(1);
    Set(debris->emissionrange_keys, {{0, 180}});
    Set(debris->amount_keys, {{0, 260}, {120, 0}});
    Set(debris->life_keys, {{0, 1300}});
    Set(debris->lifevariation_keys, {{0, 400}});
    Set(debris->sizex_keys, {{0, 10}});
    Set(debris->sizexvariation_keys, {{0, 4}});
    Set(debris->basespeed_keys, {{0, 380}});
    Set(debris->velocity_keys, {{0, 1}});
    Set(debris->velvariation_keys, {{0, 160}});
    Set(debris->baseweight_keys, {{0, 260}});
    Set(debris->weight_keys, {{0, 1}});
    Set(debris->stretch_keys, {{0, 0.04f}});
    Set(debris->alpha_keys, {{0, 1}, {0.75f, 0.9f}, {1, 0}});
    SetColour(*debris, {{0, 255, 240, 170}, {0.5f, 255, 140, 40}, {1, 180, 50, 20}});

    // Every piece of debris trails smoke of its own.
    tEffectPtr trail = NewSubEffect(*debris, "Trail");
    // The parent is the sub-effect, not the explosion: passing *e here would make one cloud at the
    // blast instead of a trail behind each piece.
    tEmitterPtr puff = NewEmitter(*trail, "Trail Smoke", s.smoke);
    puff->SetBlendMode(BlendMode::Alpha);
    puff->setangletype(1);
    puff->setangleoffset(360);
    Set(puff->amount_keys, {{0, 90}});
    Set(puff->life_keys, {{0, 650}});
    Set(puff->lifevariation_keys, {{0, 200}});
    Set(puff->sizex_keys, {{0, 18}});
    Set(puff->sizexvariation_keys, {{0, 8}});
    Set(puff->scalex_keys, {{0, 0.5f}, {1, 1.8f}});
    // Starts visible, without the fade-in of the other smoke, so the trail begins right at the
    // debris.
    Set(puff->alpha_keys, {{0, 0.3f}, {1, 0}});
    SetColour(*puff, {{0, 120, 110, 100}, {1, 90, 90, 92}});
    return e;
}

// Rain and snow fall from a band above the preview's centre.
tEffectPtr SkyBand(const std::string& name, int above) {
    tEffectPtr e = NewEffect(name);
    e->setclass(SpawnType::Area);
    e->setemissiontype(2);
    // The handle is placed by hand because the band must sit above the centre. 380 is half of the
    // width 760 set below, which keeps the band centred sideways; change the two together.
    e->sethandlecenter(0);
    e->sethandlex(380);
    e->sethandley(above);
    Set(e->width_keys, {{0, 760}});
    Set(e->height_keys, {{0, 0}});
    return e;
}

tEffectPtr Rain(const Shapes& s) {
    tEffectPtr e = SkyBand("Rain", 340);
    tEmitterPtr drops = NewEmitter(*e, "Drops", s.spark);
    drops->setuseeffectemission(0);
    drops->setlockangle(1);
    drops->setuniform(0);
    // Directions grow clockwise from up, so 180 is straight down and 188 makes the rain lean 8
    // degrees to the left.
    Set(drops->emissionangle_keys, {{0, 188}});
    Set(drops->amount_keys, {{0, 240}});
    Set(drops->life_keys, {{0, 900}});
    Set(drops->lifevariation_keys, {{0, 150}});
    Set(drops->sizex_keys, {{0, 5}});
    // Rain is the one emitter here with a height of its own, 9 against a width of 5, which makes
    // the drops longer than they are wide.
    Set(drops->sizey_keys, {{0, 9}});
    Set(drops->basespeed_keys, {{0, 720}});
    Set(drops->velocity_keys, {{0, 1}});
    Set(drops->velvariation_keys, {{0, 90}});
    Set(drops->stretch_keys, {{0, 0.07f}});
    Set(drops->alpha_keys, {{0, 0.65f}, {0.9f, 0.55f}, {1, 0}});
    SetColour(*drops, {{0, 175, 200, 255}});
    return e;
}

tEffectPtr Snow(const Shapes& s) {
    tEffectPtr e = SkyBand("Snow", 250);
    tEmitterPtr flakes = NewEmitter(*e, "Flakes", s.glow);
    flakes->setuseeffectemission(0);
    Set(flakes->emissionangle_keys, {{0, 180}});
    Set(flakes->emissionrange_keys, {{0, 10}});
    Set(flakes->amount_keys, {{0, 70}});
    // The long life makes up for the slow fall: speed 110 times 7500 is about 1.27 times the
    // rain's 720 times 900, so flakes cover a similar height before they fade.
    Set(flakes->life_keys, {{0, 7500}});
    Set(flakes->sizex_keys, {{0, 8}});
    Set(flakes->sizexvariation_keys, {{0, 7}});
    Set(flakes->basespeed_keys, {{0, 110}});
    Set(flakes->velocity_keys, {{0, 1}});
    Set(flakes->velvariation_keys, {{0, 20}});
    Set(flakes->directionvariation_keys, {{0, 9}});
    Set(flakes->alpha_keys, {{0, 0}, {0.08f, 0.95f}, {0.9f, 0.9f}, {1, 0}});
    SetColour(*flakes, {{0, 255, 255, 255}});
    return e;
}

tEffectPtr MagicSwirl(const Shapes& s) {
    tEffectPtr e = NewEffect("Magic Swirl");
    e->setclass(SpawnType::Ellipse);
    e->setemissiontype(0);
    Set(e->width_keys, {{0, 150}});
    Set(e->height_keys, {{0, 150}});
    // Two full turns by age 6000. With equal width and height the ellipse is a circle, so the
    // turning shows in the particles and not in the outline.
    Set(e->effectangle_keys, {{0, 0}, {6000, 720}});

    tEmitterPtr stars = NewEmitter(*e, "Stars", s.star);
    stars->setParticlesrelative(1);
    stars->setangletype(1);
    stars->setangleoffset(360);
    Set(stars->amount_keys, {{0, 90}});
    Set(stars->life_keys, {{0, 1800}});
    Set(stars->lifevariation_keys, {{0, 400}});
    Set(stars->sizex_keys, {{0, 24}});
    Set(stars->sizexvariation_keys, {{0, 12}});
    Set(stars->basespeed_keys, {{0, 55}});
    Set(stars->velocity_keys, {{0, 1}});
    Set(stars->basespin_keys, {{0, 160}});
    Set(stars->spinvariation_keys, {{0, 90}});
    Set(stars->spin_keys, {{0, 1}});
    // Swings the direction of travel by 160 degrees over the life, which bends each star's path
    // into a curve.
    Set(stars->direction_keys, {{0, 0}, {1, 160}});
    Set(stars->scalex_keys, {{0, 0.3f}, {0.3f, 1}, {1, 0.2f}});
    Set(stars->alpha_keys, {{0, 0}, {0.2f, 1}, {1, 0}});
    SetColour(*stars, {{0, 210, 130, 255}, {0.5f, 120, 210, 255}, {1, 255, 120, 230}});

    tEmitterPtr twinkles = NewEmitter(*e, "Twinkles", s.twinkle);
    twinkles->setParticlesrelative(1);
    twinkles->setanimate(1);
    // Each particle begins at a frame of its own, so the twinkles do not all pulse in step.
    twinkles->setrandomstartframe(1);
    Set(twinkles->framerate_keys, {{0, 14}});
    Set(twinkles->amount_keys, {{0, 22}});
    Set(twinkles->life_keys, {{0, 1300}});
    Set(twinkles->sizex_keys, {{0, 30}});
    Set(twinkles->sizexvariation_keys, {{0, 10}});
    Set(twinkles->basespeed_keys, {{0, 15}});
    Set(twinkles->velocity_keys, {{0, 1}});
    Set(twinkles->alpha_keys, {{0, 0}, {0.3f, 1}, {1, 0}});
    SetColour(*twinkles, {{0, 230, 245, 255}, {1, 170, 220, 255}});
    return e;
}

// --- icons and thumbnails --------------------------------------------------------------

// The shape's first frame, tinted, scaled onto a side x side square (over a
// dark ground for thumbnails).
Pixmap Badge(const TAnimImage& shape, int side, int r, int g, int b, bool ground) {
    // The shape's width and height are those of one frame, so this window at the top left is the
    // first frame even when the picture is a longer sheet.
    Pixmap frame = shape.original.Window(0, 0, shape.width, shape.height).Copy().Resize(side, side);
    Pixmap out(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double a = (frame.ReadPixel(x, y) >> 24) / 255.0;
            // Blends a channel over the ground by the shape's alpha. An alpha byte of 128 with a
            // channel of 255 over 24 gives about 139.95, stored as 140.
            const auto mix = [&](int c, int under) { return uint32_t(std::lround(c * a + under * (1 - a))); };
            const uint32_t alpha = ground ? 255u : uint32_t(std::lround(a * 255));
            const int under = ground ? 24 : 0;
            // With a ground the pixel is opaque and the tint is already mixed in. Without one the
            // full tint is stored beside the alpha; mixing it toward black as well would darken
            // the soft edges when the icon is drawn. The tint channels must lie within 0 to 255,
            // or they would spill into their neighbours.
            out.WritePixel(x, y, alpha << 24 | (ground ? mix(r, under) : uint32_t(r)) << 16 |
                                     (ground ? mix(g, under) : uint32_t(g)) << 8 | (ground ? mix(b, under) : uint32_t(b)));
        }
    return out;
}

void Decorate(tEffect& e, const TAnimImage& shape, int r, int g, int b) {
    e.iconpixmap = Badge(shape, 16, r, g, b, false);
    e.ThumbNail = Badge(shape, 64, r, g, b, true);
}

tEffectPtr Copy(const tEffect& e) { return CopyEditorEffect(e, nullptr, 0); }

}  // namespace

// Returns 2 for a wrong argument count and 1 when the library cannot be written; a shape that
// cannot be made also exits with 1, from within Shape.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_library OUTPUT\n");
        return 2;
    }
    Shapes s;
    s.glow = Shape("Glow.png", SoftGlow());
    s.spark = Shape("Spark.png", SparkDot());
    s.smoke = Shape("Smoke.png", SmokePuff());
    s.star = Shape("Star.png", Star());
    s.ring = Shape("Ring.png", Ring());
    s.twinkle = Shape("Twinkle.png", TwinkleSheet(), 8);

    auto library = std::make_shared<tEffectslibrary>();
    library->Create();
    // Lists every shape the builders use; a shape added to Shapes must be added here too.
    library->shapelist = {s.glow, s.spark, s.smoke, s.star, s.ring, s.twinkle};
    for (size_t i = 0; i < library->shapelist.size(); ++i) {
        // Both indices equal the position in the list, from 0 for the glow to 5 for the twinkle
        // sheet, so this loop has to follow any change to the list's order.
        library->shapelist[i]->largeindex = int(i);
        library->shapelist[i]->smallindex = int(i);
    }

    tEffectPtr flames = Flames(s), smoke = Smoke(s), sparks = Sparks(s);
    tEffectPtr explosion = Explosion(s), swirl = MagicSwirl(s), rain = Rain(s), snow = Snow(s);
    Decorate(*flames, *s.glow, 255, 150, 40);
    Decorate(*smoke, *s.smoke, 150, 150, 155);
    Decorate(*sparks, *s.spark, 255, 200, 80);
    Decorate(*explosion, *s.ring, 255, 170, 80);
    Decorate(*swirl, *s.star, 190, 140, 255);
    Decorate(*rain, *s.spark, 170, 200, 255);
    Decorate(*snow, *s.glow, 240, 240, 255);

    // A campfire: flames, smoke and sparks played together.
    tEffectPtr campfire = NewEffect("Campfire");
    // Made a super effect before its members are added; it has no emitters of its own.
    campfire->MakeSuper();
    for (const tEffectPtr& source : {flames, smoke, sparks}) {
        // Grouping copies leaves the originals free to go into the Fire folder below, where they
        // remain separate effects.
        tEffectPtr member = Copy(*source);
        // The pictures are handed over explicitly, so the Decorate calls for the three sources
        // must come before this loop.
        member->iconpixmap = source->iconpixmap;
        member->ThumbNail = source->ThumbNail;
        campfire->AddGroupedEffect(member);
    }
    Decorate(*campfire, *s.glow, 255, 140, 40);

    auto fire = std::make_shared<tFolder>();
    fire->Create("Fire");
    for (const tEffectPtr& e : {flames, smoke, sparks}) fire->addeffect(e);
    auto weather = std::make_shared<tFolder>();
    weather->Create("Weather");
    for (const tEffectPtr& e : {rain, snow}) weather->addeffect(e);

    // The top level mixes single effects and folders. Flames, smoke, sparks, rain and snow are
    // reached through their folders, so listing them here as well would enter them twice.
    library->effects = {LibraryItem(campfire), LibraryItem(explosion), LibraryItem(swirl), LibraryItem(fire),
                        LibraryItem(weather)};
    // Saving comes last, once the shapes, pictures, groups and folders are all in place.
    if (!SaveEffectsLibrary(*library, argv[1], "eff")) {
        std::fprintf(stderr, "make_example_library: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
