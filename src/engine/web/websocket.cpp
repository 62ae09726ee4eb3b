// Boost 1.74's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <cstring>
#include <deque>

#include "engine/web/net_core.h"

namespace engine::web_detail {
namespace {

namespace websocket = beast::websocket;
using asio::use_awaitable;

// One connection, over plain TCP or TLS depending on Next, the layer beneath the WebSocket stream.
// After construction its methods and coroutines run on the network thread alone, so the flags and
// the queue need no lock; only what the owner also sees lives in shared_. Each coroutine holds a
// shared pointer to the session, which therefore outlives its suspended operations. Closing the
// socket is how they are ended: the pending operation completes with an error and the coroutine
// cleans up after itself.
template <class Next>
class WsSession : public SocketSession, public std::enable_shared_from_this<WsSession<Next>> {
  public:
    WsSession(Core& core, std::shared_ptr<SocketShared> shared, WebSocketOptions options)
        : core_(core),
          shared_(std::move(shared)),
          options_(options),
          resolver_(core.io()),
          deadline_(core.io()) {
        // The two streams take different constructor arguments, which an initializer list cannot
        // choose between; hence the optional that is filled here.
        if constexpr (kTls) {
            ws_.emplace(core.io(), core.tls());
        } else {
            ws_.emplace(core.io());
        }
    }

    void Connect(Url url, WebSocket::Callback done) override {
        url_ = std::move(url);
        if (aborted_) {
            return;
        }
        // One deadline spans every stage from name lookup to the WebSocket handshake; it is not
        // restarted between them.
        Arm(options_.connectTimeout);
        asio::co_spawn(core_.io(), RunConnect(self(), std::move(done)), asio::detached);
    }

    // Beast allows one write at a time, so messages queue and a single RunWrites drains them. With
    // three quick calls, the first starts the coroutine and the other two only append.
    void Send(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
              WebSocket::Callback done) override {
        if (!connected_) {
            OnMain(std::move(done), kNotOpen);
            return;
        }
        writes_.push_back({std::move(bytes), std::move(done)});
        if (!writing_) {
            writing_ = true;
            asio::co_spawn(core_.io(), RunWrites(self()), asio::detached);
        }
    }

    void Receive(std::span<std::uint8_t> buffer, WebSocket::ReceiveCallback done) override {
        if (reading_) {
            Deliver(done, buffer, nullptr, ReceiveResult{0, false, "a receive is already pending"});
            return;
        }
        if (!connected_) {
            Deliver(done, buffer, nullptr, ReceiveResult{0, false, kNotOpen});
            return;
        }
        reading_ = true;
        asio::co_spawn(core_.io(), RunRead(self(), buffer, std::move(done)), asio::detached);
    }

    // Without a connection, or when a close is already under way, there is no handshake to wait
    // for: the socket closes at once and the call succeeds. A second Close thus cuts short the
    // handshake of the first.
    void Close(WebSocket::Callback done) override {
        if (!connected_ || closing_) {
            Fail("closed");
            OnMain(std::move(done), {});
            return;
        }
        // Tells RunRead that RunClose will end the connection; a failing read would otherwise
        // close the socket in the middle of the handshake.
        closing_ = true;
        shared_->state = WebSocketState::Closing;
        Arm(options_.connectTimeout);
        asio::co_spawn(core_.io(), RunClose(self(), std::move(done)), asio::detached);
    }

    void Abort() override {
        // Set before Fail, so that the callbacks of queued messages are dropped instead of posted.
        aborted_ = true;
        Fail("aborted");
    }

  private:
    struct Write {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        WebSocket::Callback done;
    };

    static constexpr bool kTls = !std::is_same_v<Next, beast::tcp_stream>;

    std::shared_ptr<WsSession> self() { return this->shared_from_this(); }
    websocket::stream<Next>& ws() { return *ws_; }
    beast::tcp_stream& lowest() { return beast::get_lowest_layer(ws()); }
    SSL* nativeTls() {
        if constexpr (kTls) {
            return ws().next_layer().native_handle();
        } else {
            return nullptr;
        }
    }

