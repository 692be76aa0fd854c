/*
 * Implements the node of the entity tree: a fixed-step update that moves an entity, places it
 * through its parent and then widens the bounds, plus the child list and tweened drawing. Updates
 * run parent first, so children read a matrix and world place that are already current, and their
 * boxes and radii then grow those of their ancestors. Render blends captured values with current
 * ones, so a capture has to come before the update that changes them. Adding, removing and
 * destroying share one unlinking helper, and their callers keep the child count and back-links in
 * step with the list.
 */
#include "engine/entity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/entity_steps.h"
#include "engine/shapes.h"
#include "platform/renderer.h"

// Steps from the front, so the cost grows with n. With three children, at(1) steps once and
// returns the second, while at(3) runs off the end and returns nullptr.
veEntity* veChildList::at(std::size_t n) const {
    veEntity* e = first_;
    while (e && n--) e = e->link.next;
    return e;
}

// The members start from their defaults, with a new rest block, so the assignment finds no parent,
// no children and a child count of 0 to keep. Copying the base class does not share the other
// entity's ownership.
veEntity::veEntity(const veEntity& other) : std::enable_shared_from_this<veEntity>(other) {
    *this = other;
}

veEntity& veEntity::operator=(const veEntity& other) {
    if (this == &other) return *this;
    // Tree links are kept: save them around the member-wise copy.
    veEntity* keepparent = parent;
    veEntity* keeproot = rootparent;
    // Copying the rest block would overwrite this count. The list links inside the same block
    // survive, because their own assignment does nothing.
    int keepcount = rest->childcount;
    *rest = *other.rest;
    // haschildren_ and held_ are left out of this copy on purpose of the list: they describe the
    // target's own links, which stay.
    x = other.x; y = other.y; oldx = other.oldx; oldy = other.oldy;
    wx = other.wx; wy = other.wy; oldwx = other.oldwx; oldwy = other.oldwy;
    z = other.z; oldz = other.oldz; relative = other.relative;
    matrix = other.matrix; rotvec = other.rotvec; speedvec = other.speedvec;
    red = other.red; green = other.green; blue = other.blue;
    width = other.width; height = other.height;
    weight = other.weight; gravity = other.gravity; baseweight = other.baseweight;
    scalex = other.scalex; scaley = other.scaley; oldscalex = other.oldscalex; oldscaley = other.oldscaley;
    speed = other.speed; basespeed = other.basespeed; UpdateSpeed = other.UpdateSpeed;
    direction = other.direction; directionlocked = other.directionlocked;
    angle = other.angle; oldangle = other.oldangle;
    relativeangle = other.relativeangle; oldrelativeangle = other.oldrelativeangle;
    avatar = other.avatar;
    framerate = other.framerate;
    currentframe = other.currentframe; oldcurrentframe = other.oldcurrentframe;
    animating = other.animating; animateonce = other.animateonce;
    handlex = other.handlex; handley = other.handley; autocenter = other.autocenter;
    dob = other.dob; age = other.age;
    dead = other.dead; lifetime = other.lifetime;
    AABB_Calculate = other.AABB_Calculate;
    Collision_xmin = other.Collision_xmin; Collision_ymin = other.Collision_ymin;
    Collision_xmax = other.Collision_xmax; Collision_ymax = other.Collision_ymax;
    AABB_xmin = other.AABB_xmin; AABB_ymin = other.AABB_ymin;
    AABB_xmax = other.AABB_xmax; AABB_ymax = other.AABB_ymax;
    AABB_MaxWidth = other.AABB_MaxWidth; AABB_MaxHeight = other.AABB_MaxHeight;
    AABB_MinWidth = other.AABB_MinWidth; AABB_MinHeight = other.AABB_MinHeight;
    Radius_Calculate = other.Radius_Calculate;
    Image_Radius = other.Image_Radius; Entity_Radius = other.Entity_Radius; Image_Diameter = other.Image_Diameter;
    blendmode = other.blendmode; alpha = other.alpha; pixelspersecond = other.pixelspersecond;
    parent = keepparent;
    rootparent = keeproot;
    rest->childcount = keepcount;
    return *this;
}

namespace {
// Clears the root links to gone at every depth below e. It also descends below a child that has
// another root, since a deeper entity may still point at gone.
void ClearRootLinks(veEntity* e, veEntity* gone) {
    for (veEntity* c : e->children) {
        if (c->rootparent == gone) c->rootparent = nullptr;
        ClearRootLinks(c, gone);
    }
}
}  // namespace

