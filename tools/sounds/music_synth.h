#pragma once

#include <nlohmann/json.hpp>

#include "dsp.h"

namespace sounds {

// A music loop: one chord per bar ("chords"), at "tempo" beats a minute and "beatsPerBar",
// in "key" and "scale". The loop is exactly those bars long; notes that ring past its end are
// folded into its start and the reverb runs round it, so the end flows into the start without
// a click. Tracks ("part"):
//   pad    - each bar's chord, voiced near "around" so the voices move little
//   bass   - the chord's bass in "octave", by "pattern" [[beat, length, semitones above]...]
//   arp    - chord tones upwards from "from", by "pattern" of indices every "step" beats,
//            in the bars of "bars" (all when absent)
//   melody - a tune made from "seed": "form" names phrases of "phraseBars" bars ("ABAC": the
//            A phrases share their contour); each bar takes one of "rhythms" (note lengths in
//            beats, negative for rests); notes walk the scale between "low" and "high" and
//            land on chord tones on strong beats
//   perc   - unpitched hits at "note": "hits" [[beat, velocity]...] in every bar
// Every track has "instrument", "velocity" and "gain"; "humanize" {time, velocity} loosens
// the timing and touch.
Buffer RenderMusic(const nlohmann::json& clip, int rate);

}  // namespace sounds