    // A deadline for the connection or the close handshake: when it passes, the socket closes.
    void Arm(std::chrono::milliseconds timeout) {
        // Setting a new expiry cancels an earlier wait, whose handler then gets an error and does
        // nothing. The weak pointer keeps the timer from prolonging the session's life.
        deadline_.expires_after(timeout);
        std::weak_ptr<WsSession> weak = self();
        deadline_.async_wait([weak](const beast::error_code& ec) {
            if (auto s = weak.lock(); s && !ec) {
                // Set before the socket closes, so that Failure reports the timeout and not the
                // cancelled operation it causes.
                s->timedOut_ = true;
                s->CloseSocket();
            }
        });
    }

    void CloseSocket() {
        // The lookup has no socket yet and needs its own cancel. An error from closing is of no
        // use here, as the connection is being given up anyway.
        beast::error_code ignored;
        deadline_.cancel();
        resolver_.cancel();
        lowest().socket().close(ignored);
    }

    // The connection is over: the state says so, and queued messages fail.
    void Fail(const std::string& why) {
        connected_ = false;
        shared_->state = WebSocketState::Closed;
        CloseSocket();
        // The queue is emptied before the callbacks are posted, so a repeated Fail finds nothing
        // and no message is reported twice. RunWrites takes an empty queue as the sign that this
        // has happened.
        auto writes = std::move(writes_);
        writes_.clear();
        for (auto& w : writes) {
            OnMain(std::move(w.done), "the message was not sent: " + why);
        }
    }

    void OnMain(WebSocket::Callback done, std::string error) {
        if (!aborted_) {
            PostResult(core_.main(), shared_, std::move(done), std::move(error));
        }
    }

    // Runs a receive callback here on the network thread, unless its owner is gone.
    void Deliver(const WebSocket::ReceiveCallback& done, std::span<std::uint8_t> buffer,
                 const beast::flat_buffer* message, ReceiveResult result) {
        // Held across the copy as well as the callback: the buffer need only stay valid until the
        // owner is destroyed, and the destructor takes this same mutex.
        std::lock_guard lock(shared_->callbackMutex);
        if (!shared_->alive || !done) {
            return;
        }
        if (message) {
            auto data = message->data();
            std::memcpy(buffer.data(), data.data(), data.size());
        }
        done(result);
    }

    // Puts the step last begun in front of the reason, as in "TLS handshake: " followed by the
    // error text.
    std::string Failure(const beast::error_code& ec) {
        if (timedOut_) {
            return stage_ + ": " + TimedOut(options_.connectTimeout);
        }
        return stage_ + ": " + Describe(ec, nativeTls());
    }

    // Static, with the session as a parameter, because a coroutine copies its parameters into its
    // frame; a member function would keep only a bare this.
    static asio::awaitable<void> RunConnect(std::shared_ptr<WsSession> s,
                                            WebSocket::Callback done) {
        std::string error;
        try {
            s->stage_ = "name lookup";
            auto endpoints =
                co_await s->resolver_.async_resolve(s->url_.host, s->url_.port, use_awaitable);
            s->stage_ = "connect";
            co_await s->lowest().async_connect(endpoints, use_awaitable);
            if constexpr (kTls) {
                s->stage_ = "TLS handshake";
                PrepareTls(s->nativeTls(), s->url_);
                co_await s->ws().next_layer().async_handshake(ssl::stream_base::client,
                                                              use_awaitable);
            }
            s->stage_ = "WebSocket handshake";
            s->ws().binary(true);
            co_await s->ws().async_handshake(s->url_.HostHeader(), s->url_.target, use_awaitable);
        } catch (const boost::system::system_error& e) {
            error = s->Failure(e.code());
        }
        // Left running, the connect deadline would later close a healthy connection.
        s->deadline_.cancel();
        if (s->aborted_) {
            co_return;
        }
        if (!error.empty()) {
            // Fail comes first, so the state is already Closed when the callback runs.
            s->Fail(error);
            s->OnMain(std::move(done), error);
            co_return;
        }
        // From here the session accepts work, while the public state stays Connecting until the
        // main-thread task below has run.
        s->connected_ = true;
        s->stage_ = "connection";
        // Open only when the callback runs, so that its first message is the first sent.
        s->core_.PostMain([shared = s->shared_, done = std::move(done)] {
            std::lock_guard lock(shared->callbackMutex);
            if (!shared->alive) {
                return;
            }
            auto expected = WebSocketState::Connecting;
            // A failure or Close may have come before this task. If the state is now Closed, the
            // exchange leaves it so and the callback gets an error; only Connecting becomes Open.
            bool open = shared->state.compare_exchange_strong(expected, WebSocketState::Open);
            if (done) {
                done(WebResult{open ? std::string{} : "the connection ended at once"});
            }
        });
    }

