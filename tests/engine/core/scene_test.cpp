/*
 * Follows scene changes through the three ways to ask for one: at once, at the end of the frame,
 * and in stages over several frames. The tests step the engine and look at which scene is active
 * and which objects exist before and after. They also cover objects marked to survive, scenes that
 * fail to load while the current one stays, and a new request made while a staged load is under
 * way.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "support/engine_fixture.h"
#include "support/recorder.h"

namespace {

using testing::HasSubstr;

class Scenes : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        engine().components().Register<testing_support::Recorder>();
        Asset("Scenes/One.json", R"({"objects": [{"name": "Tree", "children": [{"name": "Leaf"}]},
                                                  {"name": "Rock"}]})");
        Asset("Scenes/Two.json", R"({"objects": [{"name": "Pond"}]})");
        // Well-formed JSON whose component type is not registered, so it fails when the objects
        // are built up and not when the text is parsed.
        Asset("Scenes/Broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    }
    engine::SceneManager& scenes() { return engine().scenes(); }
};

TEST_F(Scenes, SwitchHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(scenes().LoadNow("One"));
    EXPECT_TRUE(scenes().IsActive("One"));
    EXPECT_TRUE(world().Find("Tree/Leaf"));
    scenes().LoadScene("Two");
    EXPECT_TRUE(world().Find("Tree")) << "the old scene stays until the frame ends";
    EXPECT_FALSE(scenes().IsActive("Two"));
    Step();
    EXPECT_TRUE(scenes().IsActive("Two"));
    EXPECT_FALSE(scenes().IsActive("One"));
    EXPECT_FALSE(world().Find("Tree"));
    EXPECT_TRUE(world().Find("Pond"));
}

TEST_F(Scenes, MarkedObjectsSurviveWithTheirWholeHierarchy) {
    ASSERT_TRUE(scenes().LoadNow("One"));
    // Only the leaf is marked, yet Tree has to survive with it, since the path Tree/Leaf must
    // still be found after the switch.
    world().DontDestroyOnLoad(*world().Find("Tree/Leaf"));
    auto& loose = world().CreateObject("Loose");
    scenes().LoadScene("Two");
    // The switch destroys the object, so the plain reference may not be used after Step(). The Ref
    // turns false instead and can still be asked.
    engine::Ref<engine::GameObject> looseRef(&loose);
    Step();
    EXPECT_TRUE(world().Find("Tree/Leaf"));
    EXPECT_FALSE(looseRef);
    EXPECT_FALSE(world().Find("Rock"));
    // Loading the same scene again makes fresh objects.
    auto* pond = world().Find("Pond");
    scenes().LoadScene("Two");
    Step();
    EXPECT_NE(world().Find("Pond"), nullptr);
    // Tree, Leaf and one Pond have a transform each. A Pond left over from the first load would
    // make it 4.
    EXPECT_EQ(world().FindObjectsOfType<engine::Transform>().size(), 3U);
    (void)pond;
}

TEST_F(Scenes, BrokenOrMissingSceneKeepsTheCurrentOne) {
    ASSERT_TRUE(scenes().LoadNow("One"));
    std::string error;
    EXPECT_FALSE(scenes().LoadNow("Broken", &error));
    EXPECT_THAT(error, HasSubstr(R"(Scenes/Broken.json: objects[0] "X" > components[0] "Nope")"));
    // This call gives no result to check, so the failure shows only in the log after the frame.
    scenes().LoadScene("Nowhere");
    Step();
    EXPECT_TRUE(scenes().IsActive("One"));
    EXPECT_TRUE(log().Contains("scene \"Nowhere\" not loaded"));
    // A name that climbs out of the Scenes folder is refused, even though the path leads back to a
    // real scene file.
    EXPECT_FALSE(scenes().Exists("../Scenes/One"));
}

TEST_F(Scenes, AsyncLoadGoesThroughItsStagesAndCompletesWithTheSwitch) {
    ASSERT_TRUE(scenes().LoadNow("One"));
    auto op = scenes().LoadSceneAsync("Two");
    std::vector<float> progress{op->progress()};
    StepUntil([&] {
        // Sampled only while the load is pending, so the list holds the starting 0 and the stages
        // in between, and the scene check is not made after the switch.
        if (!op->isDone()) {
            progress.push_back(op->progress());
            EXPECT_FALSE(scenes().IsActive("Two")) << "switched only at the end";
        }
        return op->isDone();
    });
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->error().empty());
    EXPECT_TRUE(scenes().IsActive("Two"));
    EXPECT_EQ(progress.front(), 0.0F);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_THAT(progress, testing::Contains(engine::SceneManager::kParsedProgress));
    EXPECT_THAT(progress, testing::Contains(engine::SceneManager::kCompiledProgress));

    // Compiled once, a scene is switched to at the end of the next frame.
    op = scenes().LoadSceneAsync("One");
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(scenes().IsActive("One"));
}

TEST_F(Scenes, AsyncLoadOfABrokenOrMissingSceneFailsWithTheReason) {
    ASSERT_TRUE(scenes().LoadNow("One"));
    for (const char* name : {"Broken", "Nowhere"}) {
        auto op = scenes().LoadSceneAsync(name);
        StepUntil([&] { return op->isDone(); });
        // Both failures name the scene's file, whether it cannot be found or cannot be built.
        EXPECT_THAT(op->error(), HasSubstr(std::string("Scenes/") + name + ".json")) << name;
        EXPECT_TRUE(scenes().IsActive("One"));
    }
}

TEST_F(Scenes, ALaterRequestTakesOverAStagedLoad) {
    ASSERT_TRUE(scenes().LoadNow("One"));
    auto op = scenes().LoadSceneAsync("Two");
    // Asked for in the same frame, before the staged load has moved on. One is loaded again even
    // though it is already active.
    scenes().LoadScene("One");
    Step();
    EXPECT_TRUE(op->isDone()) << "completed with the switch that took over";
    EXPECT_TRUE(scenes().IsActive("One"));
    // Extra frames give a staged load that was still running the time to finish and switch to Two,
    // which must not happen.
    Step(5);
    EXPECT_TRUE(scenes().IsActive("One")) << "the staged load left nothing behind";
}

}  // namespace
