/*
 * Runs scene changes through ScenesMgr on simulated time: direct loads, asynchronous loads, and
 * transitions that cover the screen with a SwitchPanel. A transition lasts 1.5 s of game time,
 * with the switch and the callback at 0.75 s and the panel gone at the end. A request made before
 * the switch is dropped, and one made after it waits for the end. A scene that cannot be loaded
 * leaves the current one active.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "frame/event_center.h"
#include "frame/scenes_mgr.h"
#include "frame/ui_manager.h"
#include "frame_fixture.h"

namespace {

class Transition : public frame_test::FrameFixture {
  protected:
    ScenesMgr& scenes() { return ScenesMgr::Instance(); }
    // The pointer turns into a bool: true while the panel is registered with the UIManager.
    bool Covering() { return UIManager::Instance().GetPanel<SwitchPanel>("SwitchPanel"); }
    // Steps until game time reaches `t` (the frame time is 0.02 s).
    void StepTo(double t) {
        // The small margin absorbs rounding in the summed frame times. Without it a clock at
        // 0.7999999999 would take one frame too many on the way to 0.8.
        while (engine().time().time() + 1e-9 < t) {
            Step();
        }
    }
};

TEST_F(Transition, SwitchesAtThreeQuartersOfASecondAndUncoversAtOneAndAHalf) {
    int called = 0;
    // With 0.02 s frames, 0.75 s falls between frames 37 and 38, so the checks stand 0.05 s to
    // either side of it, and likewise around 1.5 s.
    double start = engine().time().time();
    scenes().LoadSceneTransition("B", engine::Action([&] { ++called; }));
    StepTo(start + 0.1);
    EXPECT_TRUE(Covering());
    StepTo(start + 0.7);
    EXPECT_TRUE(scenes().SceneIsActive("A"));
    EXPECT_EQ(called, 0);
    StepTo(start + 0.8);
    EXPECT_TRUE(scenes().SceneIsActive("B"));
    EXPECT_FALSE(scenes().SceneIsActive("A"));
    EXPECT_EQ(called, 1);
    EXPECT_NE(world().Find("InB"), nullptr);
    EXPECT_TRUE(Covering()) << "the panel lives on the kept canvas";
    StepTo(start + 1.45);
    EXPECT_TRUE(Covering());
    StepTo(start + 1.55);
    EXPECT_FALSE(Covering());
    EXPECT_FALSE(scenes().InTransition());
    EXPECT_EQ(world().Find("SwitchPanel"), nullptr);
}

// Frames of 25 ms land exactly on the midpoint, where the iris is shut.
class Iris : public Transition {
  protected:
    void SetUp() override {
        // Set before the base SetUp, which already uses the engine. At 0.025 s a frame, 0.75 s is
        // exactly 30 frames.
        options.fixedDt = 0.025;
        Transition::SetUp();
    }
};

TEST_F(Iris, ItClosesOverTheWholeScreenAtTheMidpoint) {
    // A light world behind, so a covered pixel is plainly the iris.
    auto& camera = engine::CreateGameObject("Main Camera").AddComponent<engine::Camera>();
    camera.backgroundColor = {1, 1, 1, 1};
    double start = engine().time().time();
    scenes().LoadSceneTransition("A", {});
    auto* render = engine::RenderSystem::Find(engine());
    ASSERT_NE(render, nullptr);
    // Adds up the three channels: the white background gives 3, far above the limit, and black
    // gives 0.
    auto dark = [](engine::Color c) { return c.r + c.g + c.b < 0.6F; };
    // Two opposite corners, the centre, the left edge and two places between, so an iris that
    // leaves a gap at the rim or in the middle fails. All six must be dark at the midpoint.
    const int points[][2] = {{1, 1}, {640, 360}, {1278, 718}, {320, 600}, {1000, 100}, {2, 360}};
    auto covered = [&] {
        int n = 0;
        for (const auto& p : points) {
            n += dark(render->ReadPixel(p[0], p[1])) ? 1 : 0;
        }
        return n;
    };
    StepTo(start + 0.1);
    EXPECT_FALSE(dark(render->ReadPixel(640, 360))) << "still wide open";
    StepTo(start + 0.75);
    EXPECT_EQ(covered(), 6);
    ASSERT_TRUE(render->SaveScreenshot(dataDir() / "iris.png"));
    EXPECT_GT(std::filesystem::file_size(dataDir() / "iris.png"), 0U);
    StepTo(start + 1.4);
    EXPECT_FALSE(dark(render->ReadPixel(640, 360))) << "open again";
}

TEST_F(Transition, ASecondTransitionWhileOneRunsIsIgnored) {
    int called = 0;
    scenes().LoadSceneTransition("B", engine::Action([&] { ++called; }));
    StepSeconds(0.2);
    // Adds 10 rather than 1, so that if this callback ran the total would be 11 and show which
    // request was at fault.
    scenes().LoadSceneTransition("A", engine::Action([&] { called += 10; }));
    EXPECT_TRUE(log().Contains("a scene transition is running; \"A\" ignored"));
    StepSeconds(2);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(scenes().SceneIsActive("B"));
    // Once it has ended, the next one runs.
    scenes().ReloadScene();
    StepSeconds(0.8);
    EXPECT_TRUE(scenes().SceneIsActive("B"));
    EXPECT_TRUE(scenes().InTransition());
}

TEST_F(Transition, ReloadBringsTheSameSceneBackFresh) {
    engine::GameObject* before = world().Find("InA");
    ASSERT_NE(before, nullptr);
    // An object named InA exists before and after the reload, so finding it by name proves
    // nothing. The Ref turning false shows that the old one was destroyed.
    engine::Ref<engine::GameObject> old(before);
    scenes().ReloadScene();
    StepSeconds(1.6);
    EXPECT_TRUE(scenes().SceneIsActive("A"));
    EXPECT_FALSE(old);
    EXPECT_NE(world().Find("InA"), nullptr);
}

TEST_F(Transition, TimeScaleZeroHoldsTheTransition) {
    scenes().LoadSceneTransition("B", {});
    StepSeconds(0.3);
    // The transition has used 0.3 s here. The 3 s at scale zero do not count, and the 1.3 s
    // afterwards bring it to 1.6 s, just past its end.
    engine().time().SetTimeScale(0);
    StepSeconds(3);
    EXPECT_TRUE(scenes().SceneIsActive("A"));
    EXPECT_TRUE(Covering());
    engine().time().SetTimeScale(1);
    StepSeconds(1.3);
    EXPECT_TRUE(scenes().SceneIsActive("B"));
    EXPECT_FALSE(Covering());
}

TEST_F(Transition, AnUnknownSceneLogsAndStays) {
    int called = 0;
    std::vector<std::string> failed;
    scenes().SetLoadFailed(
        [&](const std::string& name, const std::string&) { failed.push_back(name); });
    // A plain load tells the handler inside the call and still runs its callback for an unknown
    // scene. A transition to such a scene runs none, as Unloadable checks below.
    scenes().LoadScene("Nowhere", engine::Action([&] { ++called; }));
    EXPECT_THAT(failed, testing::ElementsAre("Nowhere"));
    Step();
    EXPECT_TRUE(scenes().SceneIsActive("A"));
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(log().Contains("no scene \"Nowhere\"; staying in \"A\""));
    EXPECT_FALSE(scenes().SceneIsActive("Nowhere"));
}

TEST_F(Transition, LoadSceneCallsBackBeforeTheNewSceneExists) {
    bool newSceneThere = true;
    scenes().LoadScene("B",
                       engine::Action([&] { newSceneThere = world().Find("InB") != nullptr; }));
    // The flag began as true, so it is false here because the callback has already run inside the
    // call. The switch itself waits for the next frame, so such a callback cannot reach objects of
    // the new scene.
    EXPECT_FALSE(newSceneThere);
    Step();
    EXPECT_TRUE(scenes().SceneIsActive("B"));
}

TEST_F(Transition, AsyncLoadReportsRisingProgressThenCallsBackOnceLoaded) {
    std::vector<float> progress;
    // Kept in a variable because the same action is needed to remove the listener. It refers to a
    // local vector and must be off the event centre before the test returns.
    engine::ActionOf<float> listen([&](float p) { progress.push_back(p); });
    EventCenter::Instance().AddEventListener<float>(EventName::LoadProgressUpdate, listen);
    bool done = false;
    bool loadedAtCallback = false;
    scenes().LoadSceneAsyn("B", engine::Action([&] {
                               done = true;
                               loadedAtCallback =
                                   scenes().SceneIsActive("B") && world().Find("InB") != nullptr;
                           }));
    EXPECT_FALSE(scenes().SceneIsActive("B")) << "not switched in the call";
    StepUntil([&] { return done; });
    EventCenter::Instance().RemoveEventListener<float>(EventName::LoadProgressUpdate, listen);
    ASSERT_TRUE(done);
    EXPECT_TRUE(loadedAtCallback);
    ASSERT_GE(progress.size(), 3U) << "read, compiled, switched: a frame each at least";
    EXPECT_EQ(progress.front(), 0.0F);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // A constant value would also count as sorted, so three different values are required as well.
    EXPECT_GE(std::set<float>(progress.begin(), progress.end()).size(), 3U);
    EXPECT_LT(progress.back(), 1.0F) << "no event for the finished state";
}

TEST_F(Transition, AsyncLoadOfABrokenSceneReportsTheFailureInsteadOfCallingBack) {
    // The JSON stops inside the array: the file can be found and read, but not parsed.
    Asset("Scenes/Broken.json", "{\"objects\": [");
    std::vector<std::string> failed;
    scenes().SetLoadFailed([&](const std::string& name, const std::string& error) {
        failed.push_back(name + ": " + error);
    });
    bool done = false;
    scenes().LoadSceneAsyn("Broken", engine::Action([&] { done = true; }));
    StepUntil([&] { return !failed.empty(); });
    // A few more frames give a late callback or a second report the chance to show up.
    StepSeconds(0.1);
    EXPECT_FALSE(done);
    ASSERT_EQ(failed.size(), 1U);
    EXPECT_THAT(failed[0], testing::StartsWith("Broken: Scenes/Broken.json: "));
    EXPECT_TRUE(scenes().SceneIsActive("A"));
}

// A request that arrives after the running transition has switched comes from the new scene:
// it is kept and runs once the running one has ended, the latest such request winning.
TEST_F(Transition, ARequestAfterTheSwitchRunsWhenTheRunningOneEnds) {
    // B becomes active at 0.75 s. The request for B at 0.9 s is kept, then replaced by the one for
    // A at 1.0 s. When the first transition ends at about 1.5 s, the one to A starts, switches at
    // about 2.25 s and ends at about 3 s. The replaced callback "B again" is therefore missing
    // from the final list.
    std::vector<std::string> called;
    double start = engine().time().time();
    scenes().LoadSceneTransition("B", engine::Action([&] { called.push_back("B"); }));
    // Leaving means that a switch away from the current scene is still to come. It drops once B is
    // active and rises again as soon as a request is waiting, while InTransition stays true across
    // both transitions.
    EXPECT_TRUE(scenes().Leaving());
    StepTo(start + 0.8);
    EXPECT_TRUE(scenes().SceneIsActive("B"));
    EXPECT_FALSE(scenes().Leaving()) << "the new scene is not being left";
    StepTo(start + 0.9);
    scenes().LoadSceneTransition("B", engine::Action([&] { called.push_back("B again"); }));
    EXPECT_TRUE(log().Contains("a scene transition is running; \"B\" follows it"));
    EXPECT_TRUE(scenes().Leaving());
    StepTo(start + 1.0);
    scenes().LoadSceneTransition("A", engine::Action([&] { called.push_back("A"); }));
    EXPECT_TRUE(log().Contains("a scene transition is running; \"B\" gives way to \"A\""));
    StepTo(start + 1.55);
    EXPECT_TRUE(scenes().InTransition());
    EXPECT_TRUE(scenes().SceneIsActive("B"));
    EXPECT_TRUE(Covering()) << "the next one covers the screen again";
    StepTo(start + 2.2);
    EXPECT_TRUE(scenes().SceneIsActive("B"));
    StepTo(start + 2.3);
    EXPECT_TRUE(scenes().SceneIsActive("A"));
    EXPECT_FALSE(scenes().Leaving());
    StepTo(start + 3.05);
    EXPECT_FALSE(scenes().InTransition());
    EXPECT_FALSE(Covering());
    EXPECT_THAT(called, testing::ElementsAre("B", "A"));
}

// One scene that cannot be loaded, with the error expected for it. The name also becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct BrokenScene {
    const char* name;
    const char* content;  // the scene file, or null for none
    const char* error;    // the start of what the handler is told
};

class Unloadable : public Transition, public testing::WithParamInterface<BrokenScene> {};

TEST_P(Unloadable, NoTransitionStartsNoCallbackRunsAndTheHandlerIsTold) {
    const BrokenScene& c = GetParam();
    if (c.content) {
        Asset(std::string("Scenes/") + c.name + ".json", c.content);
    }
    std::vector<std::string> failed;
    scenes().SetLoadFailed([&](const std::string& name, const std::string& error) {
        failed.push_back(name + ": " + error);
    });
    int called = 0;
    scenes().LoadSceneTransition(c.name, engine::Action([&] { ++called; }));
    // No frame has run yet: the scene is examined inside the call, before anything covers the
    // screen, so a bad one cannot leave the player behind a closed panel.
    ASSERT_EQ(failed.size(), 1U);
    EXPECT_THAT(failed[0], testing::StartsWith(std::string(c.name) + ": " + c.error));
    EXPECT_FALSE(scenes().InTransition());
    EXPECT_FALSE(scenes().Leaving());
    // Longer than a whole transition, so one that had started anyway would have switched and run
    // its callback by now.
    StepSeconds(2);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(Covering());
    EXPECT_TRUE(scenes().SceneIsActive("A"));
    bool logged = false;
    // The level, the reason and the scene that stays must all be on the same line; spread over
    // several lines they do not count.
    for (const auto& line : log().Lines()) {
        logged = logged || (line.level == engine::LogLevel::Error &&
                            line.text.find(c.error) != std::string::npos &&
                            line.text.find("staying in \"A\"") != std::string::npos);
    }
    EXPECT_TRUE(logged) << "an error line that says why";
}

// Three different failures: no file at all, JSON that ends too early, and valid JSON that names an
// unknown component type. In the last two the error begins with the path of the file.
INSTANTIATE_TEST_SUITE_P(
    Scenes, Unloadable,
    testing::Values(BrokenScene{"Missing", nullptr, "no scene \"Missing\""},
                    BrokenScene{"NotJson", "{\"objects\": [", "Scenes/NotJson.json: "},
                    BrokenScene{"UnknownType",
                                R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
                                "Scenes/UnknownType.json: "}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
