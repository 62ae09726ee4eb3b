/*
 * Plays small controllers, written as JSON in the tests, and checks which sprite, transform and
 * state an animator shows after a given number of frames. Each test loads a controller, puts an
 * animator on an object and steps the engine. The first step only enters the state, so n advances
 * of time take n + 1 steps, and the expected numbers follow from that. Covered are sprite and
 * transform tracks, timed transitions, Play, speeds, a stopped clock, and objects that are
 * switched off or destroyed while they play.
 */
#include <gmock/gmock.h>

#include "anim_fixture.h"

namespace anim_test {
namespace {

using testing::HasSubstr;

// Three frames at 10 per second: A from 0, B from 0.1 s, C from 0.2 s to the end at 0.3 s.
std::string ThreeFrames(bool loop) {
    // The track has no path, so it drives the renderer on the animator's own object. The clip
    // states no length; three frames at 10 per second give 0.3 s.
    return R"({"states": [{"name": "Run", "clip": {"loop": )" +
           std::string(loop ? "true" : "false") +
           R"(, "tracks": [{"property": "sprite", "frameRate": 10,
                "frames": ["Sprites/A", "Sprites/B", "Sprites/C"]}]}}]})";
}

class AnimatorTest : public AnimFixture {};

// One point in time with the picture and the normalized time expected there.
struct FrameCase {
    bool loop;
    int advances;  // steps after the entry step, 0.02 s each
    const char* shown;
    // Time divided by the clip length. It is not wrapped or capped at 1: 0.42 s of a 0.3 s clip is
    // 1.4.
    float normalized;
};

TEST_F(AnimatorTest, FramesAdvanceWithTimeAndLoopOrHoldAtTheEnd) {
    // A frame change falls on its exact time, so 5 advances (0.10 s) already show B. The looping
    // clip wraps: 16 advances are 0.32 s, which is 0.02 s into the second round and shows A again.
    // The other clip stays on C, while its normalized time still grows to 0.8 / 0.3.
    const FrameCase cases[] = {
        {true, 0, "A", 0},
        {true, 4, "A", 0.08F / 0.3F},
        {true, 5, "B", 0.1F / 0.3F},
        {true, 11, "C", 0.22F / 0.3F},
        {true, 16, "A", 0.32F / 0.3F},
        {true, 21, "B", 0.42F / 0.3F},
        {false, 11, "C", 0.22F / 0.3F},
        {false, 16, "C", 0.32F / 0.3F},
        {false, 40, "C", 0.8F / 0.3F},
    };
    for (const auto& c : cases) {
        // The looping and the one-shot clip get a path each, so the two texts do not share one
        // resource name.
        auto& animator =
            Animated(Controller(ThreeFrames(c.loop), c.loop ? "Anims/Loop" : "Anims/Once"));
        // One step to enter the state, then the advances.
        Step(1 + c.advances);
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", " << c.advances << " steps");
        EXPECT_EQ(Shown(RendererOf(animator)), c.shown);
        EXPECT_NEAR(animator.normalizedTime(), c.normalized, 1e-4);
        EXPECT_EQ(animator.GetCurrentStateInfo().loop, c.loop);
        EXPECT_NEAR(animator.GetCurrentStateInfo().length, 0.3, 1e-6);
        engine::Destroy(animator.gameObject());
        // Destroying takes effect during a frame, so this step clears the old object away before
        // the next case creates another "Frog".
        Step();
    }
}

// Frame counts include the entry step: 3 frames are 0.04 s and still show A, 4 frames are 0.06 s
// and show B, and 11 frames are exactly 0.2 s, where C begins.
TEST_F(AnimatorTest, KeyedSpritesHoldUntilTheNextKey) {
    auto& animator = Animated(Controller(R"({"states": [{"name": "S", "clip": {"length": 0.3,
        "tracks": [{"property": "sprite", "path": "Body", "keys": [
            {"time": 0, "sprite": "Sprites/A"}, {"time": 0.05, "sprite": "Sprites/B"},
            {"time": 0.2, "sprite": "Sprites/C"}]}]}}]})"));
    // The track's path is "Body", so the child's renderer changes, not the one on the root.
    auto& body = *Body(animator).gameObject().GetComponent<engine::SpriteRenderer>();
    const std::pair<int, const char*> cases[] = {
        {1, "A"}, {3, "A"}, {4, "B"}, {10, "B"}, {11, "C"}};
    // The cases give totals from the start, so each round steps only the difference to the round
    // before.
    int stepped = 0;
    for (const auto& [frames, shown] : cases) {
        Step(frames - stepped);
        stepped = frames;
        EXPECT_EQ(Shown(body), shown) << "after " << frames << " frames";
    }
    EXPECT_EQ(Shown(RendererOf(animator)), "") << "the root's renderer is not animated";
}

