#pragma once
// veEmitter: an emitter, a child of an effect whose own children are the
// particles it spawned. It holds the particle shape and the spawn settings;
// its sub-effects are templates that every spawned particle carries a copy of.
#include <memory>
#include <string>
#include <vector>

#include "engine/effect.h"
#include "engine/emitter_graphs.h"
#include "engine/engine_state.h"
#include "engine/live_graphs.h"
#include "engine/shapes.h"
#include "engine/value_source.h"

class veParticle;
class veParticleManager;

class veEmitter : public veEmitterGraphs {
public:
    veEmitter() = default;
    ~veEmitter() override = default;
    veEmitter(const veEmitter&) = delete;
    veEmitter& operator=(const veEmitter&) = delete;

    float currentlife = 0;
    int uniform = 1;
    veEffect* parentEffect = nullptr;  // back-link: the effect the emitter belongs to
    TAnimImagePtr image;               // the particle shape, not owned
    int frame = 0;
    int centerhandle = 1;
    int handlecenter = 0;
    int angleoffset = 0;
    int lockedangle = 0;
    float gx = 0, gy = 0;
    float counter = 0;
    float oldcounter = 0;
    int angletype = 0;
    int anglerelative = 0;
    int useeffectemission = 0;
    int deleted = 0;
    int visible = 1;
    int singleparticle = 0;
    int startedspawning = 0;
    int spawned = 0;
    int randomcolor = 0;
    int zlayer = 0;
    int animate = 0;
    int randomstartframe = 0;
    int animationdirection = 1;
    int colorrepeat = 0, alpharepeat = 0;
    int diralternater = 0;
    int oneshot = 0;
    int particlesrelative = 0;
    int tweenspawns = 0;
    std::vector<std::shared_ptr<veEffect>> effects;  // sub-effect templates
    int once = 0;
    std::string path;
    int dying = 0;
    int groupparticles = 0;
    float AABB_ParticleMaxWidth = 0, AABB_ParticleMaxHeight = 0, AABB_ParticleMinWidth = 0,
          AABB_ParticleMinHeight = 0;
    float current_lifevariation = 0, current_weight = 0, current_weightvariation = 0, current_speed = 0,
          current_speedvariation = 0, current_spin = 0, current_spinvariation = 0,
          current_directionvariation = 0, current_emissionangle = 0, current_emissionrange = 0,
          current_sizex = 0, current_sizey = 0, current_sizexvariation = 0, current_sizeyvariation = 0,
          current_framerate = 0;

    // --- entity slots replaced -------------------------------------------------
    void Update() override;          // the emitter's update
    void UpdateChildren() override;  // updatechildren: every particle in order
    void Destroy() override;         // the emitter's destroy; safe to repeat
    void SetRadiusCalculate(int flag) override;

    void update() { Update(); }
    void updatechildren() { UpdateChildren(); }
    void destroy() { Destroy(); }

    virtual void showall();
    virtual void hideall();
    virtual void addeffect(const std::shared_ptr<veEffect>& effect);
    virtual void setparentEffect(veEffect* effect) { parentEffect = effect; }
    // Sets the shape and the particle box around its handle; no shape gives a zero box.
    virtual void setimage(const TAnimImagePtr& shape);

