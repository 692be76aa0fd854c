#pragma once
// veEntity: the node every effect, emitter and particle is built on. It moves by
// fixed steps, places itself in the world through its parent and keeps the old
// values that drawing tweens from.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine_state.h"
#include "engine/simd.h"
#include "engine/vemath.h"
#include "platform/blend_mode.h"

class TAnimImage;
class veEntity;
class veParticle;

// A shape's sides as an entity's radius reads them: worked out once for all
// the particles of a walk that share the shape.
struct ShapeSides {
    float w = 0, h = 0, halfw = 0, halfh = 0, mr = 0;
    ShapeSides() = default;
    inline explicit ShapeSides(const TAnimImage& s);  // entity_steps.h
};

// Children are an intrusive, ordered list: adding and removing never allocate
// or search. A child made by std::shared_ptr is kept alive by the list while it
// is listed; pooled particles (not made by shared_ptr) are owned by their pool.
// Removing any child while the list is walked with ForEachChild is safe.
class veChildList {
public:
    class iterator {
    public:
        explicit iterator(veEntity* e = nullptr) : e_(e) {}
        veEntity* operator*() const { return e_; }
        iterator& operator++();
        bool operator==(const iterator& o) const { return e_ == o.e_; }
        bool operator!=(const iterator& o) const { return e_ != o.e_; }

    private:
        veEntity* e_;
    };

    veChildList() = default;
    // A copied entity starts without children; assigning keeps the target's own.
    veChildList(const veChildList&) {}
    veChildList& operator=(const veChildList&) { return *this; }

    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(nullptr); }
    veEntity* front() const { return first_; }
    veEntity* back() const { return last_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The n-th child, or nullptr.
    veEntity* at(std::size_t n) const;

private:
    friend class veEntity;
    friend struct veChildLinkRest;
    // One per walk in progress; removals move a cursor on past the removed child.
    struct Cursor {
        veEntity* next;
        Cursor* outer;
    };
    veEntity* first_ = nullptr;
    veEntity* last_ = nullptr;
    // 32 bits: the entity keeps its handle and blend mode beside it, in the
    // first cache line of a pooled particle.
    std::uint32_t count_ = 0;
};

// This entity's place in its parent's child list: the part a walk reads. Never copied.
struct veChildLink {
    veChildLink() = default;
    veChildLink(const veChildLink&) {}
    veChildLink& operator=(const veChildLink&) { return *this; }
    veEntity* next = nullptr;
};

// The rest of the list fields, which only adding and removing read: this
// entity's place in its parent's list, and the walks in progress over its
// own. Never copied.
struct veChildLinkRest {
    veChildLinkRest() = default;
    veChildLinkRest(const veChildLinkRest&) {}
    veChildLinkRest& operator=(const veChildLinkRest&) { return *this; }
    veEntity* prev = nullptr;
    veEntity* owner = nullptr;           // whose list holds this entity
    std::shared_ptr<veEntity> hold;      // the list's reference, for shared entities
    veChildList::Cursor* walks = nullptr;
};

// The fields of an entity that a particle's update never reads (a particle
// that ends clears its child count, once).
struct veEntityRest {
    veChildLinkRest link;
    // Read by a particle's update only with alpha or colour repeats.
    float rptageA = 0, rptageC = 0;
    int acycles = 0, ccycles = 0;
    std::string name;
    veMatrix2 spawnmatrix = veMatrix2::Identity();
    veVector2 gravvec;
    int r = 0, g = 0, b = 0;
    int oldred = 255, oldgreen = 255, oldblue = 255;
    float oldweight = 0;
    float sizex = 1, sizey = 1;
    float oldcs = 0;
    float frameoffset = 0;
    int animaction = 0;
    int oktorender = 1;
    float oldage = 0;
    int destroyed = 0;
    float timediff = 0;
    int childcount = 0;
    float oldalpha = 0;
    int runchildren = 0;
};

class veEntity : public std::enable_shared_from_this<veEntity> {
public:
    veEntity() = default;
    // Copies take the values only: parent, root parent and children stay those
    // of the target (none for a new copy).
    veEntity(const veEntity& other);
    veEntity& operator=(const veEntity& other);
    virtual ~veEntity();