    static asio::awaitable<void> RunWrites(std::shared_ptr<WsSession> s) {
        while (!s->writes_.empty()) {
            // A second reference keeps the bytes alive during the write, because Fail may empty
            // the queue while this coroutine is suspended.
            auto bytes = s->writes_.front().bytes;
            try {
                co_await s->ws().async_write(asio::buffer(*bytes), use_awaitable);
            } catch (const boost::system::system_error& e) {
                // The failed message is still at the front of the queue, so Fail reports it
                // together with those behind it. If the first of three fails, all three callbacks
                // get the error.
                s->writing_ = false;
                s->stage_ = "send";
                s->Fail(s->Failure(e.code()));
                co_return;
            }
            if (s->writes_.empty()) {
                break;  // failed meanwhile; the callbacks have been told
            }
            s->OnMain(std::move(s->writes_.front().done), {});
            s->writes_.pop_front();
        }
        s->writing_ = false;
    }

    static asio::awaitable<void> RunRead(std::shared_ptr<WsSession> s,
                                         std::span<std::uint8_t> buffer,
                                         WebSocket::ReceiveCallback done) {
        beast::flat_buffer message;
        ReceiveResult result;
        try {
            // Beast fails the read, and the connection, once a message passes the limit.
            s->ws().read_message_max(buffer.size());
            co_await s->ws().async_read(message, use_awaitable);
            result.size = message.size();
        } catch (const boost::system::system_error& e) {
            // The order matters: a close message from the server is reported with its code even
            // while this side is closing. An error that follows from a local close or an earlier
            // failure gets the fixed text, since its own code would only say that the read was
            // cancelled.
            if (e.code() == websocket::error::closed) {
                auto reason = s->ws().reason();
                result.closedByPeer = true;
                result.error = ClosedByServer(
                    reason.code, std::string_view(reason.reason.data(), reason.reason.size()));
            } else if (e.code() == websocket::error::message_too_big) {
                result.error = MessageTooLarge(buffer.size());
            } else if (s->closing_ || !s->connected_) {
                result.error = kClosed;
            } else {
                s->stage_ = "receive";
                result.error = s->Failure(e.code());
            }
        }
        // Cleared before the callback runs, so that the Receive it posts for the next message
        // finds none pending.
        s->reading_ = false;
        if (!result.ok()) {
            if (!s->closing_) {
                // The state turns Closed before the callback hears of the error. During a close
                // this is left to RunClose.
                s->Fail(result.error);
            }
            s->Deliver(done, buffer, nullptr, result);
            co_return;
        }
        s->Deliver(done, buffer, &message, result);
    }

    // Ends the same way whether the handshake completes, fails or is cut off by the deadline that
    // Close armed: Fail closes the socket and reports messages still queued, then the callback
    // gets success.
    static asio::awaitable<void> RunClose(std::shared_ptr<WsSession> s, WebSocket::Callback done) {
        try {
            co_await s->ws().async_close(websocket::close_code::normal, use_awaitable);
        } catch (const boost::system::system_error&) {
            // The peer vanished first; closed all the same.
        }
        s->Fail("closed");
        s->OnMain(std::move(done), {});
    }

    Core& core_;
    std::shared_ptr<SocketShared> shared_;
    WebSocketOptions options_;
    Url url_;
    tcp::resolver resolver_;
    asio::steady_timer deadline_;
    std::optional<websocket::stream<Next>> ws_;
    std::deque<Write> writes_;
    std::string stage_ = "connect";
    bool connected_ = false;
    bool writing_ = false;
    bool reading_ = false;
    bool closing_ = false;
    bool timedOut_ = false;
    bool aborted_ = false;
};

}  // namespace

// Called on the thread that calls Connect; it only builds the session, and nothing starts until
// its Connect runs. The session must be made by make_shared, because its coroutines and timer rely
// on shared_from_this.
std::shared_ptr<SocketSession> MakeSocketSession(Core& core, bool tls,
                                                 std::shared_ptr<SocketShared> shared,
                                                 WebSocketOptions options) {
    if (tls) {
        return std::make_shared<WsSession<beast::ssl_stream<beast::tcp_stream>>>(
            core, std::move(shared), options);
    }
    return std::make_shared<WsSession<beast::tcp_stream>>(core, std::move(shared), options);
}

}  // namespace engine::web_detail
