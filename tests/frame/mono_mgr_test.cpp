/*
 * Runs MonoMgr frame by frame to pin down the order of its update listeners and the timing and
 * cancelling of its waits. Callbacks append to log_, and the tests step the engine and compare
 * that log. The two scenes are empty because they serve just to be switched between.
 */
#include <gmock/gmock.h>

#include "frame/mono_mgr.h"
#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;

class Hub : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        Asset("Scenes/A.json", R"({"objects": []})");
        Asset("Scenes/B.json", R"({"objects": []})");
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
    }
    MonoMgr& hub() { return MonoMgr::Instance(); }
    std::vector<std::string> log_;
};

TEST_F(Hub, EveryFrameListenersRunInOrderFromTheListAtFrameStart) {
    engine::Action second([&] { log_.push_back("second"); });
    engine::Action first([&] {
        log_.push_back("first");
        hub().RemoveUpdateListener(second);  // still called in this frame
    });
    hub().AddUpdateListener(first);
    hub().AddUpdateListener(second);
    Step();
    EXPECT_THAT(log_, ElementsAre("first", "second"));
    // The removal made during the first frame takes effect here: one more "first" and no "second".
    Step();
    EXPECT_THAT(log_, ElementsAre("first", "second", "first"));
    EXPECT_EQ(world().Find("MonoController"), &hub().Controller().gameObject());
}

TEST_F(Hub, WaitsCountGameTimeAndSurviveSceneChanges) {
    // At 0.02 s a frame the wait needs five frames. Two run before the pause, the thirty at time
    // scale zero add nothing, two more reach 0.08 s, and the next reaches 0.1 s.
    auto handle = hub().WaitTime(0.1F, engine::Action([&] { log_.push_back("fired"); }));
    EXPECT_TRUE(handle);
    Step(2);
    engine().time().SetTimeScale(0);
    engine().scenes().LoadScene("B");
    Step(30);
    EXPECT_TRUE(log_.empty());
    engine().time().SetTimeScale(1);
    Step(2);
    EXPECT_TRUE(log_.empty());
    Step();
    EXPECT_THAT(log_, ElementsAre("fired"));
}

TEST_F(Hub, CancelWaitStopsAndClearsTheHandle) {
    auto handle = hub().WaitTime(0.04F, engine::Action([&] { log_.push_back("fired"); }));
    hub().CancelWait(handle);
    EXPECT_FALSE(handle);
    Step(5);
    EXPECT_TRUE(log_.empty());

    engine::RoutineHandle empty;
    hub().CancelWait(empty);
    EXPECT_FALSE(empty);

    // A handle whose wait is already over can still be cancelled and is cleared like a pending
    // one.
    auto done = hub().WaitTime(0.0F, {});
    Step();
    hub().CancelWait(done);
    EXPECT_FALSE(done);
}

}  // namespace
