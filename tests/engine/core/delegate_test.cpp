/*
 * Pins down when two delegates count as equal and when calling one does nothing. Delegates are
 * built over a plain struct's methods, free functions, lambdas and an engine object, then
 * compared, copied and called, with counters showing which calls arrived. The engine object is
 * also reached through an event, which covers a listener that outlives its receiver.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/delegate.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace {

struct Receiver {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
};

void FreeFunction() {}
void OtherFunction() {}

TEST(DelegateTest, IdentityIsReceiverAndMethod) {
    Receiver a;
    Receiver b;
    engine::Action aHit(&a, &Receiver::Hit);
    EXPECT_EQ(aHit, engine::Action(&a, &Receiver::Hit));
    EXPECT_FALSE(aHit == engine::Action(&b, &Receiver::Hit));
    EXPECT_FALSE(aHit == engine::Action(&a, &Receiver::Other));
    aHit();
    EXPECT_EQ(a.hits, 1);

    EXPECT_EQ(engine::Action(&FreeFunction), engine::Action(&FreeFunction));
    EXPECT_FALSE(engine::Action(&FreeFunction) == engine::Action(&OtherFunction));
}

TEST(DelegateTest, ACallableIsItselfAndItsCopies) {
    int n = 0;
    engine::Action first([&n] { ++n; });
    engine::Action copy = first;
    // The same text as the first lambda, but wrapped separately, so it is equal to neither first
    // nor its copy.
    engine::Action twin([&n] { ++n; });
    EXPECT_EQ(first, copy);
    EXPECT_FALSE(first == twin);
    copy();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(static_cast<bool>(engine::Action{}));
}

// An engine object whose calls are counted outside it, so that a call after its end shows.
struct Watched : engine::Object {
    explicit Watched(int& calls) : calls_(&calls) {}
    void Hit() { ++*calls_; }
    int Answer() {
        ++*calls_;
        return 42;
    }
    // Owned by the test and must outlive this object, so that the count can still be read after
    // the object is gone.
    int* calls_;
};

TEST(DelegateTest, AReceiverThatIsAnEngineObjectIsNotCalledOnceDestroyed) {
    int calls = 0;
    // Held in an optional so that reset() can end the object's life in the middle of the test.
    std::optional<Watched> receiver(std::in_place, calls);
    engine::Action hit(&*receiver, &Watched::Hit);
    engine::Delegate<int()> answer(&*receiver, &Watched::Answer);
    engine::Event<> event;
    event.AddListener(hit);
    EXPECT_EQ(answer(), 42);
    event.Invoke();
    // One call came from answer and one from the event. The same 2 is expected after the reset, so
    // none of the three later calls may arrive.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(hit.alive());

    receiver.reset();  // destroyed without anyone removing the listener
    EXPECT_FALSE(hit.alive());
    hit();
    event.Invoke();
    EXPECT_EQ(answer(), 0);
    EXPECT_EQ(calls, 2);
    // Its identity stays, so that it can still be removed by naming it.
    EXPECT_EQ(event.count(), 1U);
    event.RemoveListener(hit);
    EXPECT_EQ(event.count(), 0U);
}

TEST(DelegateTest, OtherReceiversAndCallablesAreAlwaysCalled) {
    Receiver plain;
    engine::Action hit(&plain, &Receiver::Hit);
    EXPECT_TRUE(hit.alive());
    hit();
    EXPECT_EQ(plain.hits, 1);
    int n = 0;
    engine::Action callable([&n] { ++n; });
    EXPECT_TRUE(callable.alive());
    callable();
    EXPECT_EQ(n, 1);
}

}  // namespace
