/*
 * Tests EventCenter, which calls the listeners registered under an EventName and ties each name to
 * one argument type. Listeners append to a shared log, so its contents show who ran, in what order
 * and with which value. The last test lets a component trigger with the wrong type and looks at
 * how the engine logs it.
 */
#include <gmock/gmock.h>

#include "frame/event_center.h"
#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;

// A stand-alone target for member-function listeners; the id tells apart two objects bound to the
// same method.
struct Listener {
    std::vector<std::string>* log;
    std::string id;
    void On() { log->push_back(id); }
    // Logs tenths as a whole number: 0.9F becomes "a:9" and 1.0F "a:10".
    void OnFloat(float v) { log->push_back(id + ":" + std::to_string(static_cast<int>(v * 10))); }
};

class Events : public testing_support::EngineFixture {
  protected:
    // The bus belongs to a run: made with an engine running, it goes when the engine does.
    void SetUp() override { engine(); }
    EventCenter& bus() { return EventCenter::Instance(); }
    std::vector<std::string> log_;
    // Both point at log_, which is declared before them and so outlives them.
    Listener a{&log_, "a"};
    Listener b{&log_, "b"};
};

TEST_F(Events, SamePairTwiceIsCalledTwiceAndRemovedOnce) {
    bus().AddEventListener(EventName::FrogIntoWater, {&a, &Listener::On});
    bus().AddEventListener(EventName::FrogIntoWater, {&b, &Listener::On});
    bus().AddEventListener(EventName::FrogIntoWater, {&a, &Listener::On});
    bus().EventTrigger(EventName::FrogIntoWater);
    EXPECT_THAT(log_, ElementsAre("a", "b", "a"));
    log_.clear();
    // The third registration goes, leaving a, b. Had the first gone, the order would be b, a.
    bus().RemoveEventListener(EventName::FrogIntoWater, {&a, &Listener::On});
    bus().EventTrigger(EventName::FrogIntoWater);
    EXPECT_THAT(log_, ElementsAre("a", "b")) << "the most recent registration went";
}

TEST_F(Events, ChangesDuringATriggerTakeEffectNextTime) {
    // Declared first so that the lambda can capture it by reference and remove itself.
    engine::Action self;
    self = engine::Action([&] {
        log_.push_back("self");
        bus().RemoveEventListener(EventName::NoOperation, self);
        bus().AddEventListener(EventName::NoOperation, {&a, &Listener::On});
    });
    bus().AddEventListener(EventName::NoOperation, self);
    // The listener removes itself and adds a, yet a is not called in this round; the next trigger
    // calls a alone.
    bus().EventTrigger(EventName::NoOperation);
    EXPECT_THAT(log_, ElementsAre("self"));
    bus().EventTrigger(EventName::NoOperation);
    EXPECT_THAT(log_, ElementsAre("self", "a"));
}

TEST_F(Events, ArgumentsReachEveryListener) {
    bus().AddEventListener<float>(EventName::LoginProgress, {&a, &Listener::OnFloat});
    bus().AddEventListener<float>(EventName::LoginProgress, {&b, &Listener::OnFloat});
    bus().EventTrigger<float>(EventName::LoginProgress, 0.9F);
    EXPECT_THAT(log_, ElementsAre("a:9", "b:9"));
}

// The float listener fixes the name's kind. Adding, removing and triggering with no argument or
// with an int must then all throw, and the count and the final trigger show that the listener is
// untouched.
TEST_F(Events, KindMismatchThrowsAndChangesNothing) {
    bus().AddEventListener<float>(EventName::LoginProgress, {&a, &Listener::OnFloat});
    EXPECT_THROW(bus().AddEventListener(EventName::LoginProgress, {&b, &Listener::On}),
                 EventTypeMismatch);
    EXPECT_THROW(bus().RemoveEventListener(EventName::LoginProgress, {&a, &Listener::On}),
                 EventTypeMismatch);
    EXPECT_THROW(bus().EventTrigger(EventName::LoginProgress), EventTypeMismatch);
    EXPECT_THROW(bus().EventTrigger<int>(EventName::LoginProgress, 1), EventTypeMismatch);
    EXPECT_EQ(bus().ListenerCount(EventName::LoginProgress), 1U);
    bus().EventTrigger<float>(EventName::LoginProgress, 1.0F);
    EXPECT_THAT(log_, ElementsAre("a:10"));
}

