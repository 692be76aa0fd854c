#pragma once
// veEffect: an effect, the node whose children are its emitters. It reads the
// current values of its graphs once per update; emitters and particles scale
// their own values by them. A super effect only groups other effects.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/effect_graphs.h"
#include "engine/particle.h"
#include "engine/shapes.h"

class veEmitter;
class veParticleManager;

inline constexpr int kEffectZLayers = 9;
// The fatal error of updating or spawning without a particle manager.
inline constexpr char kNoParticleManager[] = "No Partical Manager assigned to effect";

// The shape an effect spawns its particles on (its `class`), numbered as
// library files number it. A number without a name here spawns as a point.
enum class SpawnType : int {
    Point = 0,
    Area = 1,
    Line = 2,
    Ellipse = 3,
};

class veEffect : public veEffectGraphs {
public:
    // Name map of an effect and what is under it, keyed by upper-cased path.
    // It does not own what it names.
    using Directory = std::map<std::string, std::weak_ptr<veEntity>>;

    veEffect() = default;
    ~veEffect() override;
    veEffect(const veEffect&) = delete;
    veEffect& operator=(const veEffect&) = delete;

    std::unique_ptr<Directory> directory;  // null until a copy or the loader gives one
    SpawnType class_ = SpawnType::Point;   // the spawn shape
    int lookupframe = 0;                   // the effect's integer current frame: int(age / LookupStep)
    int handlecenter = 0;
    std::string path;
    int complete = 0;
    int lockaspect = 1;
    int veParticlesCreated = 0;
    float gx = 0, gy = 0;
    int mgx = 0, mgy = 0;
    int emitatpoints = 0;
    int emissiontype = 0;
    int effectlength = 0;
    veEmitter* parentEmitter = nullptr;  // back-link: for a sub-effect, the emitter whose particle carries it
    int spawnage = 0;
    int index = 0;
    int particlecount = 0;
    int idletime = 0;
    int traverseedge = 0;
    int endbehaviour = 0;
    int distancesetbylife = 0;
    int reversespawn = 0;
    int spawndirection = 1;
    int dying = 0;
    int allowspawning = 1;
    float ellipsearc = 360;
    int ellipseoffset = 0;
    std::array<ParticleList, kEffectZLayers> inuse;  // grouped particles per z-layer
    int effectlayer = 0;
    int doesnottimeout = 0;
    int issuper = 0;
    std::vector<std::shared_ptr<veEffect>> effects;  // members of a super effect
    veParticleManager* PM = nullptr;                  // back-link: the manager it runs in
    int frames = 32, animwidth = 128, animheight = 128;
    int looped = 0;
    int animx = 0, animy = 0;
    int seed = 0;
    float zoom = 1;
    int exportframeoffset = 0;  // the export's frame offset (the entity's float frameoffset is apart)
    float currentlife = 0, currentamount = 0, currentsizex = 0, currentsizey = 0, currentvelocity = 0,
          currentspin = 0, currentweight = 0, currentwidth = 0, currentheight = 0, currentalpha = 0,
          currentemissionangle = 0, currentemissionrange = 0, currentstretch = 0, currentglobalz = 0;
    int OverrideSize = 0, OverrideEmissionAngle = 0, OverrideEmissionRange = 0, OverrideAngle = 0,
        OverrideLife = 0, OverrideAmount = 0, OverrideVelocity = 0, OverrideSpin = 0, OverrideSizex = 0,
        OverrideSizey = 0, OverrideWeight = 0, OverrideAlpha = 0, OverrideStretch = 0, OverrideGlobalz = 0;
    int bypass_weight = 0;

    // --- entity slots replaced -------------------------------------------------
    void Update() override;   // the effect's update
    void Capture() override;
    void Destroy() override;  // the effect's destroy; safe to repeat
    void SetX(float v) override;
    void SetY(float v) override;
    void SetZ(float zoom) override;  // an override: the global zoom graph is no longer read

    void update() { Update(); }
    void destroy() { Destroy(); }
    void sethandlex(int v) { SetHandleX(v); }
    void sethandley(int v) { SetHandleY(v); }
    void setname(const std::string& v) { SetName(v); }
    int gethandlex() const { return GetHandleX(); }
    int gethandley() const { return GetHandleY(); }
    veEntity* getparent() const { return GetParent(); }

    // --- emitters ----------------------------------------------------------------
    virtual void showall();
    virtual void hideall();
    virtual void showone(veEmitter* emitter);
    virtual int emittercount() const { return rest->childcount; }
    virtual void assignParticleManager(veParticleManager* manager) { PM = manager; }
    // Each emitter's image becomes the shape of the list named like it.
    virtual void assignshapes(const std::vector<TAnimImagePtr>& shapes);

