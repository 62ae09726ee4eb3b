// The shipped level set: every level loads and is sound, and its solution wins it headless.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/install_game.h"
#include "data/base_data.h"
#include "data/data_mgr.h"
#include "data/level_config_data.h"
#include "data/level_hint_data.h"
#include "data/player_data_mgr.h"
#include "engine/core/content_error.h"
#include "engine/core/files.h"
#include "gameplay/frog.h"
#include "gameplay/water_pool.h"
#include "level_run.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

fs::path SourceAssets() {
    return fs::path(PONDHOP_SOURCE_ASSETS);
}

// One level of the shipped level table.
struct Level {
    std::int32_t id = 0;
    std::string scene;
};

// The shipped level table, read with the game's own parser when the tests are listed, so that
// a level added to the table is replayed without a change here.
class ShippedLevelTable : public BaseData {
  public:
    ShippedLevelTable() {
        auto text = engine::ReadFile(SourceAssets() / "Datas" / LevelConfigData::kFileName);
        try {
            ParseText(text.value_or(""), "Datas/LevelConfig.txt");
        } catch (const engine::ContentError& e) {
            std::fprintf(stderr, "%s\n", e.what());  // no levels: the content tests say why
        }
    }

    std::vector<Level> Levels() const {
        std::vector<Level> levels;
        for (std::int32_t id = 1; HasID(id); ++id) {
            levels.push_back({id, GetValue(id, "SceneName")});
        }
        return levels;
    }
};

const std::vector<Level>& ShippedLevels() {
    static const std::vector<Level> levels = ShippedLevelTable().Levels();
    return levels;
}

// A replay: a level at one frame rate with one seed of the game's random numbers. A frog
// lands within a random offset of the pointer, so a solution must win for every seed.
struct Replay {
    Level level;
    int framesPerSecond = 30;
    std::uint32_t seed = 1;
};

void PrintTo(const Replay& replay, std::ostream* os) {
    *os << replay.level.scene << " at " << replay.framesPerSecond << " fps, seed " << replay.seed;
}

constexpr int kFrameRates[] = {30, 60};
#if defined(__SANITIZE_ADDRESS__)
// A sanitized replay costs several times as much, and what it looks for (memory and undefined
// behaviour) needs no second seed; the plain build replays every seed.
constexpr std::uint32_t kSeeds[] = {1};
#else
constexpr std::uint32_t kSeeds[] = {1, 2, 3};
#endif

std::vector<Replay> Replays() {
    std::vector<Replay> replays;
    for (const Level& level : ShippedLevels()) {
        for (int rate : kFrameRates) {
            for (std::uint32_t seed : kSeeds) {
                replays.push_back({level, rate, seed});
            }
        }
    }
    return replays;
}

class LevelSolution : public ::testing::TestWithParam<Replay> {};

TEST_P(LevelSolution, WinsTheLevelAndTheWinIsStored) {
    const Replay& replay = GetParam();
    const double frameTime = 1.0 / replay.framesPerSecond;
    level_test::LevelRun run(replay.level.scene, frameTime);
    run.options.engine.seed = replay.seed;
    // The run ends as soon as the win is stored and the next level chosen (the hook below); a
    // script that falls short fails its last wait.
    ASSERT_TRUE(run.ScriptSolution(6)) << "no solution script";
    run.options.engine.frames = static_cast<std::int64_t>(120 / frameTime);
    level_test::ShrinkView(run.options);
    int code = run.Run([](engine::Engine& e) {
        e.AddHook(engine::Phase::Render, [&e] {
            level_test::TraceLevel(e);
            if (PlayerDataMgr::Instance().PlayingLevelID() == 2) {
                e.Quit(0);
            }
        });
    });
    ASSERT_EQ(code, 0) << run.Log();

    auto save = run.Save();
    ASSERT_TRUE(save);
    EXPECT_THAT(save->completeLevels, testing::ElementsAre(1));
    EXPECT_EQ(save->playingLevelID, 2);
    EXPECT_THAT(save->unlockedLevels, testing::Contains(2));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolution, testing::ValuesIn(Replays()),
                         [](const testing::TestParamInfo<Replay>& param) {
                             const Replay& r = param.param;
                             return r.level.scene + "_" + std::to_string(r.framesPerSecond) +
                                    "fps_seed" + std::to_string(r.seed);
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
        box_.LinkShipped(source);
        for (const auto& entry : fs::directory_iterator(source / "Scenes")) {
            fs::copy_file(entry.path(), box_.assetsDir() / "Scenes" / entry.path().filename());
        }
        app::InstallGame(box_.engine());
    }

    testing_support::Sandbox box_{1.0 / 30};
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
    // The replays above are listed from the same table.
    ASSERT_GT(levels.GetDataNum(), 0);
    ASSERT_EQ(static_cast<std::size_t>(levels.GetDataNum()), ShippedLevels().size());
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
