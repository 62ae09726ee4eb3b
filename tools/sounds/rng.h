#pragma once

#include <cstdint>

namespace sounds {

// SplitMix64: the same numbers from the same seed on every machine and library, unlike the
// standard distributions.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // In [-1, 1).
    double Bipolar() { return 2 * Uniform() - 1; }
    // In [0, n).
    int Index(int n) { return static_cast<int>(Uniform() * n); }

  private:
    std::uint64_t state_;
};

}  // namespace sounds
