#pragma once

#include <string>
#include <vector>

#include "dsp.h"
#include "rng.h"

namespace sounds {

struct Note {
    double frequency = 440;
    double length = 0.5;    // seconds held; struck instruments ring on by themselves
    double velocity = 0.8;  // 0 to 1: loudness and, for struck ones, brightness
};

// The instruments, all soft and rounded:
//   marimba  - wooden bar: fundamental and a quiet double octave, short ring
//   kalimba  - thumb piano: long fundamental, a brief bright overtone
//   pluck    - harp-like string: decaying harmonics, the higher ones die first
//   bell     - small glockenspiel: inharmonic partials, long shimmer
//   pad      - three detuned voices with slow swell and release
//   bass     - round low tone with a gentle second harmonic
//   ocarina  - breathy near-sine with late vibrato
//   shaker   - a short hiss (the note's pitch is ignored)
//   woodblock - a hollow tock at the note's pitch
// Returns the whole sound of the note, ring-out included, starting at its onset.
Buffer RenderNote(const std::string& instrument, const Note& note, int rate, Rng& rng);
bool IsInstrument(const std::string& name);

}  // namespace sounds
