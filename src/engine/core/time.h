#pragma once

#include <cstdint>

namespace engine {

// The clocks of one frame. Game time is scaled and stands still at time scale 0;
// real time is not scaled. With a fixed frame time both advance by exactly that much.
class Time {
  public:
    static constexpr double kFixedDeltaTime = 0.02;

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    double fixedTime() const { return fixedTime_; }
    float fixedDeltaTime() const { return static_cast<float>(kFixedDeltaTime); }
    std::int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // While the window or the page is hidden, game time stands still whatever the time scale
    // (which the game owns and keeps), and the sound rests with it; real time goes on.
    bool hidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Advances the clocks by one frame of `realDelta` seconds (capped, so that a stall does
    // not become a burst of physics steps). Returns the number of physics steps now due.
    int BeginFrame(double realDelta);
    void EndFixedStep() { fixedTime_ += kFixedDeltaTime; }

  private:
    static constexpr double kMaxDelta = 1.0 / 3.0;

    double time_ = 0;
    double unscaledTime_ = 0;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float timeScale_ = 1;
    bool hidden_ = false;
    int targetFrameRate_ = 60;
    std::int64_t frameCount_ = 0;
};

}  // namespace engine
