#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/entity.h"
#include "engine/entity_steps.h"
#include "engine/shapes.h"
#include "platform/recording_renderer.h"
#include "support/engine_fixture.h"

namespace {

class EntityTest : public EngineTest {
protected:

    // A shape of frames w x h without pixels: only its numbers matter here.
    static TAnimImagePtr Shape(int w, int h, int frames, float maxradius = 0) {
        auto s = std::make_shared<TAnimImage>();
        s->width = w;
        s->height = h;
        s->frames = frames;
        s->Max_Radius = maxradius;
        return s;
    }

};

// The bit tests the update takes for v != 0 and v != 1 agree with the float
// compares on the values where a bit test could go wrong.
TEST(EntityBitTest, ZeroAndOneTestsAgreeWithFloatCompares) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            std::nextafter(1.0f, 2.0f),
                            std::nextafter(1.0f, 0.0f),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            nan,
                            -nan};
    for (const float v : values) {
        EXPECT_EQ(NonZero(v), v != 0) << v;
        EXPECT_EQ(NotOne(v), v != 1) << v;
    }
}

std::uint32_t Bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The bounds' four-float steps, in the form this build took (SSE, or one
// float at a time with VE_PORTABLE_SIMD, which CI also runs): min and max as
// SSE gives them, so that a NaN side grows nothing.
TEST(EntityBitTest, BoxStepsTakeSseMinAndMax) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct MinMaxCase {
        float a, b, min, max;
    };
    const MinMaxCase minmax[] = {
        {1, 2, 1, 2},    {2, 1, 1, 2},
        {nan, 1, 1, 1},  {1, nan, nan, nan},  // a NaN: the second
        {-0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -0.0f, -0.0f, -0.0f},  // both zero: the second
    };
    for (const MinMaxCase& c : minmax) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(Bits(SseMin(c.a, c.b)), Bits(c.min));
        EXPECT_EQ(Bits(SseMax(c.a, c.b)), Bits(c.max));
#if VE_SSE2
        EXPECT_EQ(Bits(_mm_cvtss_f32(_mm_min_ss(_mm_set_ss(c.a), _mm_set_ss(c.b)))), Bits(c.min));
        EXPECT_EQ(Bits(_mm_cvtss_f32(_mm_max_ss(_mm_set_ss(c.a), _mm_set_ss(c.b)))), Bits(c.max));
#endif
    }

    struct GrowCase {
        const char* what;
        float child[4];
        float grown[4];
    };
    const float parent[4] = {-10, -10, 10, 10};
    const GrowCase grows[] = {
        {"inside", {-1, -1, 1, 1}, {-10, -10, 10, 10}},
        {"beyond", {-20, -5, 30, 5}, {-20, -10, 30, 10}},
        {"NaN sides", {nan, nan, nan, nan}, {-10, -10, 10, 10}},
        {"infinite sides", {-inf, -1, inf, 1}, {-inf, -10, inf, 10}},
    };
    for (const GrowCase& c : grows) {
        SCOPED_TRACE(c.what);
        const Box4 old = LoadBox4(parent);
        const Box4 grown = GrowParentBox(LoadBox4(c.child), Box4Of(0, 0, 0, 0), old);
        float out[4];
        StoreBox4(out, grown);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Bits(out[i]), Bits(c.grown[i])) << "side " << i;
        EXPECT_EQ(SameBits(grown, old), std::memcmp(c.grown, parent, sizeof parent) == 0);
    }
}

TEST_F(EntityTest, SpeedMovesAlongTheDirectionOncePerUpdate) {
    veEntity e;
    e.speed = 30;  // 30 px/s at 30 updates/s
    e.Update();
    EXPECT_FLOAT_EQ(e.x, 0);
    EXPECT_FLOAT_EQ(e.y, -1);  // direction 0 is up
    EXPECT_FLOAT_EQ(e.pixelspersecond, 1);
    e.Update();
    EXPECT_FLOAT_EQ(e.y, -2);
    EXPECT_FLOAT_EQ(e.wy, -2);

    veEntity right;
    right.speed = 30;
    right.direction = 90;
    right.Update();
    EXPECT_FLOAT_EQ(right.x, 1);
    EXPECT_NEAR(right.y, 0, 1e-6);

    veEntity stopped;
    stopped.speed = 30;
    stopped.SetUpdateSpeed(0);
    stopped.Update();
    EXPECT_EQ(stopped.x, 0);
    EXPECT_EQ(stopped.y, 0);

    // Not relative: the zoom scales the step.
    veEntity zoomed;
    zoomed.relative = 0;
    zoomed.z = 2;
    zoomed.speed = 30;
    zoomed.Update();
    EXPECT_FLOAT_EQ(zoomed.y, -2);

    // At 60 updates per second the same speed moves half as far per update.
    SetUpdateFrequency(60);
    veEntity fast;
    fast.speed = 30;
    fast.Update();
    EXPECT_FLOAT_EQ(fast.y, -0.5f);
}