// Eleven frames are 0.2 s, half of the 0.4 s between the keys, so every value lies midway: the
// position is (1, 2), the rotation 45, and the scale (2, 1.5) between 1 and (3, 2). After 31
// frames, 0.6 s have passed and the last key's values hold.
TEST_F(AnimatorTest, TransformKeysInterpolateLinearlyOnTheirObjects) {
    auto& animator = Animated(Controller(R"({"states": [{"name": "Hop", "clip": {
        "tracks": [
            {"property": "position", "path": "Body", "keys": [{"time": 0, "value": [0, 0]},
                                                           {"time": 0.4, "value": [2, 4]}]},
            {"property": "rotation", "path": "Body", "keys": [{"time": 0, "value": 0},
                                                           {"time": 0.4, "value": 90}]},
            {"property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": [3, 2]}]}
        ]}}]})"));
    // The position track belongs to "Body", so this position on the root must survive the whole
    // test.
    animator.transform().SetLocalPosition({5, 5, 0});
    struct Case {
        int frames;
        engine::Vec3 position;
        float rotation;
        engine::Vec3 scale;
    };
    // A single number as scale applies to both axes, and z stays 1 even when the key gives two
    // numbers.
    const Case cases[] = {{1, {0, 0, 0}, 0, {1, 1, 1}},
                          {11, {1, 2, 0}, 45, {2, 1.5F, 1}},
                          {31, {2, 4, 0}, 90, {3, 2, 1}}};
    int stepped = 0;
    for (const auto& c : cases) {
        Step(c.frames - stepped);
        stepped = c.frames;
        SCOPED_TRACE(testing::Message() << "after " << c.frames << " frames");
        engine::Vec3 p = Body(animator).localPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-4);
        EXPECT_NEAR(p.y, c.position.y, 1e-4);
        EXPECT_NEAR(Body(animator).localRotation(), c.rotation, 1e-3);
        engine::Vec3 s = animator.transform().localScale();
        EXPECT_NEAR(s.x, c.scale.x, 1e-4);
        EXPECT_NEAR(s.y, c.scale.y, 1e-4);
        EXPECT_EQ(s.z, 1);
        EXPECT_EQ(animator.transform().localPosition(), (engine::Vec3{5, 5, 0}))
            << "a property without a track is left alone";
    }
}

// Two states for the transition tests. Each test replaces the word EXIT with a number before
// loading, as the text is not valid JSON until then. Jump is the default although Idle is listed
// first, and the two lengths differ (0.1 s and 0.5 s), which makes it visible whose length a
// normalized time uses.
constexpr const char* kHandOver = R"({"defaultState": "Jump", "states": [
    {"name": "Idle", "clip": {"loop": true, "length": 0.5,
        "tracks": [{"property": "sprite", "keys": [{"time": 0, "sprite": "Sprites/A"}]}]},
     "behaviours": [{"type": "Noter", "tag": "I"}]},
    {"name": "Jump", "clip": {"length": 0.1,
        "tracks": [{"property": "sprite", "keys": [{"time": 0, "sprite": "Sprites/B"}]}]},
     "behaviours": [{"type": "Noter", "tag": "J"}],
     "transitions": [{"to": "Idle", "exitTime": EXIT}]}]})";

// The exit time is counted in clip lengths, here 0.1 s. So 0.5 means 0.05 s, first reached by the
// third advance at 0.06 s, and 2 means 0.2 s, long after the clip has ended. An exit time of 0
// still needs one advance, because the entry step does not hand over.
TEST_F(AnimatorTest, ATimedTransitionHandsOverOnceTheExitTimeIsReached) {
    // exit time -> steps of 0.02 s after the entry step until the hand-over
    const std::pair<const char*, int> cases[] = {{"1", 5}, {"0.5", 3}, {"2", 10}, {"0", 1}};
    // Gives each exit time its own controller path.
    int n = 0;
    for (const auto& [exitTime, steps] : cases) {
        std::string json = kHandOver;
        json.replace(json.find("EXIT"), 4, exitTime);
        auto& animator = Animated(Controller(json, "Anims/Exit" + std::to_string(n++)));
        SCOPED_TRACE(testing::Message() << "exit time " << exitTime);
        Step(steps);  // the entry step and all but the last advance
        EXPECT_EQ(animator.currentStateName(), "Jump");
        EXPECT_EQ(Shown(RendererOf(animator)), "B");
        Step();
        EXPECT_EQ(animator.currentStateName(), "Idle");
        EXPECT_EQ(Shown(RendererOf(animator)), "A") << "the new state shows in the same frame";
        // The new state may start with the time left over, which is at most one step: 0.02 s of
        // Idle's 0.5 s is 0.04. The exit time 0 reaches this bound.
        EXPECT_NEAR(animator.normalizedTime(), 0, 0.02 / 0.5 + 1e-4);
        // Fifty steps are two full rounds of Idle.
        Step(50);
        EXPECT_EQ(animator.currentStateName(), "Idle") << "a state without transitions stays";
        engine::Destroy(animator.gameObject());
        Step();
    }
}

