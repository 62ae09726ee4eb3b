/*
 * Tests the two string-keyed dispatchers: SDKEventDispatcher, whose handlers take a std::any, and
 * SocketDispatcher, whose handlers take a pointer to bytes. Handlers write to a log or list, whose
 * order and length show what ran.
 */
#include <gmock/gmock.h>

#include "frame/sdk_event_dispatcher.h"
#include "frame/socket_dispatcher.h"
#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;

class Dispatchers : public testing_support::EngineFixture {
  protected:
    SDKEventDispatcher& sdk() { return SDKEventDispatcher::Instance(); }
    std::vector<std::string> log_;
};

// Registering the same handler twice gives two entries. Each removal takes one, and the key goes
// with the last; removing under an unknown key does nothing.
TEST_F(Dispatchers, KeyLivesWhileItHasHandlers) {
    SDKEventDispatcher::OnActionHandler h([&](std::any) { log_.push_back("h"); });
    sdk().AddEventListener(SDKEventDispatcher::AdMgrInited, h);
    sdk().AddEventListener(SDKEventDispatcher::AdMgrInited, h);
    sdk().Dispatch(SDKEventDispatcher::AdMgrInited);
    EXPECT_THAT(log_, ElementsAre("h", "h"));
    sdk().RemoveEventListener(SDKEventDispatcher::AdMgrInited, h);
    EXPECT_TRUE(sdk().HasKey(SDKEventDispatcher::AdMgrInited));
    sdk().RemoveEventListener(SDKEventDispatcher::AdMgrInited, h);
    EXPECT_FALSE(sdk().HasKey(SDKEventDispatcher::AdMgrInited));
    sdk().Dispatch(SDKEventDispatcher::AdMgrInited);
    EXPECT_EQ(log_.size(), 2U);
    sdk().RemoveEventListener("NoSuchKey", h);
}

TEST_F(Dispatchers, HandlersAddedDuringADispatchRunInIt) {
    SDKEventDispatcher::OnActionHandler late([&](std::any) { log_.push_back("late"); });
    sdk().AddEventListener("RewardLoaded", SDKEventDispatcher::OnActionHandler([&](std::any v) {
                               log_.push_back(std::any_cast<std::string>(v));
                               // True in the first call alone, so "late" is added once. It must
                               // run in the same dispatch that added it.
                               if (log_.size() == 1) {
                                   sdk().AddEventListener("RewardLoaded", late);
                               }
                           }));
    sdk().Dispatch("RewardLoaded", std::string("first"));
    EXPECT_THAT(log_, ElementsAre("first", "late"));
}

TEST_F(Dispatchers, AHandlerMayRemoveTheLastHandlerWhileDispatched) {
    // Declared before it is assigned, since the lambda captures it by reference to remove itself.
    SDKEventDispatcher::OnActionHandler self;
    self = SDKEventDispatcher::OnActionHandler([&](std::any) {
        log_.push_back("once");
        sdk().RemoveEventListener("AdShow", self);
    });
    sdk().AddEventListener("AdShow", self);
    // The handler empties its key during the first dispatch, so the second finds nothing to call.
    sdk().Dispatch("AdShow");
    sdk().Dispatch("AdShow");
    EXPECT_THAT(log_, ElementsAre("once"));
    EXPECT_FALSE(sdk().HasKey("AdShow"));
}

TEST_F(Dispatchers, SocketMessagesCarryTheirBodyOrNone) {
    auto& socket = SocketDispatcher::Instance();
    std::vector<std::size_t> sizes;
    socket.AddEventListener("Message2002", {});  // an empty entry is skipped
    socket.AddEventListener("Message2002", SocketDispatcher::OnActionHandler([&](const Bytes* b) {
                                // 999 stands for a null body, which an empty one, with size 0,
                                // could not be confused with.
                                sizes.push_back(b ? b->size() : 999);
                            }));
    Bytes body{1, 2, 3};
    socket.Dispatch("Message2002", &body);
    socket.Dispatch("Message2002");
    EXPECT_THAT(sizes, ElementsAre(3U, 999U));
}

}  // namespace