veEntity::~veEntity() {
    // Children still listed lose their link to this entity; shared ones are
    // released (and end with it unless held elsewhere).
    ClearRootLinks(this, this);
    // Each turn takes off the front child, so the loop ends with an empty list. hold keeps a
    // shared child alive until both of its back-links have been checked.
    while (veEntity* c = children.first_) {
        std::shared_ptr<veEntity> hold = Unlink(c);
        if (c->parent == this) c->parent = nullptr;
        if (c->rootparent == this) c->rootparent = nullptr;
    }
    // Reached by an entity that the list does not keep alive, such as a pooled one: it takes
    // itself out so that no sibling or running walk still points at it. The owner is read first
    // because Unlink clears that field.
    if (rest->link.owner) {
        veEntity* owner = rest->link.owner;
        owner->Unlink(this);
        --owner->rest->childcount;
    }
}

// Leaves e's parent pointer and this entity's childcount alone; callers that need them changed do
// so themselves.
std::shared_ptr<veEntity> veEntity::Unlink(veEntity* e) {
    // Nested walks over this list are chained through outer. If A, B and C are listed and B is
    // removed during A's call, the cursor moves from B to C here, before B's own next pointer is
    // cleared.
    for (veChildList::Cursor* w = rest->link.walks; w; w = w->outer)
        if (w->next == e) w->next = e->link.next;
    if (e->rest->link.prev) e->rest->link.prev->link.next = e->link.next;
    else children.first_ = e->link.next;
    if (e->link.next) e->link.next->rest->link.prev = e->rest->link.prev;
    else children.last_ = e->rest->link.prev;
    --children.count_;
    haschildren_ = children.count_ != 0;
    e->rest->link.prev = e->link.next = e->rest->link.owner = nullptr;
    e->held_ = false;
    // The reference goes to the caller instead of being dropped here, since e could otherwise end
    // while the caller still has to write to it.
    return std::move(e->rest->link.hold);
}

// A shared child may end on each turn, when hold leaves its scope. childcount is not touched, so
// ClearChildren resets it separately.
void veEntity::ReleaseAllChildren() {
    while (veEntity* c = children.first_) {
        std::shared_ptr<veEntity> hold = Unlink(c);
    }
}

// --- update family ----------------------------------------------------------

void veEntity::Update() {
    // The order matters: the bounds need the new world place, and this entity's own bounds must be
    // set before the children run, because the children grow them.
    Advance(EngineUpdateFrequency());
    if (AABB_Calculate) UpdateBoundingBox();
    if (Radius_Calculate) UpdateEntityRadius();
    UpdateChildren();
}

// Needs a parent, and one whose matrix, zoom and world place are already current for this step.
veVector2 veEntity::FollowParent() {
    SetZ(parent->z);
    matrix = matrix.transform(parent->matrix);
    const veVector2 v = parent->matrix.transformvector({x, y});
    // The zoom stretches the turned offset, not the parent's place: a parent at 100, an offset of
    // 10 and a z of 2 give 120. At a z of 1 the product would change nothing and is skipped.
    if (z != 1) {
        wx = parent->wx + v.x * z;
        wy = parent->wy + v.y * z;
    } else {
        wx = parent->wx + v.x;
        wy = parent->wy + v.y;
    }
    return v;
}

// The matrix is rebuilt from the angle each time because FollowParent multiplies the parent's
// matrix onto it; without the fresh start the turns would pile up from call to call.
void veEntity::MiniUpdate() {
    matrix = veMatrix2::Rotation(angle);
    if (parent && relative) FollowParent();
    else PlaceInWorld();
}

void veEntity::PlaceInWorld() {
    if (parent) SetZ(parent->z);
    wx = x;
    wy = y;
}

void veEntity::UpdateChildren() {
    ForEachChild([](veEntity& c) { c.Update(); });
}

void veEntity::CaptureAll() {
    Capture();
    ForEachChild([](veEntity& c) { c.CaptureAll(); });
}

// --- bounds -----------------------------------------------------------------

void veEntity::UpdateBoundingBox() {
    SetOwnBox();
    // An entity with children leaves the climb to the childless ones below it, whose walk passes
    // through this box and carries it further up.
    if (!haschildren_) UpdateParentBoundingBox();
}

