/*
 * Drives engine::WebSocket against an in-process TestServer, plain and over TLS. Results of
 * Connect, Send and Close arrive through a MainThreadQueue, so the tests pump it until the
 * expected state shows. Receive callbacks come on the network thread instead, which is why
 * Receiver collects them under a lock. The fixture owns queue, server and network; its Open also
 * waits for the server's side, so that messages the server sends go to the new socket.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/main_thread.h"
#include "engine/web/network.h"
#include "pump.h"
#include "test_cert.h"
#include "test_server.h"

namespace {

using engine::WebSocketState;
using testing::HasSubstr;
using web_test::PumpUntil;

// A view, not a copy: in Bytes("login") the temporary string lives until the end of the calling
// statement.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Receives on the network thread and hands the messages over under a lock, as the game does.
class Receiver {
  public:
    explicit Receiver(std::size_t bufferSize = 4096) : buffer_(bufferSize) {}

    // Starts a chain in which one Receive yields one result and Handle asks for the next. The
    // callback refers to this object and the socket, so tests declare the Receiver before its
    // socket, which is then destroyed first.
    void Loop(engine::WebSocket& socket, engine::Network& network) {
        socket.Receive(buffer_, [this, &socket, &network](const engine::ReceiveResult& r) {
            Handle(socket, network, r);
        });
    }

    std::vector<std::string> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::optional<engine::ReceiveResult> end() const {
        std::lock_guard lock(mutex_);
        return end_;
    }
    bool allOnNetworkThread() const {
        std::lock_guard lock(mutex_);
        return onNetworkThread_;
    }

  private:
    // Holds the lock throughout, including the renewed Receive. The mutex is not recursive, so
    // this relies on Receive not running its callback inside the call.
    void Handle(engine::WebSocket& socket, engine::Network& network,
                const engine::ReceiveResult& r) {
        std::lock_guard lock(mutex_);
        // Once false it stays false, so a single callback on a wrong thread is remembered.
        onNetworkThread_ = onNetworkThread_ && network.onNetworkThread();
        // An error ends the chain: it is kept and no further Receive is issued.
        if (!r.ok()) {
            end_ = r;
            return;
        }
        // Copied out before the next Receive, which reuses the same buffer. Just r.size bytes
        // belong to this message.
        messages_.emplace_back(reinterpret_cast<const char*>(buffer_.data()), r.size);
        socket.Receive(buffer_, [this, &socket, &network](const engine::ReceiveResult& next) {
            Handle(socket, network, next);
        });
    }

    // Its size sets the largest message that can be received.
    std::vector<std::uint8_t> buffer_;
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    std::optional<engine::ReceiveResult> end_;
    bool onNetworkThread_ = true;
};

class WebSocketTest : public testing::Test {
  protected:
    // Connects and waits for the callback; the state it saw is recorded.
    engine::WebResult Connect(engine::WebSocket& socket, const std::string& url) {
        std::optional<engine::WebResult> out;
        // State and thread are noted inside the callback, since what holds at that moment is what
        // the tests check.
        socket.Connect(url, [&](const engine::WebResult& r) {
            stateInCallback_ = socket.state();
            threadInCallback_ = std::this_thread::get_id();
            out = r;
        });
        EXPECT_TRUE(PumpUntil(queue_, [&] { return out.has_value(); })) << url;
        // If the wait timed out, the caller gets a result with this text instead of reading an
        // empty optional.
        return out.value_or(engine::WebResult{"no callback"});
    }

    // Connects, and waits until the server has taken the socket as its latest.
    std::unique_ptr<engine::WebSocket> Open(const std::string& path = "/ws") {
        // Taken before connecting, so the wait below is for this very socket. With one accepted
        // earlier it waits for the count to reach 2; otherwise a server Send could go to the older
        // connection.
        int before = server_.webSocketsAccepted();
        auto socket = network_->CreateWebSocket();
        auto r = Connect(*socket, server_.Url("ws", path));
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_TRUE(PumpUntil(queue_, [&] { return server_.webSocketsAccepted() > before; }));
        return socket;
    }

    // Members are destroyed in reverse order, so the network goes before the server and the queue
    // it was given.
    engine::MainThreadQueue queue_;
    web_test::TestServer server_;
    std::unique_ptr<engine::Network> network_ = std::make_unique<engine::Network>(queue_);
    WebSocketState stateInCallback_ = WebSocketState::Idle;
    std::thread::id threadInCallback_;
};

TEST_F(WebSocketTest, ConnectGoesFromIdleThroughConnectingToOpenInItsCallback) {
    auto socket = network_->CreateWebSocket();
    EXPECT_EQ(socket->state(), WebSocketState::Idle);
    std::optional<engine::WebResult> out;
    socket->Connect(server_.Url("ws", "/ws"), [&](const engine::WebResult& r) {
        stateInCallback_ = socket->state();
        out = r;
    });
    // The queue has not been pumped yet, so the result cannot have been delivered, however fast
    // the loopback is.
    EXPECT_EQ(socket->state(), WebSocketState::Connecting);
    ASSERT_TRUE(PumpUntil(queue_, [&] { return out.has_value(); }));
    EXPECT_TRUE(out->ok()) << out->error;
    EXPECT_EQ(stateInCallback_, WebSocketState::Open);
    EXPECT_TRUE(socket->isOpen());
    // The server counts the connection once its handshake reply is written, which may be
    // after the client has read it.
    EXPECT_TRUE(PumpUntil(queue_, [&] { return server_.webSocketsAccepted() == 1; }));
}

TEST_F(WebSocketTest, MessagesSentBackToBackArriveWholeAndInOrder) {
    auto socket = Open();
    std::vector<std::string> sent;
    std::vector<int> confirmed;
    // The filler grows by 97 a message to 4947 at i = 51 and wraps to 44 at i = 52. A tiny message
    // thus follows the largest and would show up early if order were not kept.
    for (int i = 0; i < 60; ++i) {
        // Sizes from a few bytes to several kilobytes, each message naming its index.
        std::string m =
            std::to_string(i) + ":" + std::string(static_cast<std::size_t>(i * 97 % 5000), 'x');
        sent.push_back(m);
        // The index is captured by value, as the callback runs after the loop has moved on.
        socket->Send(Bytes(m), [&confirmed, i](const engine::WebResult& r) {
            EXPECT_TRUE(r.ok()) << r.error;
            confirmed.push_back(i);
        });
    }
    ASSERT_TRUE(PumpUntil(queue_, [&] { return server_.Received().size() == sent.size(); }));
    EXPECT_EQ(server_.Received(), sent);
    // A separate wait: the server may have all the messages before the last confirmations are
    // pumped.
    ASSERT_TRUE(PumpUntil(queue_, [&] { return confirmed.size() == sent.size(); }));
    EXPECT_TRUE(std::is_sorted(confirmed.begin(), confirmed.end()));
}

TEST_F(WebSocketTest, TheFirstMessageSentFromTheConnectCallbackIsTheFirstOnTheWire) {
    auto socket = network_->CreateWebSocket();
    bool connected = false;
    socket->Connect(server_.Url("ws", "/ws"), [&](const engine::WebResult& r) {
        // In a lambda ASSERT returns from the lambda alone; connected then stays false and the
        // wait below fails the test.
        ASSERT_TRUE(r.ok()) << r.error;
        socket->Send(Bytes("login"));
        connected = true;
    });
    // Sends before the callback find the socket not yet open and fail.
    std::optional<engine::WebResult> early;
    // Must fail without reaching the server, so the list below holds two messages rather than
    // three.
    socket->Send(Bytes("early"), [&](const engine::WebResult& r) { early = r; });
    ASSERT_TRUE(PumpUntil(queue_, [&] { return connected && early; }));
    socket->Send(Bytes("second"));
    ASSERT_TRUE(PumpUntil(queue_, [&] { return server_.Received().size() == 2; }));
    EXPECT_THAT(server_.Received(), testing::ElementsAre("login", "second"));
    EXPECT_THAT(early->error, HasSubstr("not open"));
}

TEST_F(WebSocketTest, ReceiveFillsTheCallersBufferOnTheNetworkThread) {
    Receiver receiver;
    auto socket = Open("/ws/echo");
    // Receiving begins before the first send; the three echoes are then taken one by one by the
    // renewed Receive.
    receiver.Loop(*socket, *network_);
    for (const char* m : {"one", "two", "three"}) {
        socket->Send(Bytes(m));
    }
    ASSERT_TRUE(PumpUntil(queue_, [&] { return receiver.messages().size() == 3; }));
    EXPECT_THAT(receiver.messages(), testing::ElementsAre("one", "two", "three"));
    EXPECT_TRUE(receiver.allOnNetworkThread());
}

TEST_F(WebSocketTest, AMessageAsLargeAsTheBufferFitsAndOneByteMoreIsAnError) {
    struct Case {
        std::size_t size;
        bool fits;
    };
    // Tests both sides of the limit. Each case opens its own socket, because the oversized message
    // closes the one it arrives on.
    for (const Case& c : {Case{4096, true}, Case{4097, false}}) {
        Receiver receiver(4096);
        auto socket = Open();
        receiver.Loop(*socket, *network_);
        server_.Send(std::string(c.size, 'z'));
        if (c.fits) {
            ASSERT_TRUE(PumpUntil(queue_, [&] { return receiver.messages().size() == 1; }));
            EXPECT_EQ(receiver.messages()[0].size(), c.size);
            EXPECT_TRUE(socket->isOpen());
        } else {
            // The error is reported in place of the message; nothing truncated is handed over.
            ASSERT_TRUE(PumpUntil(queue_, [&] { return receiver.end().has_value(); }));
            EXPECT_EQ(receiver.end()->error, "a message larger than the 4096-byte buffer");
            EXPECT_TRUE(receiver.messages().empty());
            EXPECT_EQ(socket->state(), WebSocketState::Closed);
        }
    }
}

TEST_F(WebSocketTest, ACloseFromTheServerEndsThePendingReceive) {
    Receiver receiver;
    auto socket = Open();
    receiver.Loop(*socket, *network_);
    // The server closes with going_away, which is the code 1001 expected below.
    server_.Close();
    ASSERT_TRUE(PumpUntil(queue_, [&] { return receiver.end().has_value(); }));
    EXPECT_TRUE(receiver.end()->closedByPeer);
    EXPECT_THAT(receiver.end()->error, HasSubstr("closed by the server (code 1001"));
    EXPECT_EQ(socket->state(), WebSocketState::Closed);
    std::optional<engine::WebResult> late;
    // A send on a closed socket still reports its failure through the callback.
    socket->Send(Bytes("late"), [&](const engine::WebResult& r) { late = r; });
    ASSERT_TRUE(PumpUntil(queue_, [&] { return late.has_value(); }));
    EXPECT_FALSE(late->ok());
}

TEST_F(WebSocketTest, CloseShakesHandsAndEndsAPendingReceive) {
    Receiver receiver;
    auto socket = Open();
    receiver.Loop(*socket, *network_);
    std::optional<engine::WebResult> closed;
    socket->Close([&](const engine::WebResult& r) { closed = r; });
    // The two results come by different threads, the close through the queue and the receive on
    // the network thread, so neither implies the other.
    ASSERT_TRUE(PumpUntil(queue_, [&] { return closed && receiver.end(); }));
    EXPECT_TRUE(closed->ok());
    // Tells the client's own close from one begun by the server.
    EXPECT_FALSE(receiver.end()->closedByPeer);
    EXPECT_EQ(socket->state(), WebSocketState::Closed);
    EXPECT_TRUE(PumpUntil(queue_, [&] { return server_.closesReceived() == 1; }));
}

// Covers a refused port, a server that never answers the upgrade, a wrong scheme and a missing
// host. The socket ends Closed in each case.
TEST_F(WebSocketTest, FailedConnectionsEndClosedWithAReason) {
    struct Case {
        std::string url;
        std::string error;
    };
    std::string refused = "ws://127.0.0.1:" + std::to_string(web_test::UnusedPort()) + "/ws";
    for (const Case& c : {
             Case{refused, "connect: Connection refused"},
             Case{server_.Url("ws", "/ws/stall"), "WebSocket handshake: timed out after 100 ms"},
             Case{server_.Url("http", "/ws"), "not a WebSocket address"},
             Case{"ws://", "no host"},
         }) {
        // The short limit keeps the stalled handshake from slowing the test; its 100 ms reappear
        // in the expected error.
        auto socket = network_->CreateWebSocket({std::chrono::milliseconds(100)});
        auto r = Connect(*socket, c.url);
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.url;
        EXPECT_EQ(socket->state(), WebSocketState::Closed) << c.url;
        // Holds for addresses rejected without any connection as well: the callback still comes on
        // the thread that pumps.
        EXPECT_EQ(threadInCallback_, std::this_thread::get_id());
    }
}

TEST_F(WebSocketTest, UseBeforeConnectingFailsAndASocketConnectsOnce) {
    auto socket = network_->CreateWebSocket();
    std::optional<engine::WebResult> sent;
    std::mutex mutex;  // the receive callback runs on the network thread
    std::optional<engine::ReceiveResult> received;
    // Returns a copy made under the lock, so the checks below read a value the network thread
    // cannot change.
    auto receivedNow = [&] {
        std::lock_guard lock(mutex);
        return received;
    };
    std::vector<std::uint8_t> buffer(16);
    socket->Send(Bytes("x"), [&](const engine::WebResult& r) { sent = r; });
    socket->Receive(buffer, [&](const engine::ReceiveResult& r) {
        std::lock_guard lock(mutex);
        received = r;
    });
    ASSERT_TRUE(PumpUntil(queue_, [&] { return sent && receivedNow(); }));
    EXPECT_THAT(sent->error, HasSubstr("not open"));
    EXPECT_THAT(receivedNow()->error, HasSubstr("not open"));
    // The failed Send and Receive have not used up the socket's one Connect; the second Connect
    // does fail.
    EXPECT_TRUE(Connect(*socket, server_.Url("ws", "/ws")).ok());
    EXPECT_EQ(Connect(*socket, server_.Url("ws", "/ws")).error, "a WebSocket connects only once");
}

TEST_F(WebSocketTest, DestroyingASocketWithAReceivePendingRunsNoCallback) {
    auto socket = Open("/ws/echo");
    // Atomic, because a stray receive callback would come on the network thread.
    std::atomic<int> calls = 0;
    {
        // The buffer is freed at the end of this block, just after the socket, so no receive may
        // touch it from then on.
        auto buffer = std::make_unique<std::vector<std::uint8_t>>(64);
        socket->Receive(*buffer, [&](const engine::ReceiveResult&) { ++calls; });
        socket.reset();
    }
    // The server's answer to a later client must not reach the destroyed one.
    Receiver receiver;
    auto other = Open("/ws/echo");
    receiver.Loop(*other, *network_);
    // A full round trip by another socket gives a stray callback time to show before the count is
    // checked.
    other->Send(Bytes("ping"));
    ASSERT_TRUE(PumpUntil(queue_, [&] { return receiver.messages().size() == 1; }));
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(WebSocketTest, DestroyingTheNetworkEndsOpenSocketsAndJoinsItsThread) {
    Receiver receiver;
    auto socket = Open("/ws/echo");
    receiver.Loop(*socket, *network_);
    bool closeCalled = false;
    // The network goes first, while the socket is open and a receive is pending.
    network_.reset();
    socket->Close([&](const engine::WebResult&) { closeCalled = true; });
    socket->Send(Bytes("after"));
    // Close and Send after the network's end are accepted but run no callback; pumping on would
    // reveal one.
    web_test::PumpFor(queue_, 20);
    EXPECT_EQ(socket->state(), WebSocketState::Closed);
    EXPECT_FALSE(closeCalled);
    // The pending receive is dropped, not ended with an error.
    EXPECT_FALSE(receiver.end().has_value());
    socket.reset();
}

// Adds a TLS server. cert_ is declared first because tlsServer_ is built from it, and its name is
// why the addresses below use "localhost" and not 127.0.0.1.
class SecureWebSocket : public WebSocketTest {
  protected:
    web_test::TestCert cert_ = web_test::MakeSelfSignedCert("localhost");
    web_test::TestServer tlsServer_{{cert_.certPem, cert_.keyPem}};
};

TEST_F(SecureWebSocket, AnUntrustedCertificateFailsAndATrustedOneCarriesMessages) {
    {
        // The default network does not know the self-signed certificate. The block destroys this
        // socket before its network is replaced.
        auto socket = network_->CreateWebSocket();
        auto r = Connect(*socket, tlsServer_.Url("wss", "/ws/echo", "localhost"));
        EXPECT_THAT(r.error, HasSubstr("TLS handshake: certificate verify failed"));
    }
    // The server's own certificate is passed as the trusted one, so the same address now connects.
    network_ = std::make_unique<engine::Network>(queue_, engine::NetworkOptions{cert_.certPem});
    Receiver receiver;
    auto socket = network_->CreateWebSocket();
    auto r = Connect(*socket, tlsServer_.Url("wss", "/ws/echo", "localhost"));
    ASSERT_TRUE(r.ok()) << r.error;
    receiver.Loop(*socket, *network_);
    socket->Send(Bytes("secure"));
    ASSERT_TRUE(PumpUntil(queue_, [&] { return receiver.messages().size() == 1; }));
    EXPECT_EQ(receiver.messages()[0], "secure");
}

}  // namespace
