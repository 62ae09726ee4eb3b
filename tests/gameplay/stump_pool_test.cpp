/*
 * Boots a small level and checks how a stump orders, places and draws the frogs on it, when a drag
 * takes a frog off, and how a pond takes a frog and runs its display frogs. The fixture loads the
 * scene and records the number carried by each stump event in a list, so a test can check the
 * history of events beside the resulting positions. The tests act on components directly or
 * through the pointer, then step the game before reading the outcome.
 */
#include <gmock/gmock.h>

#include "frame/event_center.h"
#include "gameplay/frog.h"
#include "gameplay/stump.h"
#include "gameplay/water_pool.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

using testing::ElementsAre;

class Stumps : public GameplayFixture {
  protected:
    // The listener is added after the boot and its two steps, so seen_ starts with what the test
    // itself causes.
    void SetUp() override {
        GameplayFixture::SetUp();
        Scene("S", R"({"prefab": "Gameplay/LevelBase", "name": "Level"},
            {"prefab": "Gameplay/Stump", "name": "Stump", "position": [1, -1]},
            {"prefab": "Gameplay/Pond", "name": "Pond", "position": [5, 2]},
            {"prefab": "Gameplay/Frog1", "name": "F1", "position": [-5, 3]},
            {"prefab": "Gameplay/Frog3", "name": "F3", "position": [-5, 0]},
            {"prefab": "Gameplay/Frog2", "name": "F2", "position": [-5, -3]})");
        Boot("S");
        Step(2);
        EventCenter::Instance().AddEventListener<int>(EventName::FrogUponStump,
                                                      engine::ActionOf<int>(counts_));
    }
    // The listener's lambda holds this, and the event center is reached through a global instance,
    // so a listener left behind would write into a destroyed fixture.
    void TearDown() override {
        EventCenter::Instance().RemoveEventListener<int>(EventName::FrogUponStump,
                                                         engine::ActionOf<int>(counts_));
    }
    std::vector<int> seen_;
    engine::ActionOf<int> counts_{[this](int n) { seen_.push_back(n); }};
};

TEST_F(Stumps, TheHeaviestLiesAtTheBottomAndTheLightestIsDrawnOnTop) {
    Stump& stump = Get<Stump>("Stump");
    // The masses go in as 1, 3, 2, so the expected 3, 2, 1 cannot come from the order of adding.
    for (const char* name : {"F1", "F3", "F2"}) {
        stump.AddFrog(&Get<Frog>(name));
    }
    Step();
    std::vector<std::int32_t> masses;
    for (const auto& f : stump.FrogList()) {
        masses.push_back(f->Mass());
    }
    EXPECT_THAT(masses, ElementsAre(3, 2, 1));
    EXPECT_THAT(seen_, ElementsAre(1, 2, 3));
    // The stump is at y -1, and a frog's height adds its own stackDistance to those of the frogs
    // below it.
    float h3 = Get<Frog>("F3").stackDistance, h2 = Get<Frog>("F2").stackDistance,
          h1 = Get<Frog>("F1").stackDistance;
    EXPECT_FLOAT_EQ(Find("F3").transform().position().y, -1 + h3);
    EXPECT_FLOAT_EQ(Find("F2").transform().position().y, -1 + h3 + h2);
    EXPECT_FLOAT_EQ(Find("F1").transform().position().y, -1 + h3 + h2 + h1);
    EXPECT_FLOAT_EQ(Find("F1").transform().position().x, 1);
    int order = 0;
    for (const char* name : {"F3", "F2", "F1"}) {
        EXPECT_EQ(Get<Frog>(name).SpRenderer()->sortingLayerName, "Frog");
        EXPECT_EQ(Get<Frog>(name).SpRenderer()->sortingOrder, order++);
        EXPECT_EQ(Get<Frog>(name).FrogAnimator()->currentStateName(), "Lie");
    }

    stump.RemoveFrog(&Get<Frog>("F3"));
    EXPECT_EQ(Get<Frog>("F3").SpRenderer()->sortingLayerName, "Enviroment");
    EXPECT_EQ(Get<Frog>("F3").SpRenderer()->sortingOrder, 0);
    EXPECT_FLOAT_EQ(Find("F2").transform().position().y, -1 + h2) << "the gap closes";
    // F3 is already off, so the count stays 2, yet the event is raised again and seen_ gets a
    // second 2.
    stump.RemoveFrog(&Get<Frog>("F3"));
    EXPECT_THAT(seen_, ElementsAre(1, 2, 3, 2, 2)) << "a frog not on it still rebuilds";
}

// A frog lying on the stump is touched and dragged: it stays at 1.4, jumps off beyond 1.5.
TEST_F(Stumps, AFrogLeavesTheStumpOnlyWhenDraggedBeyondOneAndAHalf) {
    Stump& stump = Get<Stump>("Stump");
    Frog& frog = Get<Frog>("F1");
    stump.AddFrog(&frog);
    frog.stump = &stump;
    Step(2);
    engine::Vec3 at = frog.transform().position();
    Pointer({at.x, at.y}, true);
    Step(2);
    Pointer({at.x + 1.4F, at.y}, true);
    Step(10);
    EXPECT_EQ(frog.FrogAnimator()->currentStateName(), "Lie");
    // Both offsets count from the resting place in at, so this move of only 0.2 is enough to pass
    // the limit.
    Pointer({at.x + 1.6F, at.y}, true);
    Step(2);
    EXPECT_EQ(frog.FrogAnimator()->currentStateName(), "Jump");
    EXPECT_TRUE(stump.FrogList().empty());
}

TEST_F(Stumps, ThePoolTakesAFrogAndItsDisplayFrogsPopInTurn) {
    WaterPool& pool = Get<WaterPool>("Pond");
    ASSERT_EQ(pool.DisplayFrogs().size(), 3U);
    // The reference is taken first because the world's lookup no longer finds the frog once it is
    // switched off.
    engine::Ref<Frog> taken = &Get<Frog>("F1");
    pool.TakingFrog(taken.get());
    EXPECT_EQ(world().Find("F1"), nullptr) << "switched off at once";
    pool.ShowFrog();
    auto scale = [&](std::size_t i) { return pool.DisplayFrogs()[i]->localScale().x; };
    // The steps add up to 0.98, 1.02, 1.22, 1.72 and 2.02 s, which brackets the first pop near 1 s
    // and has the third showing by 1.22 s.
    StepSeconds(0.98);
    EXPECT_FLOAT_EQ(scale(0), 0);
    StepSeconds(0.04);
    EXPECT_FLOAT_EQ(scale(0), 0.7F);
    EXPECT_FLOAT_EQ(scale(1), 0);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(scale(2), 0.7F);
    StepSeconds(0.5);  // 1.72 s: the first has gone, the last still hops
    EXPECT_FLOAT_EQ(scale(0), 0);
    EXPECT_FLOAT_EQ(scale(2), 0.7F);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(scale(2), 0);
    EXPECT_EQ(Played("Positive 8"), 1);
    EXPECT_EQ(Played("WaterSplash"), 6);
    // Switched off, not destroyed: it stays one of the level's frogs.
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->gameObject().activeSelf());
}

}  // namespace
}  // namespace gameplay_test
