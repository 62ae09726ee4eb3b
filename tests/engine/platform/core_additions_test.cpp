// The engine core's input takers and early shutdown hooks, which the platform relies on.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::InputEvent;
using engine::InputEventKind;

class CoreAdditions : public testing_support::EngineFixture {};

// Takers are asked from the newest to the oldest until one returns true. That one uses the event
// up, and neither older takers nor the game see it.
TEST_F(CoreAdditions, TakersUsePointerEventsUpNewestFirst) {
    auto& input = engine().input();
    std::vector<std::string> seen;
    int older = input.AddTaker([&](const InputEvent&) {
        seen.push_back("older");
        return true;
    });
    int newer = input.AddTaker([&](const InputEvent& e) {
        seen.push_back("newer");
        return e.kind == InputEventKind::BackKey;
    });
    input.Push(InputEvent::Key(InputEventKind::BackKey));
    input.Push(InputEvent::Pointer(InputEventKind::PointerDown, {5, 5}));
    input.Push(InputEvent::Typed("a"));  // keyboard text is never offered
    Step();
    // The back key stops at the newer taker. The press is declined there and goes on to the older
    // one, which takes it. The typed text reaches neither.
    EXPECT_EQ(seen, (std::vector<std::string>{"newer", "newer", "older"}));
    EXPECT_FALSE(input.GetBackKeyDown());
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_EQ(input.inputString(), "a");
    input.RemoveTaker(older);
    input.RemoveTaker(newer);
    // With both takers gone, the same press reaches the game.
    input.Push(InputEvent::Pointer(InputEventKind::PointerDown, {5, 5}));
    Step();
    EXPECT_TRUE(input.GetPointerDown());
}

// Nothing stays held beneath a taker: the game's hold ends as a cancelled release in the next
// frame, and the player's own release is the taker's.
TEST_F(CoreAdditions, AHoldOfTheGameEndsWhenATakerComesAndItsReleaseIsTaken) {
    auto& input = engine().input();
    input.Push(InputEvent::Pointer(InputEventKind::PointerDown, {5, 5}));
    Step();
    int taken = 0;
    int id = input.AddTaker([&](const InputEvent&) {
        ++taken;
        return true;
    });
    // The real release and the forced one fall in the same frame. The taker gets the real one, so
    // the release the game sees at (5, 5) or wherever it was held is the forced one, which is why
    // it also reads as cancelled.
    input.Push(InputEvent::Pointer(InputEventKind::PointerUp, {6, 6}));
    Step();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_TRUE(input.GetPointerCancelled());
    EXPECT_FALSE(input.GetPointer());
    EXPECT_EQ(taken, 1);
    taken = 0;
    // A taker may remove itself while it is asked.
    input.RemoveTaker(id);
    input.AddTaker([&](const InputEvent&) {
        // The callback is written before AddTaker has returned its id, so it counts on ids being
        // handed out one after another.
        input.RemoveTaker(id + 1);
        ++taken;
        return true;
    });
    // Two presses in one frame: the first is taken by the taker, which removes itself, and the
    // second finds no taker and reaches the game. Removal therefore works at once, not from the
    // next frame.
    input.Push(InputEvent::Pointer(InputEventKind::PointerDown, {5, 5}));
    input.Push(InputEvent::Pointer(InputEventKind::PointerDown, {5, 5}));
    Step();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(input.GetPointerDown());
}

// Notes its own destruction in a list it does not own; `order` has to be set before the object
// goes and the list has to outlive it.
struct Witness : engine::Component {
    std::vector<std::string>* order = nullptr;
    void OnDestroy() override { order->push_back("destroyed"); }
};

TEST_F(CoreAdditions, BeforeShutdownRunsBeforeObjectsAreDestroyed) {
    std::vector<std::string> order;
    // CreateGameObject is handed no engine, so the engine is brought up first.
    engine();
    auto& w = engine::CreateGameObject("W").AddComponent<Witness>();
    w.order = &order;
    Step();
    engine().BeforeShutdown([&] { order.push_back("first"); });
    engine().BeforeShutdown([&] { order.push_back("newest"); });
    engine().AtShutdown([&] { order.push_back("after"); });
    // Shut down inside the test, while the local `order` that the hooks and the component write to
    // still exists.
    Shutdown();
    // BeforeShutdown hooks run newest first while objects are still alive; AtShutdown hooks run
    // once the objects are gone.
    EXPECT_EQ(order, (std::vector<std::string>{"newest", "first", "destroyed", "after"}));
}

}  // namespace