TEST_F(EntityTest, WeightAcceleratesDownwards) {
    veEntity e;
    e.weight = 30;
    e.Update();
    EXPECT_FLOAT_EQ(e.gravity, 1);
    EXPECT_FLOAT_EQ(e.y, 1.0f / 30.0f);
    e.Update();
    EXPECT_FLOAT_EQ(e.gravity, 2);
    EXPECT_FLOAT_EQ(e.y, 1.0f / 30.0f + 2.0f / 30.0f);
}

TEST_F(EntityTest, AgeInUpdateStepsStaysInSinglePrecision) {
    veEntity e;
    for (int i = 0; i < 30; ++i) e.Decay(EngineUpdateTime());
    EXPECT_EQ(e.age, 999.99976f);
}

TEST_F(EntityTest, RelativeChildIsPlacedThroughTheParentMatrixAndZoom) {
    auto parent = CreateEntity();
    auto child = CreateEntity();
    parent->SetPosition(100, 50);
    parent->angle = 90;
    parent->z = 2;
    child->SetPosition(10, 0);
    child->angle = 15;
    parent->AddChild(child.get());
    parent->Update();
    // (10, 0) turned a quarter is (0, 10), doubled by the parent's zoom.
    EXPECT_EQ(child->z, 2);
    EXPECT_NEAR(child->wx, 100, 1e-4);
    EXPECT_NEAR(child->wy, 70, 1e-4);
    EXPECT_FLOAT_EQ(child->relativeangle, 105);
    EXPECT_FLOAT_EQ(parent->relativeangle, 90);

    // One level further the matrices combine: a quarter turn on a quarter turn.
    auto grand = CreateEntity();
    grand->SetPosition(10, 0);
    child->angle = 90;
    child->AddChild(grand.get());
    parent->z = 1;
    parent->Update();
    EXPECT_NEAR(child->wx, 100, 1e-4);
    EXPECT_NEAR(child->wy, 60, 1e-4);
    const veVector2 expected = child->matrix.transformvector({10, 0});
    EXPECT_NEAR(expected.x, -10, 1e-4);  // half a turn in all
    EXPECT_NEAR(grand->wx, 90, 1e-4);
    EXPECT_NEAR(grand->wy, 60, 1e-4);
    EXPECT_FLOAT_EQ(grand->relativeangle, 180);
}

TEST_F(EntityTest, NonRelativeChildKeepsItsOwnCoordinates) {
    auto parent = CreateEntity();
    auto child = CreateEntity();
    parent->SetPosition(100, 50);
    parent->z = 3;
    child->relative = 0;
    child->SetPosition(7, 8);
    child->angle = 30;
    parent->AddChild(child.get());
    parent->Update();
    EXPECT_EQ(child->wx, 7);
    EXPECT_EQ(child->wy, 8);
    EXPECT_EQ(child->z, 1);  // Update leaves the zoom alone...
    EXPECT_EQ(child->relativeangle, 0);
    child->MiniUpdate();
    EXPECT_EQ(child->z, 3);  // ...MiniUpdate takes the parent's
    EXPECT_EQ(child->wx, 7);

    // MiniUpdate places a relative child at once, without moving it.
    auto fresh = CreateEntity();
    fresh->SetPosition(0, -10);
    fresh->speed = 300;
    parent->AddChild(fresh.get());
    fresh->MiniUpdate();
    EXPECT_EQ(fresh->y, -10);
    EXPECT_NEAR(fresh->wx, 100, 1e-4);
    EXPECT_NEAR(fresh->wy, 20, 1e-4);  // 50 - 10 * 3
}

