/*
 * Steps an engine frame by frame while a ScriptRunner feeds it a script, then looks at the input
 * state, the quit code and the log. A script comes from a file, whose lines are checked when the
 * runner is made, or from a function asked for steps during the run. Hooks stand in for the parts
 * that know the screen, so a test decides where a world point or a control lies and whether it
 * takes input. A frame lasts 0.02 s, which is what the frame counts below rest on.
 */
#include <gmock/gmock.h>

#include "app/script_runner.h"
#include "support/engine_fixture.h"

namespace {

using testing::HasSubstr;

class Script : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        Asset("Scenes/A.json", R"({"objects": [{"name": "Start"}]})");
        // The tests run in scene A, so a wait for "Later" finds no such object and can run into
        // its timeout.
        Asset("Scenes/B.json", R"({"objects": [{"name": "Later", "active": false}]})");
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
    }
    // Writes the text to a file and builds a runner on it; a bad line makes the constructor throw
    // std::runtime_error. The returned pointer is the sole owner, so tests hold it in a local
    // while they step, even where they do not read it.
    std::unique_ptr<app::ScriptRunner> Load(const std::string& text,
                                            app::ScriptRunner::Hooks hooks = {}) {
        Asset("script.jsonl", text);
        return std::make_unique<app::ScriptRunner>(engine(), assetsDir() / "script.jsonl",
                                                   std::move(hooks));
    }
    // A new engine in scene "A" running at this time scale.
    void Fresh(float timeScale) {
        // The restart brings back frame count zero, which the exact frame numbers need, but also
        // drops the scene that SetUp loaded. The time scale belongs to the new engine, so it is
        // set last.
        Restart();
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
        engine().time().SetTimeScale(timeScale);
    }
    // Runs until the engine quits or `frames` pass; the exit code, or -1.
    int RunFor(int frames) {
        for (int i = 0; i < frames && !engine().quitRequested(); ++i) {
            Step();
        }
        // Once a quit has been requested, Run hands back its exit code. -1 is none of the codes
        // the scripts use, so it marks a run that did not quit.
        return engine().quitRequested() ? engine().Run() : -1;
    }
};

// Script times are unscaled: a game that stops its clock (a rewarded ad awaited) neither holds
// a wait nor keeps a timeout from ending the run.
TEST_F(Script, StepsRunInOrderOnUnscaledTime) {
    for (float scale : {1.0F, 0.25F, 0.0F}) {
        SCOPED_TRACE(scale);
        Fresh(scale);
        auto runner = Load(R"({"wait": 0.1}
{"waitScene": "A"}
{"quit": 4}
)");
        // The wait begins in the first frame and ends 0.1 s later, in the sixth.
        Step(5);
        EXPECT_FALSE(engine().quitRequested());
        // The scene wait and the quit go through in the same frame in which the timed wait ends: a
        // step that is already met costs no frame of its own.
        Step();
        ASSERT_TRUE(engine().quitRequested());
        EXPECT_EQ(engine().Run(), 4);
    }
}

TEST_F(Script, ATimedOutWaitExitsWithThreeNamingTheLine) {
    for (float scale : {1.0F, 0.0F}) {
        SCOPED_TRACE(scale);
        Fresh(scale);
        // Otherwise the message from the first pass could satisfy the checks of the second.
        log().Clear();
        auto runner =
            Load("{\"waitObject\": \"Start\"}\n\n{\"waitObject\": \"Later\", \"timeout\": 0.2}\n");
        EXPECT_EQ(RunFor(100), app::ScriptRunner::kTimeoutExit);
        // The timeout starts counting in frame 1 and ends ten frames later, in frame 11.
        EXPECT_EQ(engine().time().frameCount(), 11) << "0.2 s is ten frames";
        EXPECT_TRUE(log().Contains("script.jsonl:3: "));
        EXPECT_TRUE(log().Contains("timed out"));
    }
}

TEST_F(Script, PointerStepsBecomeInput) {
    app::ScriptRunner::Hooks hooks;
    // World points are scaled by ten, so [1, 2] must arrive as (10, 20). The screen points further
    // down must arrive unscaled, which shows that they bypass this hook.
    hooks.worldToScreen = [](engine::Vec3 w) {
        return std::optional<engine::Vec2>({w.x * 10, w.y * 10});
    };
    auto runner = Load(R"({"pointer": "down", "world": [1, 2]}
{"wait": 0.02}
{"pointer": "move", "screen": [300, 40]}
{"wait": 0.02}
{"pointer": "up", "screen": [300, 40]}
)",
                       hooks);
    // Each wait of 0.02 s lasts one frame, so press, move and lift fall into three frames in turn
    // and can be looked at one by one.
    Step();
    EXPECT_TRUE(engine().input().GetPointerDown());
    EXPECT_EQ(engine().input().pointerPosition(), (engine::Vec2{10, 20}));
    Step();
    EXPECT_TRUE(engine().input().GetPointer());
    EXPECT_EQ(engine().input().pointerPosition(), (engine::Vec2{300, 40}));
    Step();
    EXPECT_FALSE(engine().input().GetPointer());
    EXPECT_TRUE(engine().input().GetPointerUp());
    EXPECT_TRUE(runner->finished());
}

