#include "clip_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sounds {

namespace {

double Db(double level) {
    return level > 0 ? 20 * std::log10(level) : -120.0;
}

}  // namespace

ClipStats Measure(const MonoPcm& pcm) {
    ClipStats stats;
    const auto& s = pcm.samples;
    std::size_t n = s.size();
    if (n < 2 * kSeamNeighbourhood + 8) {
        return stats;
    }
    int peak = 0;
    double energy = 0;
    for (std::int16_t v : s) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        energy += static_cast<double>(v) * v;
    }
    stats.peakDb = Db(peak / 32768.0);
    stats.rmsDb = Db(std::sqrt(energy / static_cast<double>(n)) / 32768.0);

    // Sample i of the loop as it plays round, i counted from the join (0 = the first sample).
    auto at = [&](long i) {
        long size = static_cast<long>(n);
        return static_cast<int>(s[static_cast<std::size_t>(((i % size) + size) % size)]);
    };
    auto jump = [&](long i) { return std::abs(at(i) - at(i - 1)); };
    auto bend = [&](long i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
    stats.seamJump = jump(0);
    stats.seamBend = std::max(bend(-1), bend(0));
    auto reach = static_cast<long>(kSeamNeighbourhood);
    // Leaving out every step and bend that touches the two samples at the join.
    for (long i = 2; i <= reach + 1; ++i) {
        stats.nearJump = std::max({stats.nearJump, jump(i), jump(-i)});
        stats.nearBend = std::max({stats.nearBend, bend(i), bend(-1 - i)});
    }

    stats.head = std::abs(static_cast<int>(s[0]));
    auto tailSamples = static_cast<std::size_t>(std::max(1, pcm.rate / 1000));
    for (std::size_t i = 0; i < tailSamples; ++i) {
        stats.tail = std::max(stats.tail, std::abs(static_cast<int>(s[n - 1 - i])));
    }
    return stats;
}

}  // namespace sounds
