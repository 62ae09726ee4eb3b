/*
 * Gives the tween tests an engine with a single float to animate and counters that show what the
 * tweens did to it.
 */
#pragma once

#include <vector>

#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace tween_test {

// An engine with a float that tweens write, counting writes and completions.
class TweenFixture : public testing_support::EngineFixture {
  protected:
    engine::Tweens& tweens() { return engine::Tweens::Of(engine()); }

    // The lambdas capture this fixture, so the tween must not run after it is gone. Without a
    // target the tween depends on no object's life.
    engine::Tween TweenValue(float end, float duration, const engine::Object* target = nullptr) {
        return tweens().To<float>([this] { return value; },
                                  [this](float v) {
                                      value = v;
                                      ++writes;
                                  },
                                  end, duration, target);
    }
    engine::Action CountCompletion() {
        return [this] { ++completions; };
    }
    // The value after each of `frames` frames.
    std::vector<float> Record(int frames) {
        // Element i holds the value after frame i + 1.
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(value);
        }
        return out;
    }

    float value = 0;
    int writes = 0;
    int completions = 0;
};

}  // namespace tween_test
