/*
 * Drives frogs with a simulated pointer and with the pieces they start on, and checks selection,
 * jumping, stepping aside, splashing and falling. Pointer only queues input events, so frames have
 * to run before a frog can react. A drag is a press on the frog, a few frames for the selection,
 * and then a second call at another point with the pointer still down. The outcome is read from
 * the animator's state, the frog's fields and the fixture's records of sounds and vibrations.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "data/player_data_mgr.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

class Frogs : public GameplayFixture {
  protected:
    std::string_view State(const char* frog) {
        return Get<Frog>(frog).FrogAnimator()->currentStateName();
    }
};

struct DragCase {
    float distance;
    bool jumps;
};

class Drag : public Frogs, public testing::WithParamInterface<DragCase> {};

// 80 pixels a unit: the pointer lands on these distances exactly.
TEST_P(Drag, ASelectedIdleFrogJumpsOnlyBeyondOnePointTwo) {
    StartLevel(R"({"prefab": "Gameplay/Frog1", "name": "A", "position": [0, 0]})");
    Pointer({0, 0}, true);
    // The frog has to be selected while the pointer is still on it; only then does moving the
    // pointer away count as a drag.
    Step(3);
    Pointer({GetParam().distance, 0}, true);
    StepSeconds(0.4);
    EXPECT_EQ(State("A") == "Jump", GetParam().jumps) << GetParam().distance;
    EXPECT_TRUE(Get<Frog>("A").isSelected);
    EXPECT_EQ(Get<Frog>("A").SpRenderer()->color, Frog::kSelectedTint);
    // Released far from the frog: letting go ends the selection wherever the pointer is, and the
    // tint goes back to white.
    Pointer({6, 3}, false);
    Step(2);
    EXPECT_FALSE(Get<Frog>("A").isSelected);
    EXPECT_EQ(Get<Frog>("A").SpRenderer()->color, (engine::Color{1, 1, 1, 1}));
}

// The limit itself does not start a jump: 1.2 units are 96 pixels and 1.2125 are 97, so one pixel
// more decides it.
INSTANTIATE_TEST_SUITE_P(Distances, Drag,
                         testing::Values(DragCase{1.2F, false}, DragCase{1.2125F, true},
                                         DragCase{0.5F, false}, DragCase{3.0F, true}));

// Makes the same drag of 3 units for the same 0.4 seconds that ends in a jump in the Drag cases,
// so the pause is what holds the frog back.
TEST_F(Frogs, NothingIsSelectedWhilePaused) {
    StartLevel(R"({"prefab": "Gameplay/Frog1", "name": "A", "position": [0, 0]})");
    GameMgr::Instance().SetPause(true);
    Pointer({0, 0}, true);
    Step(3);
    Pointer({3, 0}, true);
    StepSeconds(0.4);
    EXPECT_FALSE(Get<Frog>("A").isSelected);
    EXPECT_EQ(State("A"), "Idle");
}

TEST_F(Frogs, AFrogLandingOnAnotherStepsAsideToTheMirroredPoint) {
    StartLevel(R"({"prefab": "Gameplay/Frog1", "name": "A", "position": [0, 0]},
             {"prefab": "Gameplay/Frog1", "name": "B", "position": [0.1, 0.05]})");
    StepSeconds(0.3);
    EXPECT_EQ(State("A"), "Idle") << "its query finds its own collider first";
    Frog& b = Get<Frog>("B");
    // The point mirrors A's position through B's own: 2 * 0.1 - 0 = 0.2 and 2 * 0.05 - 0 = 0.1.
    EXPECT_FLOAT_EQ(b.adjustTarget.x, 0.2F);
    EXPECT_FLOAT_EQ(b.adjustTarget.y, 0.1F);
    StepSeconds(0.3);
    EXPECT_NEAR(b.transform().position().x, 0.2F, 1e-4);
    EXPECT_FALSE(Get<Frog>("B").SpRenderer()->flipX) << "it faced right to step aside";
}

struct SplashCase {
    const char* prefab;
    bool vibrationOn;
    const char* sound;
    int vibrations;
};

class Splash : public Frogs, public testing::WithParamInterface<SplashCase> {};

TEST_P(Splash, AFrogInThePoolSplashesByItsWeight) {
    // Written before StartLevel boots the engine, so the setting is in place before the level's
    // first frame.
    std::ofstream(dataDir() / "SettingsData.json")
        << R"({"vibrationIsOn": )" << (GetParam().vibrationOn ? "true" : "false") << "}";
    StartLevel(std::string(R"({"prefab": "Gameplay/Pond", "name": "Pond", "position": [3, 0]},
             {"prefab": "Gameplay/)") +
               GetParam().prefab + R"(", "name": "A", "position": [3, 0]})");
    Step(3);
    EXPECT_EQ(world().Find("A"), nullptr) << "taken by the pool";
    EXPECT_EQ(GameMgr::Instance().FrogAmoutInWater(), 1);
    EXPECT_EQ(Played(GetParam().sound), 1);
    EXPECT_EQ(static_cast<int>(vibrations_.size()), GetParam().vibrations);
    if (!vibrations_.empty()) {
        EXPECT_EQ(vibrations_[0], 50);
    }
}

// Frog1 makes the small splash and no vibration even with the setting on. RedFrog3 makes the big
// splash, but the setting is off, so the sound plays without a vibration.
INSTANTIATE_TEST_SUITE_P(Weights, Splash,
                         testing::Values(SplashCase{"Frog1", true, "WaterSplash", 0},
                                         SplashCase{"Frog2", true, "BigWaterSplash", 1},
                                         SplashCase{"RedFrog3", false, "BigWaterSplash", 0}));

TEST_F(Frogs, AFrogOnABrokenFloorFallsAndTheLevelReloads) {
    StartLevel(R"({"prefab": "Gameplay/FragileTile", "name": "Hole", "position": [2, 0],
              "fields": {"BrokenFloor": {"isBroken": true}}},
             {"prefab": "Gameplay/Frog1", "name": "A", "position": [2, 0]})");
    EXPECT_EQ(State("A"), "Fall");
    // The reload brings back a scene of the same name, so only the load count can show that it
    // happened, and that it happened once.
    auto loads = engine().scenes().loadCount();
    StepSeconds(0.8);
    EXPECT_EQ(engine().scenes().loadCount(), loads + 1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Pieces");
}

TEST_F(Frogs, AJumpFollowsThePointerAndSmokesWhenItEnds) {
    StartLevel(R"({"prefab": "Gameplay/Frog1", "name": "A", "position": [0, 0]})");
    Pointer({0, 0}, true);
    Step(3);
    Pointer({2.5F, 0}, true);
    StepSeconds(0.25);
    EXPECT_EQ(State("A"), "Jump");
    Pointer({2.5F, 0}, false);
    // This frame takes in the release, so the position read next is where the frog should stay.
    Step();
    float stoppedAt = Find("A").transform().position().x;
    EXPECT_GT(stoppedAt, 0.5F);
    StepSeconds(0.4);
    EXPECT_EQ(State("A"), "Idle");
    EXPECT_FLOAT_EQ(Find("A").transform().position().x, stoppedAt) << "released: it stops";
    EXPECT_EQ(Played("FrogJump"), 1);
    EXPECT_NE(Find("A").transform().Find("FrogSmoke"), nullptr);
}

}  // namespace
}  // namespace gameplay_test
