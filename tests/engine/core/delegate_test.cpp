/*
 * Pins down when two actions count as equal: the same receiver and method, the same free function,
 * or copies of one wrapped callable.
 */
#include <gtest/gtest.h>

#include "engine/core/delegate.h"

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
    engine::Action twin([&n] { ++n; });
    EXPECT_EQ(first, copy);
    // Both lambdas do the same to the same `n`, yet each was wrapped separately, so they differ;
    // only a copy keeps the identity.
    EXPECT_FALSE(first == twin);
    copy();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(static_cast<bool>(engine::Action{}));
}

}  // namespace