TEST_F(Script, ADragMovesInStepsAndLifts) {
    app::ScriptRunner::Hooks hooks;
    hooks.worldToScreen = [](engine::Vec3 w) { return std::optional<engine::Vec2>(w.xy()); };
    auto runner = Load(R"({"drag": {"from": [0, 0], "to": [100, 0], "seconds": 0.1}})", hooks);
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        // The move takes five frames; eight leave room for the lift as well. The pointer keeps its
        // last place after lifting, so the final entry is still 100.
        Step();
        xs.push_back(engine().input().pointerPosition().x);
    }
    EXPECT_EQ(xs.front(), 0);
    EXPECT_GT(xs[2], xs[1]);
    EXPECT_EQ(xs.back(), 100);
    EXPECT_FALSE(engine().input().GetPointer());
    EXPECT_TRUE(runner->finished());
}

// A drag's hold keeps the pointer down at its end before it lifts.
TEST_F(Script, ADragHoldsAtItsEndBeforeLifting) {
    app::ScriptRunner::Hooks hooks;
    hooks.worldToScreen = [](engine::Vec3 w) { return std::optional<engine::Vec2>(w.xy()); };
    auto runner =
        Load(R"({"drag": {"from": [0, 0], "to": [50, 0], "seconds": 0.1, "hold": 0.2}})", hooks);
    Step(8);  // past the move, within the hold
    EXPECT_EQ(engine().input().pointerPosition().x, 50);
    EXPECT_TRUE(engine().input().GetPointer());
    EXPECT_FALSE(runner->finished());
    // Move and hold together last 0.3 s, or 15 frames; these ten bring the total to 18.
    Step(10);
    EXPECT_FALSE(engine().input().GetPointer());
    EXPECT_TRUE(runner->finished());
}

// Steps handed out as the run goes are run like a file's, and a bad one ends the run.
TEST_F(Script, StepsCanComeFromASourceAsTheRunGoes) {
    // The last step is bad on purpose. Unlike a bad line in a file it is noticed when its turn
    // comes, so the two steps before it still take effect.
    std::vector<engine::Json> steps = {engine::Json{{"wait", 0.05}},
                                       engine::Json{{"pointer", "down"}, {"screen", {7, 8}}},
                                       engine::Json{{"jump", 1}}};
    std::size_t given = 0;
    app::ScriptRunner runner(engine(), "source", {}, [&]() -> std::optional<engine::Json> {
        if (given < steps.size()) {
            return steps[given++];
        }
        return std::nullopt;
    });
    Step();
    ASSERT_NE(runner.current(), nullptr);
    EXPECT_EQ(*runner.current(), steps[0]);
    // A step that cannot be run ends the run with the same code as a timeout.
    EXPECT_EQ(RunFor(10), app::ScriptRunner::kTimeoutExit);
    EXPECT_EQ(engine().input().pointerPosition(), (engine::Vec2{7, 8}));
    EXPECT_TRUE(runner.failed());
    // With no file to point into, the number is the step's place in the order it was handed out.
    EXPECT_TRUE(log().Contains("source:3: {\"jump\":1}: not a step"));
}

// A control that is waited for must take a tap, and stand still, before the script goes on.
TEST_F(Script, AWaitForAControlEndsOnceItTakesInputAndStandsStill) {
    float x = 0;
    bool takes = false;
    app::ScriptRunner::Hooks hooks;
    // "Start" is a plain object, and its mere presence would end the wait; calling it a control
    // brings in the two checks below.
    hooks.isControl = [](engine::GameObject&) { return true; };
    hooks.controlCenter = [&](engine::GameObject&) { return std::optional<engine::Vec2>({x, 0}); };
    hooks.takesInput = [&](engine::GameObject&) { return takes; };
    auto runner = Load("{\"waitObject\": \"Start\"}\n{\"quit\": 5}\n", hooks);
    // The centre stays at 0 during these frames, so standing still is not enough while the control
    // refuses input.
    Step(3);
    EXPECT_FALSE(engine().quitRequested()) << "covered or not interactable";
    takes = true;
    for (int i = 0; i < 3; ++i) {
        // The centre goes to 20, 40 and 60, so each frame finds it somewhere else than the frame
        // before.
        x += 20;
        Step();
        EXPECT_FALSE(engine().quitRequested()) << "still moving";
    }
    // The centre is still at 60, so one frame without movement ends the wait, and the quit follows
    // in that same frame.
    Step();
    ASSERT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().Run(), 5);
}

TEST_F(Script, AClickNeedsATappableControl) {
    app::ScriptRunner::Hooks hooks;
    // No centre means there is no place to tap.
    hooks.controlCenter = [](engine::GameObject&) { return std::optional<engine::Vec2>(); };
    auto runner = Load("{\"click\": \"Start\"}\n", hooks);
    // Five frames are enough because the click fails outright instead of waiting for the control
    // to become tappable.
    EXPECT_EQ(RunFor(5), app::ScriptRunner::kTimeoutExit);
    EXPECT_TRUE(log().Contains("\"Start\" is not a control that can be tapped"));
}

TEST_F(Script, BadLinesAreRefusedUpFront) {
    // The first case has a good line before the bad one, so it also checks the line number. The
    // second is valid JSON but not an object, and the third has an unknown key.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"wait\": 1}\n{nope\n", "script.jsonl:2: not JSON"},
        {"[1, 2]\n", "script.jsonl:1: not a step"},
        {"{\"jump\": 1}\n", "script.jsonl:1: not a step"},
    };
    for (auto [text, says] : cases) {
        try {
            // No frame is stepped here: the exception has to come from building the runner, before
            // a good first line could run.
            Load(text);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(says));
        }
    }
}

}  // namespace
