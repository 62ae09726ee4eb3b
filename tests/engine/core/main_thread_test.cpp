/*
 * Checks the queue that carries work from other threads to the one that calls RunPending, first
 * alone and then inside the engine's frame. Post may be called from any thread; the tasks run
 * later, in post order, on the thread that drains the queue.
 */
#include <gmock/gmock.h>

#include <thread>

#include "engine/core/main_thread.h"
#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;

TEST(MainThreadQueue, RunsTasksFromOtherThreadsInPostOrderOnTheCallingThread) {
    engine::MainThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::thread::id> where;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            // `i` is copied because the loop is over by the time the task runs.
            queue.Post([&ran, &where, i] {
                ran.push_back(i);
                where.push_back(std::this_thread::get_id());
            });
        }
    });
    // Joining first makes sure that all three tasks are queued and none has run.
    poster.join();
    EXPECT_EQ(queue.pending(), 3U);
    EXPECT_EQ(queue.RunPending(), 3U);
    EXPECT_THAT(ran, ElementsAre(0, 1, 2));
    EXPECT_THAT(where, testing::Each(std::this_thread::get_id()));
    EXPECT_EQ(queue.pending(), 0U);
}

TEST(MainThreadQueue, ATaskPostedByATaskWaitsForTheNextRun) {
    engine::MainThreadQueue queue;
    int runs = 0;
    // A named std::function lets the lambda post itself again.
    std::function<void()> again = [&] {
        ++runs;
        queue.Post(again);
    };
    queue.Post(again);
    // One run takes only the tasks already waiting; otherwise this one would never return.
    EXPECT_EQ(queue.RunPending(), 1U);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.RunPending(), 1U);
    EXPECT_EQ(runs, 2);
    // Drops the task that the second run left behind.
    queue.Clear();
    EXPECT_EQ(queue.RunPending(), 0U);
}

TEST(MainThreadQueue, AFailingTaskIsLoggedAndTheRestStillRun) {
    engine::LogCapture log;
    engine::MainThreadQueue queue;
    bool after = false;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { after = true; });
    queue.RunPending();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("main-thread task failed: boom"));
}

TEST(MainThreadQueue, ManyPostersWhileItRunsLoseNothing) {
    engine::MainThreadQueue queue;
    // A plain int is enough: the posters only queue the increments, and this thread performs them.
    int ran = 0;
    {
        // The threads join at the end of this block, so the last RunPending finds whatever remains
        // of the 4 * 250 tasks.
        std::vector<std::jthread> posters;
        for (int t = 0; t < 4; ++t) {
            posters.emplace_back([&queue, &ran] {
                for (int i = 0; i < 250; ++i) {
                    queue.Post([&ran] { ++ran; });
                }
            });
        }
        // Bounded by a count, not a clock; it ends long before the bound when the queue works.
        for (long spin = 0; ran < 1000 && spin < 100'000'000; ++spin) {
            queue.RunPending();
        }
    }
    queue.RunPending();
    EXPECT_EQ(ran, 1000);
}

class MainThreadInEngine : public testing_support::EngineFixture {};

TEST_F(MainThreadInEngine, PostedTasksRunAtTheStartOfTheNextFrameBeforeInputHooks) {
    std::vector<std::string> order;
    engine().AddHook(engine::Phase::Input, [&] { order.push_back("input"); });
    std::thread([&] { engine().mainThread().Post([&] { order.push_back("task"); }); }).join();
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_THAT(order, ElementsAre("task", "input"));
    Step();
    // The task ran once and is gone, while the hook stays for each frame.
    EXPECT_THAT(order, ElementsAre("task", "input", "input"));
}

}  // namespace