    virtual void setframe(int v) { frame = v; }
    virtual void setangleoffset(int v) { angleoffset = v; }
    virtual void setuniform(int v) { uniform = v; }
    virtual void setangletype(int v) { angletype = v; }
    virtual void setuseeffectemission(int v) { useeffectemission = v; }
    virtual void setvisible(int v) { visible = v; }
    virtual void setsingleparticle(int v) { singleparticle = v; }
    virtual void setrandomcolor(int v) { randomcolor = v; }
    virtual void setzlayer(int v) { zlayer = v; }
    virtual void setanimate(int v) { animate = v; }
    virtual void setrandomstartframe(int v) { randomstartframe = v; }
    virtual void setanimationdirection(int v) { animationdirection = v; }
    virtual void setcolorrepeat(int v) { colorrepeat = v; }
    virtual void setalpharepeat(int v) { alpharepeat = v; }
    virtual void setoneshot(int v) { oneshot = v; }
    virtual void sethandlecenter(int v) { handlecenter = v; }
    virtual void setParticlesrelative(int v) { particlesrelative = v; }
    virtual void settweenspawns(int v) { tweenspawns = v; }
    virtual void setlockangle(int v) { lockedangle = v; }
    virtual void setanglerelative(int v) { anglerelative = v; }
    virtual void setonce(int v) { once = v; }
    virtual void SetGroupParticles(int v) { groupparticles = v; }

    virtual veEffect* getparentEffect() const { return parentEffect; }
    virtual const TAnimImagePtr& getimage() const { return image; }
    virtual int getframe() const { return frame; }
    virtual int getangleoffset() const { return angleoffset; }
    virtual int getuniform() const { return uniform; }
    virtual int getangletype() const { return angletype; }
    virtual int getuseeffectemission() const { return useeffectemission; }
    virtual int getvisible() const { return visible; }
    virtual int getsingleparticle() const { return singleparticle; }
    virtual int getrandomcolor() const { return randomcolor; }
    virtual int getzlayer() const { return zlayer; }
    virtual int getanimate() const { return animate; }
    virtual int getrandomstartframe() const { return randomstartframe; }
    virtual int getanimationdirection() const { return animationdirection; }
    virtual int getcolorrepeat() const { return colorrepeat; }
    virtual int getalpharepeat() const { return alpharepeat; }
    virtual int getoneshot() const { return oneshot; }
    virtual int gethandlecenter() const { return handlecenter; }
    virtual int getParticlesrelative() const { return particlesrelative; }
    virtual int gettweenspawns() const { return tweenspawns; }
    virtual int getlockangle() const { return lockedangle; }
    virtual int getanglerelative() const { return anglerelative; }
    virtual int getonce() const { return once; }
    virtual int getgroupparticles() const { return groupparticles; }
    virtual const std::string& getpath() const { return path; }

    // Moves the date of birth, and that of the sub-effect templates.
    virtual void ChangeDob(float time);
    // Spawns this update's particles (the argument is normally null).
    virtual void updatespawns(veParticle* particle);
    // Sets a particle's values for its new age from the over-lifetime graphs.
    virtual void controlparticle(veParticle* particle);
    // Draws frame `frame` of the shape with its top-left at (x, y), stretched to w x h.
    virtual void drawcurrentframe(float x, float y, float w, float h);
    virtual void nextframe();
    virtual void previousframe();

    // The manager of the emitter's effect, or null.
    veParticleManager* Manager() const { return parentEffect ? parentEffect->PM : nullptr; }
    // The shape's frame count, at least 1 when a shape is set, 0 without one.
    int ShapeFrames() const;

protected:
    const veEffectGraphs* GraphParentEffect() const override { return parentEffect; }
    void ForEachGraphSubEffect(const std::function<void(veEffectGraphs&)>& f) override;

private:
    // UpdateChildren's walk over the particles with what they all read alike
    // (particle_control.cpp).
    template <class Source>
    void WalkParticles(veEffect& E, veParticleManager& M, const Source& src);
    // The live mode's flat copy of the over-lifetime graphs, remade at every
    // walk; kept so that its storage is reused.
    LiveGraphs livegraphs_;
    // The compiled mode's interleaved copy of the over-lifetime tables, made
    // again only when a table changes.
    LifeRows liferows_;
};
using veEmitterPtr = std::shared_ptr<veEmitter>;

template <class F>
void veEffect::ForEachEmitter(F&& f) {
    ForEachChild([&](veEntity& c) {
        if (auto* em = dynamic_cast<veEmitter*>(&c)) f(*em);
    });
}
