/*
 * Checks the ease curves twice: as plain functions of progress, and as a running tween shows them.
 * The points table pins single values of EaseAt and the ends are compared exactly. The playback
 * tests run a tween from 0 to 10 over 50 frames and read the value at chosen frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/ease.h"
#include "tween_test_support.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class TweenEase : public testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, MapsProgressToTheCurve) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(engine::EaseAt(c.ease, c.t), c.expected, 1e-5F);
}

// OutQuad is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 = 0.4375. OutBack at 0.5 has u = -0.5 and
// gives 1 - 0.3376975 + 0.425395 = 1.0876975, past the target.
INSTANTIATE_TEST_SUITE_P(
    Points, TweenEase,
    testing::Values(EaseCase{Ease::Linear, 0.25F, 0.25F}, EaseCase{Ease::Linear, 0.8F, 0.8F},
                    EaseCase{Ease::OutQuad, 0.25F, 0.4375F}, EaseCase{Ease::OutQuad, 0.5F, 0.75F},
                    EaseCase{Ease::OutQuad, 0.9F, 0.99F},
                    // 1 + 2.70158 u^3 + 1.70158 u^2 with u = t - 1
                    EaseCase{Ease::OutBack, 0.25F, 0.8174097F},
                    EaseCase{Ease::OutBack, 0.5F, 1.0876975F},
                    EaseCase{Ease::OutBack, 0.9F, 1.0143142F},
                    // outside [0, 1] the progress is clamped
                    EaseCase{Ease::OutBack, -0.5F, 0.0F}, EaseCase{Ease::OutQuad, 1.5F, 1.0F}));

TEST(TweenEaseEnds, AreExactForEveryEase) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::OutBack}) {
        // Compared without tolerance, as a tween has to start and finish on its exact values.
        EXPECT_EQ(engine::EaseAt(ease, 0.0F), 0.0F);
        EXPECT_EQ(engine::EaseAt(ease, 1.0F), 1.0F);
    }
}

class TweenEasePlayback : public tween_test::TweenFixture {};

// The eases as a tween shows them: 0 to 10 over 1 s, read after 5, 10, 25 and 45 frames.
TEST_F(TweenEasePlayback, ShowsTheEasedValueAtItsTime) {
    struct Case {
        Ease ease;
        float at[4];
    };
    // One second is 50 frames, so the four readings are at progress 0.1, 0.2, 0.5 and 0.9, times
    // 10. OutQuad at 0.1 is 1 - 0.81 = 0.19, so 1.9.
    const Case cases[] = {
        {Ease::Linear, {1.0F, 2.0F, 5.0F, 9.0F}},
        {Ease::OutQuad, {1.9F, 3.6F, 7.5F, 9.9F}},
        {Ease::OutBack, {4.08828F, 7.058022F, 10.876975F, 10.143142F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The previous case left the value at 10, and the next tween has to run from 0 again.
        value = 0;
        TweenValue(10, 1).SetEase(c.ease);
        auto values = Record(50);
        EXPECT_NEAR(values[4], c.at[0], 1e-3F);
        EXPECT_NEAR(values[9], c.at[1], 1e-3F);
        EXPECT_NEAR(values[24], c.at[2], 1e-3F);
        EXPECT_NEAR(values[44], c.at[3], 1e-3F);
        EXPECT_EQ(values[49], 10.0F);
        if (c.ease == Ease::OutBack) {
            EXPECT_GT(*std::max_element(values.begin(), values.end()), 10.5F) << "overshoots";
        }
    }
}

TEST_F(TweenEasePlayback, OutQuadIsTheDefault) {
    TweenValue(10, 1);
    Step(25);
    // Halfway, Linear would show 5 and OutBack about 10.9, so 7.5 tells OutQuad from both.
    EXPECT_NEAR(value, 7.5F, 1e-3F);
}

}  // namespace
