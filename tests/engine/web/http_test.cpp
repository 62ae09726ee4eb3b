/*
 * Tests HTTP and HTTPS requests against servers run by the tests themselves: results, error texts,
 * timeouts, size limits, cancelling and teardown. A request's outcome comes back through a
 * main-thread queue, so nothing arrives until the test pumps that queue or, in the engine tests,
 * steps a frame. Status 0 marks a request that ended without an accepted response. The HTTPS tests
 * reuse the plain fixture and replace its network with one that trusts the generated certificate.
 */
#include <gmock/gmock.h>

#include <optional>
#include <thread>

#include "engine/core/main_thread.h"
#include "engine/web/network.h"
#include "pump.h"
#include "support/engine_fixture.h"
#include "test_cert.h"
#include "test_server.h"

namespace {

using testing::HasSubstr;
using web_test::PumpUntil;

class Http : public testing::Test {
  protected:
    struct Outcome {
        engine::HttpResult result;
        // The thread the callback ran on, so a test can tell it from a worker thread.
        std::thread::id thread;
    };

    // Starts a GET and waits for its callback.
    std::optional<Outcome> Fetch(const std::string& url, engine::HttpOptions options = {}) {
        std::optional<Outcome> out;
        auto request = network_->Get(
            url,
            [&](const engine::HttpResult& r) {
                // Writes to the local `out` by reference, which works because the function stays
                // in the pump below until the callback has run.
                out = Outcome{r, std::this_thread::get_id()};
            },
            options);
        EXPECT_TRUE(PumpUntil(queue_, [&] { return out.has_value(); })) << url;
        EXPECT_TRUE(request->isDone());
        return out;
    }

    // The new network is built before the old one is destroyed, and both use the same queue. Call
    // it before Fetch, as requests go to whichever network is current.
    void UseNetwork(engine::NetworkOptions options) {
        network_ = std::make_unique<engine::Network>(queue_, std::move(options));
    }

    // Members are destroyed in reverse order: the network goes first, while the server and the
    // queue it refers to still exist. Keep the queue declared ahead of the network.
    engine::MainThreadQueue queue_;
    web_test::TestServer server_;
    std::unique_ptr<engine::Network> network_ = std::make_unique<engine::Network>(queue_);
};

TEST_F(Http, GetDeliversTheBodyOnTheMainThread) {
    auto out = Fetch(server_.Url("http", "/ok"));
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->result.ok()) << out->result.error;
    EXPECT_EQ(out->result.status, 200);
    EXPECT_EQ(out->result.body, "hello");
    EXPECT_EQ(out->thread, std::this_thread::get_id());
}

