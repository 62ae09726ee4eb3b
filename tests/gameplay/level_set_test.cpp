// The shipped level set: every level loads and is sound, and its solution wins it headless.
#include <SDL.h>
#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/registration.h"
#include "app/run_game.h"
#include "data/data_mgr.h"
#include "data/level_config_data.h"
#include "data/level_hint_data.h"
#include "data/player_data_mgr.h"
#include "data/register_data.h"
#include "data/save_data.h"
#include "engine/audio/audio_system.h"
#include "engine/core/files.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_context.h"
#include "engine/render/sdl_render_system.h"
#include "frame/scenes_mgr.h"
#include "gameplay/door.h"
#include "gameplay/filling_stone.h"
#include "gameplay/frog.h"
#include "gameplay/register_gameplay.h"
#include "gameplay/snail.h"
#include "gameplay/water_pool.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 30;
// Frames of 1/30 s keep a replay short; a frog's hop is still far below a fence's thickness.
constexpr double kFrameTime = 1.0 / 30;

fs::path SourceAssets() {
    return fs::path(PONDHOP_SOURCE_ASSETS);
}

std::string LevelName(int n) {
    return "Level" + std::to_string(n);
}

// Enters the playing level's scene, as the start-up flow does.
class BootIntoLevel : public engine::Component {
  protected:
    void Start() override {
        std::int32_t id = PlayerDataMgr::Instance().PlayingLevelID();
        ScenesMgr::Instance().LoadScene(DataMgr::Instance().LevelConfig().GetSceneName(id), {});
    }
};

// A level's sandbox: the shipped content, with a level table whose level 1 is the level under
// test and whose level 2 is an empty scene to arrive at.
class LevelSandbox {
  public:
    explicit LevelSandbox(const std::string& scene) {
        fs::path source = SourceAssets();
        fs::path assets = folders_.assetsDir();
        fs::remove_all(assets / "Resources");
        fs::create_directory_symlink(source / "Resources", assets / "Resources");
        fs::create_directory_symlink(source / "ProjectSettings", assets / "ProjectSettings");
        fs::copy_file(source / "Scenes" / (scene + ".json"), assets / "Scenes" / (scene + ".json"));
        folders_.Asset("Datas/Language.txt",
                       engine::ReadFile(source / "Datas" / "Language.txt").value_or(""));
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
        options.engine.assetsDir = assets;
        options.engine.dataDir = folders_.dataDir();
        options.engine.headless = true;
        options.engine.fixedDt = kFrameTime;
        options.engine.seed = 7;
        options.logFile = (folders_.dataDir() / "run.log").string();
    }

    int Run(const std::function<void(engine::Engine&)>& extra = {}) {
        return app::RunGame(options, [&extra](engine::Engine& e) {
            engine::PhysicsWorld::Install(e);
            RegisterGameplay(e);
            RegisterDataComponents(e.components());
            e.components().Register<BootIntoLevel>();
            if (extra) {
                extra(e);
            }
        });
    }

    void Asset(const fs::path& relative, const std::string& text) {
        folders_.Asset(relative, text);
    }
    const fs::path& dataDir() const { return folders_.dataDir(); }
    std::string Log() const { return engine::ReadFile(dataDir() / "run.log").value_or(""); }

    app::CommandLine options;

  private:
    testing_support::Sandbox folders_{kFrameTime};
};

// Shrinks the headless window: sprites are rasterised for the pixels they cover, and a replay
// draws every frame, the win's camera zoom at a new size each frame.
void ShrinkView(engine::Engine& e, int width, int height) {
    auto* render = dynamic_cast<engine::SdlRenderSystem*>(engine::RenderSystem::Find(e));
    if (render && render->context()) {
        if (SDL_Window* window = SDL_RenderGetWindow(render->context()->renderer)) {
            SDL_SetWindowSize(window, width, height);
        }
    }
}