    // What no particle update reads, kept beside the entity (one block made
    // with it), so that the record an update walks stays small.
    std::unique_ptr<veEntityRest> rest = std::make_unique<veEntityRest>();

    // --- update family -------------------------------------------------------
    virtual void Update();
    virtual void MiniUpdate();
    // MiniUpdate's place for an entity in world space (not relative, or no
    // parent): the parent's zoom, and the local place as the world's.
    void PlaceInWorld();
    virtual void UpdateChildren();
    // Keeps the values drawing tweens from (inline: every particle calls it).
    virtual void Capture() {
        oldz = z;
        oldwx = wx;
        oldwy = wy;
        oldx = x;
        oldy = y;
        oldangle = angle;
        oldrelativeangle = relativeangle;
        oldscalex = scalex;
        oldscaley = scaley;
        oldcurrentframe = currentframe;
    }
    virtual void CaptureAll();
    // Hands the movement the sine and cosine of `degrees` (SinCosDeg's) when
    // they are known already: it reuses them while it moves along that direction.
    void KeepDirectionTrig(float degrees, double sine, double cosine) {
        trigdirection_ = std::bit_cast<std::uint32_t>(degrees);
        trigsin_ = sine;
        trigcos_ = cosine;
    }

    // --- bounds --------------------------------------------------------------
    virtual void UpdateBoundingBox();
    virtual void UpdateEntityRadius();
    virtual void UpdateParentEntityRadius();
    virtual void UpdateRootParentEntityRadius();
    virtual void UpdateParentBoundingBox();
    virtual void AssignRootParent(veEntity* e);

    // --- debug drawing through CurrentRenderer() -----------------------------
    virtual void DrawBoundingBox();
    virtual void DrawImageBoundary();
    virtual void DrawEntityBoundary();

    virtual void Zoom(float delta);

    // --- children ------------------------------------------------------------
    virtual void AddChild(veEntity* e);
    virtual void Destroy();
    virtual void RemoveChild(veEntity* e);
    virtual void ClearChildren();
    virtual void KillChildren();

    // Calls f(child) for every child in order. A child may leave the list (or
    // remove a sibling) during the call; the walk goes on with the next child
    // still listed, and keeps a shared child alive until its call returns.
    template <class F>
    void ForEachChild(F&& f);

    // --- movement ------------------------------------------------------------
    virtual void Rotate(float degrees);
    virtual void Move(float dx, float dy);

    // --- accessors -----------------------------------------------------------
    virtual int GetRed() const;
    virtual void SetRed(int v);
    virtual int GetGreen() const;
    virtual void SetGreen(int v);
    virtual int GetBlue() const;
    virtual void SetBlue(int v);
    virtual void SetEntityColor(int nred, int ngreen, int nblue);
    virtual float GetEntityAlpha() const;
    virtual float GetImageRadius() const;
    virtual float GetEntityRadius() const;
    virtual void SetEntityAlpha(float v);
    virtual void SetX(float v);
    virtual void SetY(float v);
    virtual void SetZ(float v);
    virtual float GetX() const;
    virtual float GetY() const;
    virtual void SetPosition(float nx, float ny);
    virtual void SetWX(float v);
    virtual void SetWY(float v);
    virtual void SetAutoCenter(int v);
    virtual void SetAngle(float v);
    virtual void SetBlendMode(BlendMode v);
    virtual void SetHandleX(int v);
    virtual void SetHandleY(int v);
    virtual void SetName(const std::string& v);
    virtual void SetParent(veEntity* e);
    virtual void SetRelative(int v);
    virtual void SetEntityScale(float sx, float sy);
    virtual void SetSpeed(float v);
    virtual float GetSpeed() const;
    virtual int GetRadiusCalculate() const;
    virtual void SetRadiusCalculate(int v);
    virtual float GetFrameRate() const;
    virtual void SetFrameRate(float v);
    virtual int GetAnimating() const;
    virtual void SetAnimating(int v);
    virtual float GetCurrentFrame() const;
    virtual void SetCurrentFrame(float v);
    virtual void SetSprite(const std::shared_ptr<TAnimImage>& shape);
    virtual void SetAnimateOnce(int v);
    virtual void SetUpdateSpeed(int v);
    virtual float GetAngle() const;
    virtual int GetHandleX() const;
    virtual int GetHandleY() const;
    virtual BlendMode GetBlendMode() const;
    virtual int GetRelative() const;
    virtual const std::string& GetName() const;
    virtual void GetEntityScale(float& sx, float& sy) const;
    virtual const std::shared_ptr<TAnimImage>& GetSprite() const;
    virtual veEntity* GetParent() const;
    virtual const veChildList& GetChildren() const;
    virtual int GetLifeTime() const;
    virtual void SetLifeTime(int v);
    virtual float GetAge() const;
    virtual void SetAge(float v);
    virtual void Decay(float ms);
    virtual float GetWX() const;
    virtual float GetWY() const;
    virtual float GetEntityDirection() const;
    virtual void SetEntityDirection(float v);
    virtual int GetOKToRender() const;
    virtual void SetOKToRender(int v);
    virtual bool HasBoundingBox() const;
    virtual void CalculateBoundingBox(int v);

