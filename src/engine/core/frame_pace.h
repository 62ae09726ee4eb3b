#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Whether the frame loop may rest: once the picture has stood still for a while and no input
// has come, a frame that would look the same is not worth 60 or 200 a second. A resting loop
// runs a few frames a second, so that clocks and timed routines still move the game on, and
// wakes at once when input comes where the platform can wake it. A picture that changes now
// and then (a sway between two looks, a blink) is shown at the resting pace, a tenth of a
// second late at most; one that changes in kMovingFrames frames running is moving, and wakes
// the loop.
// The render system reports each frame's picture, the engine the input.
class FramePace {
  public:
    using Clock = std::chrono::steady_clock;
    // How long the picture stands still before the loop rests.
    static constexpr std::chrono::milliseconds kStillBeforeRest{500};
    // Frames a second while resting: a frame that shows nothing new still costs its walk.
    static constexpr int kRestingRate = 10;
    // Frames running whose pictures change, at the resting pace, that wake the loop.
    static constexpr int kMovingFrames = 3;

    FramePace() : lastMotion_(Clock::now()) {}

    // This frame's picture: whether it differs from the one before it.
    void Shown(bool changed) {
        changedRun_ = changed ? changedRun_ + 1 : 0;
        if (changed && (changedRun_ >= kMovingFrames || !resting())) {
            lastMotion_ = Clock::now();
        }
    }
    // Input came this frame: the player may be about to move something.
    void InputCame() { lastMotion_ = Clock::now(); }
    bool resting() const { return Clock::now() - lastMotion_ >= kStillBeforeRest; }

    // How the platform's loop waits for a frame while resting, when it can be woken by input
    // sooner; unset, the loop sleeps.
    using Wait = std::function<void(Clock::time_point until)>;
    void SetWait(Wait wait) { wait_ = std::move(wait); }
    const Wait& wait() const { return wait_; }

  private:
    Clock::time_point lastMotion_;
    int changedRun_ = 0;  // frames running whose pictures changed
    Wait wait_;
};

}  // namespace engine