void veEntity::UpdateParentBoundingBox() {
    // Each parent up to the root grows to take in its child's box.
    // The child's box is read before the parent's is written (they are never
    // the same entity), so nothing is read twice.
    Box4 box = GatherBox4(AABB_xmin, AABB_ymin, AABB_xmax, AABB_ymax);
    // Boxes are kept relative to their own entity's world place, so each step needs the offset
    // between the two. A child at 30 under a parent at 10 has a dx of 20, and its right edge of 5
    // counts as 25 there.
    for (veEntity* c = this; c->parent; c = c->parent) {
        veEntity& p = *c->parent;
        const float dx = c->wx - p.wx, dy = c->wy - p.wy;
        box = GrowParentBox(box, Box4Of(dx, dy, dx, dy), LoadBox4(&p.AABB_xmin));
        // The grown box is stored and also carried on, so the next ancestor takes in all that was
        // gathered so far. Going through the address of AABB_xmin relies on the four bounds
        // staying adjacent and in their declared order.
        StoreBox4(&p.AABB_xmin, box);
    }
}

void veEntity::UpdateEntityRadius() {
    SetOwnRadius();
    if (rootparent) UpdateRootParentEntityRadius();
}

void veEntity::UpdateRootParentEntityRadius() {
    if (!rootparent || alpha == 0) return;
    veEntity& root = *rootparent;
    // Each entity reports its own image straight to the root, so Entity_Radius is not needed here.
    // With a root radius of 50, an image of radius 10 at a distance of 60 raises it to 70.
    GrowRootRadius(root.Entity_Radius, double(root.wx) - wx, double(root.wy) - wy, Image_Radius);
}