TEST_F(Http, ACallbackNeverRunsBeforeTheQueueDoes) {
    bool called = false;
    // An address that cannot be parsed fails without any network traffic, so this is where a
    // callback made directly from Get would show.
    network_->Get("not a url", [&](const engine::HttpResult&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(PumpUntil(queue_, [&] { return called; }));
}

TEST_F(Http, ErrorStatusesArriveWithStatusBodyAndAnError) {
    struct Case {
        int status;
        std::string error;
    };
    for (const Case& c :
         {Case{404, "HTTP 404 Not Found"}, Case{500, "HTTP 500 Internal Server Error"},
          Case{302, "HTTP 302 Found"}}) {
        auto out = Fetch(server_.Url("http", "/status/" + std::to_string(c.status)));
        ASSERT_TRUE(out);
        EXPECT_FALSE(out->result.ok());
        EXPECT_EQ(out->result.status, c.status);
        EXPECT_EQ(out->result.body, "status " + std::to_string(c.status));
        EXPECT_EQ(out->result.error, c.error);
    }
}

TEST_F(Http, FailuresWithoutAResponseSayWhy) {
    struct Case {
        std::string url;
        std::string error;
    };
    // A local port with no listener makes the connection fail at once instead of timing out.
    std::string refused = "http://127.0.0.1:" + std::to_string(web_test::UnusedPort()) + "/ok";
    for (const Case& c : {
             Case{refused, "connect: Connection refused"},
             Case{"ftp://127.0.0.1/x", "unsupported scheme: ftp"},
             Case{"ws://127.0.0.1/x", "not an HTTP address"},
             Case{"http:///ok", "no host"},
             Case{"http://127.0.0.1:70000/", "bad port: 70000"},
             Case{"127.0.0.1/ok", "not an absolute address"},
         }) {
        auto out = Fetch(c.url);
        ASSERT_TRUE(out) << c.url;
        // No response was read, so there is no status to report and only the error text tells the
        // cases apart.
        EXPECT_EQ(out->result.status, 0) << c.url;
        EXPECT_THAT(out->result.error, HasSubstr(c.error)) << c.url;
    }
}

TEST_F(Http, ASilentServerTimesOut) {
    auto out = Fetch(server_.Url("http", "/slow"), {std::chrono::milliseconds(50)});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->result.status, 0);
    EXPECT_EQ(out->result.error, "response: timed out after 50 ms");
}

TEST_F(Http, ALengthAboveTheLimitIsRefusedFromTheHeader) {
    // The timeout is far beyond what the pump waits: only the header can end these requests.
    engine::HttpOptions options{std::chrono::minutes(10), 1000};
    // One above the limit, one too large for 32 bits and one too large for 64, so neither
    // truncation nor overflow while parsing may let a length slip under 1000.
    for (const char* length : {"1001", "9000000000", "99999999999999999999999"}) {
        auto out = Fetch(server_.Url("http", std::string("/length/") + length), options);
        ASSERT_TRUE(out) << length;
        EXPECT_EQ(out->result.status, 0) << length;
        EXPECT_THAT(out->result.error, HasSubstr("response: ")) << length;
        // A timeout error would also begin with "response: ", so it has to be ruled out
        // separately.
        EXPECT_THAT(out->result.error, testing::Not(HasSubstr("timed out"))) << length;
    }
    // The body "hello" is 5 bytes long, so the limit is inclusive.
    auto out = Fetch(server_.Url("http", "/ok"), {std::chrono::minutes(10), 5});
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->result.ok()) << "a body of exactly the limit passes: " << out->result.error;
}

