/*
 * Checks when an animator calls the behaviours attached to its states and what those calls may do
 * to it. The behaviours write each call, with its normalized time, into a journal; a test steps
 * the engine, empties the journal and compares it with the expected order. Further behaviours
 * switch state, switch off or destroy their object, or throw from inside a call. The journal must
 * be attached before the first step, or the entry calls go unrecorded.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "anim_fixture.h"

namespace anim_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// On entering its state: switches its object off, or plays another state.
class Switcher : public Noter {
  public:
    // Empty means that entering switches to nothing.
    std::string playOnEnter;
    bool deactivateOnEnter = false;
    // Adds the base's fields first, so content can set a tag on a Switcher as well.
    static void Fields(engine::BehaviourFieldTable& t) {
        Noter::Fields(t);
        t.Add("playOnEnter", &Switcher::playOnEnter)
            .Add("deactivateOnEnter", &Switcher::deactivateOnEnter);
    }
    void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& s) override {
        // Noted before acting, so the journal shows this call ahead of whatever it causes.
        Noter::OnStateEnter(a, s);
        // Switching off wins when both fields are set.
        if (deactivateOnEnter) {
            a.gameObject().SetActive(false);
        } else if (!playOnEnter.empty()) {
            a.Play(playOnEnter);
        }
    }
};

// Fails on entry only; its other calls do nothing.
class Thrower : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) override {
        throw std::runtime_error("lost a leg");
    }
};

class BehaviourTest : public AnimFixture {
  protected:
    // The types must be registered before a controller that names them is loaded. The base set-up
    // comes first and registers Noter and Destroyer.
    void SetUp() override {
        AnimFixture::SetUp();
        engine::AnimationSystem::Of(engine()).behaviours().Register<Switcher>();
        engine::AnimationSystem::Of(engine()).behaviours().Register<Thrower>();
    }
    // Hands the notes over and leaves the journal empty, so each check sees only the calls since
    // the one before.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

// Clips last 0.1 s, so each 0.02 s step adds 0.20. Jump's transition gives no exit time and hands
// over at 1.00, the end of its clip. Behaviours of one state are called in the order in which they
// are listed.
TEST_F(BehaviourTest, EnterUpdateAndExitRunInOrderAcrossPlayAndTimedTransitions) {
    auto& animator = Animated(Controller(R"({"defaultState": "Idle", "states": [
        {"name": "Jump", "clip": {"length": 0.1, "tracks": [{"property": "sprite", "keys": [
            {"time": 0, "sprite": "Sprites/A"}]}]},
         "behaviours": [{"type": "Noter", "tag": "J1"}, {"type": "Noter", "tag": "J2"}],
         "transitions": [{"to": "Idle"}]},
        {"name": "Idle", "clip": {"loop": true, "length": 0.1, "tracks": [{"property": "sprite",
            "keys": [{"time": 0, "sprite": "Sprites/B"}]}]},
         "behaviours": [{"type": "Noter", "tag": "I"}]}]})"));
    Listen(animator);
    Step();
    EXPECT_THAT(Take(), ElementsAre("I.Enter@0.00")) << "the first frame enters the default state";
    Step(2);
    EXPECT_THAT(Take(), ElementsAre("I.Update@0.20", "I.Update@0.40"));
    animator.Play("Jump");  // as game code does in its Update
    EXPECT_THAT(Take(), ElementsAre()) << "calls wait for the animation phase";
    Step();
    EXPECT_THAT(Take(), ElementsAre("I.Exit@0.40", "J1.Enter@0.00", "J2.Enter@0.00"));
    Step(4);
    // Four updates for each of Jump's two behaviours; the fifth step brings the hand-over instead.
    EXPECT_EQ(Take().size(), 8U);
    Step();
    EXPECT_THAT(Take(), ElementsAre("J1.Exit@1.00", "J2.Exit@1.00", "I.Enter@0.00"))
        << "a hand-over exits and enters, with no update of either in that frame";
    Step();
    EXPECT_THAT(Take(), ElementsAre("I.Update@0.20"));
}

// The "comment" key matches no field of the type and must not stop the loading. An offset of two
// numbers leaves z at 0.
TEST_F(BehaviourTest, FieldsComeFromContentAndEachAnimatorHasItsOwnInstances) {
    auto controller = Controller(R"({"states": [{"name": "S", "behaviours": [
        {"type": "Destroyer", "tag": "d", "threshold": 0.25, "flag": true, "offset": [1, 2],
         "picture": "Sprites/C", "limit": 7, "comment": "a note"},
        {"type": "Noter"}]}]})");
    auto& first = Animated(controller);
    auto& second = Animated(controller);
    auto* d = first.GetBehaviour<Destroyer>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tag, "d");
    EXPECT_EQ(d->threshold, 0.25F);
    EXPECT_TRUE(d->flag);
    EXPECT_EQ(d->offset, (engine::Vec3{1, 2, 0}));
    // Compares pointers: the field holds the same sprite object that the resources return for that
    // path.
    EXPECT_EQ(d->picture, Sprite("C"));
    EXPECT_EQ(d->limit, 7);
    // Ends the test on a wrong count, because the next line reads the second element.
    ASSERT_EQ(first.GetBehaviours<Noter>().size(), 2U) << "the derived one counts as a Noter";
    EXPECT_EQ(first.GetBehaviours<Noter>()[1]->tag, "") << "unset fields keep their defaults";

    auto* other = second.GetBehaviour<Destroyer>();
    EXPECT_NE(other, d);
    d->threshold = 9;
    EXPECT_EQ(other->threshold, 0.25F);
    // Setting even the same controller builds new instances from the content, which brings back
    // 0.25 in place of the 9 written above. The old pointer is not used after this.
    first.SetController(controller);
    EXPECT_EQ(first.GetBehaviour<Destroyer>()->threshold, 0.25F) << "a new controller, new ones";
}

// The Play inside I's enter call does not cut the round short: I2 is entered too, then both are
// exited, and only then is L entered, all within one frame.
TEST_F(BehaviourTest, PlayFromAnEnterCallExitsAndEntersInTheSameFrame) {
    auto& animator = Animated(Controller(R"({"states": [
        {"name": "Idle", "behaviours": [{"type": "Switcher", "tag": "I", "playOnEnter": "Lie"},
                                        {"type": "Noter", "tag": "I2"}]},
        {"name": "Lie", "behaviours": [{"type": "Noter", "tag": "L"}]}]})"));
    Listen(animator);
    Step();
    EXPECT_THAT(Take(), ElementsAre("I.Enter@0.00", "I2.Enter@0.00", "I.Exit@0.00", "I2.Exit@0.00",
                                    "L.Enter@0.00"))
        << "every behaviour of a state that was entered is exited";
    EXPECT_EQ(animator.currentStateName(), "Lie");
    Step();
    EXPECT_THAT(Take(), ElementsAre("L.Update@0.02"));
}

// The first behaviour switches the object off while the state is being entered, so "late" gets no
// enter call, and the remaining steps bring no updates.
TEST_F(BehaviourTest, AnObjectSwitchedOffByACallRunsNoFurtherStateCode) {
    auto& animator = Animated(Controller(R"({"states": [
        {"name": "Idle", "behaviours": [{"type": "Switcher", "tag": "pool",
                                         "deactivateOnEnter": true},
                                        {"type": "Noter", "tag": "late"}]}]})"));
    Listen(animator);
    Step(5);
    EXPECT_THAT(Take(), ElementsAre("pool.Enter@0.00"));
    EXPECT_FALSE(animator.gameObject().activeSelf());
}

// The first step enters and the second is update 1. The third is update 2, which equals the limit
// and destroys the object, so "n" gets no update after it in that frame.
TEST_F(BehaviourTest, AnObjectDestroyedByACallRunsNoFurtherStateCode) {
    auto& animator = Animated(Controller(R"({"states": [
        {"name": "S", "behaviours": [{"type": "Destroyer", "tag": "d", "limit": 2},
                                     {"type": "Noter", "tag": "n"}]}]})"));
    Listen(animator);
    auto& system = *engine::AnimationSystem::Find(engine());
    Step(2);
    EXPECT_THAT(Take(),
                ElementsAre("d.Enter@0.00", "n.Enter@0.00", "d.Update@0.02", "n.Update@0.02"));
    Step();  // the object is gone at the end of this frame
    EXPECT_THAT(Take(), ElementsAre("d.Update@0.04")) << "no exit calls for a destroyed object";
    EXPECT_EQ(system.animatorCount(), 0U);
    Step(3);
    EXPECT_THAT(Take(), ElementsAre());
    EXPECT_EQ(Errors(), 0U);
}

// The exception costs only the call that threw: the next behaviour is still entered, and both go
// on to the update in the second step. The log names the object, the state, the call and the
// exception's text.
TEST_F(BehaviourTest, ACallThatThrowsIsLoggedAndPlayGoesOn) {
    auto& animator = Animated(Controller(R"({"states": [
        {"name": "S", "behaviours": [{"type": "Thrower"}, {"type": "Noter", "tag": "n"}]}]})"));
    Listen(animator);
    Step(2);
    EXPECT_THAT(Take(), ElementsAre("n.Enter@0.00", "n.Update@0.02"));
    EXPECT_TRUE(
        log().Contains("Animator of \"Frog\": state \"S\" OnStateEnter failed: lost a leg"));
}

// The first pair loops through transitions: an exit time of 0 uses up no time, so each state is
// due to leave as soon as it is entered. The second pair loops through Play in the enter calls.
// Without the limit of 16 switches a frame would never end.
TEST_F(BehaviourTest, StatesThatHandOverToEachOtherForeverAreStoppedEachFrame) {
    const char* cases[] = {
        R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 0}]},
                       {"name": "B", "transitions": [{"to": "A", "exitTime": 0}]}]})",
        R"({"states": [{"name": "A", "behaviours": [{"type": "Switcher", "playOnEnter": "B"}]},
                       {"name": "B", "behaviours": [{"type": "Switcher", "playOnEnter": "A"}]}]})",
    };
    int n = 0;
    for (const char* json : cases) {
        auto& animator = Animated(Controller(json, "Anims/Loop" + std::to_string(n++)));
        Step(3);
        EXPECT_TRUE(
            log().Contains("Animator of \"Frog\": more than 16 state switches in one frame"))
            << json;
        // Cleared so that the second case cannot pass on the first one's message.
        log().Clear();
        engine::Destroy(animator.gameObject());
        Step();
    }
}

}  // namespace
}  // namespace anim_test
