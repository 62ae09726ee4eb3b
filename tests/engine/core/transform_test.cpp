/*
 * Checks that transforms combine with their parents, keep or change place when reparented, and
 * hold a consistent tree. The tests set local values, change the parent, and compare the world and
 * local positions that result.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using engine::Vec3;

class TransformTest : public testing_support::EngineFixture {};

// Rotation goes through rounded float arithmetic, so positions are compared with a tolerance.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldPositionComposesParents) {
    auto& parent = world().CreateObject("parent").transform();
    auto& child = world().CreateObject("child").transform();
    parent.SetLocalPosition({1, 2, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    child.SetParent(&parent, false);
    child.SetLocalPosition({1, 0, 0});
    // Scaled to 2, turned a quarter anticlockwise, moved by (1, 2).
    ExpectNear(child.position(), {1, 4, 0});
    EXPECT_NEAR(child.rotation(), 90, 1e-4);
    ExpectNear(parent.InverseTransformPoint(child.position()), {1, 0, 0});
    // The inverse path: (3, 2) less the parent's (1, 2) is (2, 0), turned back a quarter it is (0,
    // -2), and halved (0, -1).
    child.SetPosition({3, 2, 0});
    ExpectNear(child.localPosition(), {0, -1, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlaceUnlessAsked) {
    auto& a = world().CreateObject("a").transform();
    auto& b = world().CreateObject("b").transform();
    a.SetLocalPosition({5, 0, 0});
    b.SetLocalPosition({1, 1, 0});
    // The world place is kept by default, so the local one becomes (1, 1) - (5, 0) = (-4, 1).
    // Passing false below keeps those local numbers instead, and they become the world position.
    b.SetParent(&a);
    ExpectNear(b.position(), {1, 1, 0});
    ExpectNear(b.localPosition(), {-4, 1, 0});
    b.SetParent(nullptr, false);
    ExpectNear(b.position(), {-4, 1, 0});
}

TEST_F(TransformTest, RefusesCyclesAndKeepsSiblingOrder) {
    auto& a = world().CreateObject("a").transform();
    auto& b = world().CreateObject("b").transform();
    auto& c = world().CreateObject("c").transform();
    b.SetParent(&a);
    c.SetParent(&a);
    a.SetParent(&b);  // would make a loop
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(a.GetChild(0), &b);
    // Moving c to the front shifts b from index 0 to 1.
    c.SetSiblingIndex(0);
    EXPECT_EQ(a.GetChild(0), &c);
    EXPECT_EQ(b.GetSiblingIndex(), 1U);
    EXPECT_EQ(&c.root(), &a);
}

TEST_F(TransformTest, ChildFollowsTheSceneOfItsRoot) {
    auto& keep = world().CreateObject("keep");
    world().DontDestroyOnLoad(keep);
    auto& child = world().CreateObject("child");
    child.transform().SetParent(&keep.transform());
    EXPECT_EQ(child.sceneHandle(), engine::World::kPersistentScene);
    // Detaching does not send the child back: it stays in the persistent scene it joined through
    // its parent.
    child.transform().SetParent(nullptr);
    EXPECT_EQ(child.sceneHandle(), engine::World::kPersistentScene);
}

}  // namespace
