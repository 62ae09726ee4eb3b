/*
 * Checks how a tween behaves over its life: ending, looping, delaying, pausing, being killed,
 * losing its target and calling back. Most tests animate the fixture's float through TweenValue
 * and read its write and completion counters, while a few move real transforms. Time advances only
 * through Step at 0.02 s a frame, so a duration of 1 is 50 frames, and many tests stop one frame
 * early to pin down the exact frame of an event. The Tween values held by the tests are handles,
 * which must stay harmless once the tween behind them has ended.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/tween/transform_tweens.h"
#include "tween_test_support.h"

namespace {

using engine::LoopType;
using engine::Tween;

class TweenPlayback : public tween_test::TweenFixture {};

TEST_F(TweenPlayback, MoveEndsExactlyOnItsLastFrameAndCompletesOnce) {
    auto& object = world().CreateObject("frog");
    object.transform().SetPosition({0.1F, 0.2F, 0.3F});
    // Start and end have no exact binary form, so interpolation alone could miss the end by a
    // rounding error. The equality check below allows none.
    const engine::Vec3 end{1.7F, -2.3F, 0.9F};
    Tween t = engine::DoMove(object.transform(), end, 0.5F).OnComplete(CountCompletion());
    // 0.5 s is 25 frames, so this stops one short of the end.
    Step(24);
    EXPECT_NE(object.transform().position(), end);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(object.transform().position(), end);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // Extra frames after the end must neither call back again nor move the object.
    Step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(object.transform().position(), end);
    EXPECT_EQ(tweens().ActiveCount(), 0U);
}

TEST_F(TweenPlayback, LoopsRunTheirCountThenEndWhereTheLastRunEnds) {
    struct Case {
        int loops;
        LoopType type;
        int frames;     // until completion
        int probe;      // a frame inside the second run
        float atProbe;  // the value there (Linear, 0 to 1 in 10 frames)
        float atEnd;
    };
    // Frame 13 is the third frame of the second run. Yoyo is on its way back there, at 1 - 0.3 =
    // 0.7, while Restart has begun again from 0 and is at 0.3. Yoyo ends on 0 after an even number
    // of runs and on 1 after an odd number.
    const Case cases[] = {
        {2, LoopType::Yoyo, 20, 13, 0.7F, 0.0F},
        {3, LoopType::Yoyo, 30, 13, 0.7F, 1.0F},
        {2, LoopType::Restart, 20, 13, 0.3F, 1.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        // The tween takes its start from this float, so the end value of the previous case has to
        // be cleared first.
        value = 0;
        completions = 0;
        TweenValue(1, 0.2F)
            .SetEase(engine::Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete(CountCompletion());
        // The five frames past the end show that the value then stays put.
        auto values = Record(c.frames + 5);
        EXPECT_NEAR(values[9], 1.0F, 1e-5F) << "the first run ends on its end value";
        // The list counts from 0 and frames from 1, hence the minus one: frame 13 is values[12].
        EXPECT_NEAR(values[static_cast<std::size_t>(c.probe - 1)], c.atProbe, 1e-5F);
        // One frame before completion the value must still be short of its end, so finishing early
        // fails too.
        EXPECT_NE(values[static_cast<std::size_t>(c.frames - 2)], c.atEnd);
        EXPECT_EQ(values[static_cast<std::size_t>(c.frames - 1)], c.atEnd) << "exactly";
        EXPECT_EQ(values.back(), c.atEnd);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenPlayback, YoyoRetracesTheForwardRunBackwards) {
    TweenValue(0.5F, 0.4F).SetLoops(2, LoopType::Yoyo).OnComplete(CountCompletion());
    auto values = Record(40);
    // OutQuad: the value 5 frames into the first run equals the one 5 frames before the end.
    for (std::size_t i = 0; i < 19; ++i) {
        // values[i] is i + 1 frames after the start and values[38 - i] is i + 1 frames before the
        // end. Index 19, the turning point, is its own mirror and is checked apart.
        EXPECT_NEAR(values[i], values[38 - i], 1e-5F) << i;
    }
    EXPECT_NEAR(values[19], 0.5F, 1e-5F);
    EXPECT_EQ(values[39], 0.0F);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenPlayback, EndlessLoopsNeverComplete) {
    for (LoopType type : {LoopType::Yoyo, LoopType::Restart}) {
        completions = 0;
        // A run is 5 frames, so the 1000 frames below hold 200 of them.
        Tween t = TweenValue(1, 0.1F).SetLoops(-1, type).OnComplete(CountCompletion());
        auto values = Record(1000);
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completions, 0);
        // The last ten frames span two runs, which take in a low point for both types: Yoyo comes
        // back to 0, and the first frame of a Restart run is at 1 - 0.8 * 0.8 = 0.36.
        EXPECT_LT(*std::min_element(values.end() - 10, values.end()), 0.5F) << "still moving";
        t.Kill(true);  // an endless tween has no end to jump to
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(TweenPlayback, KillLeavesTheValueWhereItIsAndSkipsTheCallback) {
    Tween t = TweenValue(1, 1).OnComplete(CountCompletion());
    Step(10);
    float at = value;
    // Without some movement first, the check that the value holds would prove nothing.
    ASSERT_GT(at, 0.0F);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // The write count also catches a tween that goes on writing the same value, which comparing
    // the value would miss.
    int writesAtKill = writes;
    Step(100);
    EXPECT_EQ(value, at);
    EXPECT_EQ(writes, writesAtKill);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenPlayback, KillWithCompleteJumpsToTheEndAndCallsBack) {
    Tween t = TweenValue(1, 1).SetLoops(3, LoopType::Yoyo).OnComplete(CountCompletion());
    Step(10);
    t.Kill(true);
    // The jump goes to the end of the last run, not of the current one. Three Yoyo runs finish on
    // 1, where two would finish on 0.
    EXPECT_EQ(value, 1.0F);
    EXPECT_EQ(completions, 1);
    Step(100);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenPlayback, PauseHoldsAndPlayGoesOnFromThere) {
    Tween t = TweenValue(1, 1).OnComplete(CountCompletion());
    Step(10);
    float at = value;
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Step(100);
    EXPECT_EQ(value, at);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    // With the 10 frames before the pause this makes 49 of 50. The 100 paused frames count for
    // nothing.
    Step(39);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(value, 1.0F);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenPlayback, GameTimeStoppedHoldsEveryTween) {
    Tween t = TweenValue(1, 1).OnComplete(CountCompletion());
    Step(10);
    float at = value;
    engine().time().SetTimeScale(0);
    Step(100);
    EXPECT_EQ(value, at);
    // Stopped game time is not a pause: the tween still counts as playing and goes on by itself
    // once the scale is back.
    EXPECT_TRUE(t.IsPlaying());
    engine().time().SetTimeScale(1);
    Step(39);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenPlayback, DelayWaitsThenReadsTheStartValue) {
    Tween t = TweenValue(10, 0.2F).SetEase(engine::Ease::Linear).SetDelay(0.1F);
    // The delay is 5 frames. During it nothing is written, yet the tween already counts as
    // playing.
    Step(4);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(t.IsPlaying());
    value = 5;  // changed during the delay: the tween starts from here
    Step(6);
    // Ten frames in all: 5 of delay and 5 of the 10 frames of movement, so half way from 5 to 10.
    // A start read when the tween was created would give 5 here.
    EXPECT_NEAR(value, 5.0F + 5.0F * 0.5F, 1e-4F);
    Step(4);
    EXPECT_TRUE(t.IsActive());
    Step();
    EXPECT_EQ(value, 10.0F);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenPlayback, ZeroDurationEndsOnTheNextStep) {
    TweenValue(3, 0).OnComplete(CountCompletion());
    Step();
    EXPECT_EQ(value, 3.0F);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenPlayback, ADestroyedTargetEndsItsTweenUntouchedAndWithoutCallback) {
    // Destroyed between frames, and destroyed during a frame's updates (still pending when
    // the tweens advance).
    struct Destroyer : engine::Component {
        void Update() override {
            if (armed) {
                engine::Destroy(gameObject());
            }
        }
        // Set by the test once the tweens are under way, so that the object goes during the next
        // frame's updates.
        bool armed = false;
    };
    for (bool duringUpdate : {false, true}) {
        SCOPED_TRACE(duringUpdate);
        writes = 0;
        completions = 0;
        auto& object = world().CreateObject("target");
        auto& destroyer = object.AddComponent<Destroyer>();
        // The target is a component, but it is the whole object that gets destroyed. The tween has
        // to end with it all the same.
        Tween t = TweenValue(1, 1, &destroyer).OnComplete(CountCompletion());
        Tween move = engine::DoLocalMove(object.transform(), {3, 3, 0}, 1);
        Step(5);
        int writesBefore = writes;
        if (duringUpdate) {
            // Nothing is destroyed until the next Step runs Update, so only the other branch can
            // check the handle at once.
            destroyer.armed = true;
        } else {
            world().Destroy(object);
            EXPECT_FALSE(t.IsActive()) << "known at once";
        }
        Step();
        EXPECT_EQ(writes, writesBefore);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(move.IsActive());
        // Kill with complete must not bring an ended tween back to write its end value or call
        // back.
        t.Kill(true);
        move.Kill(true);
        Step(60);
        EXPECT_EQ(writes, writesBefore);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(tweens().ActiveCount(), 0U);
    }
}

TEST_F(TweenPlayback, HandlesOfEndedTweensDoNothing) {
    std::vector<Tween> list;
    list.push_back(TweenValue(1, 0.1F).OnComplete(CountCompletion()));
    list.push_back(TweenValue(1, 0.2F));
    list.push_back(Tween{});
    // 0.1 s is 5 frames, so the first tween has completed, the second is half way and the third
    // handle never had a tween.
    Step(5);
    for (const Tween& t : list) {
        t.Pause();
        t.Kill();
    }
    // Started after the others are gone, so an old handle that confused tweens would hit this one.
    Tween fresh = TweenValue(2, 0.2F).OnComplete(CountCompletion());
    list[0].Kill(true);
    // Attached through a stale handle, this callback must never run. If it reached the fresh
    // tween, the steps below would fail the test.
    list[0].SetEase(engine::Ease::OutBack).OnComplete([] { FAIL(); });
    EXPECT_TRUE(fresh.IsPlaying()) << "old handles never reach newer tweens";
    Step(10);
    EXPECT_EQ(value, 2.0F);
    // One completion from the first tween and one from the fresh one. The killed tween adds none.
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(Tween{}.IsActive());
}

TEST_F(TweenPlayback, HandlesOutliveTheirEngine) {
    Tween t = TweenValue(1, 1);
    Restart();
    t.Kill();
    t.Pause();
    EXPECT_FALSE(t.IsActive());
    // The calls on the old handle have not set up any tweens in the new engine.
    EXPECT_EQ(engine::Tweens::Find(engine()), nullptr);
}

TEST_F(TweenPlayback, CallbacksMayKillAndStartTweens) {
    std::vector<std::string> events;
    Tween other;
    Tween next;
    // The callback reads self, other and next by reference. That works because it runs in a later
    // Step, when self and other have been assigned.
    Tween self = TweenValue(1, 0.1F).OnComplete([&] {
        events.push_back("self");
        self.Kill();
        // Killing a tween from inside its own completion must not complete it a second time.
        self.Kill(true);
        other.Kill();  // would complete later in this same step
        next = TweenValue(4, 0.1F).OnComplete([&events] { events.push_back("next"); });
    });
    other = TweenValue(1, 0.1F).OnComplete([&events] { events.push_back("other"); });
    Step(5);
    EXPECT_THAT(events, testing::ElementsAre("self"));
    EXPECT_TRUE(next.IsActive());
    // The new tween lasts 5 frames and the step that created it does not count, so after 4 it is
    // still running.
    Step(4);
    EXPECT_THAT(events, testing::ElementsAre("self"));
    Step();
    EXPECT_THAT(events, testing::ElementsAre("self", "next"));
    EXPECT_EQ(value, 4.0F);
}

TEST_F(TweenPlayback, AThrowingCallbackIsLogged) {
    TweenValue(1, 0.1F).OnComplete([] { throw std::runtime_error("boom"); });
    // Runs 5 frames longer than the throwing one. Its completion shows that the exception did not
    // stop the remaining tweens.
    Tween after = TweenValue(1, 0.2F).OnComplete(CountCompletion());
    Step(10);
    EXPECT_TRUE(log().Contains("tween completion callback failed: boom"));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenPlayback, KillTweensOfATargetLeavesOthersRunning) {
    auto& a = world().CreateObject("a");
    auto& b = world().CreateObject("b");
    Tween a1 = engine::DoLocalMove(a.transform(), {1, 0, 0}, 1);
    Tween a2 = engine::DoScale(a.transform(), 2, 1).OnComplete(CountCompletion());
    Tween b1 = engine::DoLocalMove(b.transform(), {1, 0, 0}, 1);
    Step(5);
    EXPECT_TRUE(tweens().IsTweening(a.transform()));
    // The result is the number of tweens ended: the move and the scale of this transform.
    EXPECT_EQ(engine::KillTweens(a.transform()), 2);
    EXPECT_FALSE(tweens().IsTweening(a.transform()));
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_TRUE(b1.IsActive());
    Step(50);
    // Tweens ended this way do not call back, so the scale's counter stays at 0.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(b.transform().localPosition(), (engine::Vec3{1, 0, 0}));
}

}  // namespace
