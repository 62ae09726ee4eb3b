/*
 * Runs a loopback HTTP and WebSocket server as coroutines on one io_context, driven by one
 * background thread. The constructor binds the port, queues the accept loop and then starts the
 * thread; an accepted socket becomes a shared ConnT, whose Run reads a single request and either
 * answers it or goes on as a WebSocket read loop. Test thread and server thread meet in State,
 * whose lists, counters and last connection are used under its mutex. Sends and closes are instead
 * posted to the connection's executor, so stream work stays on the server thread.
 */
#include "test_server.h"

// Boost 1.74's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <optional>
#include <thread>

namespace web_test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using asio::use_awaitable;
using tcp = asio::ip::tcp;

// Hides the stream type, so that State can point at a plain or a TLS connection alike.
struct Conn {
    virtual ~Conn() = default;
    virtual void Send(std::string message) = 0;
    virtual void Close() = 0;
};

struct TestServer::State {
    std::optional<ssl::context> tls;  // before the streams that use it
    // Destroying it also destroys the suspended coroutines, and with them the connections they
    // hold.
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    std::thread thread;

    mutable std::mutex mutex;
    std::vector<std::string> received;
    std::vector<std::string> targets;
    int accepted = 0;
    int closes = 0;
    // Weak, because the coroutines own the connection: once they have ended, lock() gives null and
    // the server's Send and Close do nothing.
    std::weak_ptr<Conn> last;

    // Runs f under the mutex and returns its result by value, so a list is copied before the lock
    // goes. f must not call Locked again, as the mutex is not recursive.
    template <class F>
    auto Locked(F f) const {
        std::lock_guard lock(mutex);
        return f();
    }
};

namespace {

// Waits until the server stops; the io_context's end destroys the wait.
asio::awaitable<void> Forever() {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    timer.expires_after(std::chrono::hours(1));
    co_await timer.async_wait(use_awaitable);
}

// One accepted connection; Next is the layer below the WebSocket, either plain TCP or TLS over it.
// Coroutines and posted handlers hold it by shared_ptr, so it lives until the last pending
// operation ends.
template <class Next>
class ConnT : public Conn, public std::enable_shared_from_this<ConnT<Next>> {
  public:
    template <class... Args>
    explicit ConnT(TestServer::State& server, Args&&... args)
        : server_(server), ws_(std::forward<Args>(args)...) {}

    // Static with the pointer as a parameter, so the coroutine frame itself keeps the connection
    // alive. An exception from any step, a failed read or a bad number in the target, ends this
    // connection and leaves the accept loop running.
    static asio::awaitable<void> Run(std::shared_ptr<ConnT> c) {
        try {
            // tcp_stream has no handshake to call, so the branch must vanish at compile time. With
            // TLS it has to finish before the first HTTP byte can be read.
            if constexpr (!std::is_same_v<Next, beast::tcp_stream>) {
                co_await c->ws_.next_layer().async_handshake(ssl::stream_base::server,
                                                             use_awaitable);
            }
            beast::flat_buffer buffer;
            http::request<http::string_body> req;
            co_await http::async_read(c->ws_.next_layer(), buffer, req, use_awaitable);
            std::string target(req.target());
            // Recorded before any answer, so targets that are never answered are listed too.
            c->server_.Locked([&] {
                c->server_.targets.push_back(target);
                return 0;
            });
            if (websocket::is_upgrade(req)) {
                co_await c->RunWebSocket(c, target, req);
            } else {
                co_await c->Respond(target, req);
            }
        } catch (const std::exception&) {
            // A client that went away; nothing to report.
        }
    }

    void Send(std::string message) override {
        // Callers may be on the test thread or in the read loop. Posting moves the work to the
        // server thread, which is why out_ and writing_ need no lock.
        asio::post(ws_.get_executor(), [self = this->shared_from_this(), message]() mutable {
            self->out_.push_back(std::move(message));
            // A WebSocket stream allows one write at a time, so a single Writes coroutine drains
            // the queue and later messages just join it.
            if (!self->writing_) {
                self->writing_ = true;
                asio::co_spawn(self->ws_.get_executor(), Writes(self), asio::detached);
            }
        });
    }

    void Close() override {
        asio::post(ws_.get_executor(), [self = this->shared_from_this()] {
            // co_spawn keeps the lambda, and so self, alive until the coroutine ends.
            asio::co_spawn(
                self->ws_.get_executor(),
                [self]() -> asio::awaitable<void> {
                    try {
                        co_await self->ws_.async_close(websocket::close_code::going_away,
                                                       use_awaitable);
                    } catch (const std::exception&) {
                    }
                },
                asio::detached);
        });
    }

  private:
    static asio::awaitable<void> Writes(std::shared_ptr<ConnT> c) {
        while (!c->out_.empty()) {
            try {
                // The buffer merely points at the front string, so that stays queued until the
                // write is done; push_back on a deque does not move it meanwhile.
                co_await c->ws_.async_write(asio::buffer(c->out_.front()), use_awaitable);
            } catch (const std::exception&) {
                break;
            }
            c->out_.pop_front();
        }
        // No suspension lies between finding the queue empty and this reset, so a Send cannot slip
        // in between and leave its message without a writer.
        c->writing_ = false;
    }

