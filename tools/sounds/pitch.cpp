/*
 * Translates written pitch names into numbers. ReadPitchClass reads a letter with its accidentals
 * and reports how far it got; keys, notes and chords are parsed from what follows. Chords and
 * scales come from fixed tables of semitone steps above a root, and names they do not hold throw
 * std::invalid_argument.
 */
#include "pitch.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace sounds {

namespace {

// The letter and its accidentals at the start of `name`; returns the characters read.
std::size_t ReadPitchClass(const std::string& name, int& pitchClass) {
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.empty() || !kLetters.contains(name[0])) {
        throw std::invalid_argument("not a note name: \"" + name + "\"");
    }
    pitchClass = kLetters.at(name[0]);
    std::size_t at = 1;
    while (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        pitchClass += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Accidentals can leave the octave: "Cb" reaches -1 and folds to 11.
    pitchClass = ((pitchClass % 12) + 12) % 12;
    return at;
}

}  // namespace

// The whole string must be used up: "F#" is a key, "F#3" throws.
int PitchClass(const std::string& name) {
    int pitchClass = 0;
    if (ReadPitchClass(name, pitchClass) != name.size()) {
        throw std::invalid_argument("not a key: \"" + name + "\"");
    }
    return pitchClass;
}

int NoteNumber(const std::string& name) {
    int pitchClass = 0;
    std::size_t at = ReadPitchClass(name, pitchClass);
    // The octave belongs to the written letter: "B#3" is C4, "Cb4" is B3.
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    // Kept unfolded on purpose of the octave sum: "B#3" gives 12 * 4 + 12 = 60 and "Cb4" gives 12
    // * 5 - 1 = 59.
    int written = kLetters.at(name[0]);
    for (std::size_t i = 1; i < at; ++i) {
        written += name[i] == '#' ? 1 : -1;
    }
    std::string octave = name.substr(at);
    if (octave.empty() || octave.find_first_not_of("-0123456789") != std::string::npos) {
        throw std::invalid_argument("note without octave: \"" + name + "\"");
    }
    // Octave -1 starts at 0, so "A4" is 12 * 5 + 9 = 69.
    return 12 * (std::stoi(octave) + 1) + written;
}

double Frequency(double midi) {
    // Note 69 is 440 Hz and twelve steps double it, so 81 is 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Expects a class already folded to 0..11. A ninth counts as its folded tone: above C, 14 matches
// 2.
bool Chord::HasPitchClass(int pitchClass) const {
    for (int interval : intervals) {
        if ((root + interval) % 12 == pitchClass) {
            return true;
        }
    }
    return false;
}

// Splits a name into root, kind and optional bass: "Am7/G" gives root 9, kind "m7" and bass 7.
// Without a slash the bass is the root.
Chord ParseChord(const std::string& name) {
    static const std::map<std::string, std::vector<int>> kKinds = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}},    {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},    {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},
        {"add9", {0, 4, 7, 14}}, {"madd9", {0, 3, 7, 14}}, {"6/9", {0, 4, 7, 9, 14}},
    };
    Chord chord;
    std::size_t at = ReadPitchClass(name, chord.root);
    std::string rest = name.substr(at);
    std::string kind = rest;
    chord.bass = chord.root;
    // A slash names the bass, except in "6/9".
    std::size_t slash = rest.rfind('/');
    // The last slash is the one that counts, so "C6/9/E" still reads as kind "6/9" over E.
    if (slash != std::string::npos && rest != "6/9") {
        kind = rest.substr(0, slash);
        chord.bass = PitchClass(rest.substr(slash + 1));
    }
    auto it = kKinds.find(kind);
    if (it == kKinds.end()) {
        throw std::invalid_argument("unknown chord: \"" + name + "\"");
    }
    chord.intervals = it->second;
    return chord;
}

// Steps lie within one octave, which lets a caller compare them with a note's folded distance from
// the key.
std::vector<int> ScaleSteps(const std::string& name) {
    static const std::map<std::string, std::vector<int>> kScales = {
        {"majorPentatonic", {0, 2, 4, 7, 9}},
        {"minorPentatonic", {0, 3, 5, 7, 10}},
        {"major", {0, 2, 4, 5, 7, 9, 11}},
    };
    auto it = kScales.find(name);
    if (it == kScales.end()) {
        throw std::invalid_argument("unknown scale: \"" + name + "\"");
    }
    return it->second;
}

}  // namespace sounds
