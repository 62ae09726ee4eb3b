/*
 * Plays snails, butterflies and a timed effect as live pieces of a headless level and checks what
 * they do over simulated time. StartLevel comes first in each test, since it writes the scene,
 * boots the engine and runs two frames. After that a test sets a velocity, a position or a target
 * by hand and steps the engine before it reads the result.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/rigidbody2d.h"
#include "gameplay/butterfly.h"
#include "gameplay/self_destroy.h"
#include "gameplay/snail.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

class Critters : public GameplayFixture {};

TEST_F(Critters, ASnailPushesWhileItsBodyMovesAndIdlesWhenItStands) {
    StartLevel(R"({"prefab": "Gameplay/Snail", "name": "Snail", "position": [0, 0]})");
    auto* animator = Find("Snail").GetComponent<engine::Animator>();
    Step(3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    Find("Snail").GetComponent<engine::Rigidbody2D>()->SetVelocity({1, 0});
    Step(2);
    EXPECT_EQ(animator->currentStateName(), "Push");
    Find("Snail").GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
    Step(3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(Critters, ASnailShovedHardAtAnyEdgeStaysInTheView) {
    // The walls of the level template stand at the camera's view: 8 by 4.5 from its centre.
    StartLevel(R"({"prefab": "Gameplay/Snail", "name": "Snail", "position": [0, 0]})");
    auto& body = Get<engine::Rigidbody2D>("Snail");
    // The snail is not put back between shoves, so each one starts where the last one ended. The
    // final shove pushes along both axes at once, into a corner.
    for (engine::Vec2 shove : {engine::Vec2{-60, 0}, {60, 0}, {0, 60}, {0, -60}, {60, 60}}) {
        for (int i = 0; i < 30; ++i) {
            // Set again before every step, so that the snail keeps pressing for all 30 frames even
            // when a wall takes its speed away.
            body.SetVelocity(shove);
            Step();
        }
        engine::Vec3 p = Find("Snail").transform().position();
        EXPECT_LE(std::fabs(p.x), 8) << shove.x << ", " << shove.y;
        EXPECT_LE(std::fabs(p.y), 4.5F) << shove.x << ", " << shove.y;
    }
}

TEST_F(Critters, AButterflyFacesItsTargetAndFliesThreeUnitsInFourSeconds) {
    StartLevel(R"({"prefab": "Gameplay/Butterfly", "name": "Left", "position": [9, 0]},
             {"prefab": "Gameplay/Butterfly", "name": "Right", "position": [-9, 0]})");
    EXPECT_FLOAT_EQ(Find("Left").transform().localScale().x, -1) << "every target lies left";
    EXPECT_FLOAT_EQ(Find("Right").transform().localScale().x, 1);

    auto& right = Get<Butterfly>("Right");
    right.transform().SetPosition({9, 0, 0});
    right.target = {9, 0, 0};  // reached: the next target lies left, and it turns
    Step();
    EXPECT_FLOAT_EQ(right.transform().localScale().x, -1);

    auto& left = Get<Butterfly>("Left");
    left.transform().SetPosition({9, 0, 0});
    // The target is 18 units away, so the butterfly is still on its way after 4 seconds: 9 - 3 =
    // 6.
    left.target = {-9, 0, 0};
    StepSeconds(4);
    EXPECT_NEAR(left.transform().position().x, 6, 0.02);
    engine().time().SetTimeScale(0);
    StepSeconds(1);
    EXPECT_NEAR(left.transform().position().x, 6, 0.02) << "stands still while time stops";
}

TEST_F(Critters, AnEffectRemovesItselfAfterItsTime) {
    StartLevel(R"({"prefab": "Effect/Splash", "name": "Splash", "position": [0, 0],
              "fields": {"SelfDestroy": {"time": 0.3}}})");
    // The effect lives 0.3 seconds: still there after 0.2, gone after 0.4. The margin on both
    // sides leaves room for the frames StartLevel has already run.
    StepSeconds(0.2);
    EXPECT_NE(world().Find("Splash"), nullptr);
    StepSeconds(0.2);
    EXPECT_EQ(world().Find("Splash"), nullptr);
}

}  // namespace
}  // namespace gameplay_test
