#pragma once

#include <nlohmann/json.hpp>

#include "dsp.h"

namespace sounds {

// A sound effect: layers mixed over `duration` seconds, then reverb, high-pass, fades and
// normalisation. Layer types (each with "start" in seconds and "gain"):
//   notes   - instrument notes: {"instrument", "notes": [[time, "C5", length, velocity]...]}
//   sweep   - a tone gliding from "from" to "to" Hz with time constant "glide", partial
//             amplitudes "harmonics", an envelope and an optional "vibrato" {rate, depth, decay}
//   noise   - filtered white noise: "filter" lowpass|bandpass|highpass, "cutoff" moving to
//             "cutoffEnd" with time constant "glide", "q", an envelope
//   bubbles - "count" rising sine blips within "spread" seconds: "freq" [lo, hi], "rise"
//             (pitch ratio over a blip), "life" [lo, hi] seconds
//   grains  - "count" short grains, denser early ("shape" > 1): "kind" noise|ping, "freq"
//             [lo, hi], "q", "life" [lo, hi], later grains softer by time constant "fade"
// Envelopes: "attack", "hold", "decay" (time constant), "length", all in seconds.
Buffer RenderEffect(const nlohmann::json& clip, int rate);

}  // namespace sounds
