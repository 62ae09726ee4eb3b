// Each test scene is played by its solution script in the real game, headless, to its win.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/run_game.h"
#include "data/data_mgr.h"
#include "data/player_data_mgr.h"
#include "data/register_data.h"
#include "data/save_data.h"
#include "engine/core/files.h"
#include "engine/physics/physics_world.h"
#include "frame/scenes_mgr.h"
#include "gameplay/broken_floor.h"
#include "gameplay/door.h"
#include "gameplay/floor_button.h"
#include "gameplay/frog.h"
#include "gameplay/register_gameplay.h"
#include "gameplay/snail.h"
#include "gameplay/stump.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Enters the playing level's scene, as the start-up flow does.
class BootIntoLevel : public engine::Component {
  protected:
    void Start() override {
        std::int32_t id = PlayerDataMgr::Instance().PlayingLevelID();
        ScenesMgr::Instance().LoadScene(DataMgr::Instance().LevelConfig().GetSceneName(id), {});
    }
};

// What the run showed on its way, read every frame.
struct Seen {
    std::vector<std::int32_t> fullStack;  // masses bottom first, once three frogs lay on a stump
    bool tileFilled = false;
    bool gateOpened = false;
    bool snailPushed = false;
    bool snailIdle = false;
};

class Solutions : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        fs::path source(PONDHOP_SOURCE_ASSETS);
        fs::path assets = folders_.assetsDir();
        fs::remove_all(assets / "Resources");
        fs::create_directory_symlink(source / "Resources", assets / "Resources");
        fs::create_directory_symlink(source / "ProjectSettings", assets / "ProjectSettings");
        fs::create_directory_symlink(source / "Solutions", assets / "Solutions");
        std::string scene = GetParam();
        fs::copy_file(source / "Scenes" / (scene + ".json"), assets / "Scenes" / (scene + ".json"));
        folders_.Asset(
            "Scenes/InitScene.json",
            R"({"objects": [{"name": "Boot", "components": [{"type": "BootIntoLevel"}]}]})");
        folders_.Asset(
            "Scenes/NextLevel.json",
            R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
        folders_.Asset("Datas/LevelConfig.txt", "[Level1]\nID=1\nSceneName=" + scene +
                                                    "\n[Level2]\nID=2\nSceneName=NextLevel\n");
        folders_.Asset("Datas/LevelHint.txt",
                       "[Hint1]\nID=1\nEnglish=a\n[Hint2]\nID=2\nEnglish=b\n");
        // The level's HUD panels show their texts from the real table.
        fs::copy_file(source / "Datas" / "Language.txt", assets / "Datas" / "Language.txt");
        auto solution = engine::ReadFile(source / "Solutions" / (scene + ".jsonl"));
        ASSERT_TRUE(solution) << scene;
        folders_.Asset("run.jsonl", "{\"waitScene\": \"" + scene + "\", \"timeout\": 5}\n" +
                                        *solution +
                                        "{\"waitScene\": \"NextLevel\", \"timeout\": 15}\n"
                                        "{\"quit\": 0}\n");
        options_.engine.assetsDir = assets;
        options_.engine.dataDir = folders_.dataDir();
        options_.engine.headless = true;
        options_.engine.fixedDt = 1.0 / 60;
        options_.engine.seed = 7;
        options_.engine.frames = 60 * 90;
        options_.script = assets / "run.jsonl";
        options_.logFile = (folders_.dataDir() / "run.log").string();
    }

    int Run() {
        return app::RunGame(options_, [this](engine::Engine& e) {
            engine::PhysicsWorld::Install(e);
            RegisterGameplay(e);
            RegisterDataComponents(e.components());
            e.components().Register<BootIntoLevel>();
            e.AddHook(engine::Phase::Render, [this, &e] { Watch(e); });
        });
    }

    void Watch(engine::Engine& e) {
        if (std::getenv("GAMEPLAY_TRACE") && e.time().frameCount() % 30 == 0) {
            std::string line = std::to_string(e.time().time());
            for (Frog* f : e.world().FindObjectsOfType<Frog>()) {
                auto p = f->transform().position();
                line += " " + f->gameObject().name() + "(" + std::to_string(p.x) + "," +
                        std::to_string(p.y) + "," +
                        std::string(f->FrogAnimator()->currentStateName()) + ")";
            }
            for (Snail* f : e.world().FindObjectsOfType<Snail>()) {
                auto p = f->transform().position();
                line += " snail(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
            }
            for (Door* d : e.world().FindObjectsOfType<Door>()) {
                if (d->IsOpened())
                    line += " open:" + d->gameObject().name();
            }
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        for (Stump* stump : e.world().FindObjectsOfType<Stump>()) {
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

    testing_support::Sandbox folders_{1.0 / 60};
    app::CommandLine options_;
    Seen seen_;
};

TEST_P(Solutions, TheScriptWinsTheLevelAndTheNextOneLoads) {
    ASSERT_EQ(Run(), 0) << engine::ReadFile(folders_.dataDir() / "run.log").value_or("");
    auto text = engine::ReadFile(folders_.dataDir() / PlayerDataMgr::Save_Data_FILE_NAME);
    ASSERT_TRUE(text);
    auto save = ParseSaveData(*text);
    ASSERT_TRUE(save);
    EXPECT_THAT(save->completeLevels, testing::ElementsAre(1));
    EXPECT_EQ(save->starAmount, 1);
    EXPECT_TRUE(save->completeTuto);
    EXPECT_EQ(save->playingLevelID, 2);
    EXPECT_THAT(save->unlockedLevels, testing::Contains(2));

    std::string scene = GetParam();
    if (scene == "Test_Stack") {
        EXPECT_THAT(seen_.fullStack, testing::ElementsAre(3, 2, 1));
    }
    if (scene == "Test_FragileFloor") {
        EXPECT_TRUE(seen_.tileFilled);
    }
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
