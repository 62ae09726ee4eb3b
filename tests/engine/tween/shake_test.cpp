/*
 * Checks the camera-style shake at two levels. The first tests call ShakeOffsets with a seeded
 * random source and look at the list of offsets: how many there are, how far they turn and how
 * they shrink. The TweenShake tests run DoShakePosition on an object, record its position after
 * each frame and compare it with the start. The list ends at zero, which is what brings the object
 * back. A shake has to finish before the next begins, because it moves about the position it
 * finds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/tween/shake.h"
#include "engine/tween/shake_path.h"
#include "tween_test_support.h"

namespace {

using engine::ShakeRandomness;
using engine::Vec2;
using engine::Vec3;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// The cosine of the angle between two offsets.
float CosBetween(Vec2 a, Vec2 b) {
    // Neither offset may have length zero, as that would divide by zero. The caller leaves out the
    // closing zero offset for this reason.
    return Dot(a, b) / (a.Length() * b.Length());
}

struct TurnCase {
    ShakeRandomness mode;
    float randomness;
    float minCos;  // bounds on the cosine of the turn between consecutive steps
    float maxCos;
};

class TweenShakePath : public testing::TestWithParam<TurnCase> {};

TEST_P(TweenShakePath, EachStepTurnsWithinTheRandomness) {
    const TurnCase& c = GetParam();
    // The turns are random, so twenty seeds with 18 compared pairs each give the bounds a fair
    // chance to be broken.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random random(seed);
        engine::ShakeSettings s;
        s.duration = 2;
        s.vibrato = 10;
        s.randomness = c.randomness;
        s.fadeOut = false;
        s.mode = c.mode;
        auto offsets = engine::ShakeOffsets(s, random);
        ASSERT_EQ(offsets.size(), 20U);
        // Stops one pair early: the last offset is zero and has no direction to compare.
        for (std::size_t k = 0; k + 2 < offsets.size(); ++k) {
            float cos = CosBetween(offsets[k], offsets[k + 1]);
            EXPECT_GE(cos, c.minCos - 1e-4F) << "seed " << seed << " step " << k;
            EXPECT_LE(cos, c.maxCos + 1e-4F) << "seed " << seed << " step " << k;
        }
    }
}

// Alternating turns back by 180 degrees give or take the randomness: with 30 the turn is at least
// 150 degrees, and its cosine is at most -0.866. Full turns by no more than the randomness from
// the last direction, so with 30 the cosine is at least 0.866. With 0 the turn is fixed and both
// bounds meet.
INSTANTIATE_TEST_SUITE_P(
    Turns, TweenShakePath,
    testing::Values(TurnCase{ShakeRandomness::Alternating, 90, -1, 0},
                    TurnCase{ShakeRandomness::Alternating, 30, -1, -0.8660254F},
                    TurnCase{ShakeRandomness::Alternating, 0, -1, -1},
                    TurnCase{ShakeRandomness::Full, 30, 0.8660254F, 1},
                    TurnCase{ShakeRandomness::Full, 0, 1, 1}),
    [](const testing::TestParamInfo<TurnCase>& param) {
        // Test names may hold only letters, digits and underscores and must differ, so mode and
        // whole degrees are joined, as in "Alternating30".
        return std::string(param.param.mode == ShakeRandomness::Full ? "Full" : "Alternating") +
               std::to_string(static_cast<int>(param.param.randomness));
    });

TEST(TweenShakeSteps, AreVibratoTimesDurationAtLeastTwoAndEndAtZero) {
    struct Case {
        float duration;
        int vibrato;
        std::size_t steps;
    };
    // 0.3 s at 10 makes 3 steps. 0.1 s at 12 would be 1.2 and is raised to 2, as are no vibrato
    // and no duration: one step to move away and one to come back is the least a shake can have.
    const Case cases[] = {{1, 10, 10}, {0.3F, 10, 3}, {0.1F, 12, 2}, {2, 0, 2}, {0, 10, 2}};
    engine::Random random(3);
    for (const Case& c : cases) {
        engine::ShakeSettings s;
        s.duration = c.duration;
        s.vibrato = c.vibrato;
        auto offsets = engine::ShakeOffsets(s, random);
        EXPECT_EQ(offsets.size(), c.steps) << c.duration << " s at " << c.vibrato;
        EXPECT_EQ(offsets.back(), (Vec2{0, 0}));
    }
}

TEST(TweenShakeSteps, FadeOutShrinksTheOffsetsLinearly) {
    engine::Random random(5);
    engine::ShakeSettings s;
    // The strength scales a direction of length 1 on each axis, so equal strengths of 2 give
    // offsets of length 2, not 2.83.
    s.strength = {2, 2};
    for (bool fadeOut : {true, false}) {
        s.fadeOut = fadeOut;
        auto offsets = engine::ShakeOffsets(s, random);
        ASSERT_EQ(offsets.size(), 10U);
        for (std::size_t k = 0; k + 1 < offsets.size(); ++k) {
            // With ten offsets the fade runs over nine intervals: 2 at k = 0, about 0.22 at k = 8,
            // and zero at the last. Without the fade the last offset is zero too, so the loop
            // leaves it out.
            float expected = fadeOut ? 2.0F * (1 - static_cast<float>(k) / 9) : 2.0F;
            EXPECT_NEAR(offsets[k].Length(), expected, 1e-4F) << k;
        }
    }
}

class TweenShake : public tween_test::TweenFixture {
  protected:
    engine::Transform& Thing() {
        auto& t = world().CreateObject("thing").transform();
        t.SetLocalPosition(start);
        return t;
    }
    // A position is taken after each Step, so entry i belongs to frame i + 1.
    std::vector<Vec3> RecordPositions(engine::Transform& t, int frames) {
        std::vector<Vec3> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(t.localPosition());
        }
        return out;
    }
    static Vec2 Offset(Vec3 p, Vec3 from) { return (p - from).xy(); }

    // Away from the origin and different on each axis, so that a shake which set positions instead
    // of offsets would be noticed. Whole numbers keep the snapping check exact.
    const Vec3 start{1, 2, 3};
};

TEST_F(TweenShake, StaysWithinTheStrengthGoesBackAndForthShrinksAndEndsAtTheStart) {
    engine::Transform& t = Thing();
    engine::Tween shake = engine::DoShakePosition(t, 1, 0.5F).OnComplete(CountCompletion());
    auto path = RecordPositions(t, 50);
    float largest = 0;
    for (const Vec3& p : path) {
        float length = Offset(p, start).Length();
        EXPECT_LE(length, 0.5F + 1e-5F);
        EXPECT_EQ(p.z, start.z);
        largest = std::max(largest, length);
    }
    EXPECT_GT(largest, 0.4F);
    // Ten steps of five frames: the step ends are at frames 5, 10, ... 45.
    std::vector<Vec2> ends;
    // path[4] is the position after frame 5, the end of the first step. The loop stops at frame
    // 45, and the tenth step ends at the start, which is checked on its own.
    for (std::size_t frame = 5; frame < 50; frame += 5) {
        ends.push_back(Offset(path[frame - 1], start));
    }
    for (std::size_t k = 0; k < ends.size(); ++k) {
        // The lengths fall from 0.5 to about 0.056 at k = 8. Positions between two step ends may
        // be closer to the start, so only the ends can be compared with the fade.
        EXPECT_NEAR(ends[k].Length(), 0.5F * (1 - static_cast<float>(k) / 9), 1e-4F) << k;
        if (k > 0) {
            // A dot product of zero or less means a turn of 90 degrees or more, which the default
            // mode and randomness keep to.
            EXPECT_LE(Dot(ends[k - 1], ends[k]), 1e-5F) << "turns back at step " << k;
        }
    }
    EXPECT_EQ(path.back(), start) << "exactly";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenShake, PerAxisStrengthAndWholeUnitSnapping) {
    engine::Transform& t = Thing();
    // Zero strength leaves y exactly at its start. The 5 for z has no effect, as the shake moves x
    // and y alone.
    engine::DoShakePosition(t, 1, Vec3{1, 0, 5});
    for (const Vec3& p : RecordPositions(t, 50)) {
        EXPECT_LE(std::abs(p.x - start.x), 1.0F + 1e-5F);
        EXPECT_EQ(p.y, start.y);
        EXPECT_EQ(p.z, start.z);
    }

    // The first shake lasted the 50 recorded frames and is back at the start, so the offsets of
    // this one are measured from the same point.
    engine::DoShakePosition(t, 1, 3, 10, 90, true);
    // Offsets that all rounded to zero would also pass the whole-number checks, so at least one
    // real move is asked for.
    bool moved = false;
    for (const Vec3& p : RecordPositions(t, 50)) {
        Vec2 offset = Offset(p, start);
        EXPECT_EQ(offset.x, std::round(offset.x));
        EXPECT_EQ(offset.y, std::round(offset.y));
        moved = moved || offset.Length() >= 1;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(t.localPosition(), start);
}

TEST_F(TweenShake, AShortFullRandomShakeLikeTheCameraOnesStillShakes) {
    engine::Transform& t = Thing();
    // 0.1 s is five frames, and 12 a second would be 1.2 steps, so the minimum of two applies: out
    // and back. Frame 2 falls within the way out and must already show a visible offset.
    engine::DoShakePosition(t, 0.1F, Vec3{0.1F, 0.1F, 0.1F}, 12, 90, false, true,
                            ShakeRandomness::Full);
    auto path = RecordPositions(t, 5);
    EXPECT_GT(Offset(path[1], start).Length(), 0.01F);
    EXPECT_LE(Offset(path[1], start).Length(), 0.1F + 1e-5F);
    EXPECT_EQ(path.back(), start);
}

TEST_F(TweenShake, TheSameSeedShakesTheSameWay) {
    engine::Transform& t = Thing();
    auto run = [&](std::uint64_t seed) {
        // Shakes draw from the engine's own random source, so seeding it fixes the path. A run
        // covers the full 25 frames of the shake and ends at the start, which lets the runs be
        // compared position by position.
        engine().random().Seed(seed);
        engine::DoShakePosition(t, 0.5F, 1);
        return RecordPositions(t, 25);
    };
    auto first = run(11);
    EXPECT_EQ(run(11), first);
    EXPECT_NE(run(12), first);
}

TEST_F(TweenShake, KilledMidwayStaysOffsetAndEndsWithItsObject) {
    engine::Transform& t = Thing();
    engine::Tween shake = engine::DoShakePosition(t, 1, 1);
    // Frame 7 is inside the second step, so the object is off its start when the shake is killed.
    // It must stay there, neither finishing nor going back.
    Step(7);
    Vec3 at = t.localPosition();
    shake.Kill();
    Step(10);
    EXPECT_EQ(t.localPosition(), at);

    engine::DoShakePosition(t, 1, 1).OnComplete(CountCompletion());
    Step(3);
    world().Destroy(t.gameObject());
    // 60 frames are more than the 47 the shake had left, so a tween that had outlived its object
    // would have completed and been counted by now.
    Step(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens().ActiveCount(), 0U);
}

}  // namespace
