#pragma once

#include <cstdint>
#include <vector>

namespace sounds {

// Mono 16-bit PCM, what every clip is made as.
struct MonoPcm {
    int rate = 44100;
    std::vector<std::int16_t> samples;
};

}  // namespace sounds