    // Draws the shape tweened between the captured and current values, then the children.
    virtual void Render(float tween);

    // True for a veParticle; the walk asks it of every child, so it is a flag,
    // not a virtual call or a dynamic cast.
    bool IsParticle() const { return isparticle_; }

    static float TweenValues(float oldvalue, float current, float tween) {
        return (current - oldvalue) * tween + oldvalue;
    }


protected:
    // The part of Update before the bounds: movement, the place in the world
    // and the animation frame, at `freq` updates per second. Advance,
    // SetOwnRadius and PlaceInParent are defined in entity_steps.h.
    inline void Advance(float freq);
    // The entity's own box from its shape box, scale and zoom (the first half
    // of UpdateBoundingBox), handed back as (xmin, ymin, xmax, ymax); defined
    // in entity_steps.h.
    inline Box4 SetOwnBox();
    // The entity's own radius as drawn (the first half of UpdateEntityRadius),
    // from its shape's sides (none: no shape).
    inline void SetOwnRadius();
    inline void SetOwnRadius(const ShapeSides* s);
    // Sets wx, wy (and, when relative, z, matrix and relativeangle) from the parent.
    inline void PlaceInParent();
    // For a relative entity with a parent: takes the parent's zoom, turns the
    // matrix with the parent's and sets wx, wy. Returns the local position
    // turned by the parent's matrix.
    veVector2 FollowParent();

private:
    friend class veChildList;
    // Takes e out of this entity's list; the list's reference is handed back.
    std::shared_ptr<veEntity> Unlink(veEntity* e);
    void ReleaseAllChildren();

public:
    // The first cache line of a pooled particle holds, with the virtual table
    // and the blocks above, only these: the list takes no padding, so the
    // handle and blend mode fill its tail.
    [[no_unique_address]] veChildList children;
    // Read by a particle's update only for a shape not centred.
    int handlex = 0, handley = 0;
    // Drawing's, not the update's.
    BlendMode blendmode = BlendMode::Alpha;
    // This entity's next sibling (not part of the entity's values); it starts
    // a cache line of a pooled particle.
    veChildLink link;