// Twice a second, where every frog, snail and stone is, for writing solutions (LEVEL_TRACE=1).
void Trace(engine::Engine& e) {
    if (!std::getenv("LEVEL_TRACE") || e.time().frameCount() % 15 != 0) {
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%6.2f", e.time().time());
    std::string line = buffer;
    for (Frog* f : e.world().FindObjectsOfType<Frog>()) {
        auto p = f->transform().position();
        std::snprintf(buffer, sizeof buffer, " %s(%.2f,%.2f,%s)", f->gameObject().name().c_str(),
                      static_cast<double>(p.x), static_cast<double>(p.y),
                      std::string(f->FrogAnimator()->currentStateName()).c_str());
        line += buffer;
    }
    for (Snail* s : e.world().FindObjectsOfType<Snail>()) {
        auto p = s->transform().position();
        std::snprintf(buffer, sizeof buffer, " snail(%.2f,%.2f)", static_cast<double>(p.x),
                      static_cast<double>(p.y));
        line += buffer;
    }
    for (FillingStone* s : e.world().FindObjectsOfType<FillingStone>()) {
        auto p = s->transform().position();
        std::snprintf(buffer, sizeof buffer, " stone(%.2f,%.2f)", static_cast<double>(p.x),
                      static_cast<double>(p.y));
        line += buffer;
    }
    for (Door* d : e.world().FindObjectsOfType<Door>()) {
        if (d->IsOpened()) {
            line += " open:" + d->gameObject().name();
        }
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

class LevelSolution : public ::testing::TestWithParam<int> {};

TEST_P(LevelSolution, WinsTheLevelAndTheWinIsStored) {
    std::string scene = LevelName(GetParam());
    auto solution = engine::ReadFile(SourceAssets() / "Solutions" / (scene + ".jsonl"));
    ASSERT_TRUE(solution) << "no solution script for " << scene;
    LevelSandbox box(scene);
    // The run ends as soon as the win is stored and the next level chosen (the hook below); a
    // script that falls short fails its last wait.
    box.Asset("run.jsonl", "{\"waitScene\": \"" + scene + "\", \"timeout\": 5}\n" + *solution +
                               "{\"waitScene\": \"NextLevel\", \"timeout\": 6}\n{\"quit\": 0}\n");
    box.options.script = box.options.engine.assetsDir / "run.jsonl";
    box.options.engine.frames = static_cast<std::int64_t>(120 / kFrameTime);
    int code = box.Run([](engine::Engine& e) {
        ShrinkView(e, 192, 108);
        e.AddHook(engine::Phase::Render, [&e] {
            Trace(e);
            if (PlayerDataMgr::Instance().PlayingLevelID() == 2) {
                e.Quit(0);
            }
        });
    });
    ASSERT_EQ(code, 0) << box.Log();

    auto text = engine::ReadFile(box.dataDir() / PlayerDataMgr::Save_Data_FILE_NAME);
    ASSERT_TRUE(text);
    auto save = ParseSaveData(*text);
    ASSERT_TRUE(save);
    EXPECT_THAT(save->completeLevels, testing::ElementsAre(1));
    EXPECT_EQ(save->playingLevelID, 2);
    EXPECT_THAT(save->unlockedLevels, testing::Contains(2));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolution, testing::Range(1, kLevels + 1),
                         [](const testing::TestParamInfo<int>& param) {
                             return LevelName(param.param);
                         });

// ---- content ----

// The level table, the hint table and every level scene as shipped.
class LevelContent : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::path source = SourceAssets();
        for (const char* table : {"LevelConfig.txt", "LevelHint.txt", "Language.txt"}) {
            box_.Asset(fs::path("Datas") / table,
                       engine::ReadFile(source / "Datas" / table).value_or(""));
        }
        fs::remove_all(box_.assetsDir() / "Resources");
        fs::create_directory_symlink(source / "Resources", box_.assetsDir() / "Resources");
        fs::create_directory_symlink(source / "ProjectSettings",
                                     box_.assetsDir() / "ProjectSettings");
        for (const auto& entry : fs::directory_iterator(source / "Scenes")) {
            fs::copy_file(entry.path(), box_.assetsDir() / "Scenes" / entry.path().filename());
        }
        engine::Engine& e = box_.engine();
        app::RegisterComponents(e.components());
        engine::RenderSystem::Install(e, {.headless = true});
        engine::AudioSystem::Install(e, true);
        engine::PhysicsWorld::Install(e);
        RegisterGameplay(e);
        RegisterDataComponents(e.components());
    }

    testing_support::Sandbox box_{kFrameTime};
};

engine::Json ReadScene(const std::string& name) {
    auto text = engine::ReadFile(SourceAssets() / "Scenes" / (name + ".json"));
    return text ? engine::Json::parse(*text, nullptr, false) : engine::Json();
}

// Where the HUD's corner controls sit, in world units: pieces stay out.
bool InHudCorner(double x, double y) {
    return (std::abs(x) > 6 && y > 3) || (std::abs(x) > 6 && y < -3.5);
}

TEST_F(LevelContent, EveryLevelHasItsSceneAndAHintInEveryLanguage) {
    const LevelConfigData& levels = DataMgr::Instance().LevelConfig();
    const LevelHintData& hints = DataMgr::Instance().LevelHint();
    ASSERT_EQ(levels.GetDataNum(), kLevels);
    for (std::int32_t id = 1; id <= levels.GetDataNum(); ++id) {
        ASSERT_TRUE(levels.HasID(id)) << id;
        const std::string& scene = levels.GetSceneName(id);
        EXPECT_TRUE(fs::exists(SourceAssets() / "Scenes" / (scene + ".json"))) << scene;
        EXPECT_TRUE(fs::exists(SourceAssets() / "Solutions" / (scene + ".jsonl"))) << scene;
        ASSERT_TRUE(hints.HasID(id)) << "no hint for level " << id;
        for (const std::string* text :
             {&hints.GetEnglish(id), &hints.GetSimpleChinese(id), &hints.GetTraditionalChinese(id),
              &hints.GetJapanese(id), &hints.GetKorean(id)}) {
            EXPECT_FALSE(text->empty()) << "level " << id;
        }
    }
}

TEST_F(LevelContent, EveryLevelLoadsWithOnePondAFrogAndDoorsThatOpen) {
    const LevelConfigData& levels = DataMgr::Instance().LevelConfig();
    for (std::int32_t id = 1; id <= levels.GetDataNum(); ++id) {
        const std::string& scene = levels.GetSceneName(id);
        SCOPED_TRACE(scene);
        std::string error;
        ASSERT_TRUE(box_.engine().scenes().LoadNow(scene, &error)) << error;
        EXPECT_EQ(box_.engine().world().FindObjectsOfType<WaterPool>(true).size(), 1U);
        EXPECT_GE(box_.engine().world().FindObjectsOfType<Frog>(true).size(), 1U);

        engine::Json json = ReadScene(scene);
        ASSERT_TRUE(json.is_object());
        std::set<std::string> buttons;
        for (const auto& node : json.at("objects")) {
            if (node.value("prefab", "") == "Gameplay/FloorButton") {
                buttons.insert(node.at("name").get<std::string>());
            }
        }
        for (const auto& node : json.at("objects")) {
            std::string name = node.value("name", "");
            std::string prefab = node.value("prefab", "");
            if (node.contains("position")) {
                double x = node.at("position").at(0).get<double>();
                double y = node.at("position").at(1).get<double>();
                EXPECT_TRUE(std::abs(x) <= 8 && std::abs(y) <= 4.5) << name << " off the field";
                EXPECT_FALSE(InHudCorner(x, y)) << name << " under the HUD";
            }
            if (prefab.starts_with("Gameplay/Door_")) {
                auto linked = node.at("fields").at("Door").at("buttons");
                EXPECT_FALSE(linked.empty()) << name << " links no button";
                for (const auto& button : linked) {
                    EXPECT_TRUE(buttons.contains(button.get<std::string>()))
                        << name << " links " << button;
                }
            }
        }
    }
}

}  // namespace