// Steps of 0.03 s do not divide the 0.1 s clip evenly, so the hand-over leaves a remainder that
// can be measured.
TEST_F(AnimatorTest, TheTimePastTheExitTimeCarriesIntoTheNextState) {
    std::string json = kHandOver;
    json.replace(json.find("EXIT"), 4, "1");
    auto& animator = Animated(Controller(json));
    engine().Step(0.03);  // entry
    for (int i = 0; i < 4; ++i) {
        engine().Step(0.03);
    }
    // 0.12 s into a 0.1 s clip: Idle has played 0.02 s of its 0.5.
    EXPECT_EQ(animator.currentStateName(), "Idle");
    // 0.02 s divided by Idle's length of 0.5 s; dividing by Jump's 0.1 s would give 0.2.
    EXPECT_NEAR(animator.normalizedTime(), 0.04, 1e-4);
}

// Play changes the reported state and time at once, but the renderer follows in the next frame,
// hence the Step before each sprite check.
TEST_F(AnimatorTest, PlaySwitchesAtOnceAndRestartsFromTheStart) {
    auto controller = Controller(R"({"states": [
        {"name": "A", "clip": {"loop": true, "length": 0.4, "tracks": [{"property": "sprite",
            "keys": [{"time": 0, "sprite": "Sprites/A"}]}]}},
        {"name": "B", "clip": {"loop": true, "length": 0.4, "tracks": [{"property": "sprite",
            "keys": [{"time": 0, "sprite": "Sprites/B"}, {"time": 0.2, "sprite": "Sprites/C"}]}]}}
    ]})");
    auto& animator = Animated(controller);
    EXPECT_EQ(animator.currentStateName(), "") << "nothing plays before the first frame";
    Step(11);
    EXPECT_EQ(animator.currentStateName(), "A") << "the first state is the default";
    animator.Play("B");
    EXPECT_EQ(animator.currentStateName(), "B");
    EXPECT_TRUE(animator.IsPlaying("B"));
    EXPECT_EQ(animator.normalizedTime(), 0);
    Step();
    EXPECT_EQ(Shown(RendererOf(animator)), "B");
    EXPECT_EQ(animator.normalizedTime(), 0) << "the entry step does not advance";
    // Ten advances are 0.2 s, the time of B's second key and half of its 0.4 s.
    Step(10);
    EXPECT_EQ(Shown(RendererOf(animator)), "C");
    EXPECT_NEAR(animator.normalizedTime(), 0.5, 1e-4);

    animator.PlayIfNotCurrent("B");
    EXPECT_NEAR(animator.normalizedTime(), 0.5, 1e-4) << "the current state goes on";
    animator.Play("B");
    EXPECT_EQ(animator.normalizedTime(), 0) << "playing the current state restarts it";
    Step();
    EXPECT_EQ(Shown(RendererOf(animator)), "B");
    // The second argument is the normalized time to start from.
    animator.Play("B", 0.75F);
    EXPECT_NEAR(animator.normalizedTime(), 0.75, 1e-6);

    // An unknown state is logged and leaves the current one playing; nothing is thrown.
    animator.Play("Nope");
    EXPECT_EQ(animator.currentStateName(), "B");
    EXPECT_TRUE(log().Contains("Animator of \"Frog\": no state \"Nope\" in \"Anims/T\""));
    EXPECT_TRUE(animator.HasState("A"));
    EXPECT_FALSE(animator.HasState("Nope"));
}

// Neither state has a clip, and the first would be the default. Entering it in the first frame
// must not override the earlier Play.
TEST_F(AnimatorTest, PlayBeforeTheFirstFrameReplacesTheDefaultState) {
    auto& animator = Animated(Controller(R"({"states": [{"name": "A"}, {"name": "B"}]})"));
    animator.Play("B");
    Step();
    EXPECT_EQ(animator.currentStateName(), "B");
}

