/*
 * Runs the game through app::RunGame on tiny scenes written into a sandbox, and judges it from
 * outside by its exit code, its screenshots and its log file. Each test writes its scene and
 * options first and then calls Run, which registers the helper components that the scene text
 * names. The run is headless with a fixed time step, so times in seconds turn into known frame
 * numbers.
 */
#include <gmock/gmock.h>

#include "app/run_game.h"
#include "engine/core/component_registry.h"
#include "engine/core/files.h"
#include "engine/ui/button.h"
#include "frame/scenes_mgr.h"
#include "support/png_pixels.h"
#include "support/sandbox.h"

namespace {

// Starts the iris as soon as the first scene runs.
class TransitionOnStart : public engine::Component {
  protected:
    // The transition leads back to the scene it starts from, so one scene file is enough.
    void Start() override { ScenesMgr::Instance().LoadSceneTransition("InitScene", {}); }
};

// Ends the run with exit code 7 when the button on its object is clicked.
class QuitOnClick : public engine::Component {
  protected:
    void Start() override {
        // The Button is used without a null check, so an object with this component must carry one
        // too.
        GetComponent<engine::Button>()->onClick.AddListener(
            engine::Action([] { engine::Engine::Current().Quit(7); }));
    }
};

class Game : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty string means the copy worked; otherwise the text shows up in the failure and
        // the test stops here.
        ASSERT_EQ(folders_.CopyTransitionUi(PONDHOP_SOURCE_ASSETS), "");
        options_.engine.assetsDir = folders_.assetsDir();
        options_.engine.dataDir = folders_.dataDir();
        options_.engine.headless = true;
        options_.engine.fixedDt = 0.025;
        // 200 frames of 25 ms are 5 s of game time, the limit for a run that nothing else ends;
        // the script tests below must fit within it.
        options_.engine.frames = 200;
    }
    int Run() {
        // The callback receives the engine that RunGame made, which is where the types must be
        // known for the scene's JSON to create them.
        return app::RunGame(options_, [](engine::Engine& engine) {
            engine.components().Register<TransitionOnStart>();
            engine.components().Register<QuitOnClick>();
        });
    }
    std::filesystem::path Data(const char* name) const { return folders_.dataDir() / name; }

    testing_support::Sandbox folders_{0.025};  // its folders only: RunGame makes the engine
    app::CommandLine options_;
};

using testing_support::Brightness;

TEST_F(Game, AScreenshotOfATransitionShowsTheClosingIris) {
    folders_.Asset("Scenes/InitScene.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "backgroundColor": "#ffffffff"}]},
        {"name": "Starter", "components": [{"type": "TransitionOnStart"}]}]})");
    // Frame 1 starts it; 30 frames of 25 ms later the iris is shut.
    options_.screenshots = {{2, Data("open.png")}, {31, Data("shut.png")}};
    // The run has to go past frame 31, or the second picture would not be taken.
    options_.engine.frames = 40;
    ASSERT_EQ(Run(), 0);
    EXPECT_GT(Brightness(Data("open.png"), 640, 360), 600) << "the world shows at first";
    // Two opposite corners, the centre and two points between: a hole left in the iris, or an edge
    // it does not cover, would be bright.
    const int points[][2] = {{0, 0}, {640, 360}, {1279, 719}, {300, 500}, {1000, 200}};
    for (const auto& p : points) {
        int b = Brightness(Data("shut.png"), p[0], p[1]);
        // A negative brightness would also pass the check for darkness, so it is ruled out first.
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 200) << p[0] << "," << p[1];
    }
}

TEST_F(Game, AScriptClicksAButtonByNameThroughTheEventSystem) {
    folders_.Asset("Scenes/InitScene.json", R"({"objects": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"name": "PlayBtn", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 120]}, {"type": "Image"},
            {"type": "Button"}, {"type": "QuitOnClick"}]}]}]})");
    // The closing quit tells a missed click apart: if the button did not react, the script would
    // end the run with 0 after its 2 s wait, 80 frames, well before the frame limit.
    folders_.Asset("click.jsonl",
                   "{\"waitObject\": \"PlayBtn\"}\n{\"click\": \"PlayBtn\"}\n"
                   "{\"wait\": 2}\n{\"quit\": 0}\n");
    options_.script = folders_.assetsDir() / "click.jsonl";
    EXPECT_EQ(Run(), 7);
}

TEST_F(Game, AScriptThatTimesOutExitsWithThree) {
    folders_.Asset("Scenes/InitScene.json", R"({"objects": []})");
    folders_.Asset("wait.jsonl",
                   "{\"wait\": 0.1}\n{\"waitObject\": \"Nobody\", \"timeout\": 0.5}\n");
    options_.script = folders_.assetsDir() / "wait.jsonl";
    options_.logFile = Data("run.log").string();
    EXPECT_EQ(Run(), 3);
    auto log = engine::ReadFile(Data("run.log"));
    ASSERT_TRUE(log);
    EXPECT_THAT(*log, testing::HasSubstr("wait.jsonl:2: "));
}

}  // namespace