namespace {
// to_chars writes the shortest text that reads back as the same float, whatever the locale. It
// adds no terminator, so the string is cut at the returned end.
std::string FloatText(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

void veEntity::UpdateParentEntityRadius() {
    if (!parent || alpha == 0) return;
    veEntity& p = *parent;
    // With children, Entity_Radius stands for what lies below as well; a childless entity has only
    // its image to report.
    const float radius = haschildren_ ? Entity_Radius : Image_Radius;
    const float distance = GetDistance(wx, wy, p.wx, p.wy);
    // The radius grows here but never shrinks: a radius of 20 at a distance of 30 adds 5 to a
    // parent radius of 45, and nothing to one of 60.
    p.Entity_Radius += std::max(0.0f, distance + radius - p.Entity_Radius);
    // The line is only built when someone listens.
    if (Engine().DebugLog)
        EngineDebugLog(rest->name + " - Radius: " + FloatText(radius) + " | Distance to Parent: " + FloatText(distance));
    // The climb comes after the parent has grown, so that the grandparent is measured against the
    // new radius. It ends at an entity with no parent or with an alpha of 0.
    p.UpdateParentEntityRadius();
}

void veEntity::AssignRootParent(veEntity* e) {
    if (!e) return;
    if (!parent) e->rootparent = this;
    else parent->AssignRootParent(e);
}

// --- debug drawing ------------------------------------------------------------

void veEntity::DrawBoundingBox() {
    // The bounds are offsets from the world place, so it is added to the corner only; the sizes
    // are differences.
    CurrentRenderer().DrawRect(wx + AABB_xmin, wy + AABB_ymin, AABB_xmax - AABB_xmin, AABB_ymax - AABB_ymin);
}

void veEntity::DrawImageBoundary() {
    CurrentRenderer().DrawOval(wx - Image_Radius, wy - Image_Radius, Image_Radius * 2, Image_Radius * 2);
}

void veEntity::DrawEntityBoundary() {
    CurrentRenderer().DrawOval(wx - Entity_Radius, wy - Entity_Radius, Entity_Radius * 2, Entity_Radius * 2);
}

// oldz follows at once, so the next Render shows the new zoom without tweening towards it.
void veEntity::Zoom(float delta) {
    z += delta;
    oldz = z;
}

// --- children ---------------------------------------------------------------

void veEntity::AddChild(veEntity* e) {
    if (!e || e == this) return;
    // An ancestor as child would close a loop. The walk up also finds the
    // root that AssignRootParent(e) would climb to once e hangs below this.
    veEntity* root = this;
    for (veEntity* a = parent; a; a = a->parent) {
        if (a == e) return;
        root = a;
    }
    // Null for an entity that no shared_ptr owns, which is then linked but not kept alive. It must
    // be taken before e leaves its old list, whose reference may be the last one.
    std::shared_ptr<veEntity> hold = e->weak_from_this().lock();
    if (e->rest->link.owner) {
        // One list at a time: it leaves the list it was in.
        veEntity* old = e->rest->link.owner;
        old->Unlink(e);
        // If old is this same entity, the child just moves to the end of the list: the count drops
        // here and rises again below.
        --old->rest->childcount;
    }
    e->rest->link.owner = this;
    e->rest->link.prev = children.last_;
    e->link.next = nullptr;
    if (children.last_) children.last_->link.next = e;
    else children.first_ = e;
    children.last_ = e;
    ++children.count_;
    haschildren_ = true;
    // Has to be set before the next line, which empties hold.
    e->held_ = hold != nullptr;
    e->rest->link.hold = std::move(hold);
    e->parent = this;
    // Only the child itself takes over this setting; SetRadiusCalculate is the call that reaches
    // deeper levels.
    e->Radius_Calculate = Radius_Calculate;
    e->rootparent = root;
    ++rest->childcount;
}

void veEntity::RemoveChild(veEntity* e) {
    if (!e || e->rest->link.owner != this) {
        // An entity that is not in this list is not unlinked and changes no count; at most its
        // plain parent pointer is cleared.
        if (e && e->parent == this) e->parent = nullptr;
        return;
    }
    // hold keeps e alive until the function returns, so its parent can still be written when the
    // list had the last reference.
    std::shared_ptr<veEntity> hold = Unlink(e);
    e->parent = nullptr;
    --rest->childcount;
}

// Does not take this entity out of its owner's list; that is left to the owner. The children are
// destroyed before they are released, because a release may end them.
void veEntity::Destroy() {
    parent = nullptr;
    avatar.reset();
    rootparent = nullptr;
    ForEachChild([](veEntity& c) { c.Destroy(); });
    ReleaseAllChildren();
    rest->destroyed = 1;
}

void veEntity::ClearChildren() {
    ForEachChild([](veEntity& c) { c.Destroy(); });
    ReleaseAllChildren();
    rest->childcount = 0;
}

// Marks everything below as dying, the deepest first, and unlinks nothing. This entity's own dead
// flag is left as it is.
void veEntity::KillChildren() {
    ForEachChild([](veEntity& c) {
        c.KillChildren();
        c.dead = 1;
    });
}

// --- movement and accessors ---------------------------------------------------

void veEntity::Rotate(float degrees) { angle += degrees; }
void veEntity::Move(float dx, float dy) {
    x += dx;
    y += dy;
}

int veEntity::GetRed() const { return red; }
void veEntity::SetRed(int v) { red = v; }
int veEntity::GetGreen() const { return green; }
void veEntity::SetGreen(int v) { green = v; }
int veEntity::GetBlue() const { return blue; }
void veEntity::SetBlue(int v) { blue = v; }
void veEntity::SetEntityColor(int nred, int ngreen, int nblue) {
    red = nred;
    green = ngreen;
    blue = nblue;
}
float veEntity::GetEntityAlpha() const { return alpha; }
float veEntity::GetImageRadius() const { return Image_Radius; }
float veEntity::GetEntityRadius() const { return Entity_Radius; }
void veEntity::SetEntityAlpha(float v) { alpha = v; }
void veEntity::SetX(float v) { x = v; }
void veEntity::SetY(float v) { y = v; }
void veEntity::SetZ(float v) { z = v; }
float veEntity::GetX() const { return x; }
float veEntity::GetY() const { return y; }
void veEntity::SetPosition(float nx, float ny) {
    x = nx;
    y = ny;
}
void veEntity::SetWX(float v) { wx = v; }
void veEntity::SetWY(float v) { wy = v; }
void veEntity::SetAutoCenter(int v) { autocenter = v; }
void veEntity::SetAngle(float v) { angle = v; }
void veEntity::SetBlendMode(BlendMode v) { blendmode = v; }
void veEntity::SetHandleX(int v) { handlex = v; }
void veEntity::SetHandleY(int v) { handley = v; }
void veEntity::SetName(const std::string& v) { rest->name = v; }
// AddChild changes the list, the count and the root link together. Null does nothing, so detaching
// an entity takes RemoveChild on its parent.
void veEntity::SetParent(veEntity* e) {
    if (e) e->AddChild(this);
}
void veEntity::SetRelative(int v) { relative = v; }
void veEntity::SetEntityScale(float sx, float sy) {
    scalex = sx;
    scaley = sy;
}
void veEntity::SetSpeed(float v) { speed = v; }
float veEntity::GetSpeed() const { return speed; }
int veEntity::GetRadiusCalculate() const { return Radius_Calculate; }
void veEntity::SetRadiusCalculate(int v) {
    Radius_Calculate = v;
    ForEachChild([v](veEntity& c) { c.SetRadiusCalculate(v); });
}
float veEntity::GetFrameRate() const { return framerate; }
void veEntity::SetFrameRate(float v) { framerate = v; }
int veEntity::GetAnimating() const { return animating; }
void veEntity::SetAnimating(int v) { animating = v; }
float veEntity::GetCurrentFrame() const { return currentframe; }
void veEntity::SetCurrentFrame(float v) { currentframe = v; }
// Centres the shape's box on the entity: a 64 by 32 shape spans -32 to 32 across and -16 to 16
// down. Without a shape the box shrinks to a point.
void veEntity::SetSprite(const std::shared_ptr<TAnimImage>& shape) {
    avatar = shape;
    const float w = shape ? float(shape->width) : 0.0f, h = shape ? float(shape->height) : 0.0f;
    AABB_MaxWidth = w * 0.5f;
    AABB_MaxHeight = h * 0.5f;
    AABB_MinWidth = w * -0.5f;
    AABB_MinHeight = h * -0.5f;
}
void veEntity::SetAnimateOnce(int v) { animateonce = v; }
void veEntity::SetUpdateSpeed(int v) { UpdateSpeed = float(v); }
float veEntity::GetAngle() const { return angle; }
int veEntity::GetHandleX() const { return handlex; }
int veEntity::GetHandleY() const { return handley; }
BlendMode veEntity::GetBlendMode() const { return blendmode; }
int veEntity::GetRelative() const { return relative; }
const std::string& veEntity::GetName() const { return rest->name; }
void veEntity::GetEntityScale(float& sx, float& sy) const {
    sx = scalex;
    sy = scaley;
}
const std::shared_ptr<TAnimImage>& veEntity::GetSprite() const { return avatar; }
veEntity* veEntity::GetParent() const { return parent; }
const veChildList& veEntity::GetChildren() const { return children; }
int veEntity::GetLifeTime() const { return lifetime; }
void veEntity::SetLifeTime(int v) { lifetime = v; }
float veEntity::GetAge() const { return age; }
void veEntity::SetAge(float v) { age = v; }
void veEntity::Decay(float ms) { age += ms; }
float veEntity::GetWX() const { return wx; }
float veEntity::GetWY() const { return wy; }
float veEntity::GetEntityDirection() const { return direction; }
void veEntity::SetEntityDirection(float v) { direction = v; }
int veEntity::GetOKToRender() const { return rest->oktorender; }
void veEntity::SetOKToRender(int v) { rest->oktorender = v; }
bool veEntity::HasBoundingBox() const { return AABB_Calculate != 0; }
void veEntity::CalculateBoundingBox(int v) { AABB_Calculate = v; }

// A tween of 0 draws the captured values and 1 the current ones; at 0.25 a wx that went from 10 to
// 20 is drawn at 12.5.
void veEntity::Render(float tween) {
    // A failed test skips only this entity's own shape, and the children are still rendered. The
    // check on frames also keeps the remainder below from dividing by zero.
    if (rest->oktorender && avatar && avatar->Image && avatar->frames > 0) {
        Renderer2D& gfx = CurrentRenderer();
        RendererImage& img = *avatar->Image;
        if (autocenter) img.SetHandle(float(avatar->width / 2), float(avatar->height / 2));
        else img.SetHandle(float(handlex), float(handley));
        const float tz = TweenValues(oldz, z, tween);
        gfx.SetBlend(blendmode);
        gfx.SetAlpha(alpha);
        gfx.SetColor(red, green, blue);
        gfx.SetRotation(TweenValues(oldrelativeangle, relativeangle, tween));
        gfx.SetScale(TweenValues(oldscalex, scalex, tween) * tz, TweenValues(oldscaley, scaley, tween) * tz);
        // A frame far beyond the int range (a file's frame rate run long) saturates.
        int frame = SaturateToInt(TweenValues(oldcurrentframe, currentframe, tween)) % avatar->frames;
        // The remainder keeps the sign of its left side: with 8 frames, -1 stays -1 and becomes 7,
        // the last frame.
        if (frame < 0) frame += avatar->frames;
        DrawShapeFrame(*avatar, TweenValues(oldwx, wx, tween), TweenValues(oldwy, wy, tween), frame);
    }
    ForEachChild([tween](veEntity& c) { c.Render(tween); });
}

// Being made by make_shared is what lets AddChild obtain a reference, so a parent's list keeps the
// entity alive.
std::shared_ptr<veEntity> CreateEntity() { return std::make_shared<veEntity>(); }