    // --- fields a particle's update reads ------------------------------------
    // From link.next on, these and the particle's own fields that follow them
    // lie in one run of memory (see kParticleReadBegin in particle.h). Every
    // byte counts: one more field here costs every particle a cache line.

private:
    // Sine and cosine of the direction last moved along, keyed by its bits:
    // a particle's direction seldom changes from one update to the next. They
    // start as those of a direction of +0, so no flag says they are set.
    std::uint32_t trigdirection_ = 0;

protected:
    // Set by veParticle only: the walk over an emitter's particles tells them
    // from other children without reading the virtual table.
    bool isparticle_ = false;

private:
    friend class veChildList;
    // link.hold is set; a walk over the list reads it only then (it lies
    // outside the run of fields an update reads).
    bool held_ = false;

protected:
    // children is not empty, kept beside the fields an update reads (the
    // list's own count lies outside them).
    bool haschildren_ = false;

public:
    std::int8_t dead = 0;  // 0 alive, 1 dying, 2 asked to die at the next update

private:
    double trigsin_ = 0, trigcos_ = 1;

public:
    veEntity* parent = nullptr;      // back-link, not owning
    veEntity* rootparent = nullptr;  // back-link, not owning
    std::shared_ptr<TAnimImage> avatar;
    veMatrix2 matrix = veMatrix2::Identity();
    veVector2 rotvec;
    float x = 0, y = 0;
    float oldx = 0, oldy = 0;
    float wx = 0, wy = 0;
    float oldwx = 0, oldwy = 0;
    float z = 1;
    float oldz = 1;
    int relative = 1;
    float speed = 0;
    float basespeed = 0;
    float UpdateSpeed = 1;
    float direction = 0;
    int directionlocked = 0;
    float pixelspersecond = 0;
    veVector2 speedvec;
    float weight = 0;
    float gravity = 0;
    float baseweight = 0;
    float angle = 0;
    float oldangle = 0;
    float relativeangle = 0;
    float oldrelativeangle = 0;
    float scalex = 1, scaley = 1;
    float oldscalex = 1, oldscaley = 1;
    float width = 0, height = 0;
    int red = 255, green = 255, blue = 255;
    float alpha = 1;
    float framerate = 1;
    float currentframe = 0;
    float oldcurrentframe = 0;
    int animating = 0;
    int animateonce = 0;
    float dob = 0;
    float age = 0;
    int lifetime = 0;
    int AABB_Calculate = 1;
    float Collision_xmin = 0, Collision_ymin = 0, Collision_xmax = 0, Collision_ymax = 0;
    float AABB_xmin = 0, AABB_ymin = 0, AABB_xmax = 0, AABB_ymax = 0;
    float AABB_MaxWidth = 0, AABB_MaxHeight = 0, AABB_MinWidth = 0, AABB_MinHeight = 0;
    int Radius_Calculate = 1;
    float Image_Radius = 0;
    float Entity_Radius = 0;
    float Image_Diameter = 0;
    int autocenter = 1;
};

std::shared_ptr<veEntity> CreateEntity();

// The root's radius grown to take in an entity of radius `image_radius`
// (dx, dy from the entity to the root, UpdateRootParentEntityRadius).
inline void GrowRootRadius(float& root_radius, double dx, double dy, float image_radius) {
    const double d2 = dx * dx + dy * dy;
    // Well inside the root's radius the growth below is 0 and its square root
    // can be skipped: the margin covers every rounding of the full sum. (Adding
    // 0 is kept: it turns a radius of -0 into 0 as the full sum does.)
    const double room = double(root_radius) - double(image_radius);
    if (room > 1e-30 && room < 1e30 && d2 < room * room * (1 - 1e-6)) {
        root_radius += 0.0f;
        return;
    }
    root_radius += std::max(0.0f, float(std::sqrt(d2)) + image_radius - root_radius);
}

inline veChildList::iterator& veChildList::iterator::operator++() {
    e_ = e_->link.next;
    return *this;
}

template <class F>
void veEntity::ForEachChild(F&& f) {
    if (!children.first_) return;
    // The cursor is listed while the walk runs so that removals move it on.
    // The guard that unlists it names the field itself (not a copy of its
    // address kept in escaped memory), so the compiler sees the unlisting.
    veChildLinkRest& links = rest->link;
    veChildList::Cursor cursor{children.first_, links.walks};
    struct Unlist {
        veChildLinkRest& links;
        const veChildList::Cursor& cursor;
        ~Unlist() { links.walks = cursor.outer; }
    } unlist{links, cursor};
    links.walks = &cursor;
    while (veEntity* c = cursor.next) {
        cursor.next = c->link.next;
        if (c->held_) {
            const std::shared_ptr<veEntity> keep = c->rest->link.hold;
            f(*c);
        } else {
            f(*c);  // nothing to keep alive (a pooled particle: its pool owns it)
        }
    }
}
