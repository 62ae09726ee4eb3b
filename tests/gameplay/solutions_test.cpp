// Each test scene is played by its solution script in the real game, headless, to its win.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "gameplay/broken_floor.h"
#include "gameplay/door.h"
#include "gameplay/frog.h"
#include "gameplay/snail.h"
#include "gameplay/stump.h"
#include "level_run.h"

namespace {

// What the run showed on its way, read every frame.
struct Seen {
    // Stays empty unless some stump holds exactly three frogs in a rendered frame.
    std::vector<std::int32_t> fullStack;  // masses bottom first, once three frogs lay on a stump
    bool tileFilled = false;
    bool gateOpened = false;
    bool snailPushed = false;
    bool snailIdle = false;
};

class Solutions : public ::testing::TestWithParam<const char*> {
  protected:
    // The run needs the scene name from the test parameter, so it is built here and not in a
    // constructor. A missing script is a fatal failure, which keeps the test body from running.
    void SetUp() override {
        run_.emplace(GetParam(), 1.0 / 60);
        ASSERT_TRUE(run_->ScriptSolution(15)) << "no solution script";
        // 5400 frames of 1/60 s cap the run at 90 s of game time, so a script that gets stuck
        // still ends.
        run_->options.engine.frames = 60 * 90;
        level_test::ShrinkView(run_->options);
    }

    int Run() {
        return run_->Run([this](engine::Engine& e) {
            e.AddHook(engine::Phase::Render, [this, &e] { Watch(e); });
        });
    }

    // Runs after every rendered frame and only ever turns flags on. A gate that shuts again or a
    // snail that stops pushing before the win would not show in the final state.
    void Watch(engine::Engine& e) {
        level_test::TraceLevel(e);
        for (Stump* stump : e.world().FindObjectsOfType<Stump>()) {
            // The empty check keeps the first full stack; later frames with three frogs do not
            // append to it.
            if (stump->FrogList().size() == 3 && seen_.fullStack.empty()) {
                for (const auto& frog : stump->FrogList()) {
                    seen_.fullStack.push_back(frog->Mass());
                }
            }
        }
        for (BrokenFloor* tile : e.world().FindObjectsOfType<BrokenFloor>()) {
            seen_.tileFilled = seen_.tileFilled || tile->FilledTimes() > 0;
        }
        for (Door* door : e.world().FindObjectsOfType<Door>()) {
            seen_.gateOpened = seen_.gateOpened || door->IsOpened();
        }
        for (Snail* snail : e.world().FindObjectsOfType<Snail>()) {
            if (auto* animator = snail->GetComponent<engine::Animator>()) {
                seen_.snailPushed = seen_.snailPushed || animator->IsPlaying("Push");
                seen_.snailIdle = seen_.snailIdle || animator->IsPlaying("Idle");
            }
        }
    }

    std::optional<level_test::LevelRun> run_;
    Seen seen_;
};

TEST_P(Solutions, TheScriptWinsTheLevelAndTheNextOneLoads) {
    ASSERT_EQ(Run(), 0) << run_->Log();
    auto save = run_->Save();
    ASSERT_TRUE(save);
    // Whatever its scene name, each test scene is played as level 1, so the record gains level 1
    // and moves on to level 2.
    EXPECT_THAT(save->completeLevels, testing::ElementsAre(1));
    EXPECT_EQ(save->starAmount, 1);
    EXPECT_TRUE(save->completeTuto);
    EXPECT_EQ(save->playingLevelID, 2);
    EXPECT_THAT(save->unlockedLevels, testing::Contains(2));

    std::string scene = GetParam();
    if (scene == "Test_Stack") {
        // The heaviest frog lies at the bottom, with each lighter one above it.
        EXPECT_THAT(seen_.fullStack, testing::ElementsAre(3, 2, 1));
    }
    if (scene == "Test_FragileFloor") {
        EXPECT_TRUE(seen_.tileFilled);
    }
    // The three scenes left, Test_ButtonDoor, Test_DoorClosesWhenPressed and Test_SnailButton,
    // must each have had an open gate at some point.
    if (scene != "Test_Stack" && scene != "Test_FragileFloor") {
        EXPECT_TRUE(seen_.gateOpened);
    }
    if (scene == "Test_SnailButton") {
        EXPECT_TRUE(seen_.snailPushed);
        EXPECT_TRUE(seen_.snailIdle);
    }
}

INSTANTIATE_TEST_SUITE_P(TestScenes, Solutions,
                         testing::Values("Test_Stack", "Test_ButtonDoor",
                                         "Test_DoorClosesWhenPressed", "Test_FragileFloor",
                                         "Test_SnailButton"));

}  // namespace
