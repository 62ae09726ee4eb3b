#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's random numbers; one seed (--seed) makes a run repeatable.
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // A whole number in [min, max); min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) {
            return min;
        }
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    // A number in [min, max].
    float Range(float min, float max) {
        if (max <= min) {
            return min;
        }
        return std::uniform_real_distribution<float>(min, max)(engine_);
    }
    float Value() { return Range(0.0F, 1.0F); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace engine
