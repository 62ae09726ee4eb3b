/*
 * Checks how bodies and colliders behave in the physics world: what blocks, what is pushed, how
 * poses pass between transforms and bodies, and whether runs repeat exactly. Each test builds its
 * objects with the fixture's helpers, moves them by transform, velocity or MovePosition(), and
 * calls Step() before it reads the result. At 0.02 seconds a step, fifty steps make one second.
 * Exact comparisons mark places where the solver must not touch a value at all, while tolerances
 * allow for contacts and rounding.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::RigidbodyType2D;
using engine::Vec2;

class Bodies : public PhysicsTest {
  protected:
    // Walks the object's transform towards `to` by `perFrame` a frame, as a hopping frog does,
    // asking as it goes what it overlaps, as a frog's idle state does.
    void Walk(engine::GameObject& o, Vec2 to, float perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            Vec2 p = At(o);
            Vec2 d = to - p;
            float len = d.Length();
            // The last stride lands exactly on `to`, which also avoids dividing by zero once the
            // object is there.
            o.transform().SetPosition(len <= perFrame ? to : p + d * (perFrame / len));
            // The answer is dropped; what matters is that a query falls between the move and the
            // step, which must not let the object slip through a collider.
            physics().OverlapCircle(At(o), 0.1F);
            Step();
        }
    }
};

class Doors : public Bodies, public testing::WithParamInterface<RigidbodyType2D> {};

TEST_P(Doors, AClosedDoorStopsAFrogAndAnOpenOneLetsItThrough) {
    // One door serves all speeds, while each speed gets a fresh frog.
    auto& door = Make("DoorVer", {0, 0});
    Body(door, GetParam());
    auto& doorCollider = Box(door, {0.2F, 3});
    // Up to fast hops that cross the door's width in one frame.
    for (float speed : {0.05F, 0.16F, 0.6F, 1.2F}) {
        auto& frog = Make("Frog", {-2, 0}, kFrog);
        Body(frog).SetFreezeRotation(true);
        Circle(frog, 0.3F);
        doorCollider.SetEnabled(true);
        // At the slowest speed the way from -2 to 2 takes 80 frames, so after 100 the frog has
        // long been pressing against the door.
        Walk(frog, {2, 0}, speed, 100);
        // It rests against the door's face at x = -0.1 - 0.3.
        EXPECT_NEAR(At(frog).x, -0.4F, 0.02F) << speed;
        EXPECT_NEAR(At(frog).y, 0, 1e-4) << speed;
        EXPECT_EQ(At(door).x, 0);

        doorCollider.SetEnabled(false);
        // From x = -0.4 the slowest frog has 2.4 to go, which is 48 frames of 0.05, so 50 are
        // enough.
        Walk(frog, {2, 0}, speed, 50);
        EXPECT_EQ(At(frog).x, 2) << speed;  // exactly where it was sent
        // A frame passes after the destruction, so that the next speed starts without this frog.
        engine::Destroy(frog);
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(StaticAndKinematic, Doors,
                         testing::Values(RigidbodyType2D::Static, RigidbodyType2D::Kinematic));

TEST_F(Bodies, ADoorWithoutARigidbodyStopsAFrogToo) {
    auto& door = Make("DoorHor", {0, 1});
    Box(door, {3, 0.2F});
    auto& frog = Make("Frog", {0, -1}, kFrog);
    Body(frog);
    Circle(frog, 0.3F);
    Walk(frog, {0, 3}, 0.16F, 60);
    // The door's near face is at y = 0.9, so the frog should rest at 0.9 - 0.3 = 0.6; the bound of
    // 0.65 allows for slight contact overlap.
    EXPECT_LT(At(frog).y, 1 - 0.35F);
}

TEST_F(Bodies, AFrogPushesASnailAndAStone) {
    auto& snail = Make("Snail", {1, 0});
    auto& snailBody = Body(snail);
    // Without damping the snail would keep sliding after the shove and the coasting check below
    // would fail.
    snailBody.SetLinearDamping(5);
    Circle(snail, 0.3F);
    auto& stone = Make("Stone", {0, 1});
    Body(stone).SetMass(0.5F);
    Box(stone, {0.5F, 0.5F});
    auto& frog = Make("Frog", {-1, 0}, kFrog);
    Body(frog).SetMass(2);
    Circle(frog, 0.3F);

    Walk(frog, {2, 0}, 0.05F, 80);
    EXPECT_GT(At(snail).x, 2.4F);                // ahead of the frog by about their radii
    EXPECT_GT(At(snail).x - At(frog).x, 0.59F);  // ahead, or sliding on after a shove
    Step(30);
    float coasted = At(snail).x;
    Step(10);
    EXPECT_NEAR(At(snail).x, coasted, 0.01);  // damped once the frog stands

    // Jumps below the stone with a gap: the frog's top is at 0.5 and the stone's lower face at
    // 0.75, so the push starts from a walk and not from an overlap.
    frog.transform().SetPosition(Vec2{0, 0.2F});
    Walk(frog, {0, 3}, 0.05F, 80);
    EXPECT_GT(At(stone).y, 3.4F);
    EXPECT_NEAR(At(stone).x, 0, 0.05);
}

TEST_F(Bodies, AKinematicPusherMovesDynamicBodiesButNotStaticOnes) {
    auto& wall = Make("Wall", {3, 0});
    Box(wall, {0.2F, 4});
    auto& snail = Make("Snail", {1, 0});
    Body(snail);
    Circle(snail, 0.3F);
    auto& pusher = Make("Pusher", {0, 0});
    auto& rb = Body(pusher, RigidbodyType2D::Kinematic);
    Circle(pusher, 0.3F);
    for (int i = 1; i <= 40; ++i) {
        // The target is an absolute position, so 40 moves of 0.05 end at x = 2. The snail then
        // just fits: its centre at 2.6 touches both the pusher, whose edge is at 2.3, and the
        // wall's face at 2.9.
        rb.MovePosition({0.05F * static_cast<float>(i), 0});
        Step();
    }
    // The pusher went all the way, exactly; the snail was pushed until the wall held it.
    EXPECT_FLOAT_EQ(At(pusher).x, 2);
    EXPECT_NEAR(At(snail).x, 3 - 0.1F - 0.3F, 0.1F);
    EXPECT_EQ(At(wall).x, 3);
}

TEST_F(Bodies, LayersThatIgnoreEachOtherPassThrough) {
    // Only the pair Frog with Frog is switched off, so A and B may overlap while C, on another
    // layer, still collides with D.
    Settings(R"({"ignoreLayerCollisions": [["Frog", "Frog"]]})");
    auto& a = Make("A", {0, 0}, kFrog);
    Body(a);
    Circle(a, 0.5F);
    auto& b = Make("B", {0.1F, 0}, kFrog);
    Body(b);
    Circle(b, 0.5F);
    auto& c = Make("C", {5, 0}, kRedFrog);
    Body(c);
    Circle(c, 0.5F);
    auto& d = Make("D", {5.1F, 0}, kFrog);
    Body(d);
    Circle(d, 0.5F);
    Step(10);
    EXPECT_EQ(At(a).x, 0);
    EXPECT_EQ(At(b).x, 0.1F);
    // Red and plain frogs still collide: C and D were pushed apart.
    EXPECT_GT(At(d).x - At(c).x, 0.95F);

    engine::Physics2D::IgnoreLayerCollision(kFrog, kRedFrog);
    // Asked in the opposite order from the call above, since the setting belongs to the pair and
    // not to a direction.
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(kRedFrog, kFrog));
    c.transform().SetPosition(Vec2{5, 0});
    d.transform().SetPosition(Vec2{5.1F, 0});
    // Speed left over from being pushed apart would move the bodies and spoil the exact comparison
    // below.
    c.GetComponent<engine::Rigidbody2D>()->SetVelocity({});
    d.GetComponent<engine::Rigidbody2D>()->SetVelocity({});
    Step(10);
    EXPECT_EQ(At(c).x, 5);
    EXPECT_EQ(At(d).x, 5.1F);
}

TEST_F(Bodies, DynamicBodiesWriteTheirPoseAndTransformsTeleportThem) {
    auto& parent = Make("Parent", {10, 0});
    auto& frog = Make("Frog", {0, 0});
    frog.transform().SetParent(&parent.transform());
    auto& rb = Body(frog);
    // With damping off, one second at these speeds gives exactly the expected distance and a
    // quarter turn.
    rb.SetAngularDamping(0);
    Circle(frog, 0.25F);
    rb.SetVelocity({1, 2});
    rb.SetAngularVelocity(90);
    Step(50);  // one second
    EXPECT_NEAR(At(frog).x, 1, 1e-4);
    EXPECT_NEAR(At(frog).y, 2, 1e-4);
    EXPECT_NEAR(frog.transform().rotation(), 90, 1e-3);
    EXPECT_NEAR(frog.transform().localPosition().x, -9, 1e-4);  // under its parent at x 10

    frog.transform().SetPosition(Vec2{-5, -5});
    Step();
    EXPECT_NEAR(rb.position().x, -5 + 0.02F, 1e-4);  // velocity kept through the teleport
    EXPECT_NEAR(rb.velocity().y, 2, 1e-4);

    rb.SetFreezeRotation(true);
    float turned = frog.transform().rotation();
    // The spin of 90 degrees a second would turn it by 9 degrees in five steps if it were not
    // frozen.
    Step(5);
    EXPECT_EQ(frog.transform().rotation(), turned);
}

TEST_F(Bodies, AStillBodyLeavesItsTransformExactlyAsSet) {
    auto& frog = Make("Frog", {0.1F, 0.7F});
    Body(frog);
    Circle(frog, 0.25F);
    auto& stump = Make("Stump", {3, 0});
    frog.transform().SetParent(&stump.transform());
    frog.transform().SetLocalPosition({0, 0.35F, 0});
    Vec2 placed = At(frog);
    Step(5);
    // Compared exactly: writing an unmoved pose back through the parent could round the numbers,
    // so a still body must not write at all.
    EXPECT_EQ(At(frog), placed);
    EXPECT_EQ(frog.transform().localPosition().y, 0.35F);
}

TEST_F(Bodies, ChildCollidersRideOnTheirParentsBody) {
    auto& frog = Make("Frog", {0, 0});
    auto& rb = Body(frog);
    auto& feet = Make("Feet", {0, 0});
    feet.transform().SetParent(&frog.transform());
    feet.transform().SetLocalPosition({0, -1, 0});
    auto& col = Circle(feet, 0.2F);
    // The feet have no body of their own, so the collider attaches to the one on the parent.
    EXPECT_EQ(col.attachedRigidbody(), &rb);
    rb.SetVelocity({1, 0});
    Step(50);
    EXPECT_NEAR(At(feet).x, 1, 1e-4);
    EXPECT_TRUE(col.OverlapPoint({1, -1}));

    // Moving the child on its body moves the shape.
    feet.transform().SetLocalPosition({0, 1, 0});
    // Asked without a Step in between, so the query itself has to take account of the moved child.
    EXPECT_FALSE(physics().OverlapPointAll({At(frog).x, 1}).empty());

    // Without the body the collider stands on its own where it is.
    rb.SetEnabled(false);
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
    EXPECT_TRUE(col.simulated());
    Vec2 here = At(feet);
    Step(5);
    EXPECT_EQ(At(feet), here);
    rb.SetEnabled(true);
    EXPECT_EQ(col.attachedRigidbody(), &rb);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-4);  // kept while it was off
}

TEST_F(Bodies, AColliderAddedBeforeItsBodyMovesOntoIt) {
    auto& snail = Make("Snail", {0, 0});
    auto& col = Circle(snail, 0.3F);
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
    auto& rb = Body(snail);
    // Adding the body takes over the collider already on the object, so components may be added in
    // either order.
    EXPECT_EQ(col.attachedRigidbody(), &rb);
    rb.SetVelocity({1, 0});
    Step(50);
    EXPECT_TRUE(col.OverlapPoint({1, 0}));
}

TEST_F(Bodies, MassDecidesWhoGivesWay) {
    auto make = [&](const char* name, Vec2 at, float mass) {
        auto& o = Make(name, at);
        Body(o).SetMass(mass);
        Circle(o, 0.5F);
        return &o;
    };
    auto* heavy = make("Heavy", {-0.4F, 0}, 9);
    auto* light = make("Light", {0.4F, 0}, 1);
    // The circles overlap by 1 - 0.8 = 0.2. Shared by inverse mass, the light one moves about 0.18
    // and the heavy one 0.02, a ratio of 9, of which the check asks for more than 5.
    Step(30);
    EXPECT_GT(At(*light).x - 0.4F, 5 * (-0.4F - At(*heavy).x));
    EXPECT_NEAR(At(*light).x - At(*heavy).x, 1, 0.02);
    EXPECT_FLOAT_EQ(heavy->GetComponent<engine::Rigidbody2D>()->mass(), 9);
}

TEST_F(Bodies, NoStepsWhileGameTimeStands) {
    auto& frog = Make("Frog", {0, 0});
    Body(frog).SetVelocity({1, 0});
    Circle(frog, 0.25F);
    engine().time().SetTimeScale(0);
    Step(10);
    EXPECT_EQ(At(frog).x, 0);
    // Frames still pass while the scale is 0, but no physics step is taken in them.
    EXPECT_EQ(physics().stepCount(), 0);
    engine().time().SetTimeScale(1);
    Step(10);
    EXPECT_EQ(physics().stepCount(), 10);
}

// Everything the solver does is repeatable: the same scene gives the same bits and reports.
struct Outcome {
    std::vector<float> coords;
    std::vector<std::string> journal;
    // Floats are compared exactly and without tolerance, since any drift between two runs counts
    // as a failure.
    bool operator==(const Outcome&) const = default;
};

class Determinism : public PhysicsTest {
  protected:
    // Needs a world without objects from an earlier run, because it adds its own to whatever is
    // there. The result is returned by value, so it outlives the engine that produced it.
    Outcome Run() {
        // The journal belongs to the fixture and would otherwise carry the first run's entries
        // into the second.
        journal.clear();
        std::vector<engine::GameObject*> movers;
        auto& button = Make("Button", {0, 0});
        Box(button, {2, 2}, true);
        Log(button);
        Box(Make("Wall", {4, 0}), {0.3F, 8});
        for (int i = 0; i < 24; ++i) {
            // Lays the bodies out in four rows of six: i = 7 gives x = 1 - 3 = -2 and y = 1 - 2 =
            // -1. Speeds, shapes and layers also follow from i alone, with no random source.
            auto x = static_cast<float>(i % 6) - 3;
            auto y = static_cast<float>(i / 6) - 2;
            auto& o = Make("M" + std::to_string(i), {x, y}, i % 2 ? kFrog : kRedFrog);
            auto& rb = Body(o);
            rb.SetVelocity({std::sin(static_cast<float>(i)) * 3, std::cos(static_cast<float>(i))});
            rb.SetLinearDamping(0.5F);
            if (i % 3 == 0) {
                Box(o, {0.4F, 0.3F});
            } else {
                Circle(o, 0.2F + 0.02F * static_cast<float>(i % 4));
            }
            movers.push_back(&o);
        }
        Step(150);
        Outcome out;
        // Read in order of creation, so the same index means the same body in both runs.
        for (auto* o : movers) {
            out.coords.push_back(At(*o).x);
            out.coords.push_back(At(*o).y);
            out.coords.push_back(o->transform().rotation());
        }
        out.journal = journal;
        return out;
    }
};

TEST_F(Determinism, TwoRunsGiveTheSameResult) {
    Outcome first = Run();
    Restart();
    // The restarted engine has a component registry of its own, so the physics types are
    // registered again before Run() uses them.
    engine::RegisterPhysicsComponents(engine().components());
    Outcome second = Run();
    // Two empty journals would also be equal, so this makes sure that there were reports to
    // compare.
    EXPECT_FALSE(first.journal.empty());
    EXPECT_TRUE(first == second);
}

}  // namespace
}  // namespace physics_test
