#include <gmock/gmock.h>

#include <fstream>
#include <utility>

#include "data/player_data_mgr.h"
#include "data/save_data.h"
#include "engine/core/files.h"
#include "frame/event_center.h"
#include "frame/scenes_mgr.h"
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
    // The save file has to be on disk before Boot, since the game starts from it. One number gives
    // both the scene name and playingLevelID, so the two agree. completeLevels is JSON array text:
    // "[2]" makes level 2 a replay.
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
    // Skips the drag and the hop: the pond takes the frog directly, so the time of the win is
    // exact. Start must have run, because both objects are looked up in the scene.
    void Win() { Get<WaterPool>("Pond").TakingFrog(&Get<Frog>("Frog")); }
    // Reads the file rather than the game's memory, so it shows what would survive closing the
    // game. A missing or unparsable file gives a default record.
    SaveData Saved() {
        auto text = engine::ReadFile(dataDir() / "SaveData.json");
        return text ? ParseSaveData(*text).value_or(SaveData{}) : SaveData{};
    }
};

TEST_F(Level, OneFrogWinsWithProgressOneAndTheNextLevelLoads) {
    Start(1);
    EXPECT_EQ(Mgr().FrogList().size(), 1U);
    // Level 1 is not complete yet, so a first-start report comes before the ordinary start report;
    // a replay sends only the second.
    EXPECT_THAT(reports_, ElementsAre(Report{1, 1, 1}, Report{1, 2, 1}));
    Win();
    Step();
    auto* hud = UIManager::Instance().GetPanel<FakeHud>("GamePanel");
    ASSERT_NE(hud, nullptr);
    EXPECT_THAT(hud->progress_, ElementsAre(1.0F));
    EXPECT_THAT(hud->won_, ElementsAre(std::pair(1, 1))) << "a first win's star, and the total";
    EXPECT_EQ(reports_.back().type, 3);
    // Halfway through its second the camera has gone most of its way to the pond (4, 1),
    // slowing as it nears it.
    StepSeconds(0.5);
    // The camera starts at x 0 and the pond is at x 4, so a linear move would be near 2 after half
    // a second; 2.6 rules that out.
    float x = Find("Main Camera").transform().position().x;
    EXPECT_GT(x, 2.6F) << "eased out, not linear";
    EXPECT_LT(x, 4);
    // 0.5 s and 3.4 s make 3.9 s after the win, just short of the 4 s at which it is stored; the
    // next 0.2 s passes that point.
    StepSeconds(3.4);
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
    // The test plays the ad's part: until this callback runs, the level stays loaded.
    interstitials_[0](InterstitialAdCallBack::OnAdClosed);
    StepSeconds(0.8);
    EXPECT_EQ(engine().scenes().activeSceneName(), "SelectScene");
    EXPECT_EQ(Saved().playingLevelID, 3);
}

TEST_F(Level, AWonLevelAddsNoStarButMarksTheTutorialDone) {
    Start(2, "[2]");
    EXPECT_THAT(reports_, ElementsAre(Report{2, 2, 1})) << "no first-start report";
    Win();
    Step();
    auto* hud = UIManager::Instance().GetPanel<FakeHud>("GamePanel");
    ASSERT_NE(hud, nullptr);
    EXPECT_THAT(hud->won_, ElementsAre(std::pair(0, 0))) << "a replay earns no star";
    StepSeconds(4.1);
    SaveData saved = Saved();
    EXPECT_THAT(saved.completeLevels, ElementsAre(2));
    EXPECT_EQ(saved.starAmount, 0);
    EXPECT_TRUE(saved.completeTuto);
}

