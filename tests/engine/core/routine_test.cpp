/*
 * Checks when coroutines run, wait, stop and fail under the scheduler. Start() runs a routine up
 * to its first co_await at once, and each Step() then gives the waiting ones a chance to go on.
 * The routines append to log_, so its contents show how far each one got. The waits are counted in
 * frames of 0.02 seconds.
 */
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;

struct Host : engine::Component {};

class Routines : public testing_support::EngineFixture {
  protected:
    engine::RoutineScheduler& routines() { return engine().routines(); }
    // The log is held by reference in the coroutine, which outlives this call, so it must be
    // something that lasts as long as the routine, such as log_.
    engine::Routine Waits(std::vector<std::string>& log, double seconds) {
        log.push_back("start");
        co_await engine::WaitForSeconds{seconds};
        log.push_back("done");
    }
    std::vector<std::string> log_;
};

TEST_F(Routines, RunsToItsFirstWaitAtOnceThenOnceAFrame) {
    // The log is a parameter and not a capture: captures live in the lambda object, not in the
    // coroutine, and would dangle if the lambda went first.
    auto routine = [](std::vector<std::string>& log) -> engine::Routine {
        for (int i = 0; i < 3; ++i) {
            log.push_back("step" + std::to_string(i));
            co_await engine::NextFrame{};
        }
    };
    auto handle = routines().Start(routine(log_));
    EXPECT_THAT(log_, ElementsAre("step0"));
    EXPECT_TRUE(routines().IsRunning(handle));
    Step();
    EXPECT_THAT(log_, ElementsAre("step0", "step1"));
    // The first of these frames logs step2 and the second runs off the end of the loop, which ends
    // the routine.
    Step(2);
    EXPECT_FALSE(routines().IsRunning(handle));
    EXPECT_EQ(routines().Count(), 0U);
}

TEST_F(Routines, GameTimeWaitsStandStillWhileTheClockIsStopped) {
    Step();
    routines().Start(Waits(log_, 0.1));
    // Two frames before the stop and three after it make 5 x 0.02 = 0.1 seconds; the fifty between
    // add nothing.
    Step(2);
    engine().time().SetTimeScale(0);
    Step(50);
    EXPECT_THAT(log_, ElementsAre("start"));
    engine().time().SetTimeScale(1);
    Step(2);
    EXPECT_THAT(log_, ElementsAre("start"));
    Step();
    EXPECT_THAT(log_, ElementsAre("start", "done")) << "after exactly five frames of game time";
}

TEST_F(Routines, RealTimeWaitsIgnoreTheTimeScale) {
    auto routine = [](std::vector<std::string>& log) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{0.1};
        log.push_back("done");
    };
    routines().Start(routine(log_));
    engine().time().SetTimeScale(0);
    Step(4);
    EXPECT_TRUE(log_.empty());
    Step();
    EXPECT_THAT(log_, ElementsAre("done"));
}

TEST_F(Routines, WaitsForAnOperationPolledOnceAFrame) {
    auto op = std::make_shared<engine::AsyncOperation>();
    // Taken by value, so the coroutine holds its own share of the operation while it waits.
    auto routine = [](std::shared_ptr<engine::AsyncOperation> o,
                      std::vector<std::string>& log) -> engine::Routine {
        co_await o;
        log.push_back("done");
    };
    routines().Start(routine(op, log_));
    Step(3);
    EXPECT_TRUE(log_.empty());
    op->Complete();
    Step();
    EXPECT_THAT(log_, ElementsAre("done"));
}

TEST_F(Routines, StoppedByHandleEvenFromInside) {
    auto handle = routines().Start(Waits(log_, 0.02));
    routines().Stop(handle);
    Step(3);
    EXPECT_THAT(log_, ElementsAre("start"));

    // Passed by reference because the handle is known only once Start() has returned. The
    // routine's first wait leaves time for that assignment before it is used.
    engine::RoutineHandle self;
    auto selfStopping = [](engine::RoutineScheduler& s, engine::RoutineHandle& me,
                           std::vector<std::string>& log) -> engine::Routine {
        co_await engine::NextFrame{};
        // Stopping itself does not cut the routine off here: it runs on to its next co_await and
        // is not resumed from there.
        s.Stop(me);
        log.push_back("stopped myself");
        co_await engine::NextFrame{};
        log.push_back("never");
    };
    self = routines().Start(selfStopping(routines(), self, log_));
    Step(3);
    EXPECT_THAT(log_, ElementsAre("start", "stopped myself"));
}

TEST_F(Routines, EndWithTheirComponentsObject) {
    auto& a = world().CreateObject("a");
    auto& comp = a.AddComponent<Host>();
    comp.StartCoroutine(Waits(log_, 0.04));
    // Left active, the routine would log "done" after two frames, well within the five stepped
    // below.
    a.SetActive(false);
    Step(5);
    EXPECT_THAT(log_, ElementsAre("start"));
    EXPECT_EQ(routines().Count(), 0U);

    auto& b = world().CreateObject("b");
    b.AddComponent<Host>().StartCoroutine(Waits(log_, 0.04));
    world().Destroy(b);
    Step(5);
    EXPECT_THAT(log_, ElementsAre("start", "start"));

    // Inactive objects start nothing.
    EXPECT_FALSE(comp.StartCoroutine(Waits(log_, 0.04)));
}

TEST_F(Routines, AFailingRoutineIsLoggedAndEnded) {
    auto failing = []() -> engine::Routine {
        // Waiting first makes the exception arise during a frame and not inside Start().
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    };
    auto handle = routines().Start(failing());
    Step(2);
    EXPECT_FALSE(routines().IsRunning(handle));
    EXPECT_TRUE(log().Contains("routine failed: boom"));
}

}  // namespace
