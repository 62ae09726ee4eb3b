#pragma once

#include "pcm.h"

namespace sounds {

// What a clip looks like in numbers, so it can be judged without listening.
struct ClipStats {
    double peakDb = 0;  // highest sample, dB of full scale
    double rmsDb = 0;   // overall loudness, dB of full scale
    // At the join of the last sample to the first, as a loop plays it: the jump |last - first|
    // and the bend there (the largest second difference across the join), in sample units.
    int seamJump = 0;
    int seamBend = 0;
    // The largest jump and bend among the samples just before and after the join: a smooth
    // seam stays within what the music does around it anyway.
    int nearJump = 0;
    int nearBend = 0;
    // A one-shot must start and end in silence or it clicks: its first sample, and the
    // largest sample of its last millisecond.
    int head = 0;
    int tail = 0;
};

// Neighbours on either side of a loop's join that `nearJump` and `nearBend` look at.
inline constexpr std::size_t kSeamNeighbourhood = 64;

ClipStats Measure(const MonoPcm& pcm);

}  // namespace sounds
