#pragma once
// veParticle: one live particle, taken from its manager's pool by spawning and
// returned to it when its life is over. Particles are made once by the
// manager and recycled; they are never shared.
#include <cstddef>

#include "engine/entity.h"

class veEmitter;
class veParticleManager;
class veParticle;
struct ParticleWalk;

// An ordered list of particles linked through the particles themselves. A
// particle is in at most one such list at a time (the pool, a draw list of the
// manager or an effect's grouped list), so adding and leaving never allocate
// or search, and a particle always knows which list holds it.
class ParticleList {
public:
    class iterator {
    public:
        explicit iterator(veParticle* p = nullptr) : p_(p) {}
        veParticle* operator*() const { return p_; }
        iterator& operator++();
        bool operator==(const iterator& o) const { return p_ == o.p_; }
        bool operator!=(const iterator& o) const { return p_ != o.p_; }

    private:
        veParticle* p_;
    };

    ParticleList() = default;
    ParticleList(const ParticleList&) = delete;
    ParticleList& operator=(const ParticleList&) = delete;
    ~ParticleList() { clear(); }

    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(nullptr); }
    veParticle* front() const { return first_; }
    veParticle* back() const { return last_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool contains(const veParticle* p) const;

    // Appends p; p first leaves the list it was in.
    void push_back(veParticle* p);
    // Takes p out when this list holds it; otherwise nothing happens.
    void remove(veParticle* p);
    // Unlinks every particle.
    void clear();

private:
    veParticle* first_ = nullptr;
    veParticle* last_ = nullptr;
    std::size_t count_ = 0;
};

// Final, so that the per-particle update calls its entity steps directly.
// Aligned to cache lines, so that the run of fields an update reads takes the
// fewest lines in the pool.
class alignas(64) veParticle final : public veEntity {
public:
    veParticle() { isparticle_ = true; }
    ~veParticle() override;
    veParticle(const veParticle&) = delete;
    veParticle& operator=(const veParticle&) = delete;

    // Read by every update, right after the entity's fields.
    veEmitter* emitter = nullptr;     // back-link: the emitter that spawned it
    veParticleManager* PM = nullptr;  // back-link: the manager whose pool holds it
    float gsizex = 0, gsizey = 0;
    float spinvariation = 0;
    float directionvariaion = 0;
    int timetracker = 0;
    float randomdirection = 0;
    float randomspeed = 0;
    float emissionangle = 0;
    // Read by an update only while the emitter or particle is ending, or for
    // a single particle.
    int releasesingleparticle = 0;
    // Set by spawning and copies only.
    float weightvariation = 0;
    float scalevariationx = 0, scalevariationy = 0;
    float velvariation = 0;
    float velseed = 0;
    int layer = 0;
    int groupparticles = 0;
    int effectlayer = 0;

private:
    // True between the manager's grab and its release. Here, beside the ints,
    // it takes no padding of its own.
    bool taken_ = false;

public:
    // update replaces the entity's Update, destroy its Destroy, setx/sety/setz
    // its SetX/SetY/SetZ.
    void Update() override;
    // Update while the emitter walks all its particles: the same steps, with
    // what is alike for all of them read once by the walk (particle_control.cpp).
    template <bool kPlain, class Source>
    void UpdateInWalk(const ParticleWalk& w);
    void Destroy() override;
    void SetX(float v) override;
    void SetY(float v) override;
    void SetZ(float v) override;
    virtual void reset();

    // The list that holds the particle, if any.
    const ParticleList* List() const { return list_; }
    // True between the manager's grab and its release.
    bool InUseByPool() const { return taken_; }

private:
    friend class ParticleList;
    friend class veParticleManager;
    veParticle* list_prev_ = nullptr;
    veParticle* list_next_ = nullptr;
    ParticleList* list_ = nullptr;
};

// The bytes a particle's update reads: the entity's fields from link.next on
// and the particle's own up to those it seldom reads, one run of memory that
// starts a cache line.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
inline constexpr std::size_t kParticleReadBegin = offsetof(veParticle, link.next);
inline constexpr std::size_t kParticleReadEnd = offsetof(veParticle, releasesingleparticle);
static_assert(kParticleReadBegin % 64 == 0, "the run starts a cache line");
static_assert(kParticleReadEnd - kParticleReadBegin <= 6 * 64, "the run takes six cache lines");
static_assert(sizeof(veParticle) <= 8 * 64, "a pooled particle takes eight cache lines");
// What the usual emitter's walk reads or writes of each particle lies in the run.
#define VE_IN_RUN(m) \
    static_assert(offsetof(veParticle, m) >= kParticleReadBegin && \
                      offsetof(veParticle, m) + sizeof(veParticle::m) <= kParticleReadEnd, \
                  #m " lies in the run an update reads")
VE_IN_RUN(dead);
VE_IN_RUN(parent);
VE_IN_RUN(rootparent);
VE_IN_RUN(avatar);
VE_IN_RUN(matrix);
VE_IN_RUN(x);
VE_IN_RUN(z);
VE_IN_RUN(speedvec);
VE_IN_RUN(Collision_xmin);
VE_IN_RUN(AABB_MaxWidth);
VE_IN_RUN(Image_Diameter);
VE_IN_RUN(autocenter);
VE_IN_RUN(emitter);
VE_IN_RUN(PM);
VE_IN_RUN(gsizex);
VE_IN_RUN(emissionangle);
#undef VE_IN_RUN
#pragma GCC diagnostic pop

inline ParticleList::iterator& ParticleList::iterator::operator++() {
    p_ = p_->list_next_;
    return *this;
}

inline bool ParticleList::contains(const veParticle* p) const { return p && p->list_ == this; }

inline void ParticleList::remove(veParticle* p) {
    if (!contains(p)) return;
    if (p->list_prev_) p->list_prev_->list_next_ = p->list_next_;
    else first_ = p->list_next_;
    if (p->list_next_) p->list_next_->list_prev_ = p->list_prev_;
    else last_ = p->list_prev_;
    p->list_prev_ = p->list_next_ = nullptr;
    p->list_ = nullptr;
    --count_;
}

inline void ParticleList::push_back(veParticle* p) {
    if (!p) return;
    if (p->list_) p->list_->remove(p);
    p->list_ = this;
    p->list_prev_ = last_;
    p->list_next_ = nullptr;
    if (last_) last_->list_next_ = p;
    else first_ = p;
    last_ = p;
    ++count_;
}

inline void ParticleList::clear() {
    while (first_) remove(first_);
}
