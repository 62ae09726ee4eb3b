#pragma once

#include <string>
#include <vector>

namespace sounds {

// "C4" is MIDI note 60, "A4" 440 Hz; sharps and flats as "F#3", "Bb2". Throws on a bad name.
int NoteNumber(const std::string& name);
double Frequency(double midi);

// A chord by name: a root ("C", "F#", "Bb"), a kind ("", "m", "7", "maj7", "m7", "6", "m6",
// "sus2", "sus4", "add9", "madd9", "6/9"), and an optional bass after a slash ("C/E").
struct Chord {
    int root = 0;                // pitch class, 0 = C
    std::vector<int> intervals;  // semitones above the root, the root first
    int bass = 0;                // pitch class of the lowest note
    bool HasPitchClass(int pitchClass) const;
};
Chord ParseChord(const std::string& name);

// Semitones of a scale from its key note: "majorPentatonic", "minorPentatonic", "major".
std::vector<int> ScaleSteps(const std::string& name);
// Pitch class of a key name ("C", "F#", "Bb").
int PitchClass(const std::string& name);

}  // namespace sounds
