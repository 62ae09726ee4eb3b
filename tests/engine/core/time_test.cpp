/*
 * Checks how frame time becomes game time and physics steps, and how a run of the engine ends. The
 * TimeTest cases feed BeginFrame() by hand and read the number of steps it returns; the FrameTest
 * cases set options and then drive a whole engine.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

TEST(TimeTest, PhysicsStepsFollowGameTime) {
    engine::Time time;
    // A step takes 0.02 seconds and the remainder carries over: 0.01 gives none, the next 0.01
    // completes one, and 0.1 gives five.
    EXPECT_EQ(time.BeginFrame(0.02), 1);
    EXPECT_EQ(time.BeginFrame(0.01), 0);
    EXPECT_EQ(time.BeginFrame(0.01), 1);
    EXPECT_EQ(time.BeginFrame(0.1), 5);
    time.SetTimeScale(0);
    EXPECT_EQ(time.BeginFrame(0.1), 0);
    // Real time counts the stopped frame as well: 0.14 + 0.1 = 0.24.
    EXPECT_DOUBLE_EQ(time.unscaledTime(), 0.24);
    EXPECT_NEAR(time.time(), 0.14, 1e-12);
    EXPECT_EQ(time.deltaTime(), 0.0F);
    time.SetTimeScale(-1);
    EXPECT_EQ(time.timeScale(), 0.0F);
}

TEST(TimeTest, AStallIsCappedNotReplayed) {
    engine::Time time;
    // Uncapped, ten seconds would mean 500 steps.
    EXPECT_LE(time.BeginFrame(10.0), 17);
    EXPECT_LT(time.time(), 1.0);
}

struct Counter : engine::Component {
    int fixed = 0;
    int frames = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};

class FrameTest : public testing_support::EngineFixture {};

TEST_F(FrameTest, FixedFrameTimeMakesRunsRepeatable) {
    options.fixedDt = 0.01;
    auto& c = world().CreateObject("c").AddComponent<Counter>();
    Step(100);
    EXPECT_EQ(engine().time().frameCount(), 100);
    EXPECT_NEAR(engine().time().time(), 1.0, 1e-9);
    EXPECT_EQ(c.frames, 100);  // Start and then Update in the first frame
    EXPECT_EQ(c.fixed, 50);    // every other frame, the first one after Start
}

TEST_F(FrameTest, RunStopsAtTheFrameLimitOrOnQuit) {
    options.frames = 7;
    EXPECT_EQ(engine().Run(), 0);
    EXPECT_EQ(engine().time().frameCount(), 7);
    options.frames.reset();
    // Run() has no frame limit after this restart, so only Quit(3) ends it, and its argument
    // becomes the result.
    Restart();
    struct Quitter : engine::Component {
        void Update() override { engine::Engine::Current().Quit(3); }
    };
    world().CreateObject("q").AddComponent<Quitter>();
    EXPECT_EQ(engine().Run(), 3);
}

}  // namespace