TEST_F(Level, AnInterstitialIsAskedForEveryNinetySecondsAlsoWhilePaused) {
    Start(1);
    Mgr().SetPause(true);
    // Steps until the play-time count reaches the given second. The frame limit ends the loop if
    // the count stands still, so the test fails on an expectation instead of hanging.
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

// The play-time count runs on through the win display and the way out, but an interstitial
// asked for then would cover the win or the next level's start: none is asked for.
TEST_F(Level, NoPlayTimeInterstitialIsAskedForOnceTheLevelIsWon) {
    Start(1);
    // Winning at 88 s puts the 90 s mark inside the 4 s win display: 3 s later the count is at
    // about 91 and the win is not yet stored. The further 2 s then cover the store and the move to
    // level 2.
    for (int frames = 0; Mgr().Seconds() < 88 && frames < 20000; ++frames) {
        Step();
    }
    EXPECT_TRUE(interstitials_.empty());
    Win();
    StepSeconds(3);
    EXPECT_GE(Mgr().Seconds(), 90) << "the count went past 90 s during the win display";
    StepSeconds(2);
    EXPECT_TRUE(interstitials_.empty());
    EXPECT_EQ(Saved().playingLevelID, 2) << "the win moved on";
}

TEST_F(Level, AFrogThatRegistersTwiceCountsOnceAndNoOperationRepeats) {
    Start(1);
    Mgr().AddFrog(&Get<Frog>("Frog"));
    EXPECT_EQ(Mgr().FrogList().size(), 1U);
    int raised = 0;
    engine::Action count([&raised] { ++raised; });
    EventCenter::Instance().AddEventListener(EventName::NoOperation, count);
    StepSeconds(11);
    // The counter is a local captured by reference and the event centre is a singleton, so the
    // listener has to go before the test returns.
    EventCenter::Instance().RemoveEventListener(EventName::NoOperation, count);
    EXPECT_EQ(raised, 2);
}

TEST_F(Level, AThirdLevelsWinUnlocksTheNextInTheSameWriteBeforeItsAd) {
    // With four levels in the table level 3 is no longer the last. The table and the fourth scene
    // must be in place before Start boots the game.
    Asset("Datas/LevelConfig.txt", LevelTable(4));
    Asset("Scenes/Level4.json", kCamera);
    Start(3);
    int writes = 0;
    // Added after Start, so updates made while booting are not counted.
    PlayerDataMgr::Instance().AddUpdateListener(engine::Action([&writes] { ++writes; }));
    Win();
    StepSeconds(4.1);
    ASSERT_EQ(interstitials_.size(), 1U);
    EXPECT_EQ(writes, 1);
    // The ad never closes (the game is closed while it shows): the stored record has it all.
    SaveData saved = Saved();
    EXPECT_THAT(saved.completeLevels, ElementsAre(3));
    EXPECT_THAT(saved.unlockedLevels, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(saved.starAmount, 1);
    EXPECT_TRUE(saved.completeTuto);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Level3") << "the ad comes first";
    interstitials_[0](InterstitialAdCallBack::OnAdClosed);
    StepSeconds(0.8);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Level4");
    EXPECT_EQ(Saved().playingLevelID, 4);
}

// Once a transition away from the level has been asked for, the level run is over: its win
// step and moving on do nothing, whoever asked.
TEST_F(Level, ALevelBeingLeftNeitherStoresItsWinNorMovesOnAgain) {
    Start(1);
    Win();
    // The reload comes 3.5 s after the win and the next 0.6 s passes the 4 s mark, so the win step
    // falls due while the level is already being left.
    StepSeconds(3.5);
    ScenesMgr::Instance().ReloadScene();
    StepSeconds(0.6);
    EXPECT_TRUE(log().Contains("GameMgr: level 1 is being left; its win step does nothing"));
    SaveData saved = Saved();
    EXPECT_TRUE(saved.completeLevels.empty());
    EXPECT_EQ(saved.playingLevelID, 1);
    StepSeconds(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Level1");
    EXPECT_EQ(Mgr().LevelID(), 1);

    Mgr().LoadNext();
    // The first call has already asked for the transition, so this one must not advance
    // playingLevelID again to 3.
    Mgr().LoadNext();
    StepSeconds(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Level2");
    EXPECT_EQ(Saved().playingLevelID, 2) << "one level on, not two";
}

}  // namespace
}  // namespace gameplay_test