TEST_F(Http, BlanksInTheQueryAreEscapedAndTheRestIsSentAsItStands) {
    // The blank becomes %20, while +, / and = reach the server unchanged. The fragment from # on
    // is not sent.
    auto out = Fetch(server_.Url("http", "/echo?terminal=Pixel 7&token=ab+c/d==#frag"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->result.body, "/echo?terminal=Pixel%207&token=ab+c/d==");
}

TEST_F(Http, CancelledRequestsNeverCallBack) {
    bool called = false;
    auto request = network_->Get(server_.Url("http", "/slow"),
                                 [&](const engine::HttpResult&) { called = true; });
    request->Cancel();
    // A second request serves as a marker: once it is done, the network has demonstrably worked on
    // after the cancel, and the extra rounds give a stray callback time to appear.
    auto after = network_->Get(server_.Url("http", "/ok"));
    EXPECT_TRUE(PumpUntil(queue_, [&] { return after->isDone(); }));
    web_test::PumpFor(queue_, 20);
    EXPECT_FALSE(called);
    // Cancelled and done are separate states; a cancelled request does not become done.
    EXPECT_FALSE(request->isDone());
    EXPECT_TRUE(request->cancelled());
}

TEST_F(Http, DestroyingTheNetworkWithRequestsPendingEndsThemSilently) {
    int called = 0;
    for (int i = 0; i < 3; ++i) {
        // The returned handle is dropped, yet the request goes on, as the count of targets below
        // shows.
        network_->Get(server_.Url("http", "/slow"), [&](const engine::HttpResult&) { ++called; });
    }
    network_->Get(server_.Url("http", "/ok"), [&](const engine::HttpResult&) { ++called; });
    // Waits until the server has seen all four requests, so that the network is destroyed with
    // work really in flight.
    EXPECT_TRUE(PumpUntil(queue_, [&] { return server_.Targets().size() == 4; }));
    // The /ok answer may sit in the queue already; it must not run after the network is gone.
    int before = called;
    network_.reset();
    web_test::PumpFor(queue_, 20);
    EXPECT_EQ(called, before);
    EXPECT_EQ(queue_.pending(), 0U);
}

class Https : public Http {
  protected:
    // Declared before the server, whose initializer reads both PEM strings.
    web_test::TestCert cert_ = web_test::MakeSelfSignedCert("localhost");
    web_test::TestServer tlsServer_{{cert_.certPem, cert_.keyPem}};
};

TEST_F(Https, ASelfSignedCertificateFailsVerification) {
    // The third argument is the host name put in the address. It matches the certificate here, so
    // the missing trust is the only reason to fail.
    auto out = Fetch(tlsServer_.Url("https", "/ok", "localhost"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->result.status, 0);
    EXPECT_THAT(out->result.error, HasSubstr("TLS handshake: certificate verify failed"));
    EXPECT_THAT(out->result.error, HasSubstr("self-signed certificate"));
}

TEST_F(Https, ATrustedCertificateForTheRightNamePasses) {
    // The certificate is self-signed, so it acts as its own root once it is passed as trusted.
    UseNetwork({cert_.certPem});
    auto out = Fetch(tlsServer_.Url("https", "/ok", "localhost"));
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->result.ok()) << out->result.error;
    EXPECT_EQ(out->result.body, "hello");
}

TEST_F(Https, ATrustedCertificateForAnotherNameFails) {
    UseNetwork({cert_.certPem});
    // Same server and same trust, but the certificate names only localhost. The chain passes and
    // the name check alone fails.
    auto out = Fetch(tlsServer_.Url("https", "/ok", "127.0.0.1"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->result.status, 0);
    EXPECT_THAT(out->result.error, HasSubstr("certificate verify failed"));
    EXPECT_THAT(out->result.error, HasSubstr("mismatch"));
}

class HttpInEngine : public testing_support::EngineFixture {
  protected:
    web_test::TestServer server_;
};

TEST_F(HttpInEngine, ARoutineAwaitsARequestAndReadsItsResult) {
    auto& network = engine::Network::Install(engine());
    EXPECT_EQ(&network, engine::Network::Find(engine()));
    std::vector<std::string> seen;
    // The lambda captures nothing and takes what it needs as parameters, which are kept in the
    // coroutine's frame across the wait. `url` is taken by value because the argument is a
    // temporary; `net` and `out` are references and must outlive the routine.
    auto routine = [](engine::Network& net, std::string url,
                      std::vector<std::string>& out) -> engine::Routine {
        auto request = net.Get(url);
        // Suspends until the request has finished; the local handle keeps the result reachable
        // afterwards.
        co_await request;
        out.push_back(std::to_string(request->result().status) + " " + request->result().body);
    };
    engine().routines().Start(routine(network, server_.Url("http", "/ok"), seen));
    // Each Step lets the engine deliver the answer and resume the routine. The loop is bounded, so
    // a hang ends as a failed expectation on an empty list.
    for (int i = 0; i < 20'000 && seen.empty(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(seen, testing::ElementsAre("200 hello"));
}

TEST_F(HttpInEngine, TheEngineEndsItsNetworkWithRequestsPending) {
    bool called = false;
    engine::Network::Install(engine()).Get(server_.Url("http", "/slow"),
                                           [&](const engine::HttpResult&) { called = true; });
    Step();
    // Shuts down explicitly, so that the check below runs after the engine has ended its network.
    Shutdown();
    EXPECT_FALSE(called);
}

}  // namespace
