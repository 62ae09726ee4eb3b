// The monkey's watchdogs on small scenes of their own, through the real game's start.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/monkey.h"
#include "app/run_game.h"
#include "button_scene.h"
#include "data/player_data_mgr.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"
#include "frame/scenes_mgr.h"
#include "support/sandbox.h"

namespace {

using testing::HasSubstr;

class Monkey : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(folders_.CopyTransitionUi(PONDHOP_SOURCE_ASSETS), "");
        options_.engine.assetsDir = folders_.assetsDir();
        options_.engine.dataDir = folders_.dataDir();
        options_.engine.headless = true;
        options_.engine.fixedDt = 0.05;
        options_.engine.seed = 11;
        options_.logFile = (folders_.dataDir() / "logs" / "run.log").string();
        std::filesystem::create_directories(folders_.dataDir() / "logs");
    }
    std::filesystem::path Inputs() const {
        return folders_.dataDir() / "logs" / "monkey-seed-11.inputs.jsonl";
    }

    testing_support::Sandbox folders_{0.05};
    app::CommandLine options_;
};

using app_test::kButtonScene;

TEST_F(Monkey, AScreenWithAControlPlaysOnToTheEnd) {
    folders_.Asset("Scenes/InitScene.json", kButtonScene);
    options_.monkey = 20;
    engine::LogCapture log;
    EXPECT_EQ(app::RunGame(options_), 0);
    EXPECT_FALSE(log.Contains("monkey: seed 11 failed"));
    EXPECT_FALSE(std::filesystem::exists(Inputs()));
}

TEST_F(Monkey, AScreenWithNoControlForTooLongFailsNamingTheSeed) {
    folders_.Asset("Scenes/InitScene.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})");
    options_.monkey = 60;  // the first scene waits longest: the loading screen's login wait
    engine::LogCapture log;
    EXPECT_EQ(app::RunGame(options_), app::Monkey::kFailExit);
    EXPECT_TRUE(log.Contains("monkey: seed 11 failed after"));
    EXPECT_TRUE(log.Contains("no control has taken a tap for"));
    // The last inputs are an input script that the script runner reads.
    auto inputs = engine::ReadFile(Inputs());
    ASSERT_TRUE(inputs);
    EXPECT_THAT(*inputs, HasSubstr("{\"timeout\":60,\"waitScene\":\"InitScene\"}\n"));
    EXPECT_LE(std::count(inputs->begin(), inputs->end(), '\n'), 51);
    options_.monkey.reset();
    options_.script = Inputs();
    options_.engine.frames = 2000;
    EXPECT_EQ(app::RunGame(options_), 0) << "the written script replays";
}

// A control that is there for one frame now and then (a wait that ends and is asked for again
// at once) still takes taps: the watchdog must not look past it.
TEST_F(Monkey, AControlUpForOneFrameInFiveSecondsIsNoStuckScreen) {
    folders_.Asset("Scenes/InitScene.json", kButtonScene);
    folders_.Asset("Scenes/Other.json", kButtonScene);  // the first scene may wait longer
    options_.monkey = 40;
    engine::LogCapture log;
    engine::GameObject* button = nullptr;
    EXPECT_EQ(app::RunGame(options_,
                           [&button](engine::Engine& engine) {
                               engine.AddHook(engine::Phase::Input, [&engine, &button] {
                                   auto frame = engine.time().frameCount();
                                   if (frame == 2) {
                                       engine.scenes().LoadScene("Other");
                                   } else if (frame > 2 && !button) {
                                       button = engine.world().Find("PlayBtn");
                                   }
                                   if (button) {
                                       button->SetActive(frame % 100 == 53);
                                   }
                               });
                           }),
              0);
    EXPECT_FALSE(log.Contains("no control has taken a tap"));
    EXPECT_TRUE(log.Contains("monkey: loaded Other"));
}

TEST_F(Monkey, LostProgressFails) {
    // A scene whose start deletes the progress file that an earlier run left.
    folders_.Asset("Scenes/InitScene.json", kButtonScene);
    std::filesystem::path save = folders_.dataDir() / "SaveData.json";
    std::ofstream(save) << R"({"unlockedLevels": [1, 2], "completeLevels": [1]})";
    options_.monkey = 5;
    engine::LogCapture log;
    EXPECT_EQ(app::RunGame(options_,
                           [&save](engine::Engine& engine) {
                               engine.AddHook(engine::Phase::Render, [&engine, &save] {
                                   if (engine.time().frameCount() == 3) {
                                       std::ofstream(save, std::ios::trunc)
                                           << R"({"unlockedLevels": [1, 2], "completeLevels": []})";
                                       engine.scenes().LoadScene("InitScene");
                                   }
                               });
                               PlayerDataMgr::Instance();
                           }),
              app::Monkey::kFailExit);
    EXPECT_TRUE(log.Contains("level 1 was won and is not any more")) << "seen on the reload";
}

// Deletes the progress file when clicked, as the debug panel's wipe button does, and loads the
// scene again so that the monkey looks at the progress.
class WipeOnClick : public engine::Component, public engine::IPointerClickHandler {
  public:
    int* wipes = nullptr;
    int* dragWipes = nullptr;  // clicks that ended a drag: the press moved first

