#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/delegate.h"
#include "engine/tween/ease.h"

namespace engine {

class Tweens;
struct TweenState;

// What a looping tween does at the end of each run: start over from the start value, or run
// back to it (forward, back, forward, ...).
enum class LoopType { Restart, Yoyo };

namespace tween_detail {
template <class F>
concept OtherCallback = !std::is_same_v<std::decay_t<F>, Action> && std::is_invocable_v<F&>;
}  // namespace tween_detail

// A handle to a tween in the engine's tween manager. Cheap to copy and always safe: once its
// tween has completed or been killed (or the engine is gone) every call does nothing and the
// queries answer false, so a panel may keep a list of handles and kill them all later.
// The setters return the handle again for chaining:
//
//     engine::Tween t = engine::DoLocalMoveY(frog, y0 + 0.5F, 0.35F)
//                           .SetLoops(2, engine::LoopType::Yoyo)
//                           .OnComplete([] { ... });
class Tween {
  public:
    Tween() = default;

    // The curve of each run (OutQuad unless set).
    Tween SetEase(Ease ease) const;
    // How many runs (1 unless set; -1 for endless) and what each run after the first does.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Game seconds to wait before starting; the start value is read when the wait is over.
    // Ignored once the tween has started.
    Tween SetDelay(float seconds) const;
    // Called once when the tween has completed all its runs; never when it is killed without
    // completing, nor when its target object is destroyed first. Replaces an earlier one.
    Tween OnComplete(Action callback) const;
    // Any other callable, captureless lambdas included.
    template <tween_detail::OtherCallback F>
    Tween OnComplete(F&& callback) const {
        return OnComplete(Action(std::forward<F>(callback)));
    }

    void Pause() const;
    void Play() const;
    // Ends the tween. Without `complete` the value stays where it is and the completion
    // callback does not run; with it the value jumps to where the last run ends and the
    // callback runs, unless the tween loops without end.
    void Kill(bool complete = false) const;

    // Not yet completed or killed, and its target still there. A paused tween is active.
    bool IsActive() const;
    // Active and not paused (also while waiting for its delay).
    bool IsPlaying() const;

    std::uint64_t id() const { return id_; }
    bool operator==(const Tween& o) const { return id_ == o.id_; }

  private:
    friend class Tweens;
    Tween(std::weak_ptr<Tweens> owner, std::uint64_t id) : owner_(std::move(owner)), id_(id) {}

    template <class F>
    void With(F&& f) const;

    std::weak_ptr<Tweens> owner_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
