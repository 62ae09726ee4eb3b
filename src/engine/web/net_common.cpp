/*
 * Carries network completions to the main thread and supplies the address checks and error texts
 * that the HTTP and WebSocket code uses. MainThreadPost guards each task with a shared flag, and
 * PostResult adds a second guard for the life of the socket. HttpRequest::Finish is where a result
 * reaches its request. Network lives among the engine's services and hands its core to each
 * WebSocket it creates.
 */
#include "engine/web/net_common.h"

#include "engine/core/engine.h"
#include "engine/core/main_thread.h"

namespace engine {
namespace web_detail {

void MainThreadPost::Post(std::function<void()> task) {
    // The flag is tested here and again when the task runs, since it may change while the task is
    // queued. The task holds its own share of the flag and so does not need this object any more.
    if (!alive_->load()) {
        return;
    }
    queue_.Post([alive = alive_, task = std::move(task)] {
        if (alive->load()) {
            task();
        }
    });
}

void PostResult(MainThreadPost& main, const std::shared_ptr<SocketShared>& shared,
                WebSocket::Callback done, std::string error) {
    if (!done) {
        return;
    }
    main.Post([shared, done = std::move(done), error = std::move(error)] {
        // Taken before reading alive, so the socket cannot be marked dead between the test and the
        // callback.
        std::lock_guard lock(shared->callbackMutex);
        if (shared->alive) {
            done(WebResult{error});
        }
    });
}

namespace {

// A failure of ParseUrl is passed on with its own error. An address that parses but has another
// scheme is refused: an ftp address given to ParseHttpUrl yields "not an HTTP address: " and the
// address.
UrlParse ParseWithScheme(std::string_view url, std::string_view plain, std::string_view secure,
                         std::string_view kind) {
    UrlParse parsed = ParseUrl(url);
    if (parsed.url && parsed.url->scheme != plain && parsed.url->scheme != secure) {
        return {std::nullopt, "not " + std::string(kind) + " address: " + std::string(url)};
    }
    return parsed;
}

}  // namespace

UrlParse ParseHttpUrl(std::string_view url) {
    return ParseWithScheme(url, "http", "https", "an HTTP");
}

UrlParse ParseWebSocketUrl(std::string_view url) {
    return ParseWithScheme(url, "ws", "wss", "a WebSocket");
}

std::string TimedOut(std::chrono::milliseconds timeout) {
    return "timed out after " + std::to_string(timeout.count()) + " ms";
}

std::string BodyTooLarge(std::size_t size, std::size_t limit) {
    return "Content-Length " + std::to_string(size) + " is more than the " + std::to_string(limit) +
           " bytes accepted";
}

std::string StatusError(int status, std::string_view reason) {
    std::string text = "HTTP " + std::to_string(status);
    if (!reason.empty()) {
        text += " " + std::string(reason);
    }
    return text;
}

std::string MessageTooLarge(std::size_t bufferBytes) {
    return "a message larger than the " + std::to_string(bufferBytes) + "-byte buffer";
}

// The reason is optional: code 1001 alone gives "closed by the server (code 1001)", and a reason
// follows after a comma.
std::string ClosedByServer(int code, std::string_view reason) {
    std::string text = "closed by the server (code " + std::to_string(code);
    if (!reason.empty()) {
        text += ", " + std::string(reason);
    }
    return text + ")";
}

void Finish(HttpRequest& request, HttpResult result) {
    request.Finish(std::move(result));
}

}  // namespace web_detail

// HttpRequest

HttpRequest::HttpRequest(Key, std::string url, Callback done)
    : url_(std::move(url)), done_(std::move(done)) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Finish(HttpResult result) {
    // A cancelled request ignores a result that was already queued, and a finished one keeps its
    // first result.
    if (cancelled_ || isDone()) {
        return;
    }
    result_ = std::move(result);
    Complete();
    // The callback is moved out before the call, so it runs once and whatever it captured is
    // released when this returns.
    if (auto done = std::move(done_)) {
        done(result_);
    }
}

// WebSocket

const char* ToString(WebSocketState state) {
    switch (state) {
        case WebSocketState::Idle:
            return "Idle";
        case WebSocketState::Connecting:
            return "Connecting";
        case WebSocketState::Open:
            return "Open";
        case WebSocketState::Closing:
            return "Closing";
        case WebSocketState::Closed:
            // Falls through to the final return, which also covers a value outside the enum.
            break;
    }
    return "Closed";
}

WebSocket::WebSocket(Key, std::shared_ptr<web_detail::Core> core, WebSocketOptions options)
    : core_(std::move(core)),
      shared_(std::make_shared<web_detail::SocketShared>()),
      options_(options) {}

// Network

Network& Network::Install(Engine& engine, NetworkOptions options) {
    // A second Install returns the network already there and ignores the new options.
    if (Network* installed = Find(engine)) {
        return *installed;
    }
    return engine.services().Provide(std::make_unique<Network>(engine.mainThread(), options));
}

Network* Network::Find(Engine& engine) {
    return engine.services().Find<Network>();
}

std::unique_ptr<WebSocket> Network::CreateWebSocket(WebSocketOptions options) {
    return std::make_unique<WebSocket>(WebSocket::Key{}, core_, options);
}

}  // namespace engine
