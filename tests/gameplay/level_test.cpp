#include <gmock/gmock.h>

#include <fstream>

#include "data/save_data.h"
#include "engine/core/files.h"
#include "frame/event_center.h"
#include "frame/ui_manager.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"
#include "gameplay/water_pool.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

using testing::ElementsAre;

// A level with one frog on the floor and the pool away from it.
class Level : public GameplayFixture {
  protected:
    void Start(int playing, const std::string& completeLevels = "[]") {
        std::ofstream(dataDir() / "SaveData.json")
            << R"({"playingLevelID": )" << playing
            << R"(, "unlockedLevels": [1, 2, 3], "completeLevels": )" << completeLevels << "}";
        Scene("Level" + std::to_string(playing), std::string(R"(
            {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 4.5}]},
            {"name": "GameMgr", "components": [{"type": "GameMgr"}]},
            {"prefab": "Gameplay/Pond", "name": "Pond", "position": [4, 1]},
            {"prefab": "Gameplay/Frog1", "name": "Frog", "position": [-4, 0]})"));
        Boot("Level" + std::to_string(playing));
        Step(3);
    }
    GameMgr& Mgr() { return Get<GameMgr>("GameMgr"); }
    void Win() { Get<WaterPool>("Pond").TakingFrog(&Get<Frog>("Frog")); }
    SaveData Saved() {
        auto text = engine::ReadFile(dataDir() / "SaveData.json");
        return text ? ParseSaveData(*text).value_or(SaveData{}) : SaveData{};
    }
};

TEST_F(Level, OneFrogWinsWithProgressOneAndTheNextLevelLoads) {
    Start(1);
    EXPECT_EQ(Mgr().FrogList().size(), 1U);
    EXPECT_THAT(reports_, ElementsAre(Report{1, 1, 1}, Report{1, 2, 1}));
    Win();
    Step();
    auto* hud = UIManager::Instance().GetPanel<FakeHud>("GamePanel");
    ASSERT_NE(hud, nullptr);
    EXPECT_THAT(hud->progress_, ElementsAre(1.0F));
    EXPECT_EQ(reports_.back().type, 3);
    StepSeconds(3.9);
    EXPECT_TRUE(Saved().completeLevels.empty()) << "stored 4 s after the win, not before";
    StepSeconds(0.2);
    SaveData saved = Saved();
    EXPECT_THAT(saved.completeLevels, ElementsAre(1));
    EXPECT_EQ(saved.starAmount, 1);
    EXPECT_TRUE(saved.completeTuto);
    EXPECT_EQ(saved.playingLevelID, 2);
    EXPECT_TRUE(interstitials_.empty());
    StepSeconds(0.8);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Level2");
}

TEST_F(Level, TheLastLevelAsksForAnInterstitialThenGoesToTheLevelSelect) {
    Start(3);
    Win();
    StepSeconds(4.1);
    ASSERT_EQ(interstitials_.size(), 1U) << "level 3 is a third level";
    EXPECT_EQ(engine().scenes().activeSceneName(), "Level3") << "waits for the ad";
    interstitials_[0](InterstitialAdCallBack::OnAdClosed);
    StepSeconds(0.8);
    EXPECT_EQ(engine().scenes().activeSceneName(), "SelectScene");
    EXPECT_EQ(Saved().playingLevelID, 3);
}

TEST_F(Level, AWonLevelAddsNoStarButMarksTheTutorialDone) {
    Start(2, "[2]");
    EXPECT_THAT(reports_, ElementsAre(Report{2, 2, 1})) << "no first-start report";
    Win();
    StepSeconds(4.1);
    SaveData saved = Saved();
    EXPECT_THAT(saved.completeLevels, ElementsAre(2));
    EXPECT_EQ(saved.starAmount, 0);
    EXPECT_TRUE(saved.completeTuto);
}

TEST_F(Level, AnInterstitialIsAskedForEveryNinetySecondsAlsoWhilePaused) {
    Start(1);
    Mgr().SetPause(true);
    auto stepTo = [&](int seconds) {
        for (int frames = 0; Mgr().Seconds() < seconds && frames < 20000; ++frames) {
            Step();
        }
    };
    stepTo(89);
    EXPECT_TRUE(interstitials_.empty());
    stepTo(90);
    EXPECT_EQ(interstitials_.size(), 1U);
    stepTo(179);
    EXPECT_EQ(interstitials_.size(), 1U);
    stepTo(180);
    EXPECT_EQ(interstitials_.size(), 2U);
    EXPECT_GE(Mgr().Seconds(), 180);
}

TEST_F(Level, AFrogThatRegistersTwiceCountsOnceAndNoOperationRepeats) {
    Start(1);
    Mgr().AddFrog(&Get<Frog>("Frog"));
    EXPECT_EQ(Mgr().FrogList().size(), 1U);
    int raised = 0;
    engine::Action count([&raised] { ++raised; });
    EventCenter::Instance().AddEventListener(EventName::NoOperation, count);
    StepSeconds(11);
    EventCenter::Instance().RemoveEventListener(EventName::NoOperation, count);
    EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace gameplay_test