  protected:
    void OnPointerClick(engine::PointerEventData& data) override {
        std::filesystem::remove(engine::Engine::Current().app().persistentDataDir /
                                PlayerDataMgr::Save_Data_FILE_NAME);
        if (wipes && dragWipes) {
            ++*wipes;
            engine::Vec2 moved{data.position.x - data.pressPosition.x,
                               data.position.y - data.pressPosition.y};
            *dragWipes += std::hypot(moved.x, moved.y) > 5 ? 1 : 0;
        }
        engine::Engine::Current().scenes().LoadScene("InitScene");
    }
};

// The wipe button covers the screen, so every drag starts and ends on it; a drag that ends as
// a click on it is a wipe asked for, as a tap is (seed 1940 failed: "the progress file ... is
// gone").
TEST_F(Monkey, ADragThatEndsAsATapOnTheWipeButtonIsAWipeAskedFor) {
    folders_.Asset("Scenes/InitScene.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"name": "btnItem", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "Image"}, {"type": "Button"}, {"type": "WipeOnClick"}],
          "children": [{"name": "Text", "components": [{"type": "RectTransform"},
            {"type": "Text", "text": "删档", "raycastTarget": false}]}]}]}]})");
    std::ofstream(folders_.dataDir() / "SaveData.json")
        << R"({"unlockedLevels": [1, 2], "completeLevels": [1]})";
    options_.monkey = 60;
    int wipes = 0;
    int dragWipes = 0;
    engine::LogCapture log;
    EXPECT_EQ(app::RunGame(options_,
                           [&](engine::Engine& engine) {
                               engine.components().Register<WipeOnClick>();
                               engine.AddHook(engine::Phase::Render, [&engine, &wipes, &dragWipes] {
                                   if (auto* b = engine.world().FindObjectOfType<WipeOnClick>()) {
                                       b->wipes = &wipes;
                                       b->dragWipes = &dragWipes;
                                   }
                               });
                               PlayerDataMgr::Instance();
                           }),
              0);
    EXPECT_FALSE(log.Contains("monkey: seed 11 failed"));
    EXPECT_GT(dragWipes, 0) << "no drag ended as a click (of " << wipes << " wipes)";
}

// Shows and hides a panel on each click, counting the times it came up.
class TogglePanelOnClick : public engine::Component, public engine::IPointerClickHandler {
  public:
    int* shown = nullptr;

  protected:
    void OnPointerClick(engine::PointerEventData&) override {
        engine::Transform* panel = transform().parent()->Find("PausePanel");
        bool up = !panel->gameObject().activeSelf();
        panel->gameObject().SetActive(up);
        if (up && shown) {
            ++*shown;
        }
    }
};

TEST_F(Monkey, TheSummaryCountsThePanelsThatCameUp) {
    folders_.Asset("Scenes/InitScene.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [
            {"name": "PlayBtn", "components": [
                {"type": "RectTransform", "sizeDelta": [300, 120]}, {"type": "Image"},
                {"type": "Button"}, {"type": "TogglePanelOnClick"}]},
            {"name": "PausePanel", "active": false, "components": [
                {"type": "RectTransform", "anchoredPosition": [400, 200], "sizeDelta": [50, 50]},
                {"type": "Image", "raycastTarget": false}]}]}]})");
    options_.monkey = 30;
    int shown = 0;
    testing::internal::CaptureStdout();
    int code = app::RunGame(options_, [&shown](engine::Engine& engine) {
        engine.components().Register<TogglePanelOnClick>();
        engine.AddHook(engine::Phase::Render, [&engine, &shown] {
            if (auto* b = engine.world().FindObjectOfType<TogglePanelOnClick>()) {
                b->shown = &shown;
            }
        });
    });
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    ASSERT_GT(shown, 0) << "the monkey never tapped the button";
    std::smatch counted;
    ASSERT_TRUE(std::regex_search(out, counted, std::regex("panels: PausePanelx([0-9]+);"))) << out;
    int opens = std::stoi(counted[1]);
    // A panel shown and hidden again between two looks is not seen.
    EXPECT_GE(opens, 1);
    EXPECT_LE(opens, shown);
    EXPECT_GE(opens * 2, shown) << out;
}

// Starts a scene transition a second in and stops the game's clock for twelve seconds, as a
// rewarded ad asked for during the iris does.
class FreezeDuringTransition : public engine::Component {
  protected:
    void Update() override {
        engine::Engine& engine = engine::Engine::Current();
        double now = engine.time().unscaledTime();
        if (!started_ && now > 1) {
            started_ = true;
            ScenesMgr::Instance().LoadSceneTransition("Other", {});
            engine.time().SetTimeScale(0);
        } else if (started_ && now > 13) {
            engine.time().SetTimeScale(1);
        }
    }

  private:
    bool started_ = false;
};

TEST_F(Monkey, ATransitionHeldByAStoppedClockIsNoStuckTransition) {
    std::string scene = kButtonScene;
    scene.insert(scene.find("{\"name\": \"Canvas\""),
                 R"({"name": "Freeze", "components": [{"type": "FreezeDuringTransition"}]},)");
    folders_.Asset("Scenes/InitScene.json", scene);
    folders_.Asset("Scenes/Other.json", kButtonScene);
    options_.monkey = 25;
    engine::LogCapture log;
    EXPECT_EQ(app::RunGame(options_,
                           [](engine::Engine& engine) {
                               engine.components().Register<FreezeDuringTransition>();
                           }),
              0);
    EXPECT_FALSE(log.Contains("a scene transition has not ended"));
    EXPECT_TRUE(log.Contains("monkey: loaded Other")) << "the transition ended once time ran";
}

}  // namespace
