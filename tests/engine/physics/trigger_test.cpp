/*
 * Checks when trigger reports are sent, to whom and in what order. Most tests overlap a few
 * colliders, run steps and compare the shared journal with an exact list. During a step, new
 * overlaps report Enter, lasting ones Stay and ended ones Exit, to the objects on both sides.
 * Disabling a collider or deactivating its object sends the exits at once, without a step. Further
 * tests cover hooks that change colliders or throw while a report is being delivered.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::RigidbodyType2D;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

class Triggers : public PhysicsTest {};

// The frog starts 3 units away, is placed on the button for three steps and then moved off for
// two. That gives one Enter, two Stays and one Exit on each side; the last step adds nothing.
TEST_F(Triggers, EnterOnceThenStayEachStepThenExitOnBothObjects) {
    auto& button = Make("Button", {0, 0});
    Box(button, {1, 1}, true);
    Log(button);
    auto& frog = Make("Frog", {-3, 0});
    Body(frog);
    Circle(frog, 0.25F);
    Log(frog);

    Step();
    EXPECT_THAT(journal, IsEmpty());
    frog.transform().SetPosition(Vec2{0, 0});
    Step(3);
    frog.transform().SetPosition(Vec2{3, 0});
    Step(2);
    EXPECT_THAT(journal,
                ElementsAre("Button.Enter(Frog)", "Frog.Enter(Button)", "Button.Stay(Frog)",
                            "Frog.Stay(Button)", "Button.Stay(Frog)", "Frog.Stay(Button)",
                            "Button.Exit(Frog)", "Frog.Exit(Button)"));
    // The ended pair must also be forgotten, not just silent.
    EXPECT_EQ(physics().triggerPairCount(), 0U);
}

// The bodies are kinematic, so solids that share a place are not pushed apart and the positions
// stay as set.
TEST_F(Triggers, ReportsOfOneStepComeEntersThenStaysThenExitsInColliderOrder) {
    auto& a = Make("A", {0, 0});
    Box(a, {1, 1}, true);
    auto& b = Make("B", {5, 0});
    Box(b, {1, 1}, true);
    Log(a);
    Log(b);
    auto& leaving = Make("Leaving", {0, 0});
    Body(leaving, RigidbodyType2D::Kinematic);
    Circle(leaving, 0.2F);
    auto& staying = Make("Staying", {5, 0});
    Body(staying, RigidbodyType2D::Kinematic);
    Circle(staying, 0.2F);
    auto& second = Make("Second", {-9, 0});
    Body(second, RigidbodyType2D::Kinematic);
    Circle(second, 0.2F);
    auto& first = Make("First", {-9, 0});
    Body(first, RigidbodyType2D::Kinematic);
    Circle(first, 0.2F);
    Step();
    // The first step only sets up the old pairs, Leaving in A and Staying in B; their enters are
    // not under test.
    journal.clear();

    // In one step: Leaving leaves A, Staying stays in B, First and Second enter A.
    leaving.transform().SetPosition(Vec2{-9, 5});
    second.transform().SetPosition(Vec2{0.1F, 0});
    first.transform().SetPosition(Vec2{-0.1F, 0});
    Step();
    // Second comes before First because its collider was created earlier; names and positions do
    // not matter. A's exit comes after B's stay, so the kind of report is sorted before the
    // collider.
    EXPECT_THAT(journal, ElementsAre("A.Enter(Second)", "A.Enter(First)", "B.Stay(Staying)",
                                     "A.Exit(Leaving)"));
}

struct PairCase {
    const char* label;
    bool bodyA;  // A sits on a rigidbody of type typeA, else it stands on its own
    // Read only when bodyA is true; the same goes for typeB and bodyB.
    RigidbodyType2D typeA;
    bool triggerA;
    bool bodyB;
    RigidbodyType2D typeB;
    bool triggerB;
    bool reported;
};

class TriggerPairs : public PhysicsTest, public testing::WithParamInterface<PairCase> {};

// Both objects stand at the same place, so they surely overlap and only the flags and body types
// decide. A kinematic body counts as moving, a body of static type does not.
TEST_P(TriggerPairs, ReportOnlyWhenOneIsATriggerAndOneMoves) {
    const PairCase& c = GetParam();
    auto make = [&](const char* name, bool body, RigidbodyType2D type, bool trigger) {
        auto& o = Make(name, {0, 0});
        // Without a body the collider stands alone and acts as static.
        if (body) {
            Body(o, type);
        }
        Circle(o, 0.5F, trigger);
        Log(o);
    };
    make("A", c.bodyA, c.typeA, c.triggerA);
    make("B", c.bodyB, c.typeB, c.triggerB);
    Step();
    if (c.reported) {
        EXPECT_THAT(journal, ElementsAre("A.Enter(B)", "B.Enter(A)")) << c.label;
    } else {
        EXPECT_THAT(journal, IsEmpty()) << c.label;
    }
}

constexpr auto D = RigidbodyType2D::Dynamic;
constexpr auto K = RigidbodyType2D::Kinematic;
constexpr auto S = RigidbodyType2D::Static;

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerPairs,
    testing::Values(
        PairCase{"static trigger, dynamic solid", false, S, true, true, D, false, true},
        PairCase{"static trigger, kinematic solid", false, S, true, true, K, false, true},
        PairCase{"dynamic trigger, static solid", true, D, true, false, S, false, true},
        PairCase{"trigger and trigger, one dynamic", true, D, true, false, S, true, true},
        PairCase{"static trigger, static solid", false, S, true, false, S, false, false},
        PairCase{"static trigger, static-type body", false, S, true, true, S, false, false},
        PairCase{"two solids", true, D, false, true, D, false, false}),
    [](const testing::TestParamInfo<PairCase>& param) {
        // googletest wants test names that are unique and made of letters and digits, so the label
        // loses its spaces, commas and hyphens: "two solids" becomes "twosolids". Two labels must
        // therefore differ in more than punctuation.
        std::string name = param.param.label;
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
        std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
        return name;
    });

// The feet have no body of their own, so their collider joins the body of the parent frog. The two
// circles overlap fully and one is a trigger, yet they count as parts of one thing.
TEST_F(Triggers, CollidersOnOneBodyDoNotReportEachOther) {
    auto& frog = Make("Frog", {0, 0});
    Body(frog);
    Circle(frog, 0.5F, true);
    auto& feet = Make("Feet", {0, 0});
    feet.transform().SetParent(&frog.transform());
    Circle(feet, 0.3F);
    Log(frog);
    Step(2);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(feet.GetComponent<engine::Collider2D>()->attachedRigidbody(),
              frog.GetComponent<engine::Rigidbody2D>());
}

TEST_F(Triggers, AChildColliderReportsToItsObjectAndToItsBodysObject) {
    auto& button = Make("Button", {0, 0});
    Box(button, {1, 1}, true);
    auto& frog = Make("Frog", {0, 0});
    Body(frog);
    Log(frog);
    auto& feet = Make("Feet", {0, 0});
    feet.transform().SetParent(&frog.transform());
    Circle(feet, 0.3F);
    Log(feet);
    Step();
    // The collider's own object hears first, then the object that carries the body. The button has
    // no log, so its side does not show.
    EXPECT_THAT(journal, ElementsAre("Feet.Enter(Button)", "Frog.Enter(Button)"));
}

TEST_F(Triggers, ADisabledColliderReportsItsExitsAtOnceAndEntersAgainWhenEnabled) {
    auto& button = Make("Button", {0, 0});
    Box(button, {1, 1}, true);
    Log(button);
    auto& frog = Make("Frog", {0, 0});
    Body(frog);
    auto& col = Circle(frog, 0.25F);
    Log(frog);
    Step(2);
    journal.clear();

    col.SetEnabled(false);
    // No step has run since the collider was disabled: the exits are sent from within SetEnabled.
    // The frog hears its own exit because only its collider is off, not the object or its log.
    EXPECT_THAT(journal, ElementsAre("Button.Exit(Frog)", "Frog.Exit(Button)"));
    EXPECT_FALSE(col.simulated());
    journal.clear();
    Step(2);
    EXPECT_THAT(journal, IsEmpty());

    col.SetEnabled(true);
    Step();
    // Disabling dropped the pair, so the overlap counts as new and starts with Enter, not Stay.
    EXPECT_THAT(journal, ElementsAre("Button.Enter(Frog)", "Frog.Enter(Button)"));
}

// The frog's log goes inactive together with its collider, so only the button is left to hear the
// exit.
TEST_F(Triggers, DeactivatingAnObjectReportsExitsOnlyToTheOtherSide) {
    auto& button = Make("Button", {0, 0});
    Box(button, {1, 1}, true);
    Log(button);
    auto& frog = Make("Frog", {0, 0});
    Body(frog);
    Circle(frog, 0.25F);
    Log(frog);
    Step();
    journal.clear();
    frog.SetActive(false);
    EXPECT_THAT(journal, ElementsAre("Button.Exit(Frog)"));
}

TEST_F(Triggers, DestroyedCollidersReportNoFurtherStaysAndTheirExitsOnce) {
    auto& tile = Make("Tile", {0, 0});
    Box(tile, {1, 1}, true);
    Log(tile);
    auto& stone = Make("Stone", {0, 0});
    Body(stone);
    auto& stoneCollider = Circle(stone, 0.25F);
    auto& frog = Make("Frog", {0, 0});
    Body(frog);
    Circle(frog, 0.25F);
    Step();
    journal.clear();

    // As a filling stone does: its collider goes, its object stays for a while.
    engine::Destroy(stoneCollider);
    // Here the whole object goes, not just the collider. Both exits still carry the right names,
    // so the other collider can be used inside the hook.
    engine::Destroy(frog);
    Step();
    EXPECT_THAT(journal, ElementsAre("Tile.Exit(Stone)", "Tile.Exit(Frog)"));
    journal.clear();
    Step(2);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(physics().triggerPairCount(), 0U);
}

// A floor tile that destroys what enters it, from inside the report.
class Eater : public engine::Component {
  protected:
    // Only the collider is switched off; its object lives on. As SetEnabled sends exits at once,
    // the tile receives its Exit while this Enter is still being delivered.
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        other.SetEnabled(false);
        ++eaten;
    }

  public:
    int eaten = 0;
};

// The log was added to the tile before the eater, so it notes Enter before the switch-off causes
// the Exit. The collider stays off, so the later steps add nothing and the eater counts one.
TEST_F(Triggers, AHookThatSwitchesAColliderOffStopsItsLaterReports) {
    auto& tile = Make("Tile", {0, 0});
    Box(tile, {1, 1}, true);
    Log(tile);
    auto& eater = tile.AddComponent<Eater>();
    auto& frog = Make("Frog", {0, 0});
    Body(frog);
    Circle(frog, 0.25F);
    Log(frog);
    Step(3);
    EXPECT_EQ(eater.eaten, 1);
    // The frog's side hears neither: the pair ended before its enter was sent.
    EXPECT_THAT(journal, ElementsAre("Tile.Enter(Frog)", "Tile.Exit(Frog)"));
}

TEST_F(Triggers, DisabledComponentsHearNoReports) {
    auto& button = Make("Button", {0, 0});
    Box(button, {1, 1}, true);
    // The pair still forms; only the delivery to the disabled component is left out.
    Log(button).SetEnabled(false);
    auto& frog = Make("Frog", {0, 0});
    Body(frog);
    Circle(frog, 0.25F);
    Step(2);
    EXPECT_THAT(journal, IsEmpty());
}

// Trigger reports of a step come before that step's FixedUpdate, which sees moved bodies.
class StepWatcher : public engine::Component {
  public:
    // Borrowed like the body below. The hooks use both without a null check, so they must be set
    // before the next step runs.
    std::vector<std::string>* journal = nullptr;
    engine::Rigidbody2D* body = nullptr;

  protected:
    void FixedUpdate() override {
        journal->push_back("FixedUpdate x=" + std::to_string(body->position().x));
    }
    void OnTriggerEnter2D(engine::Collider2D&) override {
        journal->push_back("Enter x=" + std::to_string(body->position().x));
    }
};

TEST_F(Triggers, ReportsComeAfterTheStepAndBeforeFixedUpdate) {
    auto& button = Make("Button", {1, 0});
    Box(button, {1, 1}, true);
    auto& frog = Make("Frog", {0, 0});
    auto& rb = Body(frog);
    Circle(frog, 0.1F);
    auto& watcher = frog.AddComponent<StepWatcher>();
    watcher.journal = &journal;
    watcher.body = &rb;
    Step();  // the watcher starts
    journal.clear();
    // The button's left edge is at x = 0.5. After one step the frog's centre is at 0.6, already
    // past it.
    rb.SetVelocity({30, 0});  // 0.6 a step: into the button in the first step
    Step();
    // Both hooks see the position after the move, which shows that the step ran before either;
    // to_string prints six decimals.
    EXPECT_THAT(journal, ElementsAre("Enter x=0.600000", "FixedUpdate x=0.600000"));
}

TEST_F(Triggers, LayersThatDoNotCollideDoNotReport) {
    // Must precede the first collider, which starts the world and with it the reading of this
    // file.
    Settings(R"({"ignoreLayerCollisions": [["Water", "Frog"]]})");
    auto& pond = Make("Pond", {0, 0}, kWater);
    Circle(pond, 1, true);
    Log(pond);
    auto& frog = Make("Frog", {0, 0}, kFrog);
    Body(frog);
    Circle(frog, 0.25F);
    auto& red = Make("Red", {0, 0}, kRedFrog);
    Body(red);
    Circle(red, 0.25F);
    Step();
    EXPECT_THAT(journal, ElementsAre("Pond.Enter(Red)"));
    journal.clear();
    // A layer change takes effect at the next step.
    red.SetLayer(kFrog);
    frog.SetLayer(kRedFrog);
    Step();
    // The overlap has not changed, only the layers: Red now has the ignored one and leaves, while
    // Frog has Red's old one and enters.
    EXPECT_THAT(journal, ElementsAre("Pond.Enter(Frog)", "Pond.Exit(Red)"));
}

// Throws from every trigger report it hears.
class Spiky : public engine::Component {
  public:
    int heard = 0;

  protected:
    void OnTriggerEnter2D(engine::Collider2D&) override { Fail("enter"); }
    void OnTriggerStay2D(engine::Collider2D&) override { Fail("stay"); }
    void OnTriggerExit2D(engine::Collider2D&) override { Fail("exit"); }

  private:
    void Fail(const char* what) {
        // Counted before the throw, so failed calls are included.
        ++heard;
        throw std::runtime_error(what);
    }
};

// A throwing hook must not cut off the other listeners, nor be dropped itself: it is called again
// for every later report.
TEST_F(Triggers, AFailingReportIsLoggedOnceAndTheOthersStillArrive) {
    auto& button = Make("Button", {0, 0});
    Box(button, {1, 1}, true);
    auto& spiky = button.AddComponent<Spiky>();
    Log(button);
    auto& frog = Make("Frog", {-3, 0});
    Body(frog);
    Circle(frog, 0.25F);
    Log(frog);
    Step();
    for (int round = 0; round < 2; ++round) {
        frog.transform().SetPosition(Vec2{0, 0});
        Step(3);
        frog.transform().SetPosition(Vec2{3, 0});
        Step(2);
    }
    // Each of the two rounds gives one Enter, two Stays and one Exit, four in all.
    EXPECT_EQ(spiky.heard, 2 * 4);
    // The component after the failing one, and the other side, hear every report.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Button.Exit(Frog)"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Frog.Stay(Button)"), 4);
    for (const char* line :
         {"Spiky.OnTriggerEnter2D failed: enter", "Spiky.OnTriggerStay2D failed: stay",
          "Spiky.OnTriggerExit2D failed: exit"}) {
        // Counts the log entries that contain the line. Enter and Exit failed twice and Stay four
        // times, but each kind of failure may be logged only once.
        std::size_t n = 0;
        for (const auto& text : log().Texts()) {
            n += text.find(line) != std::string::npos ? 1U : 0U;
        }
        EXPECT_EQ(n, 1U) << line;
    }
}

}  // namespace
}  // namespace physics_test