TEST_F(AnimatorTest, SpeedsMultiplyTheTimeOfAState) {
    // A state without a clip lasts 1 s, so its normalized time is its time.
    auto controller =
        Controller(R"({"states": [{"name": "Plain"}, {"name": "Slow", "speed": 0.5}]})");
    // The animator's speed and the state's own speed multiply: "Slow" at speed 3 gives 0.2 * 0.5 *
    // 3 = 0.3. A negative speed leaves the time at 0 and does not run backwards.
    const struct {
        const char* state;
        float speed;
        float normalized;  // after ten steps of 0.02 s
    } cases[] = {{"Plain", 1, 0.2F}, {"Plain", 2, 0.4F}, {"Plain", 0.5F, 0.1F}, {"Plain", 0, 0},
                 {"Plain", -1, 0},   {"Slow", 1, 0.1F},  {"Slow", 3, 0.3F}};
    for (const auto& c : cases) {
        auto& animator = Animated(controller);
        animator.speed = c.speed;
        animator.Play(c.state);
        Step(11);
        EXPECT_NEAR(animator.normalizedTime(), c.normalized, 1e-4)
            << c.state << " at speed " << c.speed;
        // The state info reports the speed written in the content, without the animator's factor.
        EXPECT_EQ(animator.GetCurrentStateInfo().speed,
                  c.state == std::string("Slow") ? 0.5F : 1.0F);
        engine::Destroy(animator.gameObject());
        Step();
    }
}

// At time scale 0 neither time nor updates nor transitions go on, but a Play is still carried out.
TEST_F(AnimatorTest, ItStandsStillWhileTheTimeScaleIsZero) {
    std::string json = kHandOver;
    json.replace(json.find("EXIT"), 4, "1");
    auto& animator = Animated(Controller(json));
    // Behaviours belong to the controller set on the animator, so the journal can be attached only
    // after that.
    Listen(animator);
    Step(3);
    float before = animator.normalizedTime();
    journal.clear();
    engine().time().SetTimeScale(0);
    Step(100);
    EXPECT_EQ(animator.normalizedTime(), before);
    EXPECT_EQ(animator.currentStateName(), "Jump") << "no transition while time stands still";
    EXPECT_TRUE(journal.empty()) << "no updates while time stands still";
    animator.Play("Jump");
    Step(3);
    // Two advances before the stop are 0.04 s of a 0.1 s clip, hence the exit at 0.40.
    EXPECT_EQ(journal, (std::vector<std::string>{"J.Exit@0.40", "J.Enter@0.00"}))
        << "a switch asked for still takes place";
    engine().time().SetTimeScale(1);
    // Five advances of 0.02 s fill Jump's 0.1 s from the restart, so the transition happens in the
    // fifth.
    Step(5);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

// Five advances give 0.1 before the pause, and five more give 0.2 after it. Re-entering the state
// would cost an entry step and end at 0.08.
TEST_F(AnimatorTest, AnInactiveAnimatorKeepsItsStateAndGoesOnWhenActiveAgain) {
    auto& animator = Animated(Controller(R"({"states": [{"name": "A"}]})"));
    Step(6);
    animator.gameObject().SetActive(false);
    Step(20);
    EXPECT_NEAR(animator.normalizedTime(), 0.1, 1e-4);
    animator.gameObject().SetActive(true);
    Step(5);
    EXPECT_NEAR(animator.normalizedTime(), 0.2, 1e-4);
}

// Both tracks drive the child "Body", so destroying it takes the target away from a clip that is
// still playing.
TEST_F(AnimatorTest, ObjectsDestroyedMidPlayAreLeftAloneSafely) {
    auto controller = Controller(R"({"states": [{"name": "S", "clip": {"loop": true, "length": 0.2,
        "tracks": [{"property": "position", "path": "Body", "keys": [{"time": 0, "value": [0, 0]},
                    {"time": 0.2, "value": [1, 0]}]},
                   {"property": "sprite", "path": "Body", "keys": [{"time": 0, "sprite": "Sprites/A"}]}]}}]})");
    auto& system = *engine::AnimationSystem::Find(engine());
    auto& first = Animated(controller, "First");
    auto& second = Animated(controller, "Second");
    // An animator counts as soon as it is added, before any frame.
    EXPECT_EQ(system.animatorCount(), 2U);
    Step(3);
    // An animated child goes; its parent's animator goes on without it.
    engine::Destroy(Body(first).gameObject());
    Step(5);
    // Two advances before and five after make 0.14 s of 0.2 s, so losing the child did not disturb
    // the time.
    EXPECT_NEAR(first.normalizedTime(), 0.7, 1e-4);
    // A whole animated object goes between frames.
    engine::Destroy(second.gameObject());
    Step(2);
    EXPECT_EQ(system.animatorCount(), 1U);
    EXPECT_EQ(Errors(), 0U);
}

}  // namespace
}  // namespace anim_test
