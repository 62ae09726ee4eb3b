/*
 * Checks what point and circle queries find, and how a collider's shape follows its own values and
 * its object's transform. The first group builds one small overlapping scene and queries it by
 * position, layer mask and enabled state. The second builds single colliders and probes points
 * just inside and just outside their edges. Queries bring moved or rescaled objects up to date
 * themselves, so most tests never run a step; expected lists are in the order in which the
 * colliders were created.
 */
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

class Queries : public PhysicsTest {
  protected:
    // Overlapping pieces of a level, in this order: a pond (trigger), a stump (trigger), a
    // floor tile (solid box), a frog on the "Frog" layer and one on "RedFrog".
    void SetUp() override {
        // Has to come first: it writes the layers and registers the component types that the scene
        // uses.
        PhysicsTest::SetUp();
        Circle(Make("Pond", {0, 0}, kWater), 2, true);
        Circle(Make("Stump", {1, 0}), 0.6F, true);
        Box(Make("Floor", {0, -1}), {4, 1});
        auto& frog = Make("Frog", {1.5F, 0}, kFrog);
        Body(frog);
        Circle(frog, 0.25F);
        auto& red = Make("Red", {-1.5F, 0}, kRedFrog);
        Body(red);
        Circle(red, 0.25F);
    }
};

TEST_F(Queries, OverlapPointAllFindsEveryColliderContainingThePointInOrder) {
    struct Case {
        Vec2 point;
        std::vector<std::string> found;
    };
    // The stump covers x from 0.4 to 1.6 and the frog from 1.25 to 1.75, so x = 1.5 lies in both.
    // The point (1.9, -1.4) is about 2.36 from the pond's centre, beyond its radius of 2, but
    // still inside the floor, which ends at x = 2 and y = -1.5.
    const std::vector<Case> cases = {
        {{1, 0}, {"Pond", "Stump"}},
        {{1.5F, 0}, {"Pond", "Stump", "Frog"}},
        {{0, -1}, {"Pond", "Floor"}},
        {{1.9F, -1.4F}, {"Floor"}},
        {{5, 5}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(physics().OverlapPointAll(c.point)), c.found)
            << c.point.x << ", " << c.point.y;
    }
    // The single-result form gives the first of the three colliders here, the one created
    // earliest.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1.5F, 0})->name(), "Pond");
    EXPECT_EQ(physics().OverlapPoint({5, 5}), nullptr);
}

TEST_F(Queries, OverlapCircleHonoursTheLayerMask) {
    auto& layers = engine().layers();
    EXPECT_THAT(Names(physics().OverlapCircleAll({1.8F, 0}, 0.3F)),
                ElementsAre("Pond", "Stump", "Frog"));
    // The same circle as above, so only the mask can have removed the pond and the stump.
    EXPECT_THAT(Names(physics().OverlapCircleAll({1.8F, 0}, 0.3F, layers.Mask({"Frog"}))),
                ElementsAre("Frog"));
    EXPECT_THAT(physics().OverlapCircleAll({1.8F, 0}, 0.3F, layers.Mask({"RedFrog"})), IsEmpty());
    // Touching from outside: the frog's edge is 0.25 from its centre.
    EXPECT_EQ(physics().OverlapCircle({2.0F, 0}, 0.2F, layers.Mask({"Frog"})), nullptr);
    // The centres are 0.5 apart: a radius of 0.2 reaches 0.45 with the frog's own 0.25 and misses,
    // while 0.3 reaches 0.55 and hits.
    EXPECT_EQ(physics().OverlapCircle({2.0F, 0}, 0.3F, layers.Mask({"Frog"}))->name(), "Frog");
    EXPECT_EQ(engine::Physics2D::OverlapCircle({-1.5F, 0}, 0.1F, layers.Mask({"Frog"})), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapCircle({-1.5F, 0}, 0.1F, layers.Mask({"RedFrog"}))->name(),
              "Red");
}

TEST_F(Queries, DisabledAndInactiveCollidersAreNotFound) {
    auto* stump = world().Find("Stump");
    stump->GetComponent<engine::Collider2D>()->SetEnabled(false);
    EXPECT_THAT(Names(physics().OverlapPointAll({1, 0})), ElementsAre("Pond"));
    // Switching the whole object off hides its collider just as disabling the component does.
    world().Find("Pond")->SetActive(false);
    EXPECT_THAT(physics().OverlapPointAll({1, 0}), IsEmpty());
    stump->GetComponent<engine::Collider2D>()->SetEnabled(true);
    EXPECT_THAT(Names(physics().OverlapPointAll({1, 0})), ElementsAre("Stump"));
}

TEST_F(Queries, AQuerySeesTransformsMovedSinceTheLastStep) {
    auto* frog = world().Find("Frog");
    frog->transform().SetPosition(Vec2{6, 3});
    EXPECT_THAT(Names(physics().OverlapPointAll({6, 3})), ElementsAre("Frog"));
    auto* floor = world().Find("Floor");
    floor->transform().SetPosition(Vec2{6, 3});
    // The floor moved last but is still listed first: moving a collider does not change its place
    // in the order.
    EXPECT_THAT(Names(physics().OverlapPointAll({6, 3})), ElementsAre("Floor", "Frog"));
}