TEST_F(Events, UnknownNamesDoNothingAndEmptiedEntriesKeepTheirKind) {
    // Neither triggering nor removing under a name without listeners is an error, and removing
    // registers none.
    bus().EventTrigger(EventName::FrogUponStump);
    bus().RemoveEventListener(EventName::GameStart, {&a, &Listener::On});
    EXPECT_EQ(bus().ListenerCount(EventName::GameStart), 0U);
    auto listener = engine::Delegate<void(int)>([](int) {});
    bus().AddEventListener<int>(EventName::FrogUponStump, listener);
    bus().AddEventListener<int>(EventName::FrogUponStump, listener);
    bus().RemoveEventListener<int>(EventName::FrogUponStump, listener);
    bus().RemoveEventListener<int>(EventName::FrogUponStump, listener);
    EXPECT_EQ(bus().ListenerCount(EventName::FrogUponStump), 0U);
    // The emptied entry stays, with the kind its first registration gave it.
    EXPECT_THROW(bus().AddEventListener(EventName::FrogUponStump, {&a, &Listener::On}),
                 EventTypeMismatch);
    EXPECT_THROW(bus().EventTrigger(EventName::FrogUponStump), EventTypeMismatch);
    // With the right type an emptied entry is simply triggered with nobody to call.
    bus().EventTrigger<int>(EventName::FrogUponStump, 1);
    // Clear forgets the kinds as well, so the name can now be registered without an argument.
    bus().Clear();
    EXPECT_NO_THROW(bus().AddEventListener(EventName::FrogUponStump, {&a, &Listener::On}));
}

// The exception leaves EventTrigger, and the listener registered after the throwing one is not
// reached.
TEST_F(Events, AFailingListenerEndsTheTriggerForItsCaller) {
    bus().AddEventListener(EventName::CamShake,
                           engine::Action([] { throw std::runtime_error("x"); }));
    bus().AddEventListener(EventName::CamShake, {&a, &Listener::On});
    EXPECT_THROW(bus().EventTrigger(EventName::CamShake), std::runtime_error);
    EXPECT_TRUE(log_.empty());
}

// Whether a trigger compiles with its argument's type left to deduction.
template <class Bus>
concept DeducesTheArgument = requires(Bus& bus) {
    bus.EventTrigger(EventName::LoginProgress, 0.9);
};
// The counterpart: it shows that the check above fails for want of a named type and not because
// such a call could never compile.
template <class Bus>
concept NamesTheArgument = requires(Bus& bus) {
    bus.template EventTrigger<float>(EventName::LoginProgress, 0.9F);
};
static_assert(!DeducesTheArgument<EventCenter>, "0.9 would deduce double, not the float");
static_assert(NamesTheArgument<EventCenter>);

// Triggers with the wrong argument type every frame.
class Mistyped : public engine::Component {
  public:
    int updates = 0;

  protected:
    // The count rises before the throwing call, so it shows that updates go on after a failure.
    void Update() override {
        ++updates;
        EventCenter::Instance().EventTrigger<double>(EventName::LoginProgress, 0.9);
    }
};

// Five steps give five updates and five failures but one log line. The float listener never hears
// the double and stays registered.
TEST_F(Events, AMistypedTriggerInAComponentIsLoggedOnceAndPlayGoesOn) {
    bus().AddEventListener<float>(EventName::LoginProgress, {&a, &Listener::OnFloat});
    auto& mistyped = world().CreateObject("Bar").AddComponent<Mistyped>();
    Step(5);
    EXPECT_EQ(mistyped.updates, 5);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(bus().ListenerCount(EventName::LoginProgress), 1U);
    std::size_t lines = 0;
    for (const auto& text : log().Texts()) {
        // Position 0 makes this a prefix test, so lines that merely contain the text do not count.
        lines +=
            text.find("Mistyped.Update failed: event \"LoginProgress\" carries") == 0 ? 1U : 0U;
    }
    EXPECT_EQ(lines, 1U);
}

}  // namespace
