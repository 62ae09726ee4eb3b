/*
 * Checks singletons that are components in the world and plain ones that belong to no scene. A
 * component singleton is found or made on access, and its DontDestory answer decides whether it
 * ends with its scene or is carried over. Plain ones last until the engine restarts.
 */
#include <gtest/gtest.h>

#include "frame/base_manager.h"
#include "frame/singleton_mono.h"
#include "support/engine_fixture.h"

namespace {

class LevelMgr : public GameSingletonMono<LevelMgr> {
  public:
    bool DontDestory() const override { return false; }
    int awakes = 0;
    // Static because it is read after the instance that raised it has gone. It carries over
    // between tests, so a test that checks it sets it to 0 first.
    static inline int destroyed = 0;

  protected:
    void OnAwake() override { ++awakes; }
    void BeforOnDestroy() override { ++destroyed; }
};

class KeptMgr : public SingletonMono<KeptMgr> {
  public:
    bool DontDestory() const override { return true; }

  protected:
    void OnAwake() override {}
    void BeforOnDestroy() override {}
};

class AutoMgr : public SingletonAutoMono<AutoMgr> {};

struct Counter : BaseManager<Counter> {
    int value = 0;
};

class Singletons : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        Asset("Scenes/A.json", R"({"objects": []})");
        Asset("Scenes/B.json", R"({"objects": []})");
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
    }
    void SwitchTo(const char* scene) {
        // The load takes effect in the next frame, hence the step.
        engine().scenes().LoadScene(scene);
        Step();
    }
};

TEST_F(Singletons, MadeOnFirstAccessAndFoundAgain) {
    LevelMgr& first = LevelMgr::Instance();
    EXPECT_EQ(first.name(), "LevelMgr");
    EXPECT_EQ(first.awakes, 1);
    EXPECT_EQ(&LevelMgr::Instance(), &first);
    EXPECT_EQ(world().FindObjectsOfType<LevelMgr>().size(), 1U);
}

TEST_F(Singletons, ALevelSingletonEndsWithItsScene) {
    LevelMgr::destroyed = 0;
    engine::Ref<LevelMgr> old(&LevelMgr::Instance());
    SwitchTo("B");
    EXPECT_FALSE(old);
    EXPECT_EQ(LevelMgr::destroyed, 1);
    // The next scene's own object is found rather than a new one made.
    auto& own = world().CreateObject("Mine").AddComponent<LevelMgr>();
    EXPECT_EQ(&LevelMgr::Instance(), &own);
}

TEST_F(Singletons, TheFirstOfTwoWinsAndTheSecondLivesOn) {
    // The component added first becomes the instance. The second is neither destroyed nor skipped:
    // it stays in the world and gets its OnAwake.
    auto& first = world().CreateObject("one").AddComponent<LevelMgr>();
    auto& second = world().CreateObject("two").AddComponent<LevelMgr>();
    EXPECT_EQ(&LevelMgr::Instance(), &first);
    Step();
    EXPECT_EQ(world().FindObjectsOfType<LevelMgr>().size(), 2U);
    EXPECT_EQ(second.awakes, 1);
}

TEST_F(Singletons, AKeptSingletonKeepsItsWholeHierarchy) {
    auto& top = world().CreateObject("Top");
    auto& middle = world().CreateObject("Middle");
    // The singleton sits on the child, yet the parent must be kept too, since destroying Top with
    // its scene would take Middle along.
    middle.transform().SetParent(&top.transform());
    auto& kept = middle.AddComponent<KeptMgr>();
    SwitchTo("B");
    EXPECT_EQ(&KeptMgr::Instance(), &kept);
    EXPECT_TRUE(world().Find("Top/Middle"));
}

TEST_F(Singletons, AutoSingletonMakesItsOwnKeptObject) {
    AutoMgr& made = AutoMgr::GetInstance();
    EXPECT_EQ(made.name(), "AutoMgr");
    SwitchTo("B");
    EXPECT_EQ(&AutoMgr::GetInstance(), &made);
}

TEST_F(Singletons, PlainSingletonLivesForTheRun) {
    Counter::Instance().value = 5;
    SwitchTo("B");
    EXPECT_EQ(Counter::Instance().value, 5);
    // Starts a new run within the same process, where even plain singletons must not carry values
    // over: the 5 is gone.
    Restart();
    EXPECT_EQ(Counter::Instance().value, 0) << "a new run starts with a new instance";
}

}  // namespace