TEST_F(Queries, ANegativeRadiusIsReportedAndFindsNothing) {
    // The centre lies in the pond, so the empty result comes from the refused radius and not from
    // a lack of colliders.
    EXPECT_THAT(physics().OverlapCircleAll({0, 0}, -1), IsEmpty());
    EXPECT_TRUE(log().Contains("OverlapCircle: the radius must be zero or more"));
}

class Shapes : public PhysicsTest {};

TEST_F(Shapes, OffsetsRotationAndScaleShapeTheCollider) {
    auto& box = Make("Box", {0, 0});
    box.transform().SetRotation(90);
    auto& b = Box(box, {4, 1});  // upright after the turn
    b.SetOffset({1, 0});         // turned too: the box's centre is at (0, 1)
    auto& ring = Make("Ring", {10, 0});
    ring.transform().SetLocalScale({2, 2, 1});
    Circle(ring, 0.5F);  // radius 1 at scale 2
    auto& tri = Make("Tri", {-10, 0});
    auto& poly = tri.AddComponent<engine::PolygonCollider2D>();
    poly.SetPoints({{0, 0}, {2, 0}, {0, 2}});

    struct Case {
        Vec2 point;
        bool inside;
    };
    // The turned box spans x from -0.5 to 0.5 and y from -1 to 3. The ring spans x from 9 to 11.
    // The triangle's slanted side is x + y = 2 in its own space: (-9.5, 0.5) becomes (0.5, 0.5)
    // and is inside, (-8.9, 1) becomes (1.1, 1) with a sum of 2.1 and is outside.
    const std::vector<std::pair<Case, const char*>> cases = {
        {{{0, 2.9F}, true}, "Box"},     {{{0, -0.9F}, true}, "Box"},
        {{{0, -1.1F}, false}, "Box"},   {{{0.6F, 1}, false}, "Box"},
        {{{10.9F, 0}, true}, "Ring"},   {{{11.1F, 0}, false}, "Ring"},
        {{{-9.5F, 0.5F}, true}, "Tri"}, {{{-8.9F, 1.0F}, false}, "Tri"},
    };
    for (const auto& [c, name] : cases) {
        auto found = Names(physics().OverlapPointAll(c.point));
        bool hit = std::find(found.begin(), found.end(), name) != found.end();
        EXPECT_EQ(hit, c.inside) << name << " at " << c.point.x << ", " << c.point.y;
    }

    // A change of scale or of a shape value reshapes at the next query.
    ring.transform().SetLocalScale({1, 1, 1});
    // At scale 1 the ring reaches only to x = 10.5; the new radius below takes it to 11.
    EXPECT_THAT(physics().OverlapPointAll({10.9F, 0}), IsEmpty());
    ring.GetComponent<engine::CircleCollider2D>()->SetRadius(1);
    EXPECT_THAT(Names(physics().OverlapPointAll({10.9F, 0})), ElementsAre("Ring"));
}

TEST_F(Shapes, BadShapeValuesAreReportedAndLeaveTheColliderOut) {
    struct Case {
        std::vector<Vec2> points;
        const char* message;
    };
    // In order: too few points, three points on one line, a corner dented inwards, and a square
    // whose first point is repeated at the end. An outline closes by itself, so the repeat is an
    // error.
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 0}}, "a polygon needs 3 to 8 points, not 2"},
        {{{0, 0}, {1, 0}, {2, 0}}, "convex"},
        {{{0, 0}, {2, 0}, {1, 0.2F}, {2, 2}, {0, 2}}, "convex"},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, "convex"},
    };
    for (const auto& c : cases) {
        // Without this, a message left by an earlier case could satisfy the checks of this one.
        log().Clear();
        auto& o = Make("Bad", {0, 0});
        auto& poly = o.AddComponent<engine::PolygonCollider2D>();
        poly.SetPoints(c.points);
        EXPECT_FALSE(poly.simulated());
        EXPECT_TRUE(log().Contains(c.message)) << c.message;
        EXPECT_TRUE(log().Contains("PolygonCollider2D on \"Bad\"")) << c.message;
        engine::Destroy(o);
    }
    auto& o = Make("Zero", {0, 0});
    auto& circle = Circle(o, 0);
    EXPECT_FALSE(circle.simulated());
    EXPECT_TRUE(log().Contains("CircleCollider2D on \"Zero\": radius must be positive"));
    // A valid value brings the collider back at once, with no step or query in between.
    circle.SetRadius(1);
    EXPECT_TRUE(circle.simulated());
    Step();
}

TEST_F(Shapes, AColliderScaledToNothingLeavesQuietlyAndComesBack) {
    auto& stone = Make("Stone", {0, 0});
    auto& c = Circle(stone, 0.5F);
    stone.transform().SetLocalScale({0, 0, 1});
    // Setting the scale does not go through the collider, so the change has to be synced before
    // simulated() is read.
    physics().SyncTransforms();
    EXPECT_FALSE(c.simulated());
    stone.transform().SetLocalScale({1, 1, 1});
    physics().SyncTransforms();
    EXPECT_TRUE(c.simulated());
    // Unlike a radius of zero, a scale of zero is no mistake, so nothing about the object may be
    // logged.
    EXPECT_FALSE(log().Contains("Stone"));
}

}  // namespace
}  // namespace physics_test