    // --- setters -----------------------------------------------------------------
    virtual void setclass(SpawnType v) { class_ = v; }
    virtual void setlockaspect(int v) { lockaspect = v; }
    virtual void setmgx(int v) { mgx = v; }
    virtual void setmgy(int v) { mgy = v; }
    virtual void setemitatpoints(int v) { emitatpoints = v; }
    virtual void setemissiontype(int v) { emissiontype = v; }
    virtual void setEffectlength(int v) { effectlength = v; }
    virtual void setparentEmitter(veEmitter* v) { parentEmitter = v; }
    virtual void setframes(int v) { frames = v; }
    virtual void setanimwidth(int v) { animwidth = v; }
    virtual void setanimheight(int v) { animheight = v; }
    virtual void setlooped(int v) { looped = v; }
    virtual void setanimx(int v) { animx = v; }
    virtual void setanimy(int v) { animy = v; }
    virtual void setseed(int v) { seed = v; }
    virtual void setzoom(float v) { zoom = v; }
    virtual void setframeoffset(int v) { exportframeoffset = v; }
    virtual void settraverseedge(int v) { traverseedge = v; }
    virtual void setendbehaviour(int v) { endbehaviour = v; }
    virtual void setdistancesetbylife(int v) { distancesetbylife = v; }
    virtual void sethandlecenter(int v) { handlecenter = v; }
    virtual void setreversespawn(int v) { reversespawn = v; }
    // spawndirection from reversespawn; callers call it after setreversespawn.
    virtual void setspawndirection() { spawndirection = reversespawn ? -1 : 1; }
    virtual void setparticlemanager(veParticleManager* manager) { PM = manager; }

    // --- overrides: the value is set by code and its graph no longer read -----
    virtual void SetAreaSize(float w, float h);
    virtual void SetLineLength(float length);
    virtual void SetEmissionAngle(float v);
    virtual void SetEffectAngle(float v);
    virtual void SetLife(float v);
    virtual void SetAmount(float v);
    virtual void SetVelocity(float v);
    virtual void SetSpin(float v);
    virtual void SetWeight(float v);
    virtual void SetEffectParticleSize(float sx, float sy);
    virtual void SetSizex(float v);
    virtual void SetSizey(float v);
    virtual void SetEffectAlpha(float v);
    virtual void SetEffectEmissionRange(float v);
    virtual void SetEllipseArc(float degrees);
    virtual void SetStretch(float v);

    virtual void SetGroupParticles(int flag);
    // --- super effects -------------------------------------------------------------
    virtual void MakeSuper();
    virtual void AddGroupedEffect(const std::shared_ptr<veEffect>& effect);

    // --- getters -------------------------------------------------------------------
    virtual SpawnType getclass() const { return class_; }
    virtual int getlockaspect() const { return lockaspect; }
    virtual const std::string& getpath() const { return path; }
    virtual int getmgx() const { return mgx; }
    virtual int getmgy() const { return mgy; }
    virtual int getemitatpoints() const { return emitatpoints; }
    virtual int getemissiontype() const { return emissiontype; }
    virtual int getEffectlength() const { return effectlength; }
    virtual veEmitter* getparentEmitter() const { return parentEmitter; }
    virtual int getframes() const { return frames; }
    virtual int getanimwidth() const { return animwidth; }
    virtual int getanimheight() const { return animheight; }
    virtual int getlooped() const { return looped; }
    virtual int getanimx() const { return animx; }
    virtual int getanimy() const { return animy; }
    virtual int getseed() const { return seed; }
    virtual float getzoom() const { return zoom; }
    virtual int getframeoffset() const { return exportframeoffset; }
    virtual int gettraverseedge() const { return traverseedge; }
    virtual int getendbehaviour() const { return endbehaviour; }
    virtual int getdistancesetbylife() const { return distancesetbylife; }
    virtual int gethandlecenter() const { return handlecenter; }
    virtual int getreversespawn() const { return reversespawn; }
    virtual int getParticlecount();
    virtual int GetEllipseArc() const { return SaturateToInt(ellipsearc); }
    virtual int HasParticles() const;

    // --- the directory of named children --------------------------------------------
    // Registers an effect (and its emitters and their sub-effects) by path.
    virtual void AddEffect(veEffect* effect);
    virtual void AddEmitter(veEmitter* emitter);
    virtual std::shared_ptr<veEffect> GetEffect(const std::string& name) const;
    virtual std::shared_ptr<veEmitter> GetEmitter(const std::string& name) const;

    virtual void DoNotTimeout(int flag);
    virtual void softkill() { dying = 1; }
    // Destroys the effect and takes it out of its manager.
    virtual void hardkill();
    // Moves the date of birth, and that of the emitters and their sub-effects.
    virtual void ChangeDob(float time);

    // Calls f for every emitter among the children (the walk survives
    // removals). Defined in engine/emitter.h.
    template <class F>
    void ForEachEmitter(F&& f);

protected:
    bool GraphIsSuper() const override { return issuper != 0; }
    void ForEachGraphMember(const std::function<void(veEffectGraphs&)>& f) override;
    void ForEachGraphEmitter(const std::function<void(veEmitterGraphs&)>& f) override;

private:
    void Register(const std::string& key, veEntity* entity);
    // What the directory holds under a name, whatever its kind; null when gone.
    std::shared_ptr<veEntity> Lookup(const std::string& name) const;
    void ReadCurrentValues(bool compiled, int cf, int a);
};
using veEffectPtr = std::shared_ptr<veEffect>;