    asio::awaitable<void> Respond(const std::string& target,
                                  const http::request<http::string_body>& req) {
        if (target == "/slow") {
            co_await Forever();
            co_return;
        }
        // rfind from position 0 matches at the start alone. "/length/100" yields Content-Length
        // 100, followed by the four bytes of "some".
        if (target.rfind("/length/", 0) == 0) {
            // A header that promises that many bytes, a few of them, and then silence.
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                               target.substr(8) + "\r\n\r\nsome";
            co_await asio::async_write(ws_.next_layer(), asio::buffer(head), use_awaitable);
            co_await Forever();
            co_return;
        }
        http::response<http::string_body> res;
        res.version(req.version());
        if (target == "/ok") {
            res.result(http::status::ok);
            res.body() = "hello";
        } else if (target.rfind("/status/", 0) == 0) {
            // "/status/404" gives 404 with the body "status 404". Without a number stoi throws,
            // and Run drops the connection unanswered.
            res.result(static_cast<unsigned>(std::stoi(target.substr(8))));
            res.body() = "status " + target.substr(8);
        } else if (target.rfind("/echo", 0) == 0) {
            res.result(http::status::ok);
            res.body() = target;
        } else {
            res.result(http::status::not_found);
        }
        res.set(http::field::content_type, "text/plain");
        // Derives Content-Length from the body, so it must follow the body's assignment.
        res.prepare_payload();
        co_await http::async_write(ws_.next_layer(), res, use_awaitable);
    }

    asio::awaitable<void> RunWebSocket(std::shared_ptr<ConnT> self, const std::string& target,
                                       const http::request<http::string_body>& req) {
        if (target == "/ws/stall") {
            co_await Forever();
            co_return;
        }
        co_await ws_.async_accept(req, use_awaitable);
        ws_.binary(true);
        // Count and last change under one lock: a test that sees the count rise will reach this
        // connection with Send.
        server_.Locked([&] {
            ++server_.accepted;
            server_.last = self;
            return 0;
        });
        bool echo = target == "/ws/echo";
        for (;;) {
            // A new buffer for each message, since async_read appends to what is there.
            beast::flat_buffer message;
            try {
                co_await ws_.async_read(message, use_awaitable);
            } catch (const boost::system::system_error& e) {
                // Beast reports this after a close frame; a connection that merely drops gives
                // another error and is not counted.
                if (e.code() == websocket::error::closed) {
                    server_.Locked([&] { return ++server_.closes; });
                }
                co_return;
            }
            std::string text = beast::buffers_to_string(message.data());
            server_.Locked([&] {
                server_.received.push_back(text);
                return 0;
            });
            if (echo) {
                Send(text);
            }
        }
    }

    TestServer::State& server_;
    websocket::stream<Next> ws_;
    std::deque<std::string> out_;
    bool writing_ = false;
};

// Spawns each connection detached, so one that stalls does not hold up the next accept.
asio::awaitable<void> Accept(TestServer::State& s) {
    for (;;) {
        tcp::socket socket = co_await s.acceptor.async_accept(use_awaitable);
        if (s.tls) {
            auto c = std::make_shared<ConnT<beast::ssl_stream<beast::tcp_stream>>>(
                s, std::move(socket), *s.tls);
            asio::co_spawn(s.io, decltype(c)::element_type::Run(c), asio::detached);
        } else {
            auto c = std::make_shared<ConnT<beast::tcp_stream>>(s, std::move(socket));
            asio::co_spawn(s.io, decltype(c)::element_type::Run(c), asio::detached);
        }
    }
}

}  // namespace

TestServer::TestServer() : TestServer(Options{}) {}

TestServer::TestServer(Options options) : state_(std::make_shared<State>()) {
    if (!options.certPem.empty()) {
        state_->tls.emplace(ssl::context::tls_server);
        state_->tls->use_certificate_chain(asio::buffer(options.certPem));
        state_->tls->use_private_key(asio::buffer(options.keyPem), ssl::context::pem);
    }
    // Port 0 lets the system pick a free port, which is read back below.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    state_->acceptor.open(endpoint.protocol());
    state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    state_->acceptor.bind(endpoint);
    state_->acceptor.listen();
    port_ = state_->acceptor.local_endpoint().port();
    // Queued before the thread starts, because run() returns at once when there is no work.
    asio::co_spawn(state_->io, Accept(*state_), asio::detached);
    state_->thread = std::thread([s = state_.get()] { s->io.run(); });
}

// stop() makes run() return with coroutines still suspended; the join then ensures that nothing
// uses State when it is released.
TestServer::~TestServer() {
    state_->io.stop();
    state_->thread.join();
}

std::string TestServer::Url(const std::string& scheme, const std::string& path,
                            const std::string& host) const {
    return scheme + "://" + host + ":" + std::to_string(port_) + path;
}

std::vector<std::string> TestServer::Received() const {
    return state_->Locked([this] { return state_->received; });
}

std::vector<std::string> TestServer::Targets() const {
    return state_->Locked([this] { return state_->targets; });
}

int TestServer::webSocketsAccepted() const {
    return state_->Locked([this] { return state_->accepted; });
}

int TestServer::closesReceived() const {
    return state_->Locked([this] { return state_->closes; });
}

void TestServer::Send(std::string message) {
    // The lock covers just the lookup; the shared_ptr keeps the connection alive for the call
    // after it.
    auto conn = state_->Locked([this] { return state_->last.lock(); });
    if (conn) {
        conn->Send(std::move(message));
    }
}

void TestServer::Close() {
    auto conn = state_->Locked([this] { return state_->last.lock(); });
    if (conn) {
        conn->Close();
    }
}

// The acceptor closes on return, so a connection to the port is refused as long as nobody else
// takes it.
std::uint16_t UnusedPort() {
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

}  // namespace web_test
