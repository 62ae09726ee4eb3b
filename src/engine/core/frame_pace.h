#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Whether the frame loop may rest: once the picture has stood still for a while and no input
// has come, a frame that would look the same is not worth 60 or 200 a second. A resting loop
// runs a few frames a second, so that clocks and timed routines still move the game on, and
// wakes at once when input comes where the platform can wake it. The render system reports
// each frame's picture, the engine the input.
class FramePace {
  public:
    using Clock = std::chrono::steady_clock;
    // How long the picture stands still before the loop rests.
    static constexpr std::chrono::milliseconds kStillBeforeRest{500};
    // Frames a second while resting.
    static constexpr int kRestingRate = 20;

    FramePace() : lastChange_(Clock::now()) {}

    // The picture of this frame differs from the one before it.
    void PictureChanged() { lastChange_ = Clock::now(); }
    // Input came this frame: the player may be about to move something.
    void InputCame() { lastChange_ = Clock::now(); }
    bool resting() const { return Clock::now() - lastChange_ >= kStillBeforeRest; }

    // How the platform's loop waits for a frame while resting, when it can be woken by input
    // sooner; unset, the loop sleeps.
    using Wait = std::function<void(Clock::time_point until)>;
    void SetWait(Wait wait) { wait_ = std::move(wait); }
    const Wait& wait() const { return wait_; }

  private:
    Clock::time_point lastChange_;
    Wait wait_;
};

}  // namespace engine
