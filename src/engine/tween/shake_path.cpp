/*
 * Computes a shake in two parts: ShakeOffsets draws the random waypoints once, and ShakeOffsetAt
 * interpolates between them without further draws. The path starts from a zero that is not in the
 * list and ends on the zero stored last.
 */
#include "engine/tween/shake_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace engine {

namespace {

// Bounds a mistaken vibrato or duration to something a frame can bear.
constexpr int kMaxSteps = 10000;

Vec2 Snap(Vec2 v) {
    return {std::round(v.x), std::round(v.y)};
}

}  // namespace

std::vector<Vec2> ShakeOffsets(const ShakeSettings& s, Random& random) {
    // A little slack, so that 0.3 s at 10 steps a second is 3 steps and not 2.
    float wanted = static_cast<float>(s.vibrato) * s.duration + 1e-4F;
    // Compared as floats first, since converting a float too large for int is undefined. Zero or
    // negative products give 2 steps.
    int steps = wanted >= static_cast<float>(kMaxSteps)
                    ? kMaxSteps
                    : std::max(2, static_cast<int>(std::floor(wanted)));
    float randomness = std::clamp(s.randomness, 0.0F, 180.0F);
    std::vector<Vec2> offsets;
    offsets.reserve(static_cast<std::size_t>(steps));
    float angle = random.Range(0.0F, 360.0F);
    for (int k = 0; k + 1 < steps; ++k) {
        if (k > 0) {
            float turn = random.Range(-randomness, randomness);
            // At randomness 90, an angle of 30 alternates to somewhere between 120 and 300.
            angle += (s.mode == ShakeRandomness::Alternating ? 180.0F : 0.0F) + turn;
            angle = std::fmod(angle, 360.0F);
        }
        // With 5 steps the lengths are 1, 0.75, 0.5 and 0.25; at least two steps keep the divisor
        // above zero.
        float length = s.fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(steps - 1) : 1.0F;
        Vec2 offset{std::cos(angle * kDegToRad) * s.strength.x * length,
                    std::sin(angle * kDegToRad) * s.strength.y * length};
        offsets.push_back(s.snapping ? Snap(offset) : offset);
    }
    offsets.push_back({});
    return offsets;
}

Vec2 ShakeOffsetAt(const std::vector<Vec2>& offsets, float progress, bool snapping) {
    if (offsets.empty() || progress >= 1) {
        return {};
    }
    float scaled = std::max(0.0F, progress) * static_cast<float>(offsets.size());
    // With 4 offsets, progress 0.625 scales to 2.5: halfway from offsets[1] to offsets[2]. The
    // minimum guards against rounding up to the size.
    auto step = std::min(offsets.size() - 1, static_cast<std::size_t>(scaled));
    float within = scaled - static_cast<float>(step);
    Vec2 from = step == 0 ? Vec2{} : offsets[step - 1];
    Vec2 to = offsets[step];
    Vec2 offset = from * (1 - within) + to * within;
    return snapping ? Snap(offset) : offset;
}

}  // namespace engine
