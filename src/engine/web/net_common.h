#pragma once

// What the desktop and the browser transports share: completions through the main-thread
// queue, the address checks, the error texts and the state a WebSocket shares with its
// session, so that callers see the same behaviour on every platform. Included only by this
// folder's .cpp files.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/web/network.h"
#include "engine/web/url.h"

namespace engine::web_detail {

// Posts to the main-thread queue until shut; a task queued before then does not run after.
class MainThreadPost {
  public:
    explicit MainThreadPost(MainThreadQueue& queue) : queue_(queue) {}

    void Post(std::function<void()> task);
    void Shut() { alive_->store(false); }
    bool open() const { return alive_->load(); }

  private:
    MainThreadQueue& queue_;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

// What the WebSocket object and its session share (across the threads on the desktop).
struct SocketShared {
    // Held while a callback runs and while the owner dies, so none runs after that.
    std::recursive_mutex callbackMutex;
    bool alive = true;  // under callbackMutex
    std::atomic<WebSocketState> state = WebSocketState::Idle;
};

// Runs `done` (when set) with `error` on the main thread, unless the WebSocket is gone by then.
void PostResult(MainThreadPost& main, const std::shared_ptr<SocketShared>& shared,
                WebSocket::Callback done, std::string error);

// `url` taken apart when it is an address of the right scheme, otherwise why not.
UrlParse ParseHttpUrl(std::string_view url);
UrlParse ParseWebSocketUrl(std::string_view url);

inline constexpr const char* kNotOpen = "the WebSocket is not open";
inline constexpr const char* kConnectsOnce = "a WebSocket connects only once";
inline constexpr const char* kClosed = "the WebSocket was closed";

// The texts of the errors, without the stage that each transport puts in front.
std::string TimedOut(std::chrono::milliseconds timeout);
std::string BodyTooLarge(std::size_t size, std::size_t limit);
std::string StatusError(int status, std::string_view reason);
std::string MessageTooLarge(std::size_t bufferBytes);
std::string ClosedByServer(int code, std::string_view reason);

}  // namespace engine::web_detail