TEST_F(EntityTest, AnimationRunsOnOrStopsOnTheLastFrame) {
    veEntity once, looping;
    for (veEntity* e : {&once, &looping}) {
        e->SetSprite(Shape(8, 8, 4));
        e->animating = 1;
        e->framerate = 10;
    }
    once.animateonce = 1;
    for (int i = 0; i < 20; ++i) {
        once.Update();
        looping.Update();
    }
    EXPECT_EQ(once.currentframe, 3.0f);
    EXPECT_GT(looping.currentframe, 6.0f);

    // Running backwards it stops at frame 0.
    once.framerate = -10;
    for (int i = 0; i < 20; ++i) once.Update();
    EXPECT_EQ(once.currentframe, 0.0f);
}

// Counts its updates and may remove itself, or a sibling, from its parent.
class Probe : public veEntity {
public:
    Probe(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void Update() override {
        log_->push_back(tag_);
        if (leave && parent) parent->RemoveChild(this);
        if (drop) parent->RemoveChild(drop);
        if (leave) {
            EXPECT_EQ(tag_, log_->back());  // still alive after leaving
        }
    }
    bool leave = false;
    veEntity* drop = nullptr;

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

TEST_F(EntityTest, ChildLeavingDuringTheWalkDoesNotSkipItsSibling) {
    std::vector<std::string> log;
    auto parent = CreateEntity();
    std::weak_ptr<Probe> first;
    {
        auto a = std::make_shared<Probe>(&log, "a");
        auto b = std::make_shared<Probe>(&log, "b");
        auto c = std::make_shared<Probe>(&log, "c");
        a->leave = true;
        first = a;
        for (auto* p : {a.get(), b.get(), c.get()}) parent->AddChild(p);
    }  // the list is now their only owner
    parent->UpdateChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(first.expired());  // freed once its own call returned
    EXPECT_EQ(parent->rest->childcount, 2);
    EXPECT_EQ(parent->children.size(), 2u);

    // The last child leaving, and a child removing the one after it.
    log.clear();
    auto* b = static_cast<Probe*>(parent->children.at(0));
    auto* c = static_cast<Probe*>(parent->children.at(1));
    c->leave = true;
    parent->UpdateChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(parent->rest->childcount, 1);

    std::vector<std::string> log2;
    Probe x(&log2, "x"), y(&log2, "y"), z(&log2, "z");  // pooled: not owned by the list
    veEntity holder;
    for (Probe* p : {&x, &y, &z}) holder.AddChild(p);
    x.drop = &y;
    holder.UpdateChildren();
    EXPECT_EQ(log2, (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(y.parent, nullptr);
    EXPECT_EQ(holder.rest->childcount, 2);
    EXPECT_EQ(parent->children.front(), b);
}

TEST_F(EntityTest, ChildBookkeeping) {
    auto root = CreateEntity();
    auto mid = CreateEntity();
    auto leaf = CreateEntity();
    root->SetRadiusCalculate(0);
    root->AddChild(mid.get());
    mid->AddChild(leaf.get());
    EXPECT_EQ(mid->parent, root.get());
    EXPECT_EQ(leaf->rootparent, root.get());
    EXPECT_EQ(mid->rootparent, root.get());
    EXPECT_EQ(leaf->Radius_Calculate, 0);  // copied from the parent on adding
    EXPECT_EQ(root->rest->childcount, 1);

    // Removing something that is not a child changes nothing.
    veEntity stranger;
    root->RemoveChild(&stranger);
    root->RemoveChild(leaf.get());
    EXPECT_EQ(root->rest->childcount, 1);
    EXPECT_EQ(leaf->parent, mid.get());

    // An entity lives in one list at a time; an ancestor never becomes a child.
    root->AddChild(leaf.get());
    EXPECT_EQ(mid->rest->childcount, 0);
    EXPECT_TRUE(mid->children.empty());
    EXPECT_EQ(root->rest->childcount, 2);
    leaf->AddChild(root.get());
    EXPECT_EQ(leaf->rest->childcount, 0);
    EXPECT_EQ(root->parent, nullptr);

    root->KillChildren();
    EXPECT_EQ(mid->dead, 1);
    EXPECT_EQ(leaf->dead, 1);
    EXPECT_EQ(root->dead, 0);

    std::weak_ptr<veEntity> weakmid = mid, weakleaf = leaf;
    mid.reset();
    leaf.reset();
    EXPECT_FALSE(weakmid.expired());  // the list keeps its children
    root->Destroy();
    EXPECT_TRUE(weakmid.expired());
    EXPECT_TRUE(weakleaf.expired());
    EXPECT_EQ(root->rest->destroyed, 1);
    EXPECT_TRUE(root->children.empty());
    EXPECT_EQ(root->rest->childcount, 2);  // Destroy leaves the count as it was
    root->Destroy();                 // and may run again
}

TEST_F(EntityTest, DestroyAndClearChildrenReachTheWholeSubtree) {
    veEntity root, a, b, a1;
    root.AddChild(&a);
    root.AddChild(&b);
    a.AddChild(&a1);
    a1.SetSprite(Shape(4, 4, 1));
    root.ClearChildren();
    EXPECT_EQ(root.rest->childcount, 0);
    EXPECT_TRUE(root.children.empty());
    EXPECT_EQ(a.rest->destroyed, 1);
    EXPECT_EQ(a1.rest->destroyed, 1);
    EXPECT_EQ(a1.avatar, nullptr);
    EXPECT_EQ(a.parent, nullptr);
    EXPECT_EQ(a1.rootparent, nullptr);
    EXPECT_EQ(root.rest->destroyed, 0);
}

TEST_F(EntityTest, CopiesTakeValuesButNotTreeLinks) {
    veEntity parent, original;
    parent.AddChild(&original);
    original.rest->name = "Spark";
    original.speed = 12;
    original.matrix = veMatrix2::Rotation(30);
    veEntity child;
    original.AddChild(&child);

    veEntity copy(original);
    EXPECT_EQ(copy.rest->name, "Spark");
    EXPECT_EQ(copy.speed, 12);
    EXPECT_EQ(copy.matrix.ab, original.matrix.ab);
    EXPECT_EQ(copy.parent, nullptr);
    EXPECT_TRUE(copy.children.empty());
    EXPECT_EQ(copy.rest->childcount, 0);
    EXPECT_EQ(parent.rest->childcount, 1);
    EXPECT_EQ(child.parent, &original);

    // The copy's block of rarely read fields is its own, in both directions
    // and through assignment too.
    original.rest->name = "Ember";
    EXPECT_EQ(copy.rest->name, "Spark");
    veEntity assigned;
    assigned = original;
    assigned.rest->name = "Ash";
    EXPECT_EQ(original.rest->name, "Ember");
    EXPECT_NE(assigned.rest.get(), original.rest.get());
}

TEST_F(EntityTest, BoundingBoxGrowsTheParentsBox) {
    auto parent = CreateEntity();
    auto child = CreateEntity();
    parent->SetSprite(Shape(20, 20, 1));
    child->SetSprite(Shape(32, 16, 1));
    child->SetEntityScale(2, 1);
    child->SetPosition(100, 0);
    parent->AddChild(child.get());
    parent->Update();
    EXPECT_FLOAT_EQ(child->AABB_xmin, -32);
    EXPECT_FLOAT_EQ(child->AABB_xmax, 32);
    EXPECT_FLOAT_EQ(child->AABB_ymin, -8);
    EXPECT_FLOAT_EQ(child->AABB_ymax, 8);
    // The parent's own box (+-10) stretched to hold the child at +100.
    EXPECT_FLOAT_EQ(parent->AABB_xmin, -10);
    EXPECT_FLOAT_EQ(parent->AABB_xmax, 132);
    EXPECT_FLOAT_EQ(parent->AABB_ymin, -10);
    EXPECT_FLOAT_EQ(parent->AABB_ymax, 10);

    parent->DrawBoundingBox();
    ASSERT_EQ(gfx_.draws.size(), 1u);
    EXPECT_EQ(gfx_.draws[0].kind, RecordedDraw::Rect);
    EXPECT_FLOAT_EQ(gfx_.draws[0].x, -10);
    EXPECT_FLOAT_EQ(gfx_.draws[0].w, 142);
    EXPECT_FLOAT_EQ(gfx_.draws[0].h, 20);
}

TEST_F(EntityTest, RadiusFollowsShapeScaleAndHandle) {
    struct Case {
        int autocenter, handlex, handley;
        float maxradius, scale, z, expected;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 1, 1, 17.888544f},  // centre (16, 8) to corner (32, 16)
        {1, 0, 0, 10, 2, 1, 20},         // measured radius, scaled
        {1, 0, 0, 10, 1, 3, 30},         // zoom scales like size
        {0, 0, 0, 0, 1, 1, 35.777088f},  // handle (0, 0) to the far corner
        {0, 0, 0, 5, 1, 1, 22.888544f},  // handle to centre plus the measured radius
    };
    for (const Case& c : cases) {
        veEntity e;
        e.SetSprite(Shape(32, 16, 1, c.maxradius));
        e.autocenter = c.autocenter;
        e.SetEntityScale(c.scale, c.scale);
        e.z = c.z;
        e.UpdateEntityRadius();
        EXPECT_NEAR(e.Image_Radius, c.expected, 1e-4) << c.autocenter << " " << c.maxradius;
        EXPECT_EQ(e.Entity_Radius, e.Image_Radius);
        EXPECT_EQ(e.Image_Diameter, 2 * e.Image_Radius);
    }
    veEntity none;
    none.UpdateEntityRadius();
    EXPECT_EQ(none.Image_Radius, 0);

    // A visible descendant widens the root's radius to cover it.
    auto root = CreateEntity();
    auto leaf = CreateEntity();
    root->AddChild(leaf.get());
    leaf->SetSprite(Shape(10, 10, 1, 5));
    leaf->SetPosition(30, 40);
    root->Update();
    EXPECT_NEAR(root->Entity_Radius, 55, 1e-4);  // 50 away + 5
    leaf->alpha = 0;
    root->Update();
    EXPECT_EQ(root->Entity_Radius, 0);

    root->DrawEntityBoundary();
    leaf->DrawImageBoundary();
    ASSERT_EQ(gfx_.draws.size(), 2u);
    EXPECT_EQ(gfx_.draws[1].kind, RecordedDraw::Oval);
    EXPECT_FLOAT_EQ(gfx_.draws[1].x, 25);
    EXPECT_FLOAT_EQ(gfx_.draws[1].w, 10);
}

TEST_F(EntityTest, ParentRadiusWritesItsDebugLine) {
    std::vector<std::string> lines;
    Engine().DebugLog = [&](const std::string& line) { lines.push_back(line); };
    veEntity parent, child;
    parent.AddChild(&child);
    child.rest->name = "Smoke";
    child.Image_Radius = 4;
    child.wx = 3;
    child.wy = 4;
    child.UpdateParentEntityRadius();
    EXPECT_FLOAT_EQ(parent.Entity_Radius, 9);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Smoke - Radius: 4 | Distance to Parent: 5");
}

TEST_F(EntityTest, CaptureKeepsTheValuesDrawingTweensFrom) {
    veEntity e;
    e.SetPosition(5, 6);
    e.speed = 30;
    e.angle = 12;
    e.currentframe = 2;
    e.Update();
    e.Capture();
    e.Update();
    EXPECT_EQ(e.oldy, 5);
    EXPECT_EQ(e.oldwy, 5);
    EXPECT_EQ(e.y, 4);
    EXPECT_EQ(e.oldrelativeangle, 12);
    EXPECT_EQ(e.oldcurrentframe, 2);
    EXPECT_FLOAT_EQ(veEntity::TweenValues(e.oldy, e.y, 0.25f), 4.75f);
    e.Zoom(0.5f);
    EXPECT_EQ(e.z, 1.5f);
    EXPECT_EQ(e.oldz, 1.5f);
}

TEST_F(EntityTest, RenderDrawsTheTweenedShapeThenItsChildren) {
    auto shape = LoadShapeImage(Pixmap(32, 16), 8, 16, 4, 0);
    ASSERT_TRUE(shape);
    veEntity parent, child, hidden;
    parent.AddChild(&child);
    parent.AddChild(&hidden);
    parent.SetSprite(shape);
    child.SetSprite(shape);
    hidden.SetSprite(shape);
    hidden.rest->oktorender = 0;
    parent.oldwx = 10;
    parent.wx = 20;
    parent.oldcurrentframe = 1;
    parent.currentframe = 3;
    parent.oldrelativeangle = 0;
    parent.relativeangle = 40;
    parent.alpha = 0.25f;
    parent.Render(0.5f);
    ASSERT_EQ(gfx_.draws.size(), 2u);
    const RecordedDraw& d = gfx_.draws[0];
    EXPECT_EQ(d.x, 15);
    EXPECT_EQ(d.sx, 16);  // frame 2
    EXPECT_EQ(d.rotation, 20);
    EXPECT_EQ(d.alpha, 0.25f);
    EXPECT_EQ(d.hx, 4);  // centred handle
    EXPECT_EQ(d.hy, 8);
    EXPECT_EQ(gfx_.draws[1].sx, 0);
}

}  // namespace
