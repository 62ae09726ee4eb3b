#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>

#include "app/monkey_controls.h"
#include "app/script_runner.h"

namespace app {

// Random input, as steps of an input script: taps on the controls on screen and on the
// field, drags (from a frog, mostly, when there are frogs; many of those aimed at the pond or
// a piece and held till the frog may get there) of random length and hold, back
// presses, waits, short and long, and bursts of taps. The same seed and the same game make
// the same steps.
class MonkeyInput {
  public:
    MonkeyInput(engine::Engine& engine, std::uint64_t seed, ScriptRunner::Hooks hooks);

    // The next step, planned from what is on screen now.
    engine::Json Next();

  private:
    void Plan();
    void TapControl(const std::vector<TappableControl>& controls);
    void TapAnywhere();
    void Drag();
    void Burst(const std::vector<TappableControl>& controls);
    void Wait(double from, double to);
    void Tap(engine::Vec2 at, const TappableControl* control);

    double Uniform(double from, double to);
    bool Chance(double p);
    engine::Vec2 AnyPoint();
    // Where a piece of the level is (the pond, half of the time), on the screen.
    std::optional<engine::Vec2> PiecePoint();
    engine::Json Screen(engine::Vec2 at) const;

    engine::Engine& engine_;
    ScriptRunner::Hooks hooks_;
    std::mt19937_64 random_;
    std::deque<engine::Json> planned_;
};

}  // namespace app
