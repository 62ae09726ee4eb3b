/*
 * Checks the helpers the web transports share: error texts, address checks by scheme, and the
 * handing of results to the main thread. Posted work waits in a queue until the test runs it, so a
 * test can shut the poster or end the socket in between and see what is dropped.
 */
#include <gmock/gmock.h>

#include "engine/core/main_thread.h"
#include "engine/web/net_common.h"

namespace {

using namespace engine::web_detail;
using namespace std::chrono_literals;

// Both transports build their errors from these, so a caller sees the same text everywhere.
TEST(NetCommon, ErrorTexts) {
    struct Case {
        std::string got, want;
    };
    // Where the server gives no reason, the text must end cleanly: no space after 503, no comma
    // after 1001.
    for (const Case& c : {
             Case{TimedOut(250ms), "timed out after 250 ms"},
             Case{BodyTooLarge(9000, 4096),
                  "Content-Length 9000 is more than the 4096 bytes accepted"},
             Case{StatusError(404, "Not Found"), "HTTP 404 Not Found"},
             Case{StatusError(503, ""), "HTTP 503"},
             Case{MessageTooLarge(4096), "a message larger than the 4096-byte buffer"},
             Case{ClosedByServer(1001, ""), "closed by the server (code 1001)"},
             Case{ClosedByServer(4000, "kicked"), "closed by the server (code 4000, kicked)"},
         }) {
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(NetCommon, AddressesOfTheWrongSchemeSayWhy) {
    struct Case {
        engine::UrlParse parsed;
        std::string error;  // empty: accepted
    };
    for (const Case& c : {
             Case{ParseHttpUrl("http://h/x"), ""},
             Case{ParseHttpUrl("https://h/x"), ""},
             Case{ParseHttpUrl("ws://h/x"), "not an HTTP address: ws://h/x"},
             Case{ParseWebSocketUrl("wss://h/x"), ""},
             Case{ParseWebSocketUrl("https://h/x"), "not a WebSocket address: https://h/x"},
         }) {
        // An address is either accepted with no error or refused with one, never both.
        EXPECT_EQ(c.parsed.url.has_value(), c.error.empty()) << c.error;
        EXPECT_EQ(c.parsed.error, c.error);
    }
    // A malformed address keeps the parser's own reason.
    EXPECT_EQ(ParseWebSocketUrl("ws//h").error, engine::ParseUrl("ws//h").error);
}

TEST(NetCommon, NothingPostedRunsOnceShut) {
    engine::MainThreadQueue queue;
    MainThreadPost main(queue);
    int ran = 0;
    main.Post([&] { ++ran; });
    queue.RunPending();
    EXPECT_EQ(ran, 1);

    main.Post([&] { ++ran; });  // queued before the shut, run after it
    main.Shut();
    // Refused at once or dropped later, this one must not run either, so the count stays at 1.
    main.Post([&] { ++ran; });
    EXPECT_FALSE(main.open());
    queue.RunPending();
    EXPECT_EQ(ran, 1);
}

TEST(NetCommon, AResultIsDroppedOnceItsWebSocketIsGone) {
    engine::MainThreadQueue queue;
    MainThreadPost main(queue);
    auto shared = std::make_shared<SocketShared>();
    std::vector<std::string> seen;
    auto record = [&](const engine::WebResult& r) { seen.push_back(r.error); };
    PostResult(main, shared, record, "first");
    PostResult(main, shared, {}, "no callback, nothing posted");
    // An empty callback is not queued at all, so only the first result waits.
    EXPECT_EQ(queue.pending(), 1u);
    queue.RunPending();
    PostResult(main, shared, record, "late");
    // The flag is looked at when the queued work runs, not when it is posted: the late result was
    // queued while the socket was alive and is still dropped.
    shared->alive = false;
    queue.RunPending();
    EXPECT_THAT(seen, testing::ElementsAre("first"));
}

}  // namespace
