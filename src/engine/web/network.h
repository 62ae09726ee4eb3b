#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/async_operation.h"

namespace engine {

class Engine;
class MainThreadQueue;

class HttpRequest;
struct HttpResult;
namespace web_detail {
class Core;
struct HttpShared;
class SocketSession;
struct SocketShared;
void Finish(HttpRequest& request, HttpResult result);
}  // namespace web_detail

// HTTP GET and WebSocket clients on one network thread. The transport (Asio, Beast, OpenSSL)
// stays inside this library's .cpp files.
//
// Threads: every operation may be started from any thread. Completions of GET, Connect, Send
// and Close run on the main thread, from the main-thread queue at the start of a frame.
// Completions of Receive run on the network thread (the caller hands the bytes over through
// its own locked queue). No completion runs after its WebSocket, or the Network, is destroyed.

struct NetworkOptions {
    // PEM certificates to trust besides the system store (tests, a private development server).
    std::string extraCaPem;
};

// The outcome of a GET. A response of any status fills `status` and `body`. `error` says why
// the request failed: no response (bad address, name lookup, refused, TLS, timeout, cancelled)
// or a status outside 200-299, written as "HTTP 404 Not Found". Empty on success.
struct HttpResult {
    int status = 0;  // 0: no response arrived
    std::string body;
    std::string error;
    bool ok() const { return error.empty(); }
};

struct HttpOptions {
    // For the whole request: name lookup, connection, TLS, request and the response's last byte.
    std::chrono::milliseconds timeout{10'000};
    std::size_t maxBodyBytes = std::size_t{8} << 20;
};

// One GET in flight. A step routine can `co_await` it; isDone() turns true on the main thread,
// just before its callback runs. Redirects are not followed (a 3xx is a failed request).
class HttpRequest : public AsyncOperation {
  public:
    using Callback = std::function<void(const HttpResult&)>;

    const std::string& url() const { return url_; }
    // Valid once isDone().
    const HttpResult& result() const { return result_; }
    // Main thread. Ends the transfer; the callback never runs and isDone() stays false.
    void Cancel();
    bool cancelled() const { return cancelled_; }

    struct Key {
      private:
        friend class Network;
        Key() = default;
    };
    HttpRequest(Key, std::string url, Callback done);
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

  private:
    friend class Network;
    friend void web_detail::Finish(HttpRequest& request, HttpResult result);
    void Finish(HttpResult result);

    std::string url_;
    Callback done_;
    HttpResult result_;
    bool cancelled_ = false;
    std::shared_ptr<web_detail::HttpShared> shared_;
};

// Idle: made, not yet connecting. Closed: closed or failed; a WebSocket connects only once.
enum class WebSocketState { Idle, Connecting, Open, Closing, Closed };
const char* ToString(WebSocketState state);

struct WebSocketOptions {
    // For the connection: name lookup, TCP, TLS and the opening handshake; and for Close.
    std::chrono::milliseconds connectTimeout{10'000};
};

struct WebResult {
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

struct ReceiveResult {
    std::size_t size = 0;       // bytes written to the caller's buffer
    bool closedByPeer = false;  // the server sent a close message (error says its code)
    std::string error;          // empty on success
    bool ok() const { return error.empty(); }
};

// A WebSocket client for binary messages: ws:// or wss://, one connection per object.
// Messages go out whole and in the order their Send calls were made, also when a Send is made
// before the previous one has finished. There is no idle timeout and no ping.
class WebSocket {
  public:
    using Callback = std::function<void(const WebResult&)>;
    using ReceiveCallback = std::function<void(const ReceiveResult&)>;

    // Aborts the connection without a close handshake; no callback of this object runs after
    // the destructor returns (one that is running on the network thread is waited for).
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Any thread. Open from the moment the connect callback runs until a failure or Close.
    WebSocketState state() const;
    bool isOpen() const { return state() == WebSocketState::Open; }

    // Connects and completes on the main thread; on success the state is Open when `done`
    // runs, so the first message that `done` sends is the first on the wire.
    void Connect(std::string url, Callback done);
    // Copies `bytes` and sends them as one binary message. `done` (optional) runs on the main
    // thread once the message is written, or with an error when the socket is not open or
    // the connection fails first.
    void Send(std::span<const std::uint8_t> bytes, Callback done = {});
    // Receives the next message into `buffer`, which must stay valid until `done` runs or the
    // object is destroyed. `done` runs on the NETWORK thread. A message larger than the buffer
    // is an error and ends the connection, as does a close message from the server. One
    // Receive at a time; calling it again from `done` makes a receive loop.
    void Receive(std::span<std::uint8_t> buffer, ReceiveCallback done);
    // Close handshake (normal closure), then Closed; `done` (optional) on the main thread.
    // A pending Receive ends with an error. Closing a socket that is not open just closes it.
    void Close(Callback done = {});

    struct Key {
      private:
        friend class Network;
        Key() = default;
    };
    WebSocket(Key, std::shared_ptr<web_detail::Core> core, WebSocketOptions options);

  private:
    std::shared_ptr<web_detail::Core> core_;
    std::shared_ptr<web_detail::SocketShared> shared_;
    std::shared_ptr<web_detail::SocketSession> session_;  // made by Connect
    WebSocketOptions options_;
};

// The network thread. Destroying it with operations pending ends them: the thread is joined,
// no callback runs afterwards, and WebSockets that outlive it stay Closed-like and inert.
class Network {
  public:
    // The engine's network, made on first use; it posts to the engine's main-thread queue and
    // ends with the engine's services.
    static Network& Install(Engine& engine, NetworkOptions options = {});
    static Network* Find(Engine& engine);

    // A network of its own; `mainThread` must outlive it (tests, tools).
    explicit Network(MainThreadQueue& mainThread, NetworkOptions options = {});
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // Starts a GET of `url` (http or https). `done` (optional) runs on the main thread with the
    // result; a bad address also completes that way, never synchronously.
    std::shared_ptr<HttpRequest> Get(std::string url, HttpRequest::Callback done = {},
                                     HttpOptions options = {});
    std::unique_ptr<WebSocket> CreateWebSocket(WebSocketOptions options = {});

    bool onNetworkThread() const;

  private:
    std::shared_ptr<web_detail::Core> core_;
};

}  // namespace engine
